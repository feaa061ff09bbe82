// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <ctime>

#include "Clock.h"
#include "TestSupport.h"

TEST(Clock, RealSourceReadsTheLocalSeconds) {
    for (int attempt = 0; attempt < 5; ++attempt) {
        const std::time_t before = std::time(nullptr);
        const int seconds = CurrentSeconds();
        const std::time_t after = std::time(nullptr);
        if (before != after) continue;  // crossed a second boundary; read again
        const std::tm* local = std::localtime(&before);
        ASSERT_NE(local, nullptr);
        EXPECT_EQ(seconds, local->tm_sec > 59 ? 59 : local->tm_sec);
        return;
    }
    FAIL() << "the clock kept crossing second boundaries";
}

TEST(Clock, ReplacedSourceIsReadAndCanBeRestored) {
    SecondsSource original = SetSecondsSource([] { return 42; });
    EXPECT_EQ(CurrentSeconds(), 42);
    SecondsSource mine = SetSecondsSource(nullptr);
    EXPECT_NE(mine, nullptr);
    EXPECT_EQ(mine(), 42);
    const int seconds = CurrentSeconds();
    EXPECT_GE(seconds, 0);
    EXPECT_LE(seconds, 59);
    SetSecondsSource(original);
}

struct ReadingCase {
    int raw;
    int seconds;
};

std::ostream& operator<<(std::ostream& out, const ReadingCase& c) {
    return out << "reading " << c.raw;
}

class ClockReading : public testing::TestWithParam<ReadingCase> {};

TEST_P(ClockReading, StaysWithinAMinute) {
    ScriptedClock clock({GetParam().raw});
    EXPECT_EQ(CurrentSeconds(), GetParam().seconds);
}

// A leap second makes tm_sec read 60.
INSTANTIATE_TEST_SUITE_P(Readings, ClockReading,
                         testing::Values(ReadingCase{0, 0}, ReadingCase{30, 30},
                                         ReadingCase{59, 59}, ReadingCase{60, 59},
                                         ReadingCase{61, 59}, ReadingCase{-1, 0}));

TEST(Clock, MillisecondsOnlyRunForwardAndCanBeReplaced) {
    const int64_t first = MonotonicMilliseconds();
    const int64_t second = MonotonicMilliseconds();
    EXPECT_GE(second, first);

    MillisecondsSource original = SetMillisecondsSource([] { return int64_t{1234}; });
    EXPECT_EQ(MonotonicMilliseconds(), 1234);
    SetMillisecondsSource(nullptr);
    EXPECT_GE(MonotonicMilliseconds(), second);
    SetMillisecondsSource(original);
}
