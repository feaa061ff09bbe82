// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>
#include <string>

// What the command line says about the practice record: `--record` opens the viewer instead of
// the game (`--record --text` prints it), `--no-record` plays without keeping one, and
// `--player NAME` (or `--player=NAME`) names the child playing on a login several children
// share. A `--player` without a name gives an empty one, which the record refuses aloud.
struct TRecordArguments {
    bool OpenViewer = false;
    bool Keep = true;
    std::optional<std::string> Player;
};

TRecordArguments ReadRecordArguments(int argc, char** argv);
