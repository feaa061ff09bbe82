// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "BoardState.h"
#include "Picture.h"
#include "Surface.h"

// The windows that draw with these have members of the same names, which hand over their own
// surfaces and pictures; the namespace keeps the two apart.
namespace Stamps {

// Two passes into one rectangle: SRCERASE with the mask, SRCINVERT with the picture. The surface's
// CopyMode is left at SRCINVERT.
void MaskedStamp(Surface& surface, const TRect& rect, const Picture& mask, const Picture& picture);

// The rectangle of cell (row, col) at the record's cell origins and size; an empty one for a cell
// off the board.
TRect MarkRect(const TBoardState& state, int row, int col);

void DrawBoard(Surface& surface, const Picture& board, const TBoardState& state);
// The mark on cell (row, col), wherever the record's origins put it.
void StampMark(Surface& surface, const Picture& mask, const Picture& mark, const TBoardState& state,
               int row, int col);
void StampFlower(Surface& surface, const Picture& mask, const Picture& flower, int x, int y,
                 int size);
// Twelve 200 × 200 tiles, row by row; relies on the surface still being at SRCCOPY.
void TileBackground(Surface& surface, const Picture& photo);

}  // namespace Stamps
