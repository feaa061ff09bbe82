// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <QAbstractEventDispatcher>
#include <QTest>
#include <stdexcept>

#include "Timer.h"

namespace {

QList<QAbstractEventDispatcher::TimerInfo> SystemTimers(const TTimer& timer) {
    return QAbstractEventDispatcher::instance()->registeredTimers(const_cast<TTimer*>(&timer));
}

TEST(Timer, StartsDisabledAndHoldsOneSystemTimerWhileEnabled) {
    TTimer timer;
    timer.SetInterval(100);
    EXPECT_FALSE(timer.Enabled());
    EXPECT_TRUE(SystemTimers(timer).isEmpty());

    timer.SetEnabled(true);
    timer.SetEnabled(true);  // a second enabling must not double the ticks
    ASSERT_EQ(SystemTimers(timer).size(), 1);
    EXPECT_EQ(SystemTimers(timer).front().interval, 100);

    timer.SetInterval(250);
    ASSERT_EQ(SystemTimers(timer).size(), 1);
    EXPECT_EQ(SystemTimers(timer).front().interval, 250);

    timer.SetEnabled(false);
    EXPECT_FALSE(timer.Enabled());
    EXPECT_TRUE(SystemTimers(timer).isEmpty());
}

TEST(Timer, TicksRunTheHandlerUntilDisabled) {
    TTimer timer;
    timer.SetInterval(20);
    int ticks = 0;
    timer.OnTimer = [&] {
        if (++ticks == 3) timer.SetEnabled(false);
    };
    timer.SetEnabled(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ticks >= 3; }, 3000));
    QTest::qWait(100);
    EXPECT_EQ(ticks, 3);
}

TEST(Timer, StartWithoutASystemTimerThrowsTheToolkitsErrorAndStaysOff) {
    TTimer timer;
    timer.SetInterval(100);
    TTimer::FailNextStart();
    try {
        timer.SetEnabled(true);
        FAIL() << "no error";
    } catch (const EOutOfResources& error) {
        EXPECT_STREQ(error.what(), "Not enough timers available");
    }
    EXPECT_FALSE(timer.Enabled());
    EXPECT_TRUE(SystemTimers(timer).isEmpty());

    // Only that one start fails.
    timer.SetEnabled(true);
    EXPECT_TRUE(timer.Enabled());
}

}  // namespace
