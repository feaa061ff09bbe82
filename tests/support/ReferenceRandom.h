// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>

// A copy of the program's generator written apart from it, so that a test can predict what a
// draw gives and count how many draws were taken without trusting the code under test.
inline uint64_t ReferenceStep(uint64_t state) { return state * 0x0000015A00004E35ULL + 1; }
inline int32_t ReferenceValue(uint64_t stateAfterStep) {
    return static_cast<int32_t>((stateAfterStep >> 32) & 0x7FFFFFFF);
}

// How many draws lead from one generator state to another; -1 if more than `limit`.
inline int DrawsBetween(uint64_t before, uint64_t after, int limit = 1000) {
    for (int n = 0; n <= limit; ++n) {
        if (before == after) return n;
        before = ReferenceStep(before);
    }
    return -1;
}

// A generator state whose next draw below `bound` gives `value`; 0 if none of the first ten
// million states does.
inline uint64_t StateDrawingNext(int32_t bound, int32_t value) {
    for (uint64_t state = 1; state < 10'000'000; ++state) {
        if (ReferenceValue(ReferenceStep(state)) % bound == value) return state;
    }
    return 0;
}
