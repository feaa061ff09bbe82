// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>

// Takes draws on a schedule that nothing can watch (a window never shown, ticking), so that it
// need not wake the program to take them: it is asked for the draws that have come due before
// each event the program handles, where a ticking timer's own event would have taken them, and
// never between two draws of one handler.
class DeferredDraws {
public:
    virtual void TakeDueDraws() = 0;

protected:
    ~DeferredDraws() = default;
};

// The one program-wide generator, shared by the main window and every celebration window.
namespace Rtl {
// The seed 1 advanced once while the program loads.
inline constexpr uint64_t RandStart = 22695478;
extern uint64_t RandSeed;

// 0 when n is 0 (nothing drawn), otherwise one value drawn, modulo n.
int32_t random(int32_t n);

void AddDeferredDraws(DeferredDraws* taker);
void RemoveDeferredDraws(DeferredDraws* taker);
// Lets every deferred taker take what has come due; the windows do this before each event.
void SettleDeferredDraws();
// Moves the generator on as `count` draws would, for a taker with no use for the values.
void Skip(uint64_t count);
}  // namespace Rtl

int32_t RandomBelow(int32_t n);
