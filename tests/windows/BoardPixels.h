// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <QPoint>
#include <set>

#include "BoardState.h"
#include "Form1.h"
#include "WindowDriver.h"

// What the play surface must show, worked out from the pictures themselves: the board picture
// at the current scale, and on every marked cell the mark picture inside the mask's black
// square. The mask's ring mixes both pictures and is left to the stamp's own tests.
inline testing::AssertionResult ShowsBoard(const std::set<int>& marked) {
    const int scale = BoardState.Scale;
    const QImage& surface = Form1->Image3->Canvas().Image();
    const QImage& board = Form1->Image1->GetPicture().Image();
    const QImage& mark = Form1->Image4->GetPicture().Image();
    const int side = 20 * scale;
    const int gridStart = side - 1;
    for (int y = 0; y < 240 * scale; ++y) {
        for (int x = 0; x < 240 * scale; ++x) {
            QRgb expected = board.pixel(x / scale, y / scale);
            const int col = x >= gridStart ? (x - gridStart) / side : -1;
            const int row = y >= gridStart ? (y - gridStart) / side : -1;
            if (col >= 0 && col < 10 && row >= 0 && row < 10 && marked.count(10 * row + col)) {
                const int dx = x - gridStart - col * side;
                const int dy = y - gridStart - row * side;
                const bool inside =
                    dx >= scale && dx < side - scale && dy >= scale && dy < side - scale;
                if (!inside) continue;
                expected = mark.pixel(dx * mark.width() / side, dy * mark.height() / side);
            }
            if (!SameColour(surface.pixel(x, y), expected)) {
                return testing::AssertionFailure()
                       << "play surface pixel (" << x << ", " << y << ") is " << std::hex
                       << (surface.pixel(x, y) & 0xFFFFFF) << ", expected " << (expected & 0xFFFFFF)
                       << " at scale " << std::dec << scale;
            }
        }
    }
    return testing::AssertionSuccess();
}

// A point inside the cell, in play-surface pixels, at the current scale.
inline QPoint CellCentre(int cell) {
    const int side = 20 * BoardState.Scale;
    return {side + side * (cell % 10) + side / 2, side + side * (cell / 10) + side / 2};
}

// Takes the number on a cell as the player does: press on it, release.
inline void TakeCell(int cell) {
    PressAt(Form1->Image3, CellCentre(cell));
    ReleaseAt(Form1->Image3, CellCentre(cell));
}
