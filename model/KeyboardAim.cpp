// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "KeyboardAim.h"

#include <algorithm>

#include "BoardState.h"
#include "Clock.h"

bool TKeyboardAim::Showing() const { return cell_ != NoCell; }

void TKeyboardAim::Digit(int digit) {
    if (digit < 0 || digit > 9) return;
    const int64_t now = MonotonicMilliseconds();
    if (typing_ && now - lastDigitMs_ >= DigitPauseMs) EndNumber();
    lastDigitMs_ = now;
    const int longer = typing_ ? 10 * number_ + digit : digit;
    number_ = longer <= CellCount ? longer : digit;
    typing_ = true;
    AimAt(number_ == 0 ? NoCell : number_ - 1);
}

namespace {

int FirstNumberLeft(const TBoardState& board) {
    for (int cell = 0; cell < CellCount; ++cell) {
        if (board.Numbers[cell / BoardSide][cell % BoardSide] != 0) return cell;
    }
    return NoCell;
}

}  // namespace

bool TKeyboardAim::Move(int rows, int columns, const TBoardState& board) {
    EndNumber();
    if (!Showing()) {
        // Brought back, not moved: the player sees where the aim is before it goes anywhere.
        AimAt(last_ != NoCell ? last_ : FirstNumberLeft(board));
        return Showing();
    }
    const int row = std::clamp(cell_ / BoardSide + rows, 0, BoardSide - 1);
    const int column = std::clamp(cell_ % BoardSide + columns, 0, BoardSide - 1);
    AimAt(BoardSide * row + column);
    return true;
}

int TKeyboardAim::Take() {
    // The next digit names a new number: "7 Enter 1 0 0 Enter" takes 7 and 100, not 7 and 71.
    EndNumber();
    return cell_;
}

bool TKeyboardAim::Hide() {
    EndNumber();
    const bool showed = Showing();
    cell_ = NoCell;
    return showed;
}

void TKeyboardAim::Forget() {
    Hide();
    last_ = NoCell;
}

void TKeyboardAim::AimAt(int cell) {
    cell_ = cell;
    if (cell != NoCell) last_ = cell;
}
