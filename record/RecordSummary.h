// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "PracticeRecord.h"

// What the practice record says about one day, the day a board began on as the family's clock
// showed it.
struct TDayTotals {
    TCivilDate Date;
    int32_t Boards = 0;
    int32_t Cleared = 0;
    int64_t PlayedSeconds = 0;

    bool operator==(const TDayTotals&) const = default;
};

inline constexpr int SummaryDays = 14;

// The `days` days up to and including `today`, oldest first, days without play included.
std::vector<TDayTotals> LastDays(const std::vector<TBoardLine>& boards, TCivilDate today,
                                 int days = SummaryDays);

// At most `count` boards, the one that ended last first.
std::vector<TBoardLine> LatestBoards(const std::vector<TBoardLine>& boards, size_t count);

// The player the boards' lines name: none when no line names one (a record written before
// players were told apart), an empty name when they name more than one.
std::optional<std::string> NamedPlayer(const std::vector<TBoardLine>& boards);

// The last 7 days against the 7 before them, for the sentence at the top of a child's page.
struct TWeekFigures {
    int32_t DaysPlayed = 0;  // of the last 7, today included
    int32_t Boards = 0;
    int32_t Cleared = 0;
    int32_t ClearedBefore = 0;  // in the 7 days before those

    bool operator==(const TWeekFigures&) const = default;
};

TWeekFigures LastWeek(const std::vector<TBoardLine>& boards, TCivilDate today);

// How far back a child's page looks, and by what steps its chart counts.
enum class Period { Fortnight, Weeks, Months, All };
enum class Step { Day, Week, Month };

inline constexpr int PeriodWeeks = 12;
inline constexpr int PeriodMonths = 12;
inline constexpr int AllYearsAtMost = 10;

// The boards that began within one step of a period.
struct TSpanTotals {
    TCivilDate First;
    TCivilDate Last;  // included
    int32_t Boards = 0;
    int32_t Cleared = 0;
    // Boards whose numbers could be cleared at all: the share cleared counts only those, since
    // no way of playing clears the others.
    int32_t Clearable = 0;
    int32_t DaysPlayed = 0;
    int64_t PlayedSeconds = 0;
    // The median time a board was played for: one board left open for an hour does not make
    // every board look slow. 0 without boards.
    int64_t SecondsPerBoard = 0;

    // Cleared boards in hundredths of the boards that could be cleared; none when no board
    // could be.
    std::optional<double> PercentCleared() const;

    bool operator==(const TSpanTotals&) const = default;
};

struct TPeriodSummary {
    Step By = Step::Day;
    TCivilDate First;                // the first day of the first step
    TCivilDate Last;                 // today
    std::vector<TSpanTotals> Spans;  // oldest first, steps without play included
    // The boards that began from First to Last, the one that ended last first; for All, every
    // board of the record, whenever its clock said it began.
    std::vector<TBoardLine> Boards;
};

// Fortnight: 14 days by the day. Weeks: 12 weeks of 7 days, the last ending today. Months: 12
// calendar months, the last the one today is in. All: from the day the first board began, by
// the day up to 14 days, by weeks of 7 days up to half a year, by the calendar month beyond,
// and no further back than the first of this month AllYearsAtMost years ago.
TPeriodSummary SummarizePeriod(const std::vector<TBoardLine>& boards, Period period,
                               TCivilDate today);
