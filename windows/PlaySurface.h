// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QRect>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

#include "AccessibleBoard.h"
#include "BoardState.h"
#include "ImageControl.h"
#include "Rules.h"

// The main window's play surface: the image control the board is drawn on, with the frame of the
// keyboard's aim painted over it. Screen readers see it as a table of the board's cells
// (AccessibleBoard.h); nothing of that shows on the screen.
//
// The surface knows no window above it: the one it is made for tells it what a cell's press does
// and in which language the interface is.
class TPlaySurface : public TImage, public TAccessibleBoard {
    Q_OBJECT
public:
    // Takes the number of a cell, as a left click on it would.
    using CellPress = std::function<void(int cell)>;
    // 1 while the interface is English, any other value while it is Japanese.
    using InterfaceLanguage = std::function<int32_t()>;

    TPlaySurface(QWidget* parent, CellPress press, InterfaceLanguage language);

    QWidget* BoardWidget() override { return this; }
    QString CellName(int cell) const override;
    void PressLater(int cell) override;

    // Tells screen readers of every cell whose name has changed since they last heard of it:
    // numbers taken or put back, or the language switched.
    void CellsMayHaveChanged();

    // The cell the keyboard aims at, framed over the board and made the table's focused cell,
    // or NoCell. The frame is never drawn into the surface: taking it away shows the board's
    // own pixels again, and a mark stamped under it lands in the surface as always.
    void SetAimedCell(int cell) override;
    int AimedCell() const override { return aimed_; }
    // Where the frame of a cell lies, in the control's pixels: a dark ring over the lines
    // around the cell and a light one just outside, each two board lines thick at the board's
    // present scale.
    static QRect AimFrame(int cell);
    QRect AimFrameOf(int cell) const override { return AimFrame(cell); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CellPress press_;
    InterfaceLanguage language_;
    int aimed_ = NoCell;
    std::optional<TCellNamesHeard> heard_;
};
