// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "Clock.h"
#include "Form1.h"
#include "KeyboardSteps.h"
#include "StartedProgram.h"
#include "StillClock.h"

// The keyboard's frame on a screen of device pixel ratio 2 (CTest gives this program
// QT_SCALE_FACTOR=2): as sharp as the board, every ring a whole number of device pixels and
// exactly on the cell, at normal size and magnified.
namespace {

class AimAtDevicePixelRatio2 : public StartedProgram {
protected:
    void SetUp() override {
        StartedProgram::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_EQ(Form1->devicePixelRatio(), 2.0) << "run with QT_SCALE_FACTOR=2";
        StillClock::Now = MonotonicMilliseconds();
        previous_ = SetMillisecondsSource(&StillClock::Read);
        Form1->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Form1));
    }
    void TearDown() override {
        if (previous_ != nullptr) SetMillisecondsSource(previous_);
    }

private:
    MillisecondsSource previous_ = nullptr;
};

const int FramedCells[] = {0, 9, 36, 90, 99};

TEST_F(AimAtDevicePixelRatio2, TheFrameLiesOnTheCellAtNormalSize) {
    for (int cell : FramedCells) ExpectFrameOnCell(cell);
}

TEST_F(AimAtDevicePixelRatio2, TheFrameLiesOnTheCellWhenMagnified) {
    Click(Form1->Button2);
    ASSERT_EQ(BoardState.Scale, 2);
    for (int cell : FramedCells) ExpectFrameOnCell(cell);
}

}  // namespace
