// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <cstdint>
#include <functional>
#include <stdexcept>

// The toolkit's error for a system resource it could not get.
class EOutOfResources : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The toolkit's timer: Enabled starts or stops it; OnTimer runs every Interval on the event loop's
// thread, also while a dialog is modal or the owning window hidden. Enabling it throws when the
// system cannot supply a timer.
class TTimer : public QObject {
    Q_OBJECT
public:
    explicit TTimer(QObject* parent = nullptr);
    ~TTimer() override;

    void SetInterval(int milliseconds);
    int Interval() const { return interval_; }
    void SetEnabled(bool enabled);
    bool Enabled() const { return id_ != 0 || asleep_; }

    // Asleep, an enabled timer stays enabled but no longer wakes the program: OnTimer does not
    // run, and the ticks that come due are only counted for TakeDueTicks, as a system timer
    // would have fired: one for each period that passed while the program waited for input,
    // and at most one for the time a handler ran, however long, since a timer's event waits
    // for the handler. For the ticks of a window nobody sees, which can wait until something
    // could tell them apart.
    void Sleep();
    // Wakes a sleeping timer: OnTimer runs again, every Interval from now.
    void Wake();
    bool Asleep() const { return asleep_; }
    // The ticks that came due while asleep and were not taken before, up to now or to the moment
    // the timer woke, was disabled or changed its interval.
    int64_t TakeDueTicks();

    // The program starts or stops handling an event it took from its loop: sleeping timers
    // count the time until now as waiting when it starts, as a handler's when it stops.
    static void HandlerRuns(bool running);

    std::function<void()> OnTimer;

    // The next start of any timer fails as if the system had no timer left. For tests.
    static void FailNextStart() { failNextStart_ = true; }

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    void Start();
    void Stop();
    // Moves the ticks due so far into pending_, so that the count goes on from now.
    void SettleSleep();
    void FallAsleep();
    void LeaveSleep();
    void HandlerDone();

    int interval_ = 1000;
    int id_ = 0;
    bool asleep_ = false;
    // While asleep: when the next tick is due, and up to when the ticks have been counted.
    int64_t nextDue_ = 0;
    int64_t countedTo_ = 0;
    bool tickedInHandler_ = false;
    int64_t pending_ = 0;
    static inline bool failNextStart_ = false;
};
