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

    // Set while the board is finished from the keyboard: that showing puts the present button
    // in the focus, lets Tab reach both buttons and Enter press the focused one. Any other
    // showing leaves them to the pointer.
    bool ReachedByKeyboard = false;
    void ShowModal() override;

    void Button1Click();
    void Button2Click();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // The label is sized to its text, however its caption was last set.
    void showEvent(QShowEvent* event) override;
};

extern TForm3* Form3;
