#pragma once

#include "BoardState.h"

// What the rules need from the window that shows the board. The main window implements it by
// drawing; tests implement it by recording.
class BoardView {
public:
    virtual ~BoardView() = default;
    virtual void DrawBoard() = 0;
    // The mark on cell (MarkRow, MarkCol).
    virtual void StampMark() = 0;
    // The mark on cell (PressedRow, PressedCol).
    virtual void StampPressedCell() = 0;
    virtual void ShowTotal(int32_t total) = 0;
};

enum class MouseButton { Left, Right, Middle, Other };

// Maps a play-surface position to a cell; on success stores PressedCell and returns true.
bool HitTest(TBoardState& state, int x, int y);
void PressRule(TBoardState& state, MouseButton button, BoardView& view);
void ReleaseRule(TBoardState& state, BoardView& view);
bool BoardCleared(const TBoardState& state);

void RemoveRandomNumber(TBoardState& state, BoardView& view);
void Restart(TBoardState& state, int32_t showCount, BoardView& view);

// The board part of the main window's set-up: origins, board, numbers, result, mark on cell
// (MarkRow, MarkCol), number 1 taken off.
void SetUpBoard(TBoardState& state, BoardView& view);

// The model steps of the zoom toggle; the window resizes itself between these and the redraw.
void ZoomInLayout(TBoardState& state);
void ZoomOutLayout(TBoardState& state);
void RedrawAfterZoom(TBoardState& state, BoardView& view);
