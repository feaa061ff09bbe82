// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <limits>
#include <random>
#include <sstream>
#include <string>

#include "Invariants.h"
#include "RecordingView.h"
#include "Rules.h"
#include "TestSupport.h"

namespace {

// Chooses the actions; the program's own generator is what is being exercised, so it must not
// also pick them.
constexpr std::mt19937::result_type Seed = 0x5012'1BA5;
constexpr int Steps = 20000;

struct Settings {
    int32_t countChosen;
    int32_t showCount;
    int32_t randomRemoval;
};

// Every combination the settings dialog can leave behind: no count picked goes with 100.
std::vector<Settings> DialogSettings() {
    std::vector<Settings> all = {{0, 100, 0}, {0, 100, 1}};
    for (int count = 10; count <= 100; count += 10) {
        all.push_back({1, count, 0});
        all.push_back({1, count, 1});
    }
    return all;
}

testing::AssertionResult RecordIsConsistent(const TBoardState& s) {
    const std::string broken = BrokenInvariant(s);
    if (broken.empty()) return testing::AssertionSuccess();
    return testing::AssertionFailure() << broken;
}

testing::AssertionResult StampsStayOnTheBoard(const std::vector<ViewCall>& calls) {
    for (const ViewCall& call : calls) {
        if ((call.kind == ViewCall::Mark || call.kind == ViewCall::Pressed) &&
            (call.a < 0 || call.a > 9 || call.b < 0 || call.b > 9)) {
            return testing::AssertionFailure() << call;
        }
    }
    return testing::AssertionSuccess();
}

int CountNumbers(const TBoardState& s) {
    int count = 0;
    for (const auto& row : s.Numbers) {
        for (int32_t n : row) count += n != 0;
    }
    return count;
}

}  // namespace

TEST(RandomPlay, RecordStaysConsistentThroughThousandsOfActions) {
    std::mt19937 rng(Seed);
    auto below = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    const std::vector<Settings> settings = DialogSettings();

    Rtl::RandSeed = Rtl::RandStart;
    ScriptedClock clock({0});
    TBoardState state(0);
    RecordingView view;
    SetUpBoard(state, view);
    ASSERT_TRUE(RecordIsConsistent(state));

    int restarts = 0, zooms = 0, counted = 0, clears = 0;
    for (int step = 0; step < Steps; ++step) {
        view.calls.clear();
        std::ostringstream action;
        const int roll = below(100);
        if (roll < 45) {
            int x, y;
            switch (below(6)) {
                case 0:  // on or just beside the numbered area at the current size
                case 1:
                case 2:
                    x = state.BoardLeft - 3 + below(10 * state.CellSize + 6);
                    y = state.BoardTop - 3 + below(10 * state.CellSize + 6);
                    break;
                case 3:  // anywhere on the start-up play surface
                    x = below(1000);
                    y = below(750);
                    break;
                case 4:
                    x = below(4001) - 2000;
                    y = below(4001) - 2000;
                    break;
                default: {
                    const int extremes[] = {std::numeric_limits<int>::min(),
                                            std::numeric_limits<int>::max(), -1, 0, 1 << 30};
                    x = extremes[below(5)];
                    y = below(2) ? extremes[below(5)] : below(480);
                }
            }
            const MouseButton buttons[] = {MouseButton::Left, MouseButton::Left, MouseButton::Right,
                                           MouseButton::Middle, MouseButton::Other};
            const MouseButton button = buttons[below(5)];
            action << "press " << static_cast<int>(button) << " at " << x << "," << y;
            const int32_t totalBefore = state.Play[Slot::Total];
            // Off the board as well: the pointer's press goes to the rules wherever it lands.
            const int cell = CellAt(state, x, y);
            PressCell(state, cell, button, view);
            if (cell != NoCell && button == MouseButton::Left) {
                ASSERT_EQ(view.calls, std::vector<ViewCall>{Shown(state.Play[Slot::Total])})
                    << "seed " << Seed << ", step " << step << ": " << action.str();
                const int32_t change = state.Play[Slot::Total] - totalBefore;
                const int32_t taken = state.Play[Slot::PressedCell] + 1;
                ASSERT_TRUE(change == 0 || change == taken || change == -taken)
                    << "seed " << Seed << ", step " << step << ": " << action.str();
                counted += state.Play[Slot::PressCounted];
            }
            if (cell == NoCell || button != MouseButton::Left) {
                ASSERT_TRUE(view.calls.empty()) << "seed " << Seed << ", step " << step;
            }
        } else if (roll < 75) {
            action << "release";
            ReleaseRule(state, view);
        } else if (roll < 88) {
            action << "move";
            const bool cleared = BoardCleared(state);
            clears += cleared;
            if (cleared) {
                ASSERT_EQ(CountNumbers(state), 0) << "seed " << Seed << ", step " << step;
                ASSERT_EQ(state.Play[Slot::Total], 0) << "seed " << Seed << ", step " << step;
            }
        } else if (roll < 90) {
            // Takes what is left from the top down, checking after every press and release;
            // this is how boards get cleared at all.
            action << "sweep from Total " << state.Play[Slot::Total];
            for (int number = CellCount; number >= 1; --number) {
                if (state.Numbers[(number - 1) / 10][(number - 1) % 10] == 0) continue;
                const Point p = CentreOfNumber(state, number);
                PressCell(state, CellAt(state, p.x, p.y), MouseButton::Left, view);
                ++counted;
                ASSERT_FALSE(BoardCleared(state)) << "seed " << Seed << ", step " << step;
                ASSERT_TRUE(RecordIsConsistent(state)) << "seed " << Seed << ", step " << step
                                                       << ": " << action.str() << " at " << number;
                ReleaseRule(state, view);
            }
            ASSERT_EQ(CountNumbers(state), 0);
        } else if (roll < 95) {
            const Settings& chosen = settings[below(static_cast<int>(settings.size()))];
            const int seconds = below(60);
            action << "restart " << chosen.countChosen << "/" << chosen.showCount << "/"
                   << chosen.randomRemoval << " at second " << seconds;
            state.CountChosen = chosen.countChosen;
            state.RandomRemoval = chosen.randomRemoval;
            ScriptedClock::Set({seconds, below(60)});
            Restart(state, chosen.showCount, view);
            ++restarts;
            const bool removes = chosen.showCount == 100 && chosen.randomRemoval == 1;
            ASSERT_EQ(CountNumbers(state), chosen.showCount - (removes ? 1 : 0))
                << "seed " << Seed << ", step " << step << ": " << action.str();
            ASSERT_EQ(state.Play[Slot::Total], 0);
        } else {
            action << "zoom from Scale " << state.Scale;
            if (state.Scale < 2) {
                ZoomInLayout(state);
            } else {
                ZoomOutLayout(state);
            }
            RedrawAfterZoom(state, view);
            ++zooms;
            std::vector<ViewCall> expected{DrawnBoard()};
            for (int k = 0; k < CellCount; ++k) {
                if (state.Numbers[k / 10][k % 10] == 0) expected.push_back(MarkOn(k / 10, k % 10));
            }
            ASSERT_EQ(view.calls, expected) << "seed " << Seed << ", step " << step;
        }
        ASSERT_TRUE(RecordIsConsistent(state))
            << "seed " << Seed << ", step " << step << ": " << action.str();
        ASSERT_TRUE(StampsStayOnTheBoard(view.calls))
            << "seed " << Seed << ", step " << step << ": " << action.str();
    }
    // The run really went through the interesting states.
    EXPECT_GT(restarts, 100);
    EXPECT_GT(zooms, 100);
    EXPECT_GT(counted, 1000);
    EXPECT_GT(clears, 10);
    std::cout << "seed " << Seed << ": " << Steps << " steps, " << restarts << " restarts, "
              << zooms << " zooms, " << counted << " numbers taken, " << clears
              << " cleared moves\n";
}
