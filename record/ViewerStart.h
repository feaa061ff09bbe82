// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>
#include <vector>

#include "ProgramOptions.h"

// The viewer's own options. The game takes them too, and hands on to the viewer those it was given.
inline constexpr TProgramOption ViewerOptions[] = {
    {"text", "", "print the summary on standard output, no window"},
    {"class", "FOLDER", "show the class in FOLDER, a row per child"},
    {"csv", "", "with --class: print the class table as CSV, no window"},
    {"period", "PERIOD", "the child's page over days, weeks, months or all"},
};

// What the viewer tells of itself when it is started on its own.
inline constexpr TProgramInterface ViewerInterface = {
    "sorimba-record",
    "[OPTION]...",
    "Show Sorimba's practice record: a child's page, its charts and every board;\n"
    "or a class folder's records, a row per child. 'sorimba --record' starts it.",
    ViewerOptions,
};

// Replaces this program by the viewer, installed apart so that the game never loads its
// charts, and passes it `arguments`. Returns only when the viewer cannot be started, with the
// exit status to end with.
int RunRecordViewer(const std::vector<std::string>& arguments);
