// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>

// The one program-wide generator, shared by the main window and every celebration window.
namespace Rtl {
// The seed 1 advanced once while the program loads.
inline constexpr uint64_t RandStart = 22695478;
extern uint64_t RandSeed;

// 0 when n is 0 (nothing drawn), otherwise one value drawn, modulo n.
int32_t random(int32_t n);
}  // namespace Rtl

int32_t RandomBelow(int32_t n);
