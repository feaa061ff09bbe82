// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>

#include "Rules.h"

// Where a player without a pointer aims on the board: the digits typed so far, read as a number
// from 1 to 100, name the cell of that number (every number keeps its cell, taken or not), and
// the arrow keys move the aim from there. The windows turn keys into these calls and a take into
// a press and release on Cell(); nothing here touches the board.
class TKeyboardAim {
public:
    // A digit typed after this long a pause begins a new number.
    static constexpr int64_t DigitPauseMs = 1500;

    // NoCell while no aim shows.
    int Cell() const { return cell_; }
    bool Showing() const;

    // Appends the digit to the number being typed. A digit that would take the number past 100
    // begins a new one instead, as does any digit after a pause or after another key; a number
    // that reads 0 aims at nothing. Reads the monotonic clock.
    void Digit(int digit);
    // Moves the aim that shows by one cell, stopping at the board's edges; false, with nothing
    // changed, while no aim shows.
    bool Move(int rows, int columns);
    // The cell a take presses, or NoCell while no aim shows. The aim stays where it is.
    int Take();
    // Puts the aim away; false if none showed.
    bool Hide();

private:
    void EndNumber() { typing_ = false; }

    int cell_ = NoCell;
    bool typing_ = false;
    int number_ = 0;
    int64_t lastDigitMs_ = 0;
};
