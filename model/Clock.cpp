// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Clock.h"

#include <ctime>

namespace {

int LocalSeconds() {
    std::time_t now = std::time(nullptr);
    // localtime_r, not localtime: glibc's localtime looks at the time zone file again on every
    // call, a system call on every tick of every celebration window.
    std::tm local{};
    return localtime_r(&now, &local) != nullptr ? local.tm_sec : 0;
}

SecondsSource Source = LocalSeconds;

int64_t SteadyMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000;
}

MillisecondsSource Milliseconds = SteadyMilliseconds;

TLocalTime WallClock() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (localtime_r(&now, &local) == nullptr) return {now, 0};
    return {now, static_cast<int32_t>(local.tm_gmtoff)};
}

LocalTimeSource LocalTimes = WallClock;

}  // namespace

int CurrentSeconds() {
    int s = Source();
    // tm_sec reads 60 during a leap second. The random removal draws a cell below s + 41, so 60
    // would name cell 100, one past the board; such a reading counts as 59.
    if (s > 59) return 59;
    if (s < 0) return 0;
    return s;
}

SecondsSource SetSecondsSource(SecondsSource source) {
    SecondsSource previous = Source;
    Source = source ? source : LocalSeconds;
    return previous;
}

int64_t MonotonicMilliseconds() { return Milliseconds(); }

MillisecondsSource SetMillisecondsSource(MillisecondsSource source) {
    MillisecondsSource previous = Milliseconds;
    Milliseconds = source ? source : SteadyMilliseconds;
    return previous;
}

TLocalTime CurrentLocalTime() { return LocalTimes(); }

LocalTimeSource SetLocalTimeSource(LocalTimeSource source) {
    LocalTimeSource previous = LocalTimes;
    LocalTimes = source ? source : WallClock;
    return previous;
}
