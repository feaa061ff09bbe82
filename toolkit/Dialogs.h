// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDialog>
#include <QHideEvent>
#include <QKeyEvent>

#include "Application.h"

// A form shown modally, as every window of the program but the main one is. It closes only by
// its own buttons or the frame's close box, never by the Escape key, with or without modifiers,
// as on the toolkit the layouts were made for: none of the forms has a cancel button.
class TModalForm : public QDialog {
    Q_OBJECT
public:
    using QDialog::QDialog;

    // Shows the form modally; returns when it is closed.
    virtual void ShowModal() {
        showingModally_ = true;
        showing_ = Application != nullptr ? Application->ShowingStarts() : -1;
        exec();
        showingModally_ = false;
        if (Application != nullptr) Application->ShowingReturned(showing_);
        showing_ = -1;
    }
    bool ShowingModally() const { return showingModally_; }

protected:
    void hideEvent(QHideEvent* event) override {
        // However it closes, the showing ends with the window hiding.
        if (showingModally_ && !event->spontaneous() && Application != nullptr) {
            Application->ShowingEnds(showing_);
        }
        QDialog::hideEvent(event);
    }

    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Escape) {
            event->accept();
            return;
        }
        QDialog::keyPressEvent(event);
    }

private:
    bool showingModally_ = false;
    int showing_ = -1;
};
