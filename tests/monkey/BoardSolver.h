// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "BoardState.h"

// Cell indices to take, in order, that bring the board from its present numbers and Total to
// cleared; nothing when the search finds no such order (an odd board never has one). Most of the
// order is chosen greedily, with some randomness from pick(n) in 0..n-1; the last few cells are
// searched exhaustively.
std::optional<std::vector<int>> ClearingOrder(const TBoardState& state,
                                              const std::function<int(int)>& pick);
