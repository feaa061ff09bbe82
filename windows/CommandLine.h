// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// What the command line says about the practice record: `--record` opens the viewer instead of
// the game (`--record --text` prints it), `--no-record` plays without keeping one.
struct TRecordArguments {
    bool OpenViewer = false;
    bool Keep = true;
};

TRecordArguments ReadRecordArguments(int argc, char** argv);
