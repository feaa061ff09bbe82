// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEvent>
#include <QTest>
#include <stdexcept>
#include <string>
#include <vector>

#include "StillClock.h"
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

class SleepingTimer : public testing::Test {
protected:
    void SetUp() override {
        StillClock::Now = 1'000'000;
        previous_ = SetMillisecondsSource(&StillClock::Read);
    }
    void TearDown() override { SetMillisecondsSource(previous_); }

    MillisecondsSource previous_ = nullptr;
};

TEST_F(SleepingTimer, StaysEnabledWithoutASystemTimerAndNeverRunsItsHandler) {
    TTimer timer;
    timer.SetInterval(20);
    int ticks = 0;
    timer.OnTimer = [&] { ++ticks; };
    timer.SetEnabled(true);
    timer.Sleep();
    EXPECT_TRUE(timer.Enabled());
    EXPECT_TRUE(timer.Asleep());
    EXPECT_TRUE(SystemTimers(timer).isEmpty());
    timer.SetEnabled(true);  // already enabled: no second timer behind the sleep
    EXPECT_TRUE(SystemTimers(timer).isEmpty());
    QTest::qWait(100);
    EXPECT_EQ(ticks, 0);

    timer.Wake();
    EXPECT_FALSE(timer.Asleep());
    ASSERT_EQ(SystemTimers(timer).size(), 1);
    EXPECT_EQ(SystemTimers(timer).front().interval, 20);
    EXPECT_TRUE(QTest::qWaitFor([&] { return ticks >= 2; }, 3000));
}

TEST_F(SleepingTimer, ADisabledTimerDoesNotSleep) {
    TTimer timer;
    timer.SetInterval(100);
    timer.Sleep();
    EXPECT_FALSE(timer.Asleep());
    EXPECT_FALSE(timer.Enabled());
    StillClock::Now += 1000;
    EXPECT_EQ(timer.TakeDueTicks(), 0);
}

// What happens to the clock and the timer in order, and the ticks taken at each step.
struct SleepStep {
    enum Kind { Advance, Take, Disable, Wake, Interval } kind;
    int64_t value;  // milliseconds for Advance and Interval; the ticks expected for Take
};

struct SleepCase {
    std::string name;
    std::vector<SleepStep> steps;
};

std::ostream& operator<<(std::ostream& out, const SleepCase& c) { return out << c.name; }

class SleepingTimerCount : public SleepingTimer, public testing::WithParamInterface<SleepCase> {};

TEST_P(SleepingTimerCount, CountsTheTicksTheClockBrings) {
    TTimer timer;
    timer.SetInterval(100);
    timer.SetEnabled(true);
    timer.Sleep();
    for (const SleepStep& step : GetParam().steps) {
        switch (step.kind) {
            case SleepStep::Advance:
                StillClock::Now += step.value;
                break;
            case SleepStep::Take:
                EXPECT_EQ(timer.TakeDueTicks(), step.value) << "at " << StillClock::Now - 1'000'000;
                break;
            case SleepStep::Disable:
                timer.SetEnabled(false);
                EXPECT_TRUE(SystemTimers(timer).isEmpty());
                break;
            case SleepStep::Wake:
                timer.Wake();
                break;
            case SleepStep::Interval:
                timer.SetInterval(static_cast<int>(step.value));
                break;
        }
    }
}

using S = SleepStep;
INSTANTIATE_TEST_SUITE_P(
    Cases, SleepingTimerCount,
    testing::Values(
        SleepCase{"NothingBeforeTheFirstPeriodEnds", {{S::Advance, 99}, {S::Take, 0}}},
        SleepCase{"OneAtTheFirstPeriod", {{S::Advance, 100}, {S::Take, 1}, {S::Take, 0}}},
        SleepCase{"PartPeriodsAddUp",
                  {{S::Advance, 150}, {S::Take, 1}, {S::Advance, 60}, {S::Take, 1}}},
        SleepCase{"AnHourOfSleep", {{S::Advance, 3'600'000}, {S::Take, 36'000}}},
        SleepCase{
            "DisablingKeepsWhatCameDueAndStopsTheCount",
            {{S::Advance, 250}, {S::Disable, 0}, {S::Advance, 1000}, {S::Take, 2}, {S::Take, 0}}},
        SleepCase{
            "WakingKeepsWhatCameDueAndStopsTheCount",
            {{S::Advance, 320}, {S::Wake, 0}, {S::Advance, 1000}, {S::Take, 3}, {S::Take, 0}}},
        SleepCase{"NewIntervalCountsFromNow",
                  {{S::Advance, 250},
                   {S::Interval, 1000},
                   {S::Advance, 999},
                   {S::Take, 2},
                   {S::Advance, 1},
                   {S::Take, 1}}},
        SleepCase{"AClockGoingBackCountsNothing",
                  {{S::Advance, -500}, {S::Take, 0}, {S::Advance, 100}, {S::Take, 1}}}),
    [](const testing::TestParamInfo<SleepCase>& info) { return info.param.name; });

// What the program does while the timer sleeps, in order, and the ticks it has counted then.
struct LoopStep {
    enum Kind { Wait, Handle, Take } kind;
    int64_t value;  // milliseconds waited, or a handler ran; the ticks expected for Take
};

struct LoopCase {
    std::string name;
    std::vector<LoopStep> steps;
};

std::ostream& operator<<(std::ostream& out, const LoopCase& c) { return out << c.name; }

// An event whose handler takes as long as the test says, by the still clock.
class SlowHandler : public QObject {
public:
    int64_t runs = 0;

protected:
    bool event(QEvent*) override {
        StillClock::Now += runs;
        return true;
    }
};

class SleepingTimerInTheLoop : public SleepingTimer,
                               public testing::WithParamInterface<LoopCase> {};

// A system timer fires once for each period the program waited, and once for the time a
// handler ran, however long: its event waits for the handler.
TEST_P(SleepingTimerInTheLoop, CountsTheTicksASystemTimerWouldHaveFired) {
    TTimer timer;
    timer.SetInterval(100);
    timer.SetEnabled(true);
    timer.Sleep();
    SlowHandler handler;
    for (const LoopStep& step : GetParam().steps) {
        switch (step.kind) {
            case LoopStep::Wait:
                StillClock::Now += step.value;
                break;
            case LoopStep::Handle: {
                handler.runs = step.value;
                QEvent event(QEvent::User);
                QCoreApplication::sendEvent(&handler, &event);
                break;
            }
            case LoopStep::Take:
                EXPECT_EQ(timer.TakeDueTicks(), step.value) << "at " << StillClock::Now - 1'000'000;
                break;
        }
    }
}

using L = LoopStep;
INSTANTIATE_TEST_SUITE_P(
    Cases, SleepingTimerInTheLoop,
    testing::Values(
        LoopCase{"WaitingASecondBringsTen", {{L::Wait, 1000}, {L::Take, 10}}},
        LoopCase{"ASecondInOneHandlerBringsOne", {{L::Handle, 1000}, {L::Take, 1}}},
        LoopCase{"AHandlerDoneBeforeTheTickBringsNone", {{L::Handle, 50}, {L::Take, 0}}},
        LoopCase{"TwoLongHandlersBringOneEach",
                 {{L::Handle, 1000}, {L::Handle, 1000}, {L::Take, 2}}},
        LoopCase{"AfterALongHandlerThePeriodCountsFromItsEnd",
                 {{L::Handle, 1000}, {L::Wait, 99}, {L::Take, 1}, {L::Wait, 1}, {L::Take, 1}}},
        LoopCase{"AShortHandlerKeepsThePhase",
                 {{L::Wait, 90}, {L::Handle, 20}, {L::Take, 1}, {L::Wait, 90}, {L::Take, 1}}},
        LoopCase{"WaitingThenAHandler",
                 {{L::Wait, 250}, {L::Handle, 1000}, {L::Wait, 250}, {L::Take, 2 + 1 + 2}}}),
    [](const testing::TestParamInfo<LoopCase>& info) { return info.param.name; });

}  // namespace
