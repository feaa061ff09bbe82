// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Timer.h"

#include <QTimerEvent>

#include "Clock.h"

TTimer::TTimer(QObject* parent) : QObject(parent) {}

void TTimer::SetInterval(int milliseconds) {
    if (milliseconds == interval_) return;
    if (asleep_) {
        SettleSleep();
        // Counted from now, as a running timer's is.
        sleptSince_ = MonotonicMilliseconds();
    }
    interval_ = milliseconds;
    if (id_ != 0) {
        // A running timer picks up the new period at once, counted from now.
        Stop();
        Start();
    }
}

void TTimer::SetEnabled(bool enabled) {
    if (enabled == Enabled()) return;
    if (asleep_) {
        SettleSleep();
        asleep_ = false;
        return;
    }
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

void TTimer::Sleep() {
    if (id_ == 0) return;
    Stop();
    asleep_ = true;
    sleptSince_ = MonotonicMilliseconds();
}

void TTimer::Wake() {
    if (!asleep_) return;
    SettleSleep();
    asleep_ = false;
    Start();
}

void TTimer::SettleSleep() {
    const int64_t now = MonotonicMilliseconds();
    // A zero period never fires; a clock that went back counts nothing.
    if (interval_ > 0 && now > sleptSince_) {
        const int64_t due = (now - sleptSince_) / interval_;
        pending_ += due;
        // What is left of a part-way period still counts towards the next tick.
        sleptSince_ += due * interval_;
    } else {
        sleptSince_ = now;
    }
}

int64_t TTimer::TakeDueTicks() {
    if (asleep_) SettleSleep();
    const int64_t due = pending_;
    pending_ = 0;
    return due;
}
