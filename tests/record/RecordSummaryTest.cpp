// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "PracticeRecord.h"
#include "RecordSummary.h"

namespace {

constexpr TCivilDate Today{2026, 3, 14};

TCivilDate DaysBefore(TCivilDate day, int64_t back) { return DateOfDay(DayNumber(day) - back); }

// A board of 20 numbers that began at noon, Tokyo time, on `day`.
TBoardLine Board(TCivilDate day, bool cleared, int64_t seconds = 60, bool clearable = true) {
    TBoardLine board;
    board.Began = {(DayNumber(day) * 86400 + 3 * 3600), 9 * 3600};
    // A time too long for any end the clock can tell ends at the last second it can.
    int64_t ended = 0;
    if (__builtin_add_overflow(board.Began.Seconds, seconds, &ended)) {
        ended = std::numeric_limits<int64_t>::max();
    }
    board.Ended = {ended, board.Began.UtcOffset};
    board.PlayedSeconds = seconds;
    board.NumbersAtStart = 20;
    board.Taken = cleared ? 20 : 5;
    board.Result = cleared ? 0 : 3;
    board.Cleared = cleared;
    board.Clearable = clearable;
    board.ByPointer = board.Taken;
    board.EndedBy = cleared ? BoardEnd::Cleared : BoardEnd::Restarted;
    return board;
}

struct WeekCase {
    const char* name;
    std::vector<std::pair<int, bool>> boards;  // days before today, cleared
    TWeekFigures expected;
};

TEST(LastWeek, CountsTheLastSevenDaysAgainstTheSevenBefore) {
    const std::vector<WeekCase> cases = {
        {"nothing played", {}, {0, 0, 0, 0}},
        {"today twice and six days back", {{0, true}, {0, false}, {6, true}}, {2, 3, 2, 0}},
        {"seven to thirteen days back count before, fourteen nowhere",
         {{7, true}, {13, true}, {13, false}, {14, true}},
         {0, 0, 0, 2}},
        {"both weeks", {{1, true}, {3, false}, {5, true}, {8, true}}, {3, 3, 2, 1}},
        {"tomorrow, by a wrong clock, counts nowhere", {{-1, true}}, {0, 0, 0, 0}},
    };
    for (const WeekCase& c : cases) {
        std::vector<TBoardLine> boards;
        for (const auto& [back, cleared] : c.boards) {
            boards.push_back(Board(DaysBefore(Today, back), cleared));
        }
        EXPECT_EQ(LastWeek(boards, Today), c.expected) << c.name;
    }
}

struct PeriodCase {
    const char* name;
    Period period;
    TCivilDate today;
    std::optional<int64_t> firstBoardBack;  // days before today the earliest board began
    Step by;
    TCivilDate first;
    size_t spans;
    TCivilDate lastSpanFirst;
};

TEST(SummarizePeriod, LaysOutTheStepsOfEachPeriod) {
    const std::vector<PeriodCase> cases = {
        {"a fortnight by the day",
         Period::Fortnight,
         Today,
         400,
         Step::Day,
         {2026, 3, 1},
         14,
         Today},
        {"twelve weeks ending today",
         Period::Weeks,
         Today,
         400,
         Step::Week,
         {2025, 12, 21},
         12,
         {2026, 3, 8}},
        {"twelve months, this one partly",
         Period::Months,
         Today,
         400,
         Step::Month,
         {2025, 4, 1},
         12,
         {2026, 3, 1}},
        {"twelve months across a new year",
         Period::Months,
         {2026, 1, 5},
         400,
         Step::Month,
         {2025, 2, 1},
         12,
         {2026, 1, 1}},
        {"all of an empty record is today", Period::All, Today, std::nullopt, Step::Day, Today, 1,
         Today},
        {"all of a record begun today", Period::All, Today, 0, Step::Day, Today, 1, Today},
        {"all of 14 days by the day", Period::All, Today, 13, Step::Day, {2026, 3, 1}, 14, Today},
        {"all of 15 days by the week",
         Period::All,
         Today,
         14,
         Step::Week,
         {2026, 2, 22},
         3,
         {2026, 3, 8}},
        {"all of 26 weeks by the week",
         Period::All,
         Today,
         181,
         Step::Week,
         {2025, 9, 14},
         26,
         {2026, 3, 8}},
        {"all of more than 26 weeks by the month",
         Period::All,
         Today,
         182,
         Step::Month,
         {2025, 9, 1},
         7,
         {2026, 3, 1}},
        {"all of a clock thirty years wrong, ten years by the month",
         Period::All,
         Today,
         30 * 365,
         Step::Month,
         {2016, 3, 1},
         121,
         {2026, 3, 1}},
    };
    for (const PeriodCase& c : cases) {
        std::vector<TBoardLine> boards;
        if (c.firstBoardBack) boards.push_back(Board(DaysBefore(c.today, *c.firstBoardBack), true));
        const TPeriodSummary summary = SummarizePeriod(boards, c.period, c.today);
        SCOPED_TRACE(c.name);
        EXPECT_EQ(summary.By, c.by);
        EXPECT_EQ(summary.First, c.first);
        EXPECT_EQ(summary.Last, c.today);
        ASSERT_EQ(summary.Spans.size(), c.spans);
        EXPECT_EQ(summary.Spans.front().First, c.first);
        EXPECT_EQ(summary.Spans.back().First, c.lastSpanFirst);
        EXPECT_EQ(summary.Spans.back().Last, c.today);
        // The steps follow each other without a gap.
        for (size_t i = 1; i < summary.Spans.size(); ++i) {
            EXPECT_EQ(DayNumber(summary.Spans[i].First), DayNumber(summary.Spans[i - 1].Last) + 1);
        }
    }
}

struct MonthExpected {
    TCivilDate first;
    int32_t days;
    int32_t boards;
    int32_t cleared;
    double percent;
    int64_t secondsPerBoard;
};

// A year of play, every day: four boards that could be cleared, of which more are cleared as the
// months go by, played for less time each month, and one board that could not be cleared,
// played long.
std::vector<TBoardLine> AYearOfBoards(TCivilDate from, int days) {
    std::vector<TBoardLine> boards;
    for (int64_t d = 0; d < days; ++d) {
        const TCivilDate day = DateOfDay(DayNumber(from) + d);
        const int month = (day.Year - from.Year) * 12 + day.Month - from.Month;
        const int64_t base = 60 * (12 - month);
        for (int i = 0; i < 4; ++i) boards.push_back(Board(day, i < month / 3, base + 10 * i));
        boards.push_back(Board(day, false, base + 1000, false));
    }
    return boards;
}

TEST(SummarizePeriod, AnswersIsItGoingBetterOverAYearByTheMonth) {
    const TCivilDate today{2026, 3, 31};
    std::vector<TBoardLine> boards = AYearOfBoards({2025, 4, 1}, 365);
    boards.insert(boards.begin(), Board({2025, 3, 31}, true));  // the day before the year

    const TPeriodSummary summary = SummarizePeriod(boards, Period::Months, today);

    const std::vector<MonthExpected> months = {
        {{2025, 4, 1}, 30, 150, 0, 0, 740},    {{2025, 5, 1}, 31, 155, 0, 0, 680},
        {{2025, 6, 1}, 30, 150, 0, 0, 620},    {{2025, 7, 1}, 31, 155, 31, 25, 560},
        {{2025, 8, 1}, 31, 155, 31, 25, 500},  {{2025, 9, 1}, 30, 150, 30, 25, 440},
        {{2025, 10, 1}, 31, 155, 62, 50, 380}, {{2025, 11, 1}, 30, 150, 60, 50, 320},
        {{2025, 12, 1}, 31, 155, 62, 50, 260}, {{2026, 1, 1}, 31, 155, 93, 75, 200},
        {{2026, 2, 1}, 28, 140, 84, 75, 140},  {{2026, 3, 1}, 31, 155, 93, 75, 80},
    };
    ASSERT_EQ(summary.Spans.size(), months.size());
    for (size_t i = 0; i < months.size(); ++i) {
        const TSpanTotals& span = summary.Spans[i];
        const MonthExpected& want = months[i];
        SCOPED_TRACE(std::to_string(want.first.Year) + "-" + std::to_string(want.first.Month));
        EXPECT_EQ(span.First, want.first);
        EXPECT_EQ(DayNumber(span.Last) - DayNumber(span.First) + 1, want.days);
        EXPECT_EQ(span.DaysPlayed, want.days);
        EXPECT_EQ(span.Boards, want.boards);
        EXPECT_EQ(span.Cleared, want.cleared);
        EXPECT_EQ(span.Clearable, want.days * 4);
        EXPECT_EQ(span.PercentCleared(), want.percent);
        EXPECT_EQ(span.SecondsPerBoard, want.secondsPerBoard);
    }
    ASSERT_EQ(summary.Boards.size(), 365u * 5) << "every board of the year, none before it";
    EXPECT_EQ(LocalDate(summary.Boards.front().Began), today);
    EXPECT_EQ(LocalDate(summary.Boards.back().Began), (TCivilDate{2025, 4, 1}));

    const TPeriodSummary all = SummarizePeriod(boards, Period::All, today);
    EXPECT_EQ(all.By, Step::Month);
    EXPECT_EQ(all.First, (TCivilDate{2025, 3, 1}));
    EXPECT_EQ(all.Boards.size(), boards.size());
    EXPECT_EQ(all.Spans.front().Boards, 1);
    EXPECT_EQ(all.Spans.front().PercentCleared(), 100);
}

TEST(SummarizePeriod, AStepWithoutPlayHasNoShareAndNoTime) {
    const std::vector<TBoardLine> boards = {
        Board({2026, 3, 1}, true, 100),
        Board({2026, 3, 5}, false, 200, false),  // could not be cleared
        Board(Today, false, 50),
        Board({2026, 2, 28}, true),  // before the fortnight
        Board({2026, 3, 15}, true),  // tomorrow, by a wrong clock
    };
    const TPeriodSummary summary = SummarizePeriod(boards, Period::Fortnight, Today);

    ASSERT_EQ(summary.Spans.size(), 14u);
    const TSpanTotals& none = summary.Spans[1];
    EXPECT_EQ(none.Boards, 0);
    EXPECT_EQ(none.DaysPlayed, 0);
    EXPECT_EQ(none.PercentCleared(), std::nullopt);
    EXPECT_EQ(none.SecondsPerBoard, 0);
    const TSpanTotals& unclearable = summary.Spans[4];
    EXPECT_EQ(unclearable.Boards, 1);
    EXPECT_EQ(unclearable.PercentCleared(), std::nullopt) << "no board could be cleared";
    EXPECT_EQ(unclearable.SecondsPerBoard, 200);
    EXPECT_EQ(summary.Spans[0].PercentCleared(), 100);
    EXPECT_EQ(summary.Spans[13].PercentCleared(), 0);
    EXPECT_EQ(summary.Boards.size(), 3u) << "the boards of the fortnight alone";

    const TPeriodSummary all = SummarizePeriod(boards, Period::All, Today);
    EXPECT_EQ(all.First, (TCivilDate{2026, 2, 22})) << "15 days, by the week";
    EXPECT_EQ(all.Boards.size(), boards.size()) << "tomorrow's board is listed all the same";
}

TEST(SummarizePeriod, TakesTheMedianTimeOfABoard) {
    constexpr int64_t most = std::numeric_limits<int64_t>::max();
    const std::vector<std::pair<std::vector<int64_t>, int64_t>> cases = {
        {{7}, 7},
        {{10, 21}, 15},
        {{300, 1, 2}, 2},
        {{5, 3600, 4, 6}, 5},
        {{most, most}, most},
        {{most, most - 1}, most - 1},
        {{-5, 10}, 5},  // a negative time counts as none
    };
    for (const auto& [seconds, median] : cases) {
        std::vector<TBoardLine> boards;
        for (int64_t s : seconds) boards.push_back(Board(Today, true, s));
        EXPECT_EQ(SummarizePeriod(boards, Period::Fortnight, Today).Spans.back().SecondsPerBoard,
                  median)
            << testing::PrintToString(seconds);
    }
}

TEST(NamedPlayer, NamesTheChildOnlyWhenTheLinesNameOne) {
    const auto with = [](std::vector<std::string> players) {
        std::vector<TBoardLine> boards;
        for (const std::string& player : players) {
            boards.push_back(Board(Today, true));
            boards.back().Player = player;
        }
        return NamedPlayer(boards);
    };
    EXPECT_EQ(with({}), std::nullopt) << "no board";
    EXPECT_EQ(with({"", ""}), std::nullopt) << "lines written before players were told apart";
    EXPECT_EQ(with({"", "花子", "花子"}), "花子");
    EXPECT_EQ(with({"花子", "Ken"}), "") << "a family sharing one login";
}

}  // namespace
