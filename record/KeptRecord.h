// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>
#include <string>

#include "BoardRecorder.h"
#include "RecordPaths.h"

// Why a name given for the player is not used, as the line said on standard error; nullopt when
// it is used.
std::optional<std::string> RefusedPlayerName(const std::string& name, const char* givenBy);

// Who plays when nobody says: the login name, as the user database or the environment has it.
std::string LoginName(const Environment& environment);

// Gives the recorder the record this user keeps: each board in the user's own record while the
// viewer's switch is on, and in the class folder sorimba.conf names, under the player's name:
// `player` (from the command line) when given, else Player= in sorimba.conf, else the login name;
// a name given that cannot be used is said on standard error at once, and the login name stands.
// Everything but the command line is read on the writer's thread when the first board ends.
void KeepPracticeRecord(TBoardRecorder& recorder, const std::optional<std::string>& player);
