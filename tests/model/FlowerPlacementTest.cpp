// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <string>

#include "Rules.h"
#include "TestSupport.h"

namespace {

// A generator state whose next draw, taken as a flower's x, gives drawnX at this second.
uint64_t SeedDrawing(int seconds, int drawnX) {
    return StateDrawingNext(seconds + 941, drawnX - 30);
}

struct PlacementCase {
    std::string name;
    int seconds;
    int drawnX;  // the first draw, below seconds + 941, plus 30
    int x;
    int size;
};

std::ostream& operator<<(std::ostream& out, const PlacementCase& c) { return out << c.name; }

class FlowerPlacement : public testing::TestWithParam<PlacementCase> {};

TEST_P(FlowerPlacement, FoldsXPast600AndSizesByAThird) {
    const PlacementCase& c = GetParam();
    const uint64_t seed = SeedDrawing(c.seconds, c.drawnX);
    Rtl::RandSeed = seed;

    const FlowerPlace place = PlaceFlower(c.seconds);

    EXPECT_EQ(place.x, c.x);
    EXPECT_EQ(place.y, ReferenceValue(ReferenceStep(ReferenceStep(seed))) % 300)
        << "y is the second draw";
    EXPECT_EQ(place.size, c.size);
    EXPECT_EQ(DrawsBetween(seed, Rtl::RandSeed), FlowerDraws);
}

INSTANTIATE_TEST_SUITE_P(Draws, FlowerPlacement,
                         testing::Values(PlacementCase{"SmallestAtLeftEdge", 0, 30, 30, 10},
                                         PlacementCase{"Drawn600Stays", 0, 600, 600, 200},
                                         PlacementCase{"Drawn601Folds", 0, 601, 201, 67},
                                         PlacementCase{"HighestAtSecondZero", 0, 970, 570, 190},
                                         PlacementCase{"LargestOnlyAtSecond59", 59, 1029, 629, 209},
                                         PlacementCase{"FoldedAtSecond59", 59, 700, 300, 100}),
                         [](const testing::TestParamInfo<PlacementCase>& info) {
                             return info.param.name;
                         });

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
