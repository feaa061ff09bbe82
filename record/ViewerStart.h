// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string_view>

// The option that starts the viewer in the game's place.
constexpr std::string_view ViewerOption = "--record";

// Replaces this program by the viewer, installed apart so that the game never loads its
// charts, and passes it the other arguments. Returns only when the viewer cannot be started,
// with the exit status to end with.
int RunRecordViewer(int argc, char** argv);
