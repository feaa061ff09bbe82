// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "BoardState.h"
#include "Clock.h"
#include "KeyboardAim.h"
#include "Rules.h"
#include "StillClock.h"

namespace {

// Keys as the player gives them, separated by spaces: a digit, up, down, left, right, take,
// hide, forget (a board laid out afresh), or a pause of so many milliseconds ("+1500").
struct KeySequence {
    const char* name;
    const char* keys;
    int aimed;  // the cell the aim ends on, or NoCell
    // The cells that still hold a number, separated by spaces; all of them when null.
    const char* left = nullptr;
};

// A board with the numbers 1 to 100 in cells 0 to 99, of which only the cells `left` names still
// hold theirs (all of them when null).
TBoardState BoardWith(const char* left) {
    TBoardState board(0);
    board.NumberCells(1);
    if (left == nullptr) return board;
    const TBoardState full = board;
    for (auto& row : board.Numbers) {
        for (int32_t& number : row) number = 0;
    }
    std::istringstream cells(left);
    int cell = 0;
    while (cells >> cell) {
        const int row = cell / BoardSide;
        const int column = cell % BoardSide;
        board.Numbers[row][column] = full.Numbers[row][column];
    }
    return board;
}

std::ostream& operator<<(std::ostream& out, const KeySequence& c) { return out << c.keys; }

class AimingByKeys : public testing::TestWithParam<KeySequence> {
protected:
    void SetUp() override {
        StillClock::Now = 10'000;
        previous_ = SetMillisecondsSource(StillClock::Read);
    }
    void TearDown() override { SetMillisecondsSource(previous_); }

    // Plays the keys; returns a description of the first key the aim did not answer as
    // expected, or an empty string.
    static std::string Play(TKeyboardAim& aim, const std::string& keys, const TBoardState& board) {
        std::istringstream in(keys);
        std::string key;
        while (in >> key) {
            if (key.size() == 1 && key[0] >= '0' && key[0] <= '9') {
                aim.Digit(key[0] - '0');
            } else if (key[0] == '+') {
                StillClock::Now += std::stoll(key.substr(1));
            } else if (key == "up" || key == "down" || key == "left" || key == "right") {
                const int rows = key == "up" ? -1 : key == "down" ? 1 : 0;
                const int columns = key == "left" ? -1 : key == "right" ? 1 : 0;
                if (aim.Move(rows, columns, board) != aim.Showing()) {
                    return key + " answered wrongly";
                }
            } else if (key == "take") {
                const int cell = aim.Cell();
                if (aim.Take() != cell) return "take pressed another cell than the aimed one";
                if (aim.Cell() != cell) return "take moved the aim";
            } else if (key == "hide") {
                const bool showed = aim.Showing();
                if (aim.Hide() != showed) return "hide answered wrongly";
            } else if (key == "forget") {
                aim.Forget();
                if (aim.Showing()) return "forget left the aim showing";
            } else {
                return "unknown key " + key;
            }
        }
        return {};
    }

private:
    MillisecondsSource previous_ = nullptr;
};

const KeySequence Sequences[] = {
    {"NothingTypedAimsAtNothing", "", NoCell},
    {"OneDigitAimsAtItsNumber", "7", 6},
    {"TwoDigitsMakeOneNumber", "3 7", 36},
    {"ThreeDigitsMakeAHundred", "1 0 0", 99},
    {"ADigitPastAHundredBeginsANewNumber", "4 5 6", 5},
    {"TenThenOneIsOneNotAHundredAndOne", "1 0 1", 0},
    {"ZeroAfterAHundredAimsAtNothing", "1 0 0 0", NoCell},
    {"ZeroPastAHundredAimsAtNothing", "2 0 0", NoCell},
    {"ALoneZeroAimsAtNothing", "0", NoCell},
    {"ALoneZeroPutsAwayTheAimThatShowed", "5 +2000 0", NoCell},
    {"ADigitAfterALeadingZeroIsReadAlone", "0 5", 4},
    {"LeadingZerosAreReadAsNothing", "0 0 4 2", 41},
    {"ADigitJustBeforeThePauseGoesOn", "3 +1499 7", 36},
    {"ADigitAfterThePauseBeginsANewNumber", "3 +1500 7", 6},
    {"ThePauseCountsFromTheLastDigit", "1 +1000 2 +1000 3", 2},
    {"ATakeEndsTheNumber", "7 take 1 0 0 take 5 0 take", 49},
    {"TakeKeepsTheAim", "2 5 take", 24},
    {"AnArrowEndsTheNumber", "3 right 7", 6},
    {"AHideEndsTheNumber", "3 hide 7", 6},
    {"UpMovesOneRow", "5 5 up", 44},
    {"DownMovesOneRow", "5 5 down", 64},
    {"LeftMovesOneColumn", "5 5 left", 53},
    {"RightMovesOneColumn", "5 5 right", 55},
    {"UpStopsAtTheTopRow", "3 up up", 2},
    {"DownStopsAtTheBottomRow", "9 3 down", 92},
    {"LeftStopsAtTheFirstColumn", "1 1 left", 10},
    {"RightStopsAtTheLastColumnAndDoesNotWrap", "2 0 right", 19},
    {"TheCornerHoldsBothWays", "1 0 0 right down", 99},
    {"TheFirstCellHoldsBothWays", "1 left up", 0},
    {"HideWithoutAnAimChangesNothing", "hide hide", NoCell},
    {"ArrowsAfterATakeMoveOnFromTheTakenCell", "3 7 take right", 37},
    // With no aim showing, an arrow brings it back without moving it.
    {"AnArrowOnAFreshBoardAimsAtTheFirstNumber", "down", 0},
    {"ArrowsWalkOnFromTheFirstNumber", "left up right down", 11},
    {"TheFirstNumberLeftIsTheLowestCellHoldingOne", "right", 5, "40 5 6 99"},
    {"AnArrowOnAnEmptyFreshBoardAimsAtNothing", "up left", NoCell, ""},
    {"AnArrowAfterAHideBringsTheAimBackWhereItWas", "4 2 hide down", 41},
    {"TheNextArrowMovesTheAimBroughtBack", "4 2 hide down down", 51},
    {"TheAimComesBackToTheCellItWasMovedTo", "4 2 right hide up", 42},
    {"TheAimComesBackToATakenCell", "4 2 take hide left", 41, "0 1 2"},
    {"TheAimComesBackOnAnEmptyBoard", "4 2 hide left", 41, ""},
    {"ALoneZeroLeavesTheLastCellToComeBackTo", "5 +2000 0 right", 4},
    {"AfterForgetAnArrowAimsAtTheFirstNumberLeft", "4 2 forget down", 3, "3 41 70"},
    {"AfterForgetAnEmptyBoardLeavesTheAimHidden", "4 2 forget down", NoCell, ""},
};

}  // namespace

TEST_P(AimingByKeys, EndsOnTheExpectedCell) {
    TKeyboardAim aim;
    const std::string fault = Play(aim, GetParam().keys, BoardWith(GetParam().left));
    EXPECT_TRUE(fault.empty()) << fault;
    EXPECT_EQ(aim.Cell(), GetParam().aimed);
    EXPECT_EQ(aim.Showing(), GetParam().aimed != NoCell);
}

INSTANTIATE_TEST_SUITE_P(Keys, AimingByKeys, testing::ValuesIn(Sequences),
                         [](const testing::TestParamInfo<KeySequence>& info) {
                             return std::string(info.param.name);
                         });
