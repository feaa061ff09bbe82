// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDialog>
#include <QKeyEvent>
#include <QPushButton>

// A form shown modally. Escape closes it only when a button says so, as on the toolkit the
// layouts were made for: none of the program's forms has a cancel button.
class TModalForm : public QDialog {
    Q_OBJECT
public:
    using QDialog::QDialog;

    // Shows the form modally; returns when it is closed.
    void ShowModal() { exec(); }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
            event->accept();
            return;
        }
        QDialog::keyPressEvent(event);
    }
};

// A push button that Enter presses while it has the focus, as players expect of the button they
// tabbed to. It is never a form's default button, so Enter on any other control presses nothing.
class TButton : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            event->accept();
            click();
            return;
        }
        QPushButton::keyPressEvent(event);
    }
};

inline QPushButton* PushButton(QWidget* parent, const QString& caption, int left, int top,
                               int width, int height) {
    auto* button = new TButton(caption, parent);
    button->setGeometry(left, top, width, height);
    button->setAutoDefault(false);
    return button;
}
