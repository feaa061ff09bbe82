// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Random.h"

namespace Rtl {

uint64_t RandSeed = RandStart;

namespace {
constexpr uint64_t Multiplier = 0x0000015A00004E35;

int32_t NextValue() {
    RandSeed = RandSeed * Multiplier + 1;  // unsigned, so the wrap is the mod 2^64
    return static_cast<int32_t>((RandSeed >> 32) & 0x7FFFFFFF);
}
}  // namespace

int32_t random(int32_t n) {
    if (n == 0) return 0;
    return NextValue() % n;
}

}  // namespace Rtl

int32_t RandomBelow(int32_t n) { return Rtl::random(n); }
