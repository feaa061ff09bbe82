// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>
#include <string>
#include <vector>

#include "ProgramOptions.h"

// The game's command line, read before the toolkit starts (see ProgramOptions.h). A new option
// is one more line of GameOptions (CommandLine.cpp), read with TCommandLine::Has or Value.
TCommandLine ReadGameCommandLine(int argc, const char* const* argv);

// What the command line says about the practice record: `--record` opens the viewer instead of
// the game (`--record --text` prints it), `--no-record` plays without keeping one, and
// `--player NAME` names the child playing on a login several children share.
struct TRecordArguments {
    bool OpenViewer = false;
    bool Keep = true;
    // As given, checked when the record is kept: an empty or unusable name is refused aloud.
    std::optional<std::string> Player;
    // What the viewer is given: the options of its own and the toolkit's.
    std::vector<std::string> ViewerArguments;
};

TRecordArguments ReadRecordArguments(const TCommandLine& line);
