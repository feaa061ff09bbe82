// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QRect>
#include <QString>
#include <array>
#include <cstdint>

#include "BoardState.h"

class QWidget;

// The board as the keyboard and assistive tools reach it: a widget showing the 10 × 10 cells
// laid out by the board's geometry, a cell the keyboard aims at, and a press of a cell. The main
// window's play surface is one.
class TAccessibleBoard {
public:
    virtual ~TAccessibleBoard() = default;

    virtual QWidget* BoardWidget() = 0;
    // What a screen reader reads for a cell, in the active interface language.
    virtual QString CellName(int cell) const = 0;
    // Does what a press of the cell does, later, from the event loop.
    virtual void PressLater(int cell) = 0;
    // The cell the keyboard aims at, or NoCell; setting it shows or moves its frame.
    virtual int AimedCell() const = 0;
    virtual void SetAimedCell(int cell) = 0;
    // Where the aim's frame around a cell lies, in the widget's pixels.
    virtual QRect AimFrameOf(int cell) const = 0;
};

// Screen readers see every widget that is a TAccessibleBoard as a table of the board's cells,
// row by row, named by the interface language's name of the board. A cell is named by its number
// while the number is on the board and says it is taken once it is gone; its one action, press,
// does what a left click on the cell does. Install before any board is made.
void InstallBoardTable();

// A cell's name: its number, or that it is taken (`english` as the interface language's flag).
QString BoardCellName(int cell, int32_t english);

// The cells' names as screen readers last heard of them, or would have: told of every cell whose
// name has changed since (numbers taken or put back, the language switched).
class TCellNamesHeard {
public:
    explicit TCellNamesHeard(const TAccessibleBoard& board);
    void TellChanges(TAccessibleBoard& board);

private:
    std::array<QString, CellCount> heard_;
};

// Tells screen readers that the aim moved from `before` to `cell` (either may be NoCell): the
// aimed cell is then the focus, and with no aim the control with the keyboard focus is again.
void TellAimMoved(TAccessibleBoard& board, int before, int cell);
