// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

#include "RecordingView.h"
#include "Rules.h"
#include "TestSupport.h"

namespace {

// A set-up board with every number back, as after a restart without removals.
class Play : public testing::Test {
protected:
    Play() : state(SetUpRecord()) { state.NumberCells(1); }

    void Press(int number, MouseButton button = MouseButton::Left) {
        const Point p = CentreOfNumber(state, number);
        const int cell = CellAt(state, p.x, p.y);
        ASSERT_EQ(cell, number - 1);
        PressCell(state, cell, button, view);
    }
    void Take(int number) {
        Press(number);
        ReleaseRule(state, view);
    }
    int32_t Total() const { return state.Play[Slot::Total]; }
    int32_t Flag(int slot) const { return state.Play[slot]; }

    TBoardState state;
    RecordingView view;
};

struct TakeSequence {
    std::vector<int> numbers;
    std::vector<int32_t> shown;
};

std::ostream& operator<<(std::ostream& out, const TakeSequence& c) {
    out << "take";
    for (int n : c.numbers) out << " " << n;
    return out;
}

class TakingNumbers : public testing::TestWithParam<TakeSequence> {};

}  // namespace

TEST_P(TakingNumbers, AddsBelowTheTotalAndSubtractsOtherwise) {
    TBoardState state = SetUpRecord();
    state.NumberCells(1);
    RecordingView view;
    for (int number : GetParam().numbers) {
        const Point p = CentreOfNumber(state, number);
        PressCell(state, CellAt(state, p.x, p.y), MouseButton::Left, view);
        ReleaseRule(state, view);
    }
    EXPECT_EQ(view.TotalsShown(), GetParam().shown);
    EXPECT_EQ(state.Play[Slot::Total], GetParam().shown.back());
}

INSTANTIATE_TEST_SUITE_P(Sequences, TakingNumbers,
                         testing::Values(TakeSequence{{5, 3, 2}, {5, 2, 0}},
                                         TakeSequence{{7, 100, 50}, {7, 107, 57}},
                                         TakeSequence{{100, 99}, {100, 1}},
                                         TakeSequence{{99, 100}, {99, 199}},
                                         TakeSequence{{40, 40}, {40, 40}}));

TEST_F(Play, CountedPressTakesTheNumberAndItsReleaseStampsTheCell) {
    Press(57);
    EXPECT_EQ(view.calls, std::vector<ViewCall>{Shown(57)});
    EXPECT_EQ(state.Numbers[5][6], 0);
    EXPECT_EQ(Flag(Slot::PressedCell), 56);
    EXPECT_EQ(Flag(Slot::PressedRow), 5);
    EXPECT_EQ(Flag(Slot::PressedCol), 6);
    EXPECT_EQ(Flag(Slot::ButtonDown), 1);
    EXPECT_EQ(Flag(Slot::PressCounted), 1);
    ReleaseRule(state, view);
    EXPECT_EQ(view.calls, (std::vector<ViewCall>{Shown(57), PressedMarkOn(5, 6)}));
    EXPECT_EQ(Flag(Slot::ButtonDown), 0);
    EXPECT_EQ(Flag(Slot::PressCounted), 0);
}

TEST_F(Play, PressOnATakenCellChangesNothingButShowsTheTotalAgain) {
    Take(30);
    Take(12);  // total 18
    view.calls.clear();
    const TBoardState before = state;
    Press(30);
    EXPECT_EQ(view.calls, std::vector<ViewCall>{Shown(18)});
    EXPECT_EQ(std::memcmp(state.Numbers, before.Numbers, sizeof state.Numbers), 0);
    EXPECT_EQ(Total(), 18);
    EXPECT_EQ(Flag(Slot::ButtonDown), 1);
    EXPECT_EQ(Flag(Slot::PressCounted), 0);
    ReleaseRule(state, view);
    EXPECT_EQ(view.calls, std::vector<ViewCall>{Shown(18)}) << "the release stamped a mark";
    EXPECT_EQ(Flag(Slot::ButtonDown), 0);
}

TEST_F(Play, NumberOneIsGoneRightAfterTheSetUp) {
    TBoardState fresh = SetUpRecord();
    RecordingView freshView;
    PressCell(fresh, CellAt(fresh, 25, 25), MouseButton::Left, freshView);
    ReleaseRule(fresh, freshView);
    EXPECT_EQ(freshView.calls, std::vector<ViewCall>{Shown(0)});
    EXPECT_EQ(fresh.Play[Slot::Total], 0);
}

void PrintTo(MouseButton button, std::ostream* out) {
    const char* names[] = {"Left", "Right", "Middle", "Other"};
    *out << names[static_cast<int>(button)];
}

class OtherButton : public testing::TestWithParam<MouseButton> {};

TEST_P(OtherButton, TakesNothingAndLeavesThePressStateIdle) {
    TBoardState state = SetUpRecord();
    RecordingView view;
    const Point p = CentreOfNumber(state, 44);
    const int cell = CellAt(state, p.x, p.y);
    ASSERT_EQ(cell, 43);
    state.Play[Slot::PressedCell] = cell;  // every press names its cell, whatever the button
    const TBoardState before = state;
    PressCell(state, cell, GetParam(), view);
    EXPECT_EQ(std::memcmp(&state, &before, sizeof state), 0);
    EXPECT_TRUE(view.calls.empty());
    ReleaseRule(state, view);
    EXPECT_TRUE(view.calls.empty());
    EXPECT_EQ(state.Numbers[4][3], 44);
}

INSTANTIATE_TEST_SUITE_P(Buttons, OtherButton,
                         testing::Values(MouseButton::Right, MouseButton::Middle,
                                         MouseButton::Other));

TEST_F(Play, PressOnACellOffTheBoardIsNoPressAtAll) {
    for (int cell : {NoCell, -2, CellCount, CellCount + 1, std::numeric_limits<int>::min(),
                     std::numeric_limits<int>::max()}) {
        const TBoardState before = state;
        PressCell(state, cell, MouseButton::Left, view);
        EXPECT_EQ(std::memcmp(&state, &before, sizeof state), 0) << "cell " << cell;
    }
    EXPECT_TRUE(view.calls.empty());
}

TEST_F(Play, ReleaseFarFromTheBoardStillStampsThePressedCell) {
    state.Play[Slot::MarkRow] = 2;
    state.Play[Slot::MarkCol] = 8;
    Press(73);
    // The pointer wanders off before the release; a press out there would be ignored.
    EXPECT_EQ(CellAt(state, 900, -300), NoCell);
    ReleaseRule(state, view);
    EXPECT_EQ(view.calls, (std::vector<ViewCall>{Shown(73), PressedMarkOn(7, 2)}));
    EXPECT_EQ(Flag(Slot::MarkRow), 2);
    EXPECT_EQ(Flag(Slot::MarkCol), 8);
}

TEST_F(Play, DoubleClickCountsAsTwoPresses) {
    Take(64);
    Take(64);
    EXPECT_EQ(view.calls, (std::vector<ViewCall>{Shown(64), PressedMarkOn(6, 3), Shown(64)}));
    EXPECT_EQ(Total(), 64);
}

TEST_F(Play, SecondPressBeforeAnyReleaseLeavesTheMarkUnstamped) {
    Press(64);
    Press(64);
    ReleaseRule(state, view);
    EXPECT_EQ(view.calls, (std::vector<ViewCall>{Shown(64), Shown(64)}));
    EXPECT_EQ(state.Numbers[6][3], 0);
}

TEST_F(Play, ReleaseWithoutAPressStampsNothing) {
    state.Play[Slot::PressCounted] = 1;  // only together with ButtonDown does it count
    ReleaseRule(state, view);
    EXPECT_TRUE(view.calls.empty());
    EXPECT_EQ(Flag(Slot::PressCounted), 0);
    EXPECT_EQ(Flag(Slot::ButtonDown), 0);
}

TEST_F(Play, RightReleaseAfterALeftPressEndsItWithTheMark) {
    Press(9);
    Press(10, MouseButton::Right);  // another button goes down meanwhile, names cell 9
    ReleaseRule(state, view);
    // The right press moved PressedCell, but the row and column still name the left press.
    EXPECT_EQ(view.calls, (std::vector<ViewCall>{Shown(9), PressedMarkOn(0, 8)}));
    EXPECT_EQ(state.Numbers[0][9], 10);
}

TEST(Completion, SucceedsOnlyAfterTheReleaseOfTheLastNumber) {
    TBoardState state = SetUpRecord();
    RecordingView view;
    for (auto& row : state.Numbers) {
        for (int32_t& number : row) number = 0;
    }
    state.Numbers[3][3] = 34;
    state.Play[Slot::Total] = 34;
    EXPECT_FALSE(BoardCleared(state));
    const Point p = CentreOfNumber(state, 34);
    PressCell(state, CellAt(state, p.x, p.y), MouseButton::Left, view);
    EXPECT_EQ(state.Play[Slot::Total], 0);
    EXPECT_FALSE(BoardCleared(state)) << "cleared while the button is still down";
    ReleaseRule(state, view);
    EXPECT_TRUE(BoardCleared(state));
    EXPECT_TRUE(BoardCleared(state)) << "a cleared board stays cleared";
}

struct CompletionCase {
    const char* name;
    int32_t buttonDown;
    int32_t pressCounted;
    int32_t total;
    int numberLeft;  // 0 = every number taken, else the one number still on the board
    bool cleared;
};

std::ostream& operator<<(std::ostream& out, const CompletionCase& c) { return out << c.name; }

class CompletionTable : public testing::TestWithParam<CompletionCase> {};

TEST_P(CompletionTable, NeedsIdleButtonZeroTotalAndEmptyBoard) {
    const CompletionCase& c = GetParam();
    TBoardState state(0);
    for (auto& row : state.Numbers) {
        for (int32_t& number : row) number = 0;
    }
    if (c.numberLeft)
        state.Numbers[(c.numberLeft - 1) / 10][(c.numberLeft - 1) % 10] = c.numberLeft;
    state.Play[Slot::ButtonDown] = c.buttonDown;
    state.Play[Slot::PressCounted] = c.pressCounted;
    state.Play[Slot::Total] = c.total;
    EXPECT_EQ(BoardCleared(state), c.cleared);
}

INSTANTIATE_TEST_SUITE_P(States, CompletionTable,
                         testing::Values(CompletionCase{"Cleared", 0, 0, 0, 0, true},
                                         CompletionCase{"ButtonDown", 1, 0, 0, 0, false},
                                         CompletionCase{"CountedPress", 1, 1, 0, 0, false},
                                         CompletionCase{"CountedFlagAlone", 0, 1, 0, 0, false},
                                         CompletionCase{"StuckAtSeven", 0, 0, 7, 0, false},
                                         CompletionCase{"FirstNumberLeft", 0, 0, 0, 1, false},
                                         CompletionCase{"LastNumberLeft", 0, 0, 0, 100, false},
                                         CompletionCase{"MiddleNumberLeft", 0, 0, 0, 55, false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct EmptyingOrder {
    const char* name;
    bool ascending;
    int32_t finalTotal;
};

std::ostream& operator<<(std::ostream& out, const EmptyingOrder& c) { return out << c.name; }

class EmptyingTheBoard : public testing::TestWithParam<EmptyingOrder> {};

// Taking 1..100 upwards ends at 10, a stuck board; downwards it ends at 0 and clears, but only
// once the last number has been taken and released.
TEST_P(EmptyingTheBoard, ClearsOnlyWhenTheTotalEndsAtZero) {
    TBoardState state = SetUpRecord();
    state.NumberCells(1);
    RecordingView view;
    for (int i = 0; i < CellCount; ++i) {
        const int number = GetParam().ascending ? i + 1 : CellCount - i;
        ASSERT_FALSE(BoardCleared(state)) << "before taking " << number;
        const Point p = CentreOfNumber(state, number);
        PressCell(state, CellAt(state, p.x, p.y), MouseButton::Left, view);
        ASSERT_FALSE(BoardCleared(state)) << "while holding " << number;
        ReleaseRule(state, view);
    }
    EXPECT_EQ(state.Play[Slot::Total], GetParam().finalTotal);
    EXPECT_EQ(BoardCleared(state), GetParam().finalTotal == 0);
}

INSTANTIATE_TEST_SUITE_P(Orders, EmptyingTheBoard,
                         testing::Values(EmptyingOrder{"Upwards", true, 10},
                                         EmptyingOrder{"Downwards", false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SetUp, NumbersTwoToHundredWithTheMarkOnTheFirstCell) {
    TBoardState state(0);
    RecordingView view;
    SetUpBoard(state, view);
    EXPECT_EQ(view.calls, (std::vector<ViewCall>{DrawnBoard(), Shown(0), MarkOn(0, 0)}));
    for (int k = 0; k < CellCount; ++k) {
        EXPECT_EQ(state.Numbers[k / 10][k % 10], k == 0 ? 0 : k + 1) << "cell " << k;
    }
    EXPECT_EQ(state.CellX[3][7], 159);
    EXPECT_EQ(state.CellY[3][7], 79);
    EXPECT_EQ(state.Scale, 1);
    EXPECT_EQ(state.RandomRemoval, 1);
    EXPECT_EQ(state.CountChosen, 0);
}

TEST(SetUp, RunningItTwiceGivesTheSameRecord) {
    TBoardState once(0);
    RecordingView onceView;
    SetUpBoard(once, onceView);
    TBoardState twice(0);
    RecordingView twiceView;
    SetUpBoard(twice, twiceView);
    SetUpBoard(twice, twiceView);
    EXPECT_EQ(std::memcmp(&once, &twice, sizeof once), 0);
}

TEST(SetUp, StampsWhereverTheMarkPointsAndShowsTheCurrentTotal) {
    TBoardState state(0);
    state.Play[Slot::MarkRow] = 4;
    state.Play[Slot::MarkCol] = 6;
    state.Play[Slot::Total] = 12;
    RecordingView view;
    SetUpBoard(state, view);
    EXPECT_EQ(view.calls, (std::vector<ViewCall>{DrawnBoard(), Shown(12), MarkOn(4, 6)}));
    EXPECT_EQ(state.Numbers[0][0], 0);
    EXPECT_EQ(state.Numbers[4][6], 47);
    EXPECT_EQ(state.Play[Slot::Total], 12);
}
