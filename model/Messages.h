// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>

// What the programs say on standard error when they start, each as one line without its line
// end. They are for whoever started the program and for the search engine they paste it into,
// so they stay in English whatever the interface language. (A practice record that cannot be
// written says why where the fault is found, in RecordFile.cpp.)
namespace StartupMessage {

// A font the Japanese captions are drawn with is missing, and the Debian package that has it.
std::string MissingFont(const char* font, const char* package);
// No display could be opened. `tried` names the display variables that were set, as NAME=value
// joined by ", ", or is empty when none was; `program` is how the game was started.
std::string NoDisplay(const std::string& tried, const char* program);
// The game has no folder for the practice record.
std::string RecordNotKept();
// The viewer has no folder to find the practice record in.
std::string NoRecordToShow();
// The game could not start the viewer from its place.
std::string ViewerNotStarted(const std::string& place, const char* reason);

}  // namespace StartupMessage
