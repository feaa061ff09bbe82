// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <functional>

#include "KeyboardAim.h"

class QKeyEvent;
class QScrollArea;
class TAccessibleBoard;

// The board by keyboard, for players who cannot aim a pointer: while the main window is active
// and no dialog is shown, digits aim at a cell, the arrow keys move the aim that shows, Enter or
// Space takes the aimed cell and Escape puts the aim away. Until a digit is typed every key does
// what it did without this; while the aim shows, Enter and Space are the board's whatever control
// has the focus. Tab, a pointer press anywhere and any modal showing put the aim away.
class TKeyboardPlay : public QObject {
    Q_OBJECT
public:
    using Take = std::function<void(int cell)>;

    // Listens to the whole application from now on; `take` presses and releases a cell.
    TKeyboardPlay(QScrollArea* window, TAccessibleBoard* board, Take take);

    int AimedCell() const { return aim_.Cell(); }
    // For what changes the board under the aim: a restart, a zoom.
    void Hide();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool KeyPress(QObject* watched, const QKeyEvent& key);
    void Show();

    QScrollArea* window_;
    TAccessibleBoard* board_;
    Take take_;
    TKeyboardAim aim_;
};
