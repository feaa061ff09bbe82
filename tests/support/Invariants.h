// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>

#include "BoardState.h"

// The rules the board record keeps whatever the player does. Empty when every rule holds,
// otherwise the first one found broken, with the values that break it.
std::string BrokenInvariant(const TBoardState& state);
