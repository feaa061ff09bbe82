// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Timer.h"

#include <QTimerEvent>
#include <algorithm>
#include <vector>

#include "Clock.h"

namespace {

std::vector<TTimer*>& Sleepers() {
    static std::vector<TTimer*> sleepers;
    return sleepers;
}

// Whether the program is inside a handler of an event from its loop, or waiting for one.
bool handlerRunning = false;

}  // namespace

TTimer::TTimer(QObject* parent) : QObject(parent) {}

TTimer::~TTimer() { std::erase(Sleepers(), this); }

void TTimer::HandlerRuns(bool running) {
    if (running == handlerRunning) return;
    // The time so far counts as what it was.
    for (TTimer* timer : Sleepers()) timer->SettleSleep();
    handlerRunning = running;
    if (!running) {
        for (TTimer* timer : Sleepers()) timer->HandlerDone();
    }
}

void TTimer::HandlerDone() {
    if (!tickedInHandler_) return;
    tickedInHandler_ = false;
    // The tick came when the handler was done; the next one is a period after it, or, while the
    // handler still left time for it, where it was due.
    nextDue_ += interval_;
    if (nextDue_ <= countedTo_) nextDue_ = countedTo_ + interval_;
}

void TTimer::SetInterval(int milliseconds) {
    if (milliseconds == interval_) return;
    if (asleep_) SettleSleep();
    interval_ = milliseconds;
    // Counted from now, as a running timer's is.
    if (asleep_) {
        nextDue_ = countedTo_ + interval_;
        tickedInHandler_ = false;
    }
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
        LeaveSleep();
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
    FallAsleep();
}

void TTimer::Wake() {
    if (!asleep_) return;
    SettleSleep();
    LeaveSleep();
    Start();
}

void TTimer::FallAsleep() {
    asleep_ = true;
    tickedInHandler_ = false;
    countedTo_ = MonotonicMilliseconds();
    nextDue_ = countedTo_ + interval_;
    Sleepers().push_back(this);
}

void TTimer::LeaveSleep() {
    asleep_ = false;
    tickedInHandler_ = false;
    std::erase(Sleepers(), this);
}

void TTimer::SettleSleep() {
    if (!asleep_) return;
    const int64_t now = MonotonicMilliseconds();
    // A zero period never fires; a clock that went back counts nothing, and from there on.
    if (interval_ <= 0 || now < countedTo_) {
        countedTo_ = now;
        nextDue_ = now + std::max(interval_, 0);
        return;
    }
    countedTo_ = now;
    if (now < nextDue_) return;
    if (handlerRunning) {
        // A tick due while a handler runs waits for it and comes once, however long it runs.
        if (!tickedInHandler_) ++pending_;
        tickedInHandler_ = true;
        return;
    }
    const int64_t due = (now - nextDue_) / interval_ + 1;
    pending_ += due;
    // What is left of a part-way period still counts towards the next tick.
    nextDue_ += due * interval_;
}

int64_t TTimer::TakeDueTicks() {
    SettleSleep();
    const int64_t due = pending_;
    pending_ = 0;
    return due;
}
