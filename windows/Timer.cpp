// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Timer.h"

#include <QTimerEvent>

TTimer::TTimer(QObject* parent) : QObject(parent) {}

void TTimer::SetInterval(int milliseconds) {
    if (milliseconds == interval_) return;
    interval_ = milliseconds;
    if (id_ != 0) {
        // A running timer picks up the new period at once, counted from now.
        Stop();
        Start();
    }
}

void TTimer::SetEnabled(bool enabled) {
    if (enabled == (id_ != 0)) return;
    if (enabled) {
        Start();
    } else {
        Stop();
    }
}

void TTimer::Start() {
    // A zero period never fires, as with the system timer it stands for.
    if (interval_ <= 0) return;
    bool fail = failNextStart_;
    failNextStart_ = false;
    // Coarse: ticks of 100 ms need no millisecond accuracy, and the system may bundle wake-ups.
    if (!fail) id_ = startTimer(interval_, Qt::CoarseTimer);
    if (id_ == 0) throw EOutOfResources("Not enough timers available");
}

void TTimer::Stop() {
    if (id_ == 0) return;
    killTimer(id_);
    id_ = 0;
}

void TTimer::timerEvent(QTimerEvent* event) {
    if (event->timerId() != id_) {
        QObject::timerEvent(event);
        return;
    }
    if (OnTimer) OnTimer();
}
