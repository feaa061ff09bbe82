// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <functional>
#include <optional>
#include <string>

class TApplication;

// Titles the application and creates the five windows in their fixed order: main window,
// settings dialog, completion dialog, celebration window, about box.
void CreateWindows();

// Keeps the practice record of the boards played in the main window, in the user's state folder
// and any class folder, under the player's name if one was given.
void KeepMainWindowRecord(const std::optional<std::string>& player);

// The entry routine's body: start-up, then the event loop. An error escaping either is shown in
// the error box and ends the program. Returns 0 in every case.
int RunProgram(TApplication& application, const std::function<void()>& startUp);
