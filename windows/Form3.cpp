// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Form3.h"

#include <QIcon>

#include "Application.h"
#include "Captions.h"
#include "Controls.h"
#include "Fonts.h"
#include "Form4.h"
#include "Picture.h"
#include "Texts.h"

TForm3* Form3 = nullptr;

TForm3::TForm3() {
    setWindowTitle(QStringLiteral("Sorimba"));
    setWindowIcon(LoadIcon(Pictures::DialogIcon));
    setFont(MinchoFont(12));
    move(192, 107);
    resize(315, 100);

    Label1 = new QLabel(this);
    Label1->move(40, 24);
    Label1->resize(11, 21);
    Label1->setFont(MinchoFont(21));
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    Label1->setAutoFillBackground(true);
    QPalette palette = Label1->palette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::WindowText, QColor(255, 0, 255));
    Label1->setPalette(palette);

    Button1 = PushButton(this, QString(), 88, 72, 121, 25, TButtonKeys::WindowDecides);
    Button2 = PushButton(this, QString(), 250, 0, 50, 20, TButtonKeys::WindowDecides);
    connect(Button1, &QPushButton::clicked, this, Guarded(this, &TForm3::Button1Click));
    connect(Button2, &QPushButton::clicked, this, Guarded(this, &TForm3::Button2Click));
}

void TForm3::FormCreate() {
    // Sized to its text when it is shown: measuring it now would load the Mincho font during
    // start-up, for a dialog that may never open.
    Label1->setText(Caption(Text::WellDone));
    SetCaption(Button1, Text::Present);
    SetCaption(Button2, Text::Return);
    Button2->setVisible(false);
}

void TForm3::SetCaptions() {
    SetCaption(Label1, Text::WellDone);
    SetCaption(Button1, Text::Present);
    SetCaption(Button2, Text::Return);
}

void TForm3::Button1Click() {
    Button2->setVisible(true);
    // Form4 may name another window before this one closes: one opened over it, or, once this
    // one is released, an older one.
    TForm4* celebration = Application->CreateForm(Form4);
    celebration->ShowModal();
}

void TForm3::Button2Click() { close(); }

void TForm3::ShowModal(TReachedBy by) {
    if (by != TReachedBy::Keyboard) {
        TModalForm::ShowModal();
        return;
    }
    reachedByKeyboard_ = true;
    for (QPushButton* button : {Button1, Button2}) button->setFocusPolicy(Qt::StrongFocus);
    Button1->setFocus(Qt::TabFocusReason);
    TModalForm::ShowModal();
    // The next showing may be the pointer's: nothing focused, nothing that Tab reaches.
    for (QPushButton* button : {Button1, Button2}) {
        button->clearFocus();
        button->setFocusPolicy(Qt::ClickFocus);
    }
    setAttribute(Qt::WA_KeyboardFocusChange, false);
    reachedByKeyboard_ = false;
}

void TForm3::keyPressEvent(QKeyEvent* event) {
    // A held Enter that finished the board repeats into this dialog: only a fresh press counts.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    auto* button = qobject_cast<QPushButton*>(focusWidget());
    if (enter && reachedByKeyboard_ && button != nullptr) {
        event->accept();
        if (!event->isAutoRepeat()) button->click();
        return;
    }
    TModalForm::keyPressEvent(event);
}

void TForm3::showEvent(QShowEvent* event) {
    // The focused button shows its focus frame from the start, as after a Tab. Showing a window
    // forgets how its focus last moved, so this cannot be said any earlier.
    if (reachedByKeyboard_) setAttribute(Qt::WA_KeyboardFocusChange);
    Label1->adjustSize();
    TModalForm::showEvent(event);
}
