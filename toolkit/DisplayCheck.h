// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Opening a display is the toolkit's first act when the application object is made. When it can
// open none (no display set, a display where no server answers, a Wayland session without a
// compositor or without Qt's Wayland plugin) the toolkit aborts the program, after lines that
// blame the installation. While a TDisplayCheck lives, such a failure instead ends the program
// with exit code 1 and one line on stderr that says how to run it on a display. Other messages
// of the toolkit are held back meanwhile and passed on when the check ends.
class TDisplayCheck {
public:
    // program: how the program was started (argv[0]), for the command the line suggests.
    explicit TDisplayCheck(const char* program);
    ~TDisplayCheck() { End(); }
    // Once the display is open: the toolkit's messages go their usual way again.
    void End();
    TDisplayCheck(const TDisplayCheck&) = delete;
    TDisplayCheck& operator=(const TDisplayCheck&) = delete;
};
