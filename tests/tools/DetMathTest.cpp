// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <cmath>

#include "DetMath.h"

namespace {

// The generator's own trigonometry must be as good as the C library's for drawing.
TEST(DetMath, SinAndCosMatchTheLibraryOverSeveralTurns) {
    // The largest angle is 2000 x 0.00731 = 14.62 times pi, a little over seven turns each way.
    for (int i = -2000; i <= 2000; ++i) {
        const double x = i * 0.00731 * detmath::Pi;
        EXPECT_NEAR(detmath::Sin(x), std::sin(x), 1e-11) << x;
        EXPECT_NEAR(detmath::Cos(x), std::cos(x), 1e-11) << x;
    }
}

TEST(DetMath, Atan2CoversEveryQuadrant) {
    for (int i = 0; i < 720; ++i) {
        // Half-degree steps round one turn; the 1e-3 keeps them off the axes and off the seam at
        // pi, where rounding could flip the result's sign.
        const double a = -detmath::Pi + i * detmath::Pi / 360.0 + 1e-3;
        for (double r : {0.001, 1.0, 250.0}) {
            const double x = r * std::cos(a);
            const double y = r * std::sin(a);
            EXPECT_NEAR(detmath::Atan2(y, x), std::atan2(y, x), 1e-11) << x << "," << y;
        }
    }
    // The axes the sweep steps past, including x = 0, where y / x has no value.
    EXPECT_NEAR(detmath::Atan2(1.0, 0.0), detmath::Pi / 2.0, 1e-12);
    EXPECT_NEAR(detmath::Atan2(-1.0, 0.0), -detmath::Pi / 2.0, 1e-12);
    EXPECT_NEAR(detmath::Atan2(0.0, -1.0), detmath::Pi, 1e-12);
}

TEST(DetMath, ValueNoiseStaysInRangeAndIsContinuous) {
    for (int i = 0; i < 2000; ++i) {
        const double x = i * 0.137;
        const double y = i * 0.071;
        const double v = detmath::ValueNoise(x, y, 5);
        EXPECT_GE(v, 0.0);
        EXPECT_LT(v, 1.0);
        // A step of 1e-6 may move the value by 1e-4 at most, so a larger jump between the two
        // points would fail.
        EXPECT_NEAR(detmath::ValueNoise(x + 1e-6, y, 5), v, 1e-4);
    }
}

}  // namespace
