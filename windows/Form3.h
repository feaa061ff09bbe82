// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QLabel>
#include <QPushButton>

#include "Dialogs.h"

// The completion dialog.
class TForm3 : public TModalForm {
    Q_OBJECT
public:
    TForm3();

    void FormCreate();
    bool VisibleAtCreation() const { return false; }
    // Labels the dialog from the text slots, in the language they were last loaded in.
    void SetCaptions();

    QLabel* Label1;
    QPushButton* Button1;
    QPushButton* Button2;

    // How the board was finished. A showing for a board finished from the keyboard puts the
    // present button in the focus, lets Tab reach both buttons and Enter press the focused one;
    // any other showing leaves them to the pointer.
    enum class TReachedBy { Pointer, Keyboard };
    void ShowModal() override { ShowModal(TReachedBy::Pointer); }
    void ShowModal(TReachedBy by);

    void Button1Click();
    void Button2Click();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // The label is sized to its text, however its caption was last set.
    void showEvent(QShowEvent* event) override;

private:
    // For the showing under way.
    bool reachedByKeyboard_ = false;
};

extern TForm3* Form3;
