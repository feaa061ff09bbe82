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
// and no dialog is shown, digits aim at a cell, the arrow keys move the aim that shows (or bring
// it back when none does), Enter or Space takes the aimed cell and Escape puts the aim away. The
// arrow keys are the board's alone, whatever control has the focus: they never walk the focus
// between the buttons, so that keys mashed at random cannot reach 閉じる. Until a digit or an
// arrow is typed every other key does what it did without this; while the aim shows, Enter and
// Space are the board's whatever control has the focus. Tab, a pointer press anywhere and any
// modal showing put the aim away; Tab still walks the focus.
class TKeyboardPlay : public QObject {
    Q_OBJECT
public:
    using Take = std::function<void(int cell)>;

    // Listens to the whole application from now on; `take` presses and releases a cell, `state`
    // is the board an arrow looks for the first number left on.
    TKeyboardPlay(QScrollArea* window, TAccessibleBoard* board, const TBoardState& state,
                  Take take);

    int AimedCell() const { return aim_.Cell(); }
    // For what moves the board under the aim: a zoom. The next arrow brings the aim back.
    void Hide();
    // For a board laid out afresh, a restart: the next arrow aims at its first number.
    void Forget();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool KeyPress(QObject* watched, const QKeyEvent& key);
    void Show();

    QScrollArea* window_;
    TAccessibleBoard* board_;
    const TBoardState& state_;
    Take take_;
    TKeyboardAim aim_;
};
