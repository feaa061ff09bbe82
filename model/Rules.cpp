// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Rules.h"

#include "Clock.h"
#include "Random.h"

namespace {

void TakeMarkedCell(TBoardState& state, int cell, BoardView& view) {
    state.Play[Slot::MarkRow] = cell / BoardSide;
    state.Play[Slot::MarkCol] = cell % BoardSide;
    view.StampMark(state.Play[Slot::MarkRow], state.Play[Slot::MarkCol]);
    state.Numbers[state.Play[Slot::MarkRow]][state.Play[Slot::MarkCol]] = 0;
}

void PressRule(TBoardState& state, MouseButton button, BoardView& view) {
    if (button != MouseButton::Left) return;
    int32_t* play = state.Play;
    play[Slot::ButtonDown] = 1;
    play[Slot::PressCounted] = 1;
    play[Slot::PressedRow] = play[Slot::PressedCell] / BoardSide;
    play[Slot::PressedCol] = play[Slot::PressedCell] % BoardSide;
    int32_t& number = state.Numbers[play[Slot::PressedRow]][play[Slot::PressedCol]];
    int32_t& total = play[Slot::Total];
    if (number == 0) {
        play[Slot::PressCounted] = 0;
    } else if (total < number) {
        total += number;
    } else {
        total -= number;
    }
    number = 0;
    view.ShowTotal(total);
}

}  // namespace

int CellAt(const TBoardState& state, int x, int y) {
    if (x < state.BoardLeft) return NoCell;
    if (x >= state.BoardWidth - state.CellSize) return NoCell;
    if (y < state.BoardTop) return NoCell;
    // The horizontal bound serves for y as well; the board is always square.
    if (y >= state.BoardWidth - state.CellSize) return NoCell;
    const int column = (x - state.CellSize) / state.CellSize;
    const int row = (y - state.CellSize) / state.CellSize;
    return BoardSide * row + column;
}

void PressCell(TBoardState& state, int cell, MouseButton button, BoardView& view) {
    if (cell < 0 || cell >= CellCount) return;
    // Every button names the cell; the press rule looks at the button only afterwards.
    state.Play[Slot::PressedCell] = cell;
    PressRule(state, button, view);
}

void ReleaseRule(TBoardState& state, BoardView& view) {
    int32_t* play = state.Play;
    if (play[Slot::ButtonDown] == 1 && play[Slot::PressCounted] == 1) {
        view.StampPressedCell(play[Slot::PressedRow], play[Slot::PressedCol]);
    }
    play[Slot::ButtonDown] = 0;
    play[Slot::PressCounted] = 0;
}

bool BoardCleared(const TBoardState& state) {
    const int32_t* play = state.Play;
    if (play[Slot::ButtonDown] != 0) return false;
    if (play[Slot::PressCounted] != 0) return false;
    if (play[Slot::Total] != 0) return false;
    for (const auto& row : state.Numbers) {
        for (int32_t number : row) {
            if (number != 0) return false;
        }
    }
    return true;
}

void RemoveRandomNumber(TBoardState& state, BoardView& view) {
    if (state.RandomRemoval == 0) return;
    const int seconds = CurrentSeconds();
    TakeMarkedCell(state, RandomBelow(seconds + 41), view);
}

FlowerPlace PlaceFlower(int seconds) {
    FlowerPlace place{};
    place.x = RandomBelow(seconds + 941) + 30;
    place.y = RandomBelow(300);
    if (place.x > 600) place.x -= 400;
    place.size = place.x / 3;
    return place;
}

void Restart(TBoardState& state, int32_t showCount, BoardView& view) {
    // With no count chosen yet this removal is undone below; it only matters through the value
    // it takes from the generator.
    if (state.CountChosen == 0) RemoveRandomNumber(state, view);
    state.Play[Slot::Total] = 0;
    state.SetCellOrigins(20 * state.Scale - 1, 20 * state.Scale);
    view.DrawBoard();
    state.NumberCells(1);
    view.ShowTotal(state.Play[Slot::Total]);
    if (showCount == CellCount) RemoveRandomNumber(state, view);
    // The settings only offer 10 to 100; a count below 0 must still not index before the board.
    for (int cell = showCount < 0 ? 0 : showCount; cell < CellCount; ++cell) {
        TakeMarkedCell(state, cell, view);
    }
}

void SetUpBoard(TBoardState& state, BoardView& view) {
    state.SetCellOrigins(19, 20);
    view.DrawBoard();
    state.NumberCells(1);
    view.ShowTotal(state.Play[Slot::Total]);
    view.StampMark(state.Play[Slot::MarkRow], state.Play[Slot::MarkCol]);
    state.Numbers[0][0] = 0;
}

void ZoomInLayout(TBoardState& state) {
    state.Scale = state.Scale + 1;
    state.ScaleUp();
}

void ZoomOutLayout(TBoardState& state) {
    state.Scale = 1;
    state.ScaleDown();
}

void RedrawAfterZoom(TBoardState& state, BoardView& view) {
    state.SetCellOrigins(20 * state.Scale - 1, 20 * state.Scale);
    view.DrawBoard();
    for (int cell = 0; cell < CellCount; ++cell) {
        if (state.Numbers[cell / BoardSide][cell % BoardSide] == 0) {
            state.Play[Slot::MarkRow] = cell / BoardSide;
            state.Play[Slot::MarkCol] = cell % BoardSide;
            view.StampMark(state.Play[Slot::MarkRow], state.Play[Slot::MarkCol]);
        }
    }
}
