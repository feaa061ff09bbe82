// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "BoardState.h"

// What the rules need from the window that shows the board. The main window implements it by
// drawing; tests implement it by recording.
class BoardView {
public:
    virtual ~BoardView() = default;
    virtual void DrawBoard() = 0;
    // The mark on a cell taken off the board: the rules pass (MarkRow, MarkCol).
    virtual void StampMark(int32_t row, int32_t col) = 0;
    // The mark on the cell of a counted press: the rules pass (PressedRow, PressedCol).
    virtual void StampPressedCell(int32_t row, int32_t col) = 0;
    virtual void ShowTotal(int32_t total) = 0;
};

enum class MouseButton { Left, Right, Middle, Other };

// What CellAt gives for a position where a press is ignored.
inline constexpr int NoCell = -1;

// The cell (0..99) under a play-surface position, or NoCell.
int CellAt(const TBoardState& state, int x, int y);
// A press of any button on a cell, by the pointer or by a screen reader: names the cell as
// PressedCell, then runs the press rule, which only a left press goes on with. NoCell, or any
// other value off the board, is no press at all.
void PressCell(TBoardState& state, int cell, MouseButton button, BoardView& view);
void ReleaseRule(TBoardState& state, BoardView& view);
bool BoardCleared(const TBoardState& state);

void RemoveRandomNumber(TBoardState& state, BoardView& view);
void Restart(TBoardState& state, int32_t showCount, BoardView& view);

// Where a celebration tick pastes its flower, and the side of the square it fills.
struct FlowerPlace {
    int x;
    int y;
    int size;
};

// Draws x below the seconds reading plus 941, then y below 300, from the shared generator; an x
// past 600 is moved 400 to the left, and the square's side is a third of x.
FlowerPlace PlaceFlower(int seconds);
// The draws PlaceFlower takes, whatever the seconds.
inline constexpr int FlowerDraws = 2;

// The board part of the main window's set-up: origins, board, numbers, result, mark on cell
// (MarkRow, MarkCol), number 1 taken off.
void SetUpBoard(TBoardState& state, BoardView& view);

// The model steps of the zoom toggle; the window resizes itself between these and the redraw.
void ZoomInLayout(TBoardState& state);
void ZoomOutLayout(TBoardState& state);
void RedrawAfterZoom(TBoardState& state, BoardView& view);
