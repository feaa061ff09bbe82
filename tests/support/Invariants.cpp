// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Invariants.h"

#include <string>

namespace {

// Tests a board record against its rules in a fixed order and turns the first broken one into
// text, the rule followed by the offending values in brackets. Scale comes first because the cell
// size worked out from it is the measure for the edges, the board size and the cell origins. The
// cell numbers and the play slots follow. Since the checks end at the first failure, one report
// can hide further broken rules.
std::string Describe(const char* rule, const std::string& values) {
    return std::string(rule) + " (" + values + ")";
}

// Both ends count as inside, so a flag is tested as 0 to 1 and a row as 0 to 9.
bool InRange(int32_t value, int32_t low, int32_t high) { return value >= low && value <= high; }

}  // namespace

std::string BrokenInvariant(const TBoardState& s) {
    using std::to_string;
    if (s.Scale != 1 && s.Scale != 2) return Describe("Scale is 1 or 2", to_string(s.Scale));
    if (s.ZoomStep != 2) return Describe("ZoomStep stays 2", to_string(s.ZoomStep));
    // 20 at Scale 1 and 40 at Scale 2, where the board must then measure 12 x 40 = 480 each way.
    const int32_t cell = 20 * s.Scale;
    if (s.BoardLeft != cell || s.BoardTop != cell || s.CellSize != cell) {
        return Describe("BoardLeft, BoardTop and CellSize are 20 x Scale",
                        to_string(s.BoardLeft) + ", " + to_string(s.BoardTop) + ", " +
                            to_string(s.CellSize) + " at Scale " + to_string(s.Scale));
    }
    if (s.BoardWidth != 12 * cell || s.BoardHeight != 12 * cell) {
        return Describe("BoardWidth and BoardHeight are 240 x Scale",
                        to_string(s.BoardWidth) + " x " + to_string(s.BoardHeight));
    }
    if (s.Reserved != 0) return Describe("Reserved stays 0", to_string(s.Reserved));
    if (!InRange(s.RandomRemoval, 0, 1) || !InRange(s.CountChosen, 0, 1)) {
        return Describe("RandomRemoval and CountChosen are flags",
                        to_string(s.RandomRemoval) + ", " + to_string(s.CountChosen));
    }
    for (int r = 0; r < BoardSide; ++r) {
        for (int c = 0; c < BoardSide; ++c) {
            // Every filler since the set-up gave the origins of the current magnification.
            if (s.CellX[r][c] != cell - 1 + c * cell || s.CellY[r][c] != cell - 1 + r * cell) {
                return Describe("cell origins follow the layout",
                                "cell " + to_string(r * 10 + c) + " at " +
                                    to_string(s.CellX[r][c]) + ", " + to_string(s.CellY[r][c]) +
                                    ", Scale " + to_string(s.Scale));
            }
            const int32_t number = s.Numbers[r][c];
            // 0 is allowed in every cell; otherwise row 3, column 4 may hold only 35, while the
            // report calls that cell 34, counting from 0.
            if (number != 0 && number != r * 10 + c + 1) {
                return Describe("a cell holds its own number or 0",
                                "cell " + to_string(r * 10 + c) + " holds " + to_string(number));
            }
        }
    }
    const int32_t* play = s.Play;
    if (!InRange(play[Slot::PressedCell], 0, 99)) {
        return Describe("PressedCell names a cell", to_string(play[Slot::PressedCell]));
    }
    for (int slot : {Slot::PressedRow, Slot::PressedCol, Slot::MarkRow, Slot::MarkCol}) {
        if (!InRange(play[slot], 0, 9)) {
            return Describe("rows and columns lie in 0..9",
                            "slot " + to_string(slot) + " = " + to_string(play[slot]));
        }
    }
    // PressCounted may be 1 only together with ButtonDown: the pairs 1, 0 and 1, 1 pass, 0, 1 is
    // reported.
    if (!InRange(play[Slot::ButtonDown], 0, 1) || !InRange(play[Slot::PressCounted], 0, 1) ||
        (play[Slot::PressCounted] == 1 && play[Slot::ButtonDown] != 1)) {
        return Describe(
            "ButtonDown and PressCounted are flags, PressCounted only while down",
            to_string(play[Slot::ButtonDown]) + ", " + to_string(play[Slot::PressCounted]));
    }
    // These slots must read 0, so code that starts to use one has to change this loop too.
    for (int slot = 5; slot <= 12; ++slot) {
        if (play[slot] != 0) {
            return Describe("unused play slots keep their value",
                            "slot " + to_string(slot) + " = " + to_string(play[slot]));
        }
    }
    if (!InRange(play[Slot::Total], 0, 199)) {
        return Describe("Total lies in 0..199", to_string(play[Slot::Total]));
    }
    return {};
}
