// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDialog>
#include <QLabel>
#include <QPushButton>

// The completion dialog.
class TForm3 : public QDialog {
    Q_OBJECT
public:
    TForm3();

    void FormCreate();
    bool VisibleAtCreation() const { return false; }
    // Labels the dialog from the text slots, in the language they were last loaded in.
    void SetCaptions();
    // Shows the dialog modally and returns when it closes.
    void ShowModal();

    QLabel* Label1;
    QPushButton* Button1;
    QPushButton* Button2;

    void Button1Click();
    void Button2Click();

protected:
    // The label is sized to its text, however its caption was last set.
    void showEvent(QShowEvent* event) override;
    // Only the return button and the frame's close box end a showing, not the Escape key.
    void keyPressEvent(QKeyEvent* event) override;
};

extern TForm3* Form3;
