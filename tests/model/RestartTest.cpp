// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <set>
#include <string>

#include "RecordingView.h"
#include "Rules.h"
#include "TestSupport.h"

namespace {

// From the generator's start the first two values are 1410184549 and 672584604.
struct RestartCase {
    std::string name;
    int32_t countChosen;
    int32_t showCount;
    int32_t randomRemoval;
    std::vector<int> seconds;  // one reading per clock call, the last repeating
    int firstRemovalCell;      // the cell the undone removal of step 1 marks, -1 if none
    int removedNumber;         // the number a full board loses, 0 if none
    int draws;
};

std::ostream& operator<<(std::ostream& out, const RestartCase& c) { return out << c.name; }

std::vector<RestartCase> RestartCases() {
    std::vector<RestartCase> cases = {
        {"NoCountRandomAt0And0", 0, 100, 1, {0, 0}, 4, 23, 2},
        {"NoCountRandomAt59And0", 0, 100, 1, {59, 0}, 49, 23, 2},
        {"NoCountRandomAt0And59", 0, 100, 1, {0, 59}, 4, 5, 2},
        {"NoCountNotRandom", 0, 100, 0, {0}, -1, 0, 0},
        {"CountHundredRandomAt0", 1, 100, 1, {0}, -1, 5, 1},
        {"CountHundredRandomAt30", 1, 100, 1, {30}, -1, 16, 1},
        {"CountHundredRandomAt59", 1, 100, 1, {59}, -1, 50, 1},
        {"CountHundredNotRandom", 1, 100, 0, {0}, -1, 0, 0},
    };
    for (int count = 10; count <= 90; count += 10) {
        for (int random : {0, 1}) {
            cases.push_back({"Count" + std::to_string(count) + (random ? "Random" : "NotRandom"),
                             1,
                             count,
                             random,
                             {59},
                             -1,
                             0,
                             0});
        }
    }
    return cases;
}

class RestartOutcome : public testing::TestWithParam<RestartCase> {};

// A board in the middle of a game: some numbers gone, a total, the mark somewhere.
TBoardState PlayedRecord() {
    TBoardState state = SetUpRecord();
    RecordingView view;
    for (int number : {7, 100, 50, 3}) {
        const Point p = CentreOfNumber(state, number);
        PressCell(state, CellAt(state, p.x, p.y), MouseButton::Left, view);
        ReleaseRule(state, view);
    }
    return state;
}

}  // namespace

TEST_P(RestartOutcome, LeavesTheBoardTheSettingsAskFor) {
    const RestartCase& c = GetParam();
    TBoardState state = PlayedRecord();
    ASSERT_EQ(state.Play[Slot::Total], 54);
    state.CountChosen = c.countChosen;
    state.RandomRemoval = c.randomRemoval;
    RecordingView view;
    ScriptedClock clock(c.seconds);
    Rtl::RandSeed = Rtl::RandStart;

    Restart(state, c.showCount, view);

    EXPECT_EQ(DrawsBetween(Rtl::RandStart, Rtl::RandSeed), c.draws);
    EXPECT_EQ(ScriptedClock::CallCount(), c.draws) << "one clock reading per removal";
    for (int k = 0; k < CellCount; ++k) {
        const int number = k + 1;
        const bool kept = number <= c.showCount && number != c.removedNumber;
        EXPECT_EQ(state.Numbers[k / 10][k % 10], kept ? number : 0) << "number " << number;
    }
    std::vector<ViewCall> expected;
    if (c.firstRemovalCell >= 0)
        expected.push_back(MarkOn(c.firstRemovalCell / 10, c.firstRemovalCell % 10));
    expected.push_back(DrawnBoard());
    expected.push_back(Shown(0));
    if (c.removedNumber)
        expected.push_back(MarkOn((c.removedNumber - 1) / 10, (c.removedNumber - 1) % 10));
    for (int k = c.showCount; k < CellCount; ++k) expected.push_back(MarkOn(k / 10, k % 10));
    EXPECT_EQ(view.calls, expected);
    EXPECT_EQ(state.Play[Slot::Total], 0);
    EXPECT_EQ(state.CellX[0][0], 19);
    EXPECT_EQ(state.CellY[9][9], 199);
}

INSTANTIATE_TEST_SUITE_P(EverySetting, RestartOutcome, testing::ValuesIn(RestartCases()),
                         [](const auto& info) { return info.param.name; });

TEST(Restart, WorkedExampleFromTheGeneratorsStart) {
    TBoardState state = SetUpRecord();
    RecordingView view;
    ScriptedClock clock({0, 0});
    Rtl::RandSeed = Rtl::RandStart;
    ASSERT_EQ(state.CountChosen, 0);
    ASSERT_EQ(state.RandomRemoval, 1);

    Restart(state, 100, view);

    // 1410184549 mod 41 = 4 at step 1 (undone), 672584604 mod 41 = 22 at step 7.
    EXPECT_EQ(view.calls,
              (std::vector<ViewCall>{MarkOn(0, 4), DrawnBoard(), Shown(0), MarkOn(2, 2)}));
    EXPECT_EQ(state.Numbers[2][2], 0);
    EXPECT_EQ(state.Numbers[0][4], 5);
    EXPECT_EQ(state.Numbers[0][0], 1);
    EXPECT_EQ(state.Play[Slot::MarkRow], 2);
    EXPECT_EQ(state.Play[Slot::MarkCol], 2);
    EXPECT_EQ(DrawsBetween(Rtl::RandStart, Rtl::RandSeed), 2);
    EXPECT_EQ(Rtl::random(std::numeric_limits<int32_t>::max()), 1915668986);
}

TEST(Restart, LaysTheFreshBoardOutForTheMagnification) {
    TBoardState state = PlayedRecord();
    ZoomInLayout(state);
    state.CountChosen = 1;
    RecordingView view;
    Restart(state, 30, view);
    EXPECT_EQ(state.Scale, 2);
    EXPECT_EQ(state.CellSize, 40);
    for (int r = 0; r < BoardSide; ++r) {
        for (int c = 0; c < BoardSide; ++c) {
            EXPECT_EQ(state.CellX[r][c], 39 + 40 * c);
            EXPECT_EQ(state.CellY[r][c], 39 + 40 * r);
        }
    }
    EXPECT_EQ(view.calls.size(), 2u + 70u);
    EXPECT_EQ(view.calls.back(), MarkOn(9, 9));
}

TEST(Restart, CountsOutsideTheSettingsStayOnTheBoard) {
    for (int32_t count : {0, -10, 150}) {
        TBoardState state = PlayedRecord();
        state.CountChosen = 1;
        RecordingView view;
        Restart(state, count, view);
        EXPECT_EQ(view.calls.size(), count > 0 ? 2u : 102u) << "count " << count;
        EXPECT_EQ(state.Numbers[9][9], count > 0 ? 100 : 0) << "count " << count;
        EXPECT_EQ(state.Numbers[0][0], count > 0 ? 1 : 0) << "count " << count;
    }
}

TEST(Restart, KeepsThePressStateAndTheSettings) {
    TBoardState state = PlayedRecord();
    const Point p = CentreOfNumber(state, 20);
    RecordingView view;
    PressCell(state, CellAt(state, p.x, p.y), MouseButton::Left, view);
    state.CountChosen = 1;
    state.RandomRemoval = 0;
    Restart(state, 100, view);
    EXPECT_EQ(state.Play[Slot::ButtonDown], 1);
    EXPECT_EQ(state.Play[Slot::PressCounted], 1);
    EXPECT_EQ(state.CountChosen, 1);
    EXPECT_EQ(state.RandomRemoval, 0);
}

struct RemovalRange {
    int seconds;
    int highestNumber;
};

std::ostream& operator<<(std::ostream& out, const RemovalRange& c) {
    return out << "second " << c.seconds;
}

class RandomRemovalRange : public testing::TestWithParam<RemovalRange> {};

TEST_P(RandomRemovalRange, CoversExactlyTheNumbersTheSecondsAllow) {
    ScriptedClock clock({GetParam().seconds});
    Rtl::RandSeed = Rtl::RandStart;
    std::set<int> taken;
    for (int i = 0; i < 5000; ++i) {
        TBoardState state(0);
        state.NumberCells(1);
        state.Play[Slot::Total] = 33;
        RecordingView view;
        RemoveRandomNumber(state, view);
        ASSERT_EQ(view.calls.size(), 1u);
        const int row = state.Play[Slot::MarkRow];
        const int col = state.Play[Slot::MarkCol];
        ASSERT_EQ(view.calls[0], MarkOn(row, col));
        ASSERT_EQ(state.Numbers[row][col], 0);
        ASSERT_EQ(state.Play[Slot::Total], 33);
        taken.insert(10 * row + col + 1);
    }
    EXPECT_EQ(*taken.begin(), 1);
    EXPECT_EQ(*taken.rbegin(), GetParam().highestNumber);
    EXPECT_EQ(taken.size(), static_cast<size_t>(GetParam().highestNumber));
}

INSTANTIATE_TEST_SUITE_P(Seconds, RandomRemovalRange,
                         testing::Values(RemovalRange{0, 41}, RemovalRange{30, 71},
                                         RemovalRange{59, 100}));

TEST(RandomRemoval, LeapSecondStillNamesACellOnTheBoard) {
    // Find a generator state whose next value would name cell 100 with a bound of 101.
    uint64_t seed = Rtl::RandStart;
    while (ReferenceValue(ReferenceStep(seed)) % 101 != 100) seed = ReferenceStep(seed);
    const int32_t value = ReferenceValue(ReferenceStep(seed));
    Rtl::RandSeed = seed;
    ScriptedClock clock({60});
    TBoardState state(0);
    state.NumberCells(1);
    RecordingView view;
    RemoveRandomNumber(state, view);
    const int cell = value % 100;
    EXPECT_EQ(view.calls, std::vector<ViewCall>{MarkOn(cell / 10, cell % 10)});
    EXPECT_EQ(state.Numbers[cell / 10][cell % 10], 0);
}

TEST(RandomRemoval, OffDrawsNothingAndReadsNoClock) {
    ScriptedClock clock({12});
    Rtl::RandSeed = Rtl::RandStart;
    TBoardState state(0);
    state.NumberCells(1);
    state.RandomRemoval = 0;
    const TBoardState before = state;
    RecordingView view;
    RemoveRandomNumber(state, view);
    EXPECT_TRUE(view.calls.empty());
    EXPECT_EQ(Rtl::RandSeed, Rtl::RandStart);
    EXPECT_EQ(ScriptedClock::CallCount(), 0);
    EXPECT_EQ(std::memcmp(&state, &before, sizeof state), 0);
}
