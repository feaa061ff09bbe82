// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "PlaySurface.h"

#include <QMetaObject>
#include <QPaintEvent>
#include <QPainter>
#include <utility>

TPlaySurface::TPlaySurface(QWidget* parent, CellPress press, InterfaceLanguage language)
    : TImage(parent), press_(std::move(press)), language_(std::move(language)) {
    // Before anything can ask for this control's accessible interface.
    InstallBoardTable();
    heard_.emplace(*this);
}

QString TPlaySurface::CellName(int cell) const {
    return BoardCellName(cell, language_ ? language_() : 0);
}

void TPlaySurface::PressLater(int cell) {
    QMetaObject::invokeMethod(
        this,
        [this, cell] {
            if (press_) press_(cell);
        },
        Qt::QueuedConnection);
}

void TPlaySurface::CellsMayHaveChanged() { heard_->TellChanges(*this); }

void TPlaySurface::SetAimedCell(int cell) {
    if (cell < 0 || cell >= CellCount) cell = NoCell;
    if (cell == aimed_) return;
    const int before = aimed_;
    aimed_ = cell;
    if (before != NoCell) update(AimFrame(before));
    if (cell != NoCell) update(AimFrame(cell));
    TellAimMoved(*this, before, cell);
}

QRect TPlaySurface::AimFrame(int cell) {
    // The board's lines are one picture pixel wide, BoardState.Scale pixels here; the cell with
    // the lines around it is a square of CellSize + Scale from one line left of and above its
    // pressable square. Each ring is two lines thick: the dark one over the lines and the cell's
    // edge, the light one outside.
    const int line = BoardState.Scale;
    const int left = BoardState.BoardLeft + BoardState.CellSize * (cell % BoardSide) - line;
    const int top = BoardState.BoardTop + BoardState.CellSize * (cell / BoardSide) - line;
    const int lined = BoardState.CellSize + line;
    const int ring = 2 * line;
    return QRect(left, top, lined, lined).adjusted(-ring, -ring, ring, ring);
}

namespace {

void FillRing(QPainter& painter, const QRect& outer, int thickness, const QColor& colour) {
    const QRect inner = outer.adjusted(thickness, thickness, -thickness, -thickness);
    painter.fillRect(QRect(outer.left(), outer.top(), outer.width(), thickness), colour);
    painter.fillRect(QRect(outer.left(), inner.bottom() + 1, outer.width(), thickness), colour);
    painter.fillRect(QRect(outer.left(), inner.top(), thickness, inner.height()), colour);
    painter.fillRect(QRect(inner.right() + 1, inner.top(), thickness, inner.height()), colour);
}

}  // namespace

void TPlaySurface::paintEvent(QPaintEvent* event) {
    TImage::paintEvent(event);
    if (aimed_ == NoCell) return;
    const QRect frame = AimFrame(aimed_);
    if (!event->rect().intersects(frame)) return;
    // Whole pixels at the board's own scale: at any screen scale the rings stay as sharp as the
    // board's lines. White stands out on the green cells and the brown border, black on the
    // white lines.
    const int ring = 2 * BoardState.Scale;
    QPainter painter(this);
    FillRing(painter, frame, ring, Qt::white);
    FillRing(painter, frame.adjusted(ring, ring, -ring, -ring), ring, Qt::black);
}
