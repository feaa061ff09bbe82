// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>

// What the viewer's command line asks for (the game passes it everything but its `--record`).
struct TViewerArguments {
    bool Text = false;   // --text: for a terminal
    bool Csv = false;    // --csv: the class table for a spreadsheet
    bool Class = false;  // --class [FOLDER], --class=FOLDER: the class view
    // The folder given, empty when none was: the settings' class folder then.
    std::string ClassFolder;
};

// An argument after --class that does not start with "--" is its folder; a folder whose name
// does is given as --class=FOLDER.
TViewerArguments ReadViewerArguments(int argc, const char* const* argv);
