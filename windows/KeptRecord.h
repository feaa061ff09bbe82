// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "BoardRecorder.h"

// What the command line says about the practice record: `--record` opens the viewer instead of
// the game (`--record --text` prints it), `--no-record` plays without keeping one.
struct TRecordArguments {
    bool OpenViewer = false;
    bool Keep = true;
};

TRecordArguments ReadRecordArguments(int argc, char** argv);

// Replaces this program by the viewer, installed apart so that the game never loads its
// charts, and passes it the other arguments. Returns only when the viewer cannot be started,
// with the exit status to end with.
int RunRecordViewer(int argc, char** argv);

// Gives the recorder the record file of this user, written while the viewer's switch is on.
void KeepPracticeRecord(TBoardRecorder& recorder);
