// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "RecordSummary.h"

#include <algorithm>
#include <limits>

std::vector<TDayTotals> LastDays(const std::vector<TBoardLine>& boards, TCivilDate today,
                                 int days) {
    const int64_t last = DayNumber(today);
    const int64_t first = last - days + 1;
    std::vector<TDayTotals> totals;
    for (int64_t day = first; day <= last; ++day) totals.push_back({DateOfDay(day)});
    for (const TBoardLine& board : boards) {
        const int64_t day = DayNumber(LocalDate(board.Began));
        if (day < first || day > last) continue;
        TDayTotals& total = totals[day - first];
        ++total.Boards;
        if (board.Cleared) ++total.Cleared;
        // Held at the largest total rather than wrapped round to a negative one, whatever the
        // boards were given.
        const int64_t most = std::numeric_limits<int64_t>::max();
        const int64_t played = std::max<int64_t>(0, board.PlayedSeconds);
        total.PlayedSeconds =
            played > most - total.PlayedSeconds ? most : total.PlayedSeconds + played;
    }
    return totals;
}

std::vector<TBoardLine> LatestBoards(const std::vector<TBoardLine>& boards, size_t count) {
    // The file is in the order boards ended on each computer; two computers sharing it can
    // interleave, so the times decide. Equal times keep the file's order, later lines first.
    std::vector<TBoardLine> latest(boards.rbegin(), boards.rend());
    std::stable_sort(latest.begin(), latest.end(), [](const TBoardLine& a, const TBoardLine& b) {
        return a.Ended.Seconds > b.Ended.Seconds;
    });
    if (latest.size() > count) latest.resize(count);
    return latest;
}
