// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "BoardSolver.h"

#include <algorithm>

namespace {

// Twelve numbers give 4096 subsets; with 256 totals for each, TailSearch needs 1,048,576 flags.
constexpr int TailSize = 12;
// Keeps the total within the low 8 bits of the search key. With numbers up to 100, an addition
// starts below the number and reaches at most 99 + 100 = 199.
constexpr int MaxTotal = 200;
constexpr int Attempts = 30;

// Subtracts whenever the total allows it, so the total stays non-negative: 30 taking 45 gives 75,
// and 75 taking 45 gives 30.
int32_t Take(int32_t total, int32_t number) {
    return total < number ? total + number : total - number;
}

// Exhaustive search over the last numbers, remembering the dead ends.
class TailSearch {
public:
    explicit TailSearch(const std::vector<int32_t>& numbers)
        : numbers_(numbers), dead_(size_t{1} << numbers.size() << 8, false) {}

    // Bit i of left means that numbers_[i] is still to be taken. On success order holds the whole
    // sequence; on failure it is back as the caller passed it.
    bool Find(unsigned left, int32_t total, std::vector<int32_t>& order) {
        if (left == 0) return total == 0;
        const size_t key = (size_t{left} << 8) | static_cast<size_t>(total);
        // Whether zero can be reached depends only on the numbers left and the total, not on the
        // path here, so a failed pair need not be tried again.
        if (dead_[key]) return false;
        for (size_t i = 0; i < numbers_.size(); ++i) {
            if ((left & (1u << i)) == 0) continue;
            order.push_back(numbers_[i]);
            if (Find(left & ~(1u << i), Take(total, numbers_[i]), order)) return true;
            order.pop_back();
        }
        dead_[key] = true;
        return false;
    }

private:
    std::vector<int32_t> numbers_;
    std::vector<bool> dead_;
};

}  // namespace

std::optional<std::vector<int>> ClearingOrder(const TBoardState& state,
                                              const std::function<int(int)>& pick) {
    std::vector<int32_t> left;
    int64_t sum = state.Play[Slot::Total];
    for (const auto& row : state.Numbers) {
        for (int32_t number : row) {
            if (number != 0) {
                left.push_back(number);
                sum += number;
            }
        }
    }
    // Every take changes Total by the number taken, so its parity ends as the sum's.
    if (sum % 2 != 0) return std::nullopt;

    for (int attempt = 0; attempt < Attempts; ++attempt) {
        std::vector<int32_t> rest = left;
        std::vector<int32_t> order;
        int32_t total = state.Play[Slot::Total];
        // Greedy: keep Total small by subtracting the largest number it allows, now and then
        // adding a small one instead.
        while (rest.size() > TailSize) {
            std::sort(rest.begin(), rest.end());
            // Splits the sorted numbers into those that would be subtracted, up to total, and
            // those that would be added.
            const auto firstAbove = std::upper_bound(rest.begin(), rest.end(), total);
            auto chosen = rest.end();
            if (firstAbove != rest.begin() && pick(10) != 0) {
                chosen = firstAbove - 1;
            } else if (firstAbove != rest.end()) {
                const int above = static_cast<int>(rest.end() - firstAbove);
                // Picks among the four smallest numbers above total, or fewer when fewer are left.
                chosen = firstAbove + std::min(above - 1, pick(std::min(above, 4)));
            } else {
                chosen = firstAbove - 1;
            }
            // Must come before the erase, which invalidates chosen.
            total = Take(total, *chosen);
            order.push_back(*chosen);
            rest.erase(chosen);
        }
        if (total >= MaxTotal) continue;
        // Built anew for each attempt, because the bits and dead ends refer to this particular
        // rest.
        TailSearch tail(rest);
        if (tail.Find((1u << rest.size()) - 1, total, order)) {
            std::vector<int> cells;
            // Number n belongs to cell n - 1.
            for (int32_t number : order) cells.push_back(number - 1);
            return cells;
        }
    }
    return std::nullopt;
}
