// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>

#include "BoardState.h"
#include "Rules.h"

// Where a player without a pointer aims on the board: the digits typed so far, read as a number
// from 1 to 100, name the cell of that number (every number keeps its cell, taken or not), and
// the arrow keys move the aim from there, or bring it back when none shows. The windows turn keys
// into these calls and a take into a press and release on Cell(); nothing here changes the board.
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
    // Moves the aim that shows by one cell, stopping at the board's edges. With no aim showing it
    // shows the aim without moving it: on the cell it last showed on, or, if it has not shown
    // since the board was laid out, on the first number left on `board` (the lowest cell that
    // holds one); an empty board with no such cell leaves it hidden. Whether an aim shows after.
    bool Move(int rows, int columns, const TBoardState& board);
    // The cell a take presses, or NoCell while no aim shows. The aim stays where it is.
    int Take();
    // Puts the aim away; false if none showed. The next arrow brings it back where it was.
    bool Hide();
    // For a board laid out afresh: puts the aim away, and the next arrow begins from the first
    // number left.
    void Forget();

private:
    void EndNumber() { typing_ = false; }
    void AimAt(int cell);

    int cell_ = NoCell;
    int last_ = NoCell;  // the cell the aim last showed on, NoCell on a fresh board
    bool typing_ = false;
    int number_ = 0;
    int64_t lastDigitMs_ = 0;
};
