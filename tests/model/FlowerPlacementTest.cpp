// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include "FlowerCases.h"
#include "Rules.h"
#include "TestSupport.h"

namespace {

class FlowerPlacement : public testing::TestWithParam<FlowerCase> {};

TEST_P(FlowerPlacement, FoldsXPast600AndSizesByAThird) {
    const FlowerCase& c = GetParam();
    const uint64_t seed = SeedDrawing(c.seconds, c.drawnX);
    Rtl::RandSeed = seed;

    const FlowerPlace place = PlaceFlower(c.seconds);

    EXPECT_EQ(place.x, c.x);
    EXPECT_EQ(place.y, SecondDrawY(seed)) << "y is the second draw";
    EXPECT_EQ(place.size, c.size);
    EXPECT_EQ(DrawsBetween(seed, Rtl::RandSeed), FlowerDraws);
}

INSTANTIATE_TEST_SUITE_P(Draws, FlowerPlacement, testing::ValuesIn(FlowerCases),
                         [](const auto& info) { return FlowerCaseName(info.param); });

// Whatever the second, a flower lands inside the stage's flower band and takes the same number
// of draws, so that a tick nobody sees can be counted without placing its flower.
TEST(FlowerPlacement, EverySecondTakesTheSameDrawsAndStaysInTheBand) {
    Rtl::RandSeed = Rtl::RandStart;
    for (int seconds = 0; seconds <= 59; ++seconds) {
        for (int i = 0; i < 200; ++i) {
            const uint64_t before = Rtl::RandSeed;
            const FlowerPlace place = PlaceFlower(seconds);
            ASSERT_EQ(DrawsBetween(before, Rtl::RandSeed), FlowerDraws) << "second " << seconds;
            ASSERT_GE(place.x, 30);
            ASSERT_LE(place.x, 629);
            ASSERT_GE(place.y, 0);
            ASSERT_LT(place.y, 300);
            ASSERT_EQ(place.size, place.x / 3);
        }
    }
}

}  // namespace
