// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iostream>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "RecordingView.h"
#include "Rules.h"
#include "TestSupport.h"

// Which boards a child can bring back to 0. Every take adds or subtracts the number taken, so
// once the board is empty Total has the parity of the sum of the numbers the board started with:
// a board with an odd sum can never be cleared, whatever the order. A board with an even sum can
// be, in the right order; a search through the real rules finds one.

namespace {

std::vector<int> NumbersOn(const TBoardState& state) {
    std::vector<int> numbers;
    for (int k = 0; k < CellCount; ++k) {
        if (state.Numbers[k / BoardSide][k % BoardSide] != 0) numbers.push_back(k + 1);
    }
    return numbers;
}

int SumOf(const std::vector<int>& numbers) {
    int sum = 0;
    for (int n : numbers) sum += n;
    return sum;
}

// One counted press and release on the number, as the main window's handlers run them.
template <typename View>
void Take(TBoardState& state, int number, View& view) {
    const Point p = CentreOfNumber(state, number);
    const int cell = CellAt(state, p.x, p.y);
    ASSERT_NE(cell, NoCell) << "number " << number;
    PressCell(state, cell, MouseButton::Left, view);
    ReleaseRule(state, view);
}

struct Silent : BoardView {
    void DrawBoard() override {}
    void StampMark(int32_t, int32_t) override {}
    void StampPressedCell(int32_t, int32_t) override {}
    void ShowTotal(int32_t) override {}
};

// Depth-first over the real rules: from each record, try the numbers left, largest first, and
// remember the records (numbers left and Total) from which no order clears the board. Largest
// first is the order a child would try; on these boards it needs only a little backtracking at
// the end. Rules that went wrong could send it through astronomically many records, so it gives
// up after a budget far above what it needs.
class ClearingSearch {
public:
    static constexpr int Budget = 100000;

    std::optional<std::vector<int>> Find(const TBoardState& start) {
        std::vector<int> order;
        if (Extend(start, order)) return order;
        return std::nullopt;
    }
    int Records() const { return records_; }

private:
    using Key = std::pair<std::vector<int>, int32_t>;

    bool Extend(const TBoardState& state, std::vector<int>& order) {
        if (++records_ > Budget) return false;
        const std::vector<int> left = NumbersOn(state);
        if (left.empty()) return BoardCleared(state);
        Key key{left, state.Play[Slot::Total]};
        if (dead_.count(key)) return false;
        for (auto n = left.rbegin(); n != left.rend(); ++n) {
            TBoardState next = state;
            Take(next, *n, silent_);
            order.push_back(*n);
            if (Extend(next, order)) return true;
            order.pop_back();
        }
        dead_.insert(std::move(key));
        return false;
    }

    Silent silent_;
    std::set<Key> dead_;
    int records_ = 0;
};

// The board a restart lays out with random mode off and the count chosen.
TBoardState RestartedWith(int showCount) {
    TBoardState state = SetUpRecord();
    state.RandomRemoval = 0;
    state.CountChosen = 1;
    Silent silent;
    Restart(state, showCount, silent);
    return state;
}

std::string Listed(const std::vector<int>& order) {
    std::string text;
    for (int n : order) text += (text.empty() ? "" : " ") + std::to_string(n);
    return text;
}

// Plays the order through the real rules, recording what the window is asked to show.
testing::AssertionResult OrderClears(TBoardState state, const std::vector<int>& order) {
    const std::vector<int> before = NumbersOn(state);
    if (std::multiset<int>(order.begin(), order.end()) !=
        std::multiset<int>(before.begin(), before.end())) {
        return testing::AssertionFailure() << "the order is not the board's numbers, each once";
    }
    RecordingView view;
    for (size_t i = 0; i < order.size(); ++i) {
        Take(state, order[i], view);
        if (BoardCleared(state) != (i + 1 == order.size())) {
            return testing::AssertionFailure()
                   << "cleared is " << BoardCleared(state) << " after taking " << order[i];
        }
    }
    const std::vector<int32_t> shown = view.TotalsShown();
    if (shown.size() != order.size() || shown.back() != 0) {
        return testing::AssertionFailure()
               << shown.size() << " totals shown, the last " << (shown.empty() ? -1 : shown.back());
    }
    return testing::AssertionSuccess();
}

// Random orders of a board with an odd sum through the real rules, none of which may clear it;
// the totals they end with.
std::set<int32_t> FinalTotals(const TBoardState& board, int orders, std::mt19937& pick) {
    std::set<int32_t> totals;
    for (int i = 0; i < orders; ++i) {
        TBoardState state = board;
        std::vector<int> numbers = NumbersOn(state);
        std::shuffle(numbers.begin(), numbers.end(), pick);
        Silent silent;
        for (int number : numbers) Take(state, number, silent);
        EXPECT_TRUE(NumbersOn(state).empty());
        EXPECT_FALSE(BoardCleared(state)) << "ended at " << state.Play[Slot::Total];
        totals.insert(state.Play[Slot::Total]);
    }
    return totals;
}

constexpr std::mt19937::result_type Seed = 0x0DD5'5EED;

}  // namespace

class EvenCount : public testing::TestWithParam<int> {};

TEST_P(EvenCount, WithRandomModeOffHasAClearingOrder) {
    const TBoardState board = RestartedWith(GetParam());
    const std::vector<int> numbers = NumbersOn(board);
    ASSERT_EQ(numbers.size(), static_cast<size_t>(GetParam()));
    ASSERT_EQ(SumOf(numbers) % 2, 0);

    ClearingSearch search;
    const std::optional<std::vector<int>> order = search.Find(board);
    ASSERT_TRUE(order) << "no clearing order for " << GetParam() << " numbers in "
                       << search.Records() << " records";
    EXPECT_TRUE(OrderClears(board, *order));
    std::cout << GetParam() << " numbers, cleared by taking " << Listed(*order) << " ("
              << search.Records() << " records searched)\n";
}

INSTANTIATE_TEST_SUITE_P(Counts, EvenCount, testing::Values(20, 40, 60, 80, 100));

struct OddBoard {
    std::string name;
    TBoardState (*make)();
    int sum;
};

std::ostream& operator<<(std::ostream& out, const OddBoard& b) { return out << b.name; }

template <int Count>
TBoardState Counted() {
    return RestartedWith(Count);
}

class OddSum : public testing::TestWithParam<OddBoard> {};

// Whatever the order, the last take leaves an odd Total, so the board stays stuck.
TEST_P(OddSum, EndsWithAnOddTotalWhateverTheOrder) {
    const TBoardState board = GetParam().make();
    ASSERT_EQ(SumOf(NumbersOn(board)), GetParam().sum);
    std::mt19937 pick(Seed);
    const std::set<int32_t> totals = FinalTotals(board, 300, pick);
    for (int32_t total : totals) EXPECT_EQ(total % 2, 1) << "an order ended at " << total;
    EXPECT_GT(totals.size(), 5u) << "the orders tried hardly differ";
}

INSTANTIATE_TEST_SUITE_P(
    Boards, OddSum,
    testing::Values(OddBoard{"StartUp", SetUpRecord, 5049}, OddBoard{"Count10", Counted<10>, 55},
                    OddBoard{"Count30", Counted<30>, 465}, OddBoard{"Count50", Counted<50>, 1275},
                    OddBoard{"Count70", Counted<70>, 2485}, OddBoard{"Count90", Counted<90>, 4095}),
    [](const auto& info) { return info.param.name; });

// A random restart takes one number off the full board, whose sum 5050 is even: the board can
// be cleared exactly when the number taken off is even.
TEST(RandomRestart, ClearableExactlyWhenTheNumberTakenOffIsEven) {
    TBoardState state = SetUpRecord();
    state.CountChosen = 1;
    ASSERT_EQ(state.RandomRemoval, 1);
    Rtl::RandSeed = Rtl::RandStart;
    std::mt19937 pick(Seed);
    int even = 0;
    int odd = 0;
    for (int seconds = 0; seconds < 60; seconds += 5) {
        ScriptedClock clock({seconds});
        Silent silent;
        Restart(state, 100, silent);
        std::vector<int> gone;
        for (int k = 0; k < CellCount; ++k) {
            if (state.Numbers[k / BoardSide][k % BoardSide] == 0) gone.push_back(k + 1);
        }
        ASSERT_EQ(gone.size(), 1u) << "at second " << seconds;
        if (gone[0] % 2 == 0) {
            ++even;
            ClearingSearch search;
            const std::optional<std::vector<int>> order = search.Find(state);
            ASSERT_TRUE(order) << "without " << gone[0];
            EXPECT_TRUE(OrderClears(state, *order)) << "without " << gone[0];
        } else {
            ++odd;
            for (int32_t total : FinalTotals(state, 20, pick))
                EXPECT_EQ(total % 2, 1) << "without " << gone[0] << " an order ended at " << total;
        }
    }
    std::cout << even << " of " << even + odd << " random restarts left a board that can be "
              << "cleared\n";
    EXPECT_GT(even, 0);
    EXPECT_GT(odd, 0);
}
