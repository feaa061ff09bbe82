// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "BoardState.h"
#include "Picture.h"
#include "Surface.h"

// Two passes into one rectangle: SRCERASE with the mask, SRCINVERT with the picture. The surface's
// CopyMode is left at SRCINVERT.
void MaskedStamp(Surface& surface, const TRect& rect, const Picture& mask, const Picture& picture);

TRect MarkRect(const TBoardState& state, int row, int col);

void DrawBoard(Surface& surface, const Picture& board, const TBoardState& state);
void StampMark(Surface& surface, const Picture& mask, const Picture& mark,
               const TBoardState& state);
void StampPressedCell(Surface& surface, const Picture& mask, const Picture& mark,
                      const TBoardState& state);
void StampFlower(Surface& surface, const Picture& mask, const Picture& flower, int x, int y,
                 int size);
// Twelve 200 × 200 tiles, row by row; relies on the surface still being at SRCCOPY.
void TileBackground(Surface& surface, const Picture& photo);
