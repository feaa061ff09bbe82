// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Random.h"

#include <algorithm>
#include <vector>

namespace Rtl {

uint64_t RandSeed = RandStart;

namespace {
constexpr uint64_t Multiplier = 0x0000015A00004E35;

void Step() { RandSeed = RandSeed * Multiplier + 1; }  // unsigned, so the wrap is the mod 2^64

int32_t NextValue() {
    Step();
    return static_cast<int32_t>((RandSeed >> 32) & 0x7FFFFFFF);
}

std::vector<DeferredDraws*>& Takers() {
    static std::vector<DeferredDraws*> takers;
    return takers;
}
bool settling = false;
}  // namespace

int32_t random(int32_t n) {
    if (n == 0) return 0;
    return NextValue() % n;
}

void AddDeferredDraws(DeferredDraws* taker) {
    auto& takers = Takers();
    if (std::find(takers.begin(), takers.end(), taker) == takers.end()) takers.push_back(taker);
}

void RemoveDeferredDraws(DeferredDraws* taker) { std::erase(Takers(), taker); }

void SettleDeferredDraws() {
    // A taker that drew through random() itself would come back here.
    if (settling) return;
    settling = true;
    // A copy: a taker may leave the list while it takes.
    const std::vector<DeferredDraws*> takers = Takers();
    for (DeferredDraws* taker : takers) taker->TakeDueDraws();
    settling = false;
}

void Skip(uint64_t count) {
    for (uint64_t i = 0; i < count; ++i) Step();
}

}  // namespace Rtl

int32_t RandomBelow(int32_t n) { return Rtl::random(n); }
