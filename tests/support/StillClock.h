// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>

#include "Clock.h"

// A monotonic clock that stands still until a test moves it: timers that count their ticks by
// the clock then count exactly what the test says has passed.
struct StillClock {
    static inline int64_t Now = 0;
    static int64_t Read() { return Now; }
};
