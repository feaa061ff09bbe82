// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <limits>

#include "Random.h"
#include "TestSupport.h"

namespace {

// Read during static initialisation, which cannot reorder it before the generator's own
// constant initialisation.
const uint64_t SeedAtLoad = Rtl::RandSeed;

class Generator : public testing::Test {
protected:
    void SetUp() override { Rtl::RandSeed = Rtl::RandStart; }
};

constexpr int32_t Largest = std::numeric_limits<int32_t>::max();

}  // namespace

TEST_F(Generator, StartsAtTheSeedOneAdvancedOnce) {
    EXPECT_EQ(SeedAtLoad, 22695478u);
    EXPECT_EQ(Rtl::RandStart, 1u * 22695477u + 1u);
}

TEST_F(Generator, DrawsTheKnownFirstValues) {
    // Below 2^31 - 1, so the bound leaves them whole.
    EXPECT_EQ(Rtl::random(Largest), 1410184549);
    EXPECT_EQ(Rtl::random(Largest), 672584604);
    EXPECT_EQ(Rtl::random(Largest), 1915668986);
    EXPECT_EQ(DrawsBetween(Rtl::RandStart, Rtl::RandSeed), 3);
}

TEST_F(Generator, ZeroBoundDrawsNothing) {
    EXPECT_EQ(Rtl::random(0), 0);
    EXPECT_EQ(RandomBelow(0), 0);
    EXPECT_EQ(Rtl::RandSeed, Rtl::RandStart);
}

TEST_F(Generator, BoundOneStillConsumesAValue) {
    EXPECT_EQ(RandomBelow(1), 0);
    EXPECT_EQ(DrawsBetween(Rtl::RandStart, Rtl::RandSeed), 1);
    EXPECT_EQ(RandomBelow(Largest), 672584604);
}

struct BoundCase {
    int32_t n;
    int32_t expected;  // 1410184549 mod n
};

std::ostream& operator<<(std::ostream& out, const BoundCase& c) { return out << "bound " << c.n; }

class FirstValueBounded : public testing::TestWithParam<BoundCase> {};

TEST_P(FirstValueBounded, IsTheValueModuloTheBound) {
    Rtl::RandSeed = Rtl::RandStart;
    EXPECT_EQ(RandomBelow(GetParam().n), GetParam().expected);
    EXPECT_EQ(DrawsBetween(Rtl::RandStart, Rtl::RandSeed), 1);
}

INSTANTIATE_TEST_SUITE_P(Bounds, FirstValueBounded,
                         testing::Values(BoundCase{7, 4}, BoundCase{41, 4}, BoundCase{100, 49},
                                         BoundCase{1000, 549}, BoundCase{2, 1}));

TEST_F(Generator, StateWrapsModuloTwoToTheSixtyFour) {
    Rtl::RandSeed = std::numeric_limits<uint64_t>::max();
    EXPECT_EQ(Rtl::random(Largest), 2147483301 % Largest);
    EXPECT_EQ(Rtl::RandSeed, 0xFFFFFEA5FFFFB1CCu);
}

TEST_F(Generator, ValuesClearTheTopBitOfTheUpperHalf) {
    // Every value of a long run matches the independent step and fits in 31 bits.
    uint64_t reference = Rtl::RandStart;
    for (int i = 0; i < 10000; ++i) {
        reference = ReferenceStep(reference);
        const int32_t value = ReferenceValue(reference);
        ASSERT_GE(value, 0);
        ASSERT_EQ(Rtl::random(Largest), value % Largest) << "draw " << i;
    }
    EXPECT_EQ(Rtl::RandSeed, reference);
}

TEST_F(Generator, RandomBelowSharesTheOneGenerator) {
    const int32_t a = RandomBelow(100);
    const int32_t b = Rtl::random(100);
    Rtl::RandSeed = Rtl::RandStart;
    EXPECT_EQ(Rtl::random(100), a);
    EXPECT_EQ(RandomBelow(100), b);
}

namespace {

// A taker of deferred draws that owes a set number of them, or draws through random() itself.
class OwedDraws : public DeferredDraws {
public:
    explicit OwedDraws(uint64_t owed) : owed_(owed) { Rtl::AddDeferredDraws(this); }
    ~OwedDraws() { Rtl::RemoveDeferredDraws(this); }
    OwedDraws(const OwedDraws&) = delete;
    OwedDraws& operator=(const OwedDraws&) = delete;

    void TakeDueDraws() override {
        ++asked;
        if (drawThroughRandom) {
            for (; owed_ > 0; --owed_) Rtl::random(Largest);
        } else {
            Rtl::Skip(owed_);
            owed_ = 0;
        }
    }
    void Owe(uint64_t draws) { owed_ += draws; }

    int asked = 0;
    bool drawThroughRandom = false;

private:
    uint64_t owed_;
};

}  // namespace

TEST_F(Generator, DrawsOwedByADeferredTakerAreTakenWhenSettledAndOnlyThen) {
    OwedDraws taker(2);
    // A draw of its own never lets a taker in: between two draws of one handler nothing comes.
    EXPECT_EQ(Rtl::random(Largest), 1410184549);
    EXPECT_EQ(taker.asked, 0);
    Rtl::SettleDeferredDraws();
    EXPECT_EQ(taker.asked, 1);
    // The taker's two came before this, the fourth value from the start.
    const int32_t fourth = ReferenceValue(ReferenceStep(Rtl::RandSeed));
    EXPECT_EQ(Rtl::random(Largest), fourth);
    EXPECT_EQ(DrawsBetween(Rtl::RandStart, Rtl::RandSeed), 1 + 2 + 1);
    taker.Owe(5);
    Rtl::SettleDeferredDraws();
    EXPECT_EQ(DrawsBetween(Rtl::RandStart, Rtl::RandSeed), 4 + 5);
    Rtl::SettleDeferredDraws();
    EXPECT_EQ(DrawsBetween(Rtl::RandStart, Rtl::RandSeed), 4 + 5) << "nothing more is owed";
}

TEST_F(Generator, SkippingMovesOnExactlyAsDrawing) {
    Rtl::Skip(0);
    EXPECT_EQ(Rtl::RandSeed, Rtl::RandStart);
    Rtl::Skip(2);
    EXPECT_EQ(Rtl::random(Largest), 1915668986);
}

TEST_F(Generator, ATakerDrawingThroughRandomIsNotAskedAgainMeanwhile) {
    OwedDraws taker(3);
    taker.drawThroughRandom = true;
    Rtl::SettleDeferredDraws();
    EXPECT_EQ(taker.asked, 1);
    EXPECT_EQ(DrawsBetween(Rtl::RandStart, Rtl::RandSeed), 3);
}

TEST_F(Generator, ARemovedTakerIsNoLongerAsked) {
    { OwedDraws taker(4); }
    Rtl::SettleDeferredDraws();
    EXPECT_EQ(Rtl::random(Largest), 1410184549);
}
