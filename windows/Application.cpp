// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Application.h"

#include <QMessageBox>
#include <algorithm>

TApplication* Application = nullptr;

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
    Application = this;
    setApplicationVersion(QStringLiteral(SORIMBA_VERSION));
    // Desktops match the windows to the installed desktop entry, its name and its icon.
    setDesktopFileName(QStringLiteral(SORIMBA_APP_ID));
    // Closing the main window ends the program; hidden dialogs never keep it alive.
    setQuitOnLastWindowClosed(true);
}

TApplication::~TApplication() {
    // One at a time from the end: a window going may ask which of the others is the newest.
    while (!owned_.empty()) {
        QWidget* form = owned_.back();
        owned_.pop_back();
        delete form;
    }
    Application = nullptr;
}

void TApplication::Release(QWidget* form) {
    if (std::find(owned_.begin(), owned_.end(), form) != owned_.end()) form->deleteLater();
}

void TApplication::Forget(QWidget* form) {
    owned_.erase(std::remove(owned_.begin(), owned_.end(), form), owned_.end());
}

void TApplication::ShowException(const std::exception& error) {
    waitingErrors_.push_back(QString::fromUtf8(error.what()));
    // The box open now shows this one after it closes: boxes follow each other, never stack.
    if (showingError_) return;
    showingError_ = true;
    while (!waitingErrors_.empty()) {
        const QString message = waitingErrors_.front();
        waitingErrors_.pop_front();
        ++errorBoxesShown_;
        QMessageBox box(QMessageBox::Critical, title_, message, QMessageBox::Ok);
        box.exec();
    }
    showingError_ = false;
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
    // Backstop only: the handlers catch their own errors, because the toolkit's own frames
    // may not let an exception pass through them.
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        ShowException(error);
        return false;
    }
}
