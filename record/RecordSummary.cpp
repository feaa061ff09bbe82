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

namespace {

int64_t Added(int64_t total, int64_t seconds) {
    const int64_t most = std::numeric_limits<int64_t>::max();
    const int64_t played = std::max<int64_t>(0, seconds);
    return played > most - total ? most : total + played;
}

int64_t MonthNumber(TCivilDate date) { return int64_t{date.Year} * 12 + (date.Month - 1); }

TCivilDate FirstOfMonth(int64_t month) {
    const int64_t year = month >= 0 ? month / 12 : (month - 11) / 12;
    return {static_cast<int32_t>(year), static_cast<int32_t>(month - year * 12 + 1), 1};
}

int64_t Median(std::vector<int64_t>& values) {
    if (values.empty()) return 0;
    const size_t middle = values.size() / 2;
    std::nth_element(values.begin(), values.begin() + middle, values.end());
    const int64_t upper = values[middle];
    if (values.size() % 2 == 1) return upper;
    const int64_t lower = *std::max_element(values.begin(), values.begin() + middle);
    return lower / 2 + upper / 2 + (lower % 2 + upper % 2) / 2;
}

}  // namespace

TWeekFigures LastWeek(const std::vector<TBoardLine>& boards, TCivilDate today) {
    const int64_t last = DayNumber(today);
    TWeekFigures week;
    bool played[7] = {};
    for (const TBoardLine& board : boards) {
        const int64_t back = last - DayNumber(LocalDate(board.Began));
        if (back < 0 || back >= 14) continue;
        if (back >= 7) {
            week.ClearedBefore += board.Cleared;
            continue;
        }
        played[back] = true;
        ++week.Boards;
        week.Cleared += board.Cleared;
    }
    week.DaysPlayed = static_cast<int32_t>(std::count(std::begin(played), std::end(played), true));
    return week;
}

std::optional<double> TSpanTotals::PercentCleared() const {
    if (Clearable == 0) return std::nullopt;
    return 100.0 * Cleared / Clearable;
}

TPeriodSummary SummarizePeriod(const std::vector<TBoardLine>& boards, Period period,
                               TCivilDate today) {
    const int64_t last = DayNumber(today);
    TPeriodSummary summary;
    summary.Last = today;
    int64_t first = last;
    switch (period) {
        case Period::Fortnight:
            first = last - (SummaryDays - 1);
            break;
        case Period::Weeks:
            summary.By = Step::Week;
            first = last - (7 * PeriodWeeks - 1);
            break;
        case Period::Months:
            summary.By = Step::Month;
            first = DayNumber(FirstOfMonth(MonthNumber(today) - (PeriodMonths - 1)));
            break;
        case Period::All: {
            for (const TBoardLine& board : boards) {
                first = std::min(first, DayNumber(LocalDate(board.Began)));
            }
            // A clock set decades wrong would otherwise make a chart of hundreds of months; its
            // boards are still listed.
            first = std::max(first, DayNumber({today.Year - AllYearsAtMost, today.Month, 1}));
            const int64_t days = last - first + 1;
            if (days > 182) {
                summary.By = Step::Month;
                first = DayNumber(FirstOfMonth(MonthNumber(DateOfDay(first))));
            } else if (days > SummaryDays) {
                summary.By = Step::Week;
                first = last - (7 * ((days + 6) / 7) - 1);
            }
            break;
        }
    }
    summary.First = DateOfDay(first);

    // The steps, each with the days it covers.
    std::vector<int64_t> starts;
    for (int64_t day = first; day <= last;) {
        starts.push_back(day);
        if (summary.By == Step::Day) {
            day += 1;
        } else if (summary.By == Step::Week) {
            day += 7;
        } else {
            day = DayNumber(FirstOfMonth(MonthNumber(DateOfDay(day)) + 1));
        }
    }
    for (size_t i = 0; i < starts.size(); ++i) {
        const int64_t end = i + 1 < starts.size() ? starts[i + 1] - 1 : last;
        summary.Spans.push_back({DateOfDay(starts[i]), DateOfDay(end)});
    }

    std::vector<std::vector<int64_t>> played(starts.size());
    std::vector<bool> dayPlayed(static_cast<size_t>(last - first + 1));
    for (const TBoardLine& board : boards) {
        const int64_t day = DayNumber(LocalDate(board.Began));
        if (day < first || day > last) continue;
        const size_t at = static_cast<size_t>(std::upper_bound(starts.begin(), starts.end(), day) -
                                              starts.begin() - 1);
        TSpanTotals& span = summary.Spans[at];
        ++span.Boards;
        span.Cleared += board.Cleared;
        span.Clearable += board.Clearable;
        span.PlayedSeconds = Added(span.PlayedSeconds, board.PlayedSeconds);
        played[at].push_back(std::max<int64_t>(0, board.PlayedSeconds));
        if (!dayPlayed[day - first]) {
            dayPlayed[day - first] = true;
            ++span.DaysPlayed;
        }
    }
    for (size_t i = 0; i < starts.size(); ++i) {
        summary.Spans[i].SecondsPerBoard = Median(played[i]);
    }

    std::vector<TBoardLine> within;
    for (const TBoardLine& board : boards) {
        const int64_t day = DayNumber(LocalDate(board.Began));
        if (period == Period::All || (day >= first && day <= last)) within.push_back(board);
    }
    summary.Boards = LatestBoards(within, within.size());
    return summary;
}

std::optional<std::string> NamedPlayer(const std::vector<TBoardLine>& boards) {
    std::optional<std::string> named;
    for (const TBoardLine& board : boards) {
        if (board.Player.empty()) continue;
        if (named && board.Player != *named) return std::string();
        named = board.Player;
    }
    return named;
}
