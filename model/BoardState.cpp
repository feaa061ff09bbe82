// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "BoardState.h"

// Built during static initialisation, before any window exists.
TBoardState BoardState(0);

TBoardState::TBoardState(int32_t playInit) {
    for (int32_t& slot : Play) slot = playInit;
    Scale = 1;
    ZoomStep = 2;
    BoardLeft = 20;
    BoardWidth = 240;
    BoardTop = 20;
    BoardHeight = 240;
    CellSize = 20;
    Reserved = 0;
    RandomRemoval = 1;
    CountChosen = 0;
    NumberCells(0);
    SetCellOrigins(0, 0);
}

void TBoardState::SetCellOrigins(int32_t first, int32_t step) {
    for (int r = 0; r < BoardSide; ++r) {
        for (int c = 0; c < BoardSide; ++c) {
            CellX[r][c] = first + c * step;
            CellY[r][c] = first + r * step;
        }
    }
}

void TBoardState::NumberCells(int32_t first) {
    for (int r = 0; r < BoardSide; ++r) {
        for (int c = 0; c < BoardSide; ++c) Numbers[r][c] = first + BoardSide * r + c;
    }
}

void TBoardState::ScaleUp() {
    BoardLeft *= Scale;
    BoardWidth *= Scale;
    BoardTop *= Scale;
    BoardHeight *= Scale;
    CellSize *= Scale;
}

void TBoardState::ScaleDown() {
    BoardLeft /= ZoomStep;
    BoardWidth /= ZoomStep;
    BoardTop /= ZoomStep;
    BoardHeight /= ZoomStep;
    CellSize /= ZoomStep;
}
