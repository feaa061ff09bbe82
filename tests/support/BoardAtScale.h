// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "BoardState.h"

// A record laid out at magnification 1 or 2, its cells numbered 1 to 100 row by row: the board
// the drawing functions and the rules see once the main window has set it up at that scale.
inline TBoardState BoardAtScale(int scale) {
    TBoardState state(0);
    if (scale == 2) {
        state.Scale = 2;
        state.ScaleUp();
    }
    state.SetCellOrigins(20 * scale - 1, 20 * scale);
    state.NumberCells(1);
    return state;
}
