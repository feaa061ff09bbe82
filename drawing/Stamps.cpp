// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Stamps.h"

namespace Stamps {

void MaskedStamp(Surface& surface, const TRect& rect, const Picture& mask, const Picture& picture) {
    surface.MaskedStretchDraw(rect, mask, picture);
}

TRect MarkRect(const TBoardState& state, int row, int col) {
    // Rows and columns come from play slots; one outside the board marks nothing rather than
    // reading past the origin tables.
    if (row < 0 || row >= BoardSide || col < 0 || col >= BoardSide) return TRect{0, 0, 0, 0};
    const int left = state.CellX[row][col];
    const int top = state.CellY[row][col];
    return TRect{left, top, left + state.CellSize, top + state.CellSize};
}

void DrawBoard(Surface& surface, const Picture& board, const TBoardState& state) {
    surface.SetCopyMode(CopyMode::SrcCopy);
    surface.StretchDraw(TRect{0, 0, state.BoardWidth, state.BoardHeight}, board);
}

void StampMark(Surface& surface, const Picture& mask, const Picture& mark, const TBoardState& state,
               int row, int col) {
    MaskedStamp(surface, MarkRect(state, row, col), mask, mark);
}

void StampFlower(Surface& surface, const Picture& mask, const Picture& flower, int x, int y,
                 int size) {
    MaskedStamp(surface, TRect{x, y, x + size, y + size}, mask, flower);
}

void TileBackground(Surface& surface, const Picture& photo) {
    for (int y = 0; y <= 400; y += 200) {
        for (int x = 0; x <= 600; x += 200) surface.Draw(x, y, photo);
    }
}

}  // namespace Stamps
