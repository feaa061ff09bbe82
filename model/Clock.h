// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>

// Seconds (0..59) of the current local time. Replaceable so that tests can fix the reading.
using SecondsSource = int (*)();

int CurrentSeconds();
// Installs a different source; nullptr restores the real clock. Returns the previous source.
SecondsSource SetSecondsSource(SecondsSource source);

// Milliseconds on a clock that only runs forward, from an arbitrary start; for measuring how long
// something has run, whatever happens to the time of day. Replaceable likewise.
using MillisecondsSource = int64_t (*)();

int64_t MonotonicMilliseconds();
MillisecondsSource SetMillisecondsSource(MillisecondsSource source);

// A moment of the wall clock as the local time shows it: seconds since the Unix epoch and the
// offset of local time from UTC then. The practice record writes both, so that a board played
// across a change to summer time keeps its true length.
struct TLocalTime {
    int64_t Seconds = 0;
    int32_t UtcOffset = 0;  // seconds east of UTC

    bool operator==(const TLocalTime&) const = default;
};

using LocalTimeSource = TLocalTime (*)();

TLocalTime CurrentLocalTime();
LocalTimeSource SetLocalTimeSource(LocalTimeSource source);
