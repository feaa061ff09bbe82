// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "PixelHelpers.h"
#include "Surface.h"

namespace {

// Checks the drawing surface pixel by pixel: its starting state, its three copy modes, how
// stretching picks source pixels, how drawing is clipped, and when the change listener is called.
// Most tests draw a coded picture, whose colours tell which source column and row a pixel came
// from, and compare the result with integer arithmetic or with a second surface. The copy mode is
// state kept on the surface, so tests that need a known background draw it before they change the
// mode. Tests where nothing may be drawn compare with a fresh white surface of the same size.
TEST(Surface, StartsWhiteAtItsSizeWithSrcCopy) {
    Surface surface(7, 5);
    EXPECT_EQ(surface.Width(), 7);
    EXPECT_EQ(surface.Height(), 5);
    EXPECT_EQ(surface.Mode(), CopyMode::SrcCopy);
    // Image equality covers size and format as well as colours, so the expected image must be
    // RGB32 too.
    QImage white(7, 5, QImage::Format_RGB32);
    white.fill(White);
    EXPECT_EQ(surface.Image(), white);
}

// With no pixels to write to, both calls have to clip down to nothing; reaching the last line is
// the real check.
TEST(Surface, DrawingOnAZeroSizedSurfaceDoesNotCrash) {
    Surface surface(0, 0);
    surface.StretchDraw(TRect{0, 0, 10, 10}, Solid(4, 4, Black));
    surface.Draw(0, 0, Solid(4, 4, Black));
    EXPECT_EQ(surface.Width(), 0);
}

// One draw of a plain source over a plain destination. The expected colour holds inside the drawn
// rectangle; outside it the destination must remain.
struct RasterCase {
    const char* name;
    CopyMode mode;
    QRgb destination;
    QRgb source;
    QRgb expected;
};

void PrintTo(const RasterCase& c, std::ostream* os) { *os << c.name; }

class RasterOp : public testing::TestWithParam<RasterCase> {};

// Each channel is combined bit by bit; the pixels around the drawn rectangle keep theirs.
TEST_P(RasterOp, CombinesEachChannelInsideTheRectangleOnly) {
    const RasterCase& c = GetParam();
    Surface surface(5, 4);
    // The background goes down while the mode is still SrcCopy. After SetCopyMode it would be
    // combined with the initial white instead of stored as given.
    surface.Draw(0, 0, Solid(5, 4, c.destination));
    surface.SetCopyMode(c.mode);
    surface.Draw(1, 1, Solid(3, 2, c.source));

    EXPECT_EQ(surface.Mode(), c.mode);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 5; ++x) {
            // A 3 × 2 picture drawn at (1, 1) covers columns 1 to 3 and rows 1 to 2, which leaves
            // a border of untouched pixels on all four sides.
            const bool inside = x >= 1 && x <= 3 && y >= 1 && y <= 2;
            EXPECT_EQ(surface.Pixel(x, y), inside ? c.expected : c.destination)
                << "at " << x << ", " << y;
        }
    }
}

// Erase is source AND NOT destination: for red, 0xF0 AND NOT 0xCC is 0xF0 AND 0x33 = 0x30. Invert
// is XOR: 0xF0 XOR 0xCC = 0x3C. The mixed bit patterns tell the operations apart, while the black
// and white cases pin the results that masked stamps rely on.
INSTANTIATE_TEST_SUITE_P(
    Surface, RasterOp,
    testing::Values(
        RasterCase{"CopyTakesTheSource", CopyMode::SrcCopy, qRgb(0x12, 0x34, 0x56),
                   qRgb(0xF0, 0x0F, 0xAA), qRgb(0xF0, 0x0F, 0xAA)},
        RasterCase{"CopyOfBlack", CopyMode::SrcCopy, White, Black, Black},
        RasterCase{"EraseIsSourceAndNotDestination", CopyMode::SrcErase, qRgb(0xCC, 0xAA, 0x00),
                   qRgb(0xF0, 0x0F, 0xFF), qRgb(0x30, 0x05, 0xFF)},
        RasterCase{"EraseWithWhiteInvertsTheGreenFill", CopyMode::SrcErase, qRgb(96, 255, 0), White,
                   qRgb(159, 0, 255)},
        RasterCase{"EraseWithWhiteOnWhiteGivesBlack", CopyMode::SrcErase, White, White, Black},
        RasterCase{"EraseWithBlackGivesBlack", CopyMode::SrcErase, qRgb(1, 2, 3), Black, Black},
        RasterCase{"InvertIsSourceXorDestination", CopyMode::SrcInvert, qRgb(0xCC, 0xAA, 0x00),
                   qRgb(0xF0, 0x0F, 0xFF), qRgb(0x3C, 0xA5, 0xFF)},
        RasterCase{"InvertWithBlackKeepsTheDestination", CopyMode::SrcInvert, qRgb(7, 8, 9), Black,
                   qRgb(7, 8, 9)},
        RasterCase{"InvertWithWhiteNegates", CopyMode::SrcInvert, qRgb(96, 255, 0), White,
                   qRgb(159, 0, 255)},
        RasterCase{"InvertOfEqualColoursIsBlack", CopyMode::SrcInvert, qRgb(200, 100, 50),
                   qRgb(200, 100, 50), Black}),
    [](const testing::TestParamInfo<RasterCase>& info) { return info.param.name; });

// Applied to whole 32-bit words, both operations would clear the top byte, since 0xFF AND NOT 0xFF
// and 0xFF XOR 0xFF are both 0. The byte has to be set again after combining.
TEST(Surface, StoredPixelsKeepTheTopByteSetUnderEveryOperation) {
    Surface surface(2, 1);
    for (CopyMode mode : {CopyMode::SrcErase, CopyMode::SrcInvert, CopyMode::SrcCopy}) {
        surface.SetCopyMode(mode);
        surface.Draw(0, 0, Solid(2, 1, qRgb(96, 255, 0)));
        // The raw words are read because QImage::pixel reports RGB32 pixels as opaque whatever
        // their top byte holds.
        const auto* raw = reinterpret_cast<const uint32_t*>(surface.Image().constScanLine(0));
        EXPECT_EQ(raw[0] & 0xFF000000u, 0xFF000000u);
        EXPECT_EQ(raw[1] & 0xFF000000u, 0xFF000000u);
    }
}

// The second draw cancels the first only if both use XOR and both place every pixel alike, so this
// also ties Draw to a StretchDraw at the picture's own size.
TEST(Surface, CopyModeStaysUntilSetAgain) {
    Surface surface(4, 4);
    const Picture pattern = CodedPicture(4, 4);
    surface.SetCopyMode(CopyMode::SrcInvert);
    surface.Draw(0, 0, pattern);
    surface.StretchDraw(TRect{0, 0, 4, 4}, pattern);
    EXPECT_EQ(surface.Mode(), CopyMode::SrcInvert);
    // Inverting twice with the same picture gives the white surface back.
    EXPECT_EQ(surface.Image(), Surface(4, 4).Image());
}

// Which source column each target column of a one-row stretch shows.
std::vector<int> PickedColumns(int sourceWidth, int targetWidth) {
    Surface surface(targetWidth, 1);
    surface.StretchDraw(TRect{0, 0, targetWidth, 1}, CodedPicture(sourceWidth, 1));
    std::vector<int> picked;
    // SourceX reads the source column back out of the coded colour.
    for (int x = 0; x < targetWidth; ++x) picked.push_back(SourceX(surface.Pixel(x, 0)));
    return picked;
}

// Target column dx shows source column dx × source width / target width, rounded down. Here that
// is dx × 40 / 20 = 2 × dx, so odd columns are dropped, not blended.
TEST(Picking, HalvingKeepsEveryOtherColumnFromTheFirst) {
    const std::vector<int> picked = PickedColumns(40, 20);
    for (int dx = 0; dx < 20; ++dx) EXPECT_EQ(picked[dx], 2 * dx) << dx;
}

// The same rule gives dx × 20 / 40, so targets 0 and 1 both show column 0, and 38 and 39 both show
// column 19.
TEST(Picking, DoublingRepeatsEveryColumnTwice) {
    const std::vector<int> picked = PickedColumns(20, 40);
    for (int dx = 0; dx < 40; ++dx) EXPECT_EQ(picked[dx], dx / 2) << dx;
}

TEST(Picking, SameWidthIsPixelForPixel) {
    const std::vector<int> picked = PickedColumns(200, 200);
    for (int dx = 0; dx < 200; ++dx) EXPECT_EQ(picked[dx], dx);
}

// Spreading 200 source columns over 209 targets leaves nine to be shown twice. Target 105 shows
// 21000 / 209 = 100.4, rounded down to 100, and the last one 41600 / 209 = 199.04, so 199.
TEST(Picking, TwoHundredToTwoHundredNineRepeatsNineColumnsOnce) {
    const std::vector<int> picked = PickedColumns(200, 209);
    EXPECT_EQ(picked[0], 0);
    EXPECT_EQ(picked[104], 99);  // 20800 / 209 = 99.5
    EXPECT_EQ(picked[105], 100);
    EXPECT_EQ(picked[208], 199);
    // Counts how often each source column is shown. The bounds below prove that none is skipped
    // and none appears more than twice, which together with the 209 targets makes exactly nine
    // repeats.
    std::vector<int> uses(200, 0);
    for (size_t dx = 0; dx < picked.size(); ++dx) {
        if (dx > 0) {
            // Picked columns may repeat but must never step backwards.
            EXPECT_GE(picked[dx], picked[dx - 1]);
        }
        ++uses[picked[dx]];
    }
    int repeated = 0;
    for (int count : uses) {
        EXPECT_GE(count, 1);
        EXPECT_LE(count, 2);
        if (count == 2) ++repeated;
    }
    EXPECT_EQ(repeated, 9);
}

// The rule keeps the first column of each group of twenty, so the last target shows column 180 and
// not 199.
TEST(Picking, ReducingToTenKeepsEveryTwentiethColumn) {
    const std::vector<int> picked = PickedColumns(200, 10);
    for (int dx = 0; dx < 10; ++dx) EXPECT_EQ(picked[dx], 20 * dx);
}

TEST(Picking, RowsFollowTheSameRuleAsColumns) {
    Surface surface(40, 40);
    surface.StretchDraw(TRect{0, 0, 40, 40}, CodedPicture(20, 20));
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 40; ++x) {
            ASSERT_EQ(surface.Pixel(x, y), Coded(x / 2, y / 2)) << x << ", " << y;
        }
    }
    // The reducing direction is checked on both axes as well: target (19, 19) shows source (38,
    // 38).
    Surface reduced(20, 20);
    reduced.StretchDraw(TRect{0, 0, 20, 20}, CodedPicture(40, 40));
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 20; ++x) ASSERT_EQ(reduced.Pixel(x, y), Coded(2 * x, 2 * y));
    }
}

// The 10 × 10 picture is stretched by 2 across and by 3 down. Pixel (3, 2) therefore shows column
// 3 / 2 = 1 and row 2 / 3 = 0, and column 20 is already outside because the right edge is
// exclusive.
TEST(Picking, UnevenRectangleScalesEachAxisOnItsOwn) {
    Surface surface(30, 30);
    surface.StretchDraw(TRect{0, 0, 20, 30}, CodedPicture(10, 10));
    EXPECT_EQ(surface.Pixel(19, 29), Coded(9, 9));
    EXPECT_EQ(surface.Pixel(3, 3), Coded(1, 1));
    EXPECT_EQ(surface.Pixel(3, 2), Coded(1, 0));
    EXPECT_EQ(surface.Pixel(20, 0), White);
}

// A rectangle to stretch a picture into, named for what it tests.
struct RectCase {
    const char* name;
    TRect rect;
};

void PrintTo(const RectCase& c, std::ostream* os) { *os << c.name; }

// Shared by both suites that take a RectCase; the name must hold only letters, digits or
// underscores and be unique within its suite.
std::string RectCaseName(const testing::TestParamInfo<RectCase>& info) { return info.param.name; }

class Clipping : public testing::TestWithParam<RectCase> {};

// A 10 × 8 surface must show exactly the part of the 8 × 6 picture's stretch that an unclipped
// surface shows there: clipping cuts the drawing but never shifts its pixels.
TEST_P(Clipping, CutsWithoutShiftingTheSelection) {
    const TRect r = GetParam().rect;
    const Picture picture = CodedPicture(8, 6);
    // The margin must exceed the furthest overhang in the cases, which is 30 rows above the
    // surface, so that nothing is clipped on the roomy surface.
    constexpr int Margin = 40;
    Surface clipped(10, 8);
    clipped.StretchDraw(r, picture);
    Surface roomy(10 + 2 * Margin, 8 + 2 * Margin);
    // All four edges move by the same amount, which keeps width and height and therefore the
    // choice of source pixels.
    roomy.StretchDraw(TRect{r.Left + Margin, r.Top + Margin, r.Right + Margin, r.Bottom + Margin},
                      picture);
    EXPECT_EQ(clipped.Image(), roomy.Image().copy(Margin, Margin, 10, 8));
}

// The first two rectangles are 8 × 6 like the picture and test plain offsets. The others scale as
// well, for instance 17 columns from 8, where restarting the selection at the visible edge would
// show different columns.
INSTANTIATE_TEST_SUITE_P(Surface, Clipping,
                         testing::Values(RectCase{"NegativeLeftAndTop", TRect{-3, -2, 5, 4}},
                                         RectCase{"PastRightAndBottom", TRect{6, 5, 14, 11}},
                                         RectCase{"StretchedOverTopLeft", TRect{-7, -5, 9, 7}},
                                         RectCase{"StretchedPastRight", TRect{4, 1, 21, 7}},
                                         RectCase{"ReducedOverAllEdges", TRect{-2, -1, 12, 9}},
                                         RectCase{"CoversAllEdges", TRect{-20, -30, 25, 33}}),
                         RectCaseName);

// Drawn at (-2, -1), the picture shows its pixel (2, 1) in the corner and ends before column 2 and
// row 3. In the stretch from -4 to 4, surface pixel 0 is the fifth target column, so it shows 4 ×
// 4 / 8 = 2.
TEST(Clipping, NegativeOriginShowsTheFarPartOfThePicture) {
    Surface surface(10, 8);
    surface.Draw(-2, -1, CodedPicture(4, 4));
    EXPECT_EQ(surface.Pixel(0, 0), Coded(2, 1));
    EXPECT_EQ(surface.Pixel(1, 2), Coded(3, 3));
    EXPECT_EQ(surface.Pixel(2, 0), White);
    EXPECT_EQ(surface.Pixel(0, 3), White);

    Surface stretched(10, 8);
    stretched.StretchDraw(TRect{-4, -4, 4, 4}, CodedPicture(4, 4));
    EXPECT_EQ(stretched.Pixel(0, 0), Coded(2, 2));
    EXPECT_EQ(stretched.Pixel(3, 3), Coded(3, 3));
    EXPECT_EQ(stretched.Pixel(4, 0), White);
}

// Only the first 2 × 2 pixels of the picture fit between (8, 6) and the surface's far corner.
TEST(Clipping, RightAndBottomEdgesShowThePictureStart) {
    Surface surface(10, 8);
    surface.Draw(8, 6, CodedPicture(4, 4));
    EXPECT_EQ(surface.Pixel(8, 6), Coded(0, 0));
    EXPECT_EQ(surface.Pixel(9, 7), Coded(1, 1));
    EXPECT_EQ(surface.Pixel(7, 7), White);
}

class DrawsNothing : public testing::TestWithParam<RectCase> {};

TEST_P(DrawsNothing, LeavesTheSurfaceWhite) {
    Surface surface(10, 8);
    surface.StretchDraw(GetParam().rect, Solid(4, 4, Black));
    EXPECT_EQ(surface.Image(), Surface(10, 8).Image());
}

// The first four rectangles just touch an edge, so an off-by-one in the clipping would paint a row
// or column. Rectangles with right before left or bottom before top are not mirrored; they draw
// nothing.
INSTANTIATE_TEST_SUITE_P(Surface, DrawsNothing,
                         testing::Values(RectCase{"LeftOfTheSurface", TRect{-4, 0, 0, 4}},
                                         RectCase{"AboveTheSurface", TRect{0, -4, 4, 0}},
                                         RectCase{"RightOfTheSurface", TRect{10, 0, 14, 4}},
                                         RectCase{"BelowTheSurface", TRect{0, 8, 4, 12}},
                                         RectCase{"ZeroWidth", TRect{3, 1, 3, 6}},
                                         RectCase{"ZeroHeight", TRect{1, 3, 6, 3}},
                                         RectCase{"InvertedWidth", TRect{6, 1, 2, 6}},
                                         RectCase{"InvertedHeight", TRect{1, 6, 6, 2}}),
                         RectCaseName);

// There is no source pixel to pick, so the surface must keep its white although the target
// rectangle is valid.
TEST(Surface, EmptyPictureDrawsNothing) {
    Surface surface(4, 4);
    surface.StretchDraw(TRect{0, 0, 4, 4}, Picture());
    EXPECT_EQ(surface.Image(), Surface(4, 4).Image());
}

TEST(Surface, FarOffDrawDoesNotWrapAround) {
    Surface surface(4, 4);
    // The far edge would be 2147483600 + 100, which is 53 beyond the largest 32-bit int. Wrapped
    // to a negative number, it could upset the clipping.
    surface.Draw(2147483600, 2147483600, Solid(100, 100, Black));
    EXPECT_EQ(surface.Image(), Surface(4, 4).Image());
}

// Each call notifies once, whatever number of pixels it changes, and Draw must not report twice if
// it passes its work on to StretchDraw.
TEST(Surface, ListenerHearsEveryDrawingCall) {
    Surface surface(4, 4);
    int calls = 0;
    surface.SetChangeListener([&calls] { ++calls; });
    surface.Draw(0, 0, Solid(2, 2, Black));
    surface.StretchDraw(TRect{0, 0, 4, 4}, Solid(2, 2, Black));
    EXPECT_EQ(calls, 2);
}

}  // namespace
