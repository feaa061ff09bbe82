// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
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
