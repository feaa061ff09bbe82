// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

class TApplication;
class TSessionEnd;

// Titles the application and creates the five windows in their fixed order: main window,
// settings dialog, completion dialog, celebration window, about box.
void CreateWindows();

// Keeps the practice record of the boards played in the main window, in the user's state folder
// and any class folder, under the player's name if one was given.
void KeepMainWindowRecord(const std::optional<std::string>& player);

// Lets the desktop session's end (SIGTERM, SIGHUP, the display gone) close the main window as
// the player would, or, with the display gone, end its board in the record; for as long as what
// it returns lives, which must not outlive the main window.
std::unique_ptr<TSessionEnd> CloseWithTheSession();

// The entry routine's body: start-up, then the event loop. An error escaping either is shown in
// the error box and ends the program. Returns 0 in every case.
int RunProgram(TApplication& application, const std::function<void()>& startUp);
