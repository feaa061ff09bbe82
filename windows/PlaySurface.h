// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QRect>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>

#include "BoardState.h"
#include "ImageControl.h"
#include "Rules.h"

// The main window's play surface: the image control the board is drawn on. Screen readers and
// other assistive tools see it as a table of the board's 10 × 10 cells, row by row, so that a
// player who cannot see the picture can still find and take the numbers. A cell is named by its
// number while the number is on the board and says it is taken once it is gone; its one action,
// press, does what a left click on the cell does. Nothing of this shows on the screen.
//
// The surface knows no window above it: the one it is made for tells it what a cell's press does
// and in which language the interface is.
class TPlaySurface : public TImage {
    Q_OBJECT
public:
    // Takes the number of a cell, as a left click on it would.
    using CellPress = std::function<void(int cell)>;
    // 1 while the interface is English, any other value while it is Japanese.
    using InterfaceLanguage = std::function<int32_t()>;

    TPlaySurface(QWidget* parent, CellPress press, InterfaceLanguage language);

    // What a screen reader reads for a cell, in the active interface language.
    QString CellName(int cell) const;
    // Does what a press of the cell does, later, from the event loop.
    void PressLater(int cell);

    // Tells screen readers of every cell whose name has changed since they last heard of it:
    // numbers taken or put back, or the language switched.
    void CellsMayHaveChanged();

    // The cell the keyboard aims at, framed over the board and made the table's focused cell,
    // or NoCell. The frame is never drawn into the surface: taking it away shows the board's
    // own pixels again, and a mark stamped under it lands in the surface as always.
    void SetAimedCell(int cell);
    int AimedCell() const { return aimed_; }
    // Where the frame of a cell lies, in the control's pixels: a dark ring over the lines
    // around the cell and a light one just outside, each two board lines thick at the board's
    // present scale.
    static QRect AimFrame(int cell);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CellPress press_;
    InterfaceLanguage language_;
    int aimed_ = NoCell;
    // The names as screen readers last heard of them, or would have.
    std::array<QString, CellCount> heard_;
};
