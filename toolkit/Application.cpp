// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Application.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QThread>
#include <algorithm>

#include "Random.h"
#include "Timer.h"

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

int TApplication::ShowingStarts() {
    showings_.push_back(false);
    return static_cast<int>(showings_.size()) - 1;
}

void TApplication::ShowingEnds(int showing) {
    if (showing >= 0 && showing < static_cast<int>(showings_.size())) showings_[showing] = true;
}

void TApplication::ShowingReturned(int showing) {
    if (showing >= 0 && showing < static_cast<int>(showings_.size())) showings_.resize(showing);
    if (!showings_.empty() && showings_.back()) return;
    // Posted, so that the handler that opened the showing finishes first, as it would have had
    // the input come a moment later.
    for (auto& [receiver, event] : heldBack_) {
        if (!receiver.isNull()) QCoreApplication::postEvent(receiver, event.release());
    }
    heldBack_.clear();
}

bool TApplication::HoldBack(QObject* receiver, QEvent* event) {
    if (showings_.empty() || !showings_.back() || receiver == nullptr ||
        !receiver->isWindowType()) {
        return false;
    }
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
            heldBack_.emplace_back(receiver, event->clone());
            return true;
        default:
            return false;
    }
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
    // Held at the window, before the toolkit picks the widget: the widget under the pointer is
    // picked again when the input is handed on.
    if (HoldBack(receiver, event)) return true;

    // An event a loop hands out, rather than one a handler sends on its way: the moment timers
    // nobody sees catch up with the time the program waited, and take their draws, before the
    // handler draws anything of its own.
    const int level = QThread::currentThread()->loopLevel();
    const bool fromLoop = handling_.empty() || handling_.back() < level;
    if (fromLoop) {
        TTimer::HandlerRuns(true);
        Rtl::SettleDeferredDraws();
    }
    handling_.push_back(level);
    struct Done {
        TApplication* application;
        bool fromLoop;
        ~Done() {
            application->handling_.pop_back();
            // Back to the loop, which waits for the next event.
            if (fromLoop) TTimer::HandlerRuns(false);
        }
    } done{this, fromLoop};

    // Backstop only: the handlers catch their own errors, because the toolkit's own frames
    // may not let an exception pass through them.
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        ShowException(error);
        return false;
    }
}
