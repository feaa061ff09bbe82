// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>
#include <QWidget>
#include <cstdint>

#include "ImageControl.h"
#include "PixelHelpers.h"
#include "Surface.h"

namespace {

// A flower-like pair of pictures: a black disc in the mask, the picture coloured inside it and
// on a fringe around it, white elsewhere; and with a grey step in the mask, which the flowers do
// not have but a mask may.
struct PicturePair {
    // Black where the picture replaces the ground. Elsewhere the ground still takes part in the
    // result.
    Picture mask;
    // Same side as the mask, so both stretch alike over one rectangle.
    Picture picture;
};

// Distances are measured in half pixels from the centre, so an even side has a true middle without
// fractions. With side 40, pixel (20, 20) gives dx = dy = 1, and radius 13 becomes the test 1 + 1
// < 676. The picture's radius is 2 larger than the mask's, which leaves a fringe where the mask is
// white but the picture is not.
PicturePair FlowerPair(int side, bool greyMask) {
    const auto inside = [side](int x, int y, int radius) {
        const int dx = 2 * x + 1 - side;
        const int dy = 2 * y + 1 - side;
        return dx * dx + dy * dy < 4 * radius * radius;
    };
    return PicturePair{MakePicture(side, side,
                                   [&](int x, int y) {
                                       if (inside(x, y, side / 3)) return Black;
                                       // Columns 3, 10, 17 and so on outside the disc get a value
                                       // that is neither all zeros nor all ones, so a shortcut
                                       // that only knows black and white gives a wrong result
                                       // there.
                                       if (greyMask && x % 7 == 3) return qRgb(0x5A, 0xA5, 0x0F);
                                       return White;
                                   }),
                       MakePicture(side, side, [&](int x, int y) {
                           if (inside(x, y, side / 3 + 2))
                               return qRgb(200 + x % 50, 3 * y % 256, 0x77);
                           return White;
                       })};
}

// A surface with something on it everywhere, so that each pass has pixels to combine with.
Surface Ground(int width, int height) {
    Surface surface(width, height);
    surface.Draw(0, 0, MakePicture(width, height, [](int x, int y) {
                     return qRgb((x * 37 + y) % 256, (y * 11) % 256, (x ^ y) % 256);
                 }));
    return surface;
}

// The rectangle is in surface coordinates with right and bottom exclusive, and may reach past the
// 90 by 70 surface or miss it.
struct SweepCase {
    const char* name;
    int side;  // of both pictures
    TRect rect;
    bool greyMask;
};

// GoogleTest finds this by argument type and prints the case's name when a test fails.
void PrintTo(const SweepCase& c, std::ostream* os) { *os << c.name; }

class OneSweepStamp : public testing::TestWithParam<SweepCase> {};

// The stamp in one sweep must leave every pixel as the two passes one after the other do.
TEST_P(OneSweepStamp, EqualsTheTwoPasses) {
    const SweepCase& c = GetParam();
    const PicturePair pair = FlowerPair(c.side, c.greyMask);
    Surface twoPasses = Ground(90, 70);
    // The mask must go first. Source AND NOT ground leaves zero under black and the inverted
    // ground under white, and the XOR with the picture then gives the picture itself or picture
    // XOR NOT ground.
    twoPasses.SetCopyMode(CopyMode::SrcErase);
    twoPasses.StretchDraw(c.rect, pair.mask);
    twoPasses.SetCopyMode(CopyMode::SrcInvert);
    twoPasses.StretchDraw(c.rect, pair.picture);

    Surface oneSweep = Ground(90, 70);
    oneSweep.MaskedStretchDraw(c.rect, pair.mask, pair.picture);

    EXPECT_EQ(oneSweep.Image(), twoPasses.Image());
    // The images alone would not show a different copy mode left behind, and that would change the
    // next drawing on the surface.
    EXPECT_EQ(oneSweep.Mode(), CopyMode::SrcInvert);
}

// The cases cover equal size, shrinking, enlarging, unequal scales and clipping at the edges.
// {-25, -13, 30, 42} is 55 by 55 and loses 25 columns and 13 rows, while a left edge of 100 lies
// wholly beyond width 90.
INSTANTIATE_TEST_SUITE_P(
    Rectangles, OneSweepStamp,
    testing::Values(SweepCase{"SameSize", 40, {10, 5, 50, 45}, false},
                    SweepCase{"Shrunk", 40, {3, 4, 20, 21}, false},
                    SweepCase{"ShrunkToTwo", 40, {30, 30, 32, 32}, false},
                    SweepCase{"Enlarged", 40, {5, 2, 52, 49}, false},
                    SweepCase{"Uneven", 40, {0, 0, 77, 23}, false},
                    SweepCase{"CutAtTheLeftAndTop", 40, {-25, -13, 30, 42}, false},
                    SweepCase{"CutAtTheRightAndBottom", 40, {60, 40, 130, 110}, false},
                    SweepCase{"LargerThanTheSurface", 40, {-50, -60, 200, 180}, false},
                    SweepCase{"GreyMaskCombinesInFull", 40, {7, 9, 61, 50}, true},
                    SweepCase{"OffTheSurface", 40, {100, 0, 140, 40}, false}),
    [](const testing::TestParamInfo<SweepCase>& info) { return std::string(info.param.name); });

// On the 8 by 8 rectangle a mask pixel covers 4 by 4 and a picture pixel 2 by 2, so one source
// position cannot serve both pictures.
TEST(OneSweepStamp, PicturesOfDifferentSizesTakeTheTwoPasses) {
    const Picture mask = Solid(2, 2, Black);
    const Picture picture = CodedPicture(4, 4);
    Surface twoPasses = Ground(10, 10);
    twoPasses.SetCopyMode(CopyMode::SrcErase);
    twoPasses.StretchDraw(TRect{1, 1, 9, 9}, mask);
    twoPasses.SetCopyMode(CopyMode::SrcInvert);
    twoPasses.StretchDraw(TRect{1, 1, 9, 9}, picture);

    Surface oneCall = Ground(10, 10);
    oneCall.MaskedStretchDraw(TRect{1, 1, 9, 9}, mask, picture);
    EXPECT_EQ(oneCall.Image(), twoPasses.Image());
}

// The row counts have to be checked before Image() is called, because that call writes all 40
// rows.
TEST(LazyWhite, RowsNeverDrawnOnReadWhiteAndAreWrittenOnlyWhenAskedFor) {
    Surface surface(30, 40);
    surface.Draw(0, 0, Solid(10, 10, Black));
    EXPECT_EQ(surface.WrittenRows(), 0) << "a plain copy onto rows never drawn on waits";
    EXPECT_EQ(surface.Pixel(5, 5), Black);
    EXPECT_EQ(surface.Pixel(29, 39), White);
    EXPECT_EQ(surface.WrittenRows(), 0) << "reading a pixel writes nothing";

    QImage expected(30, 40, QImage::Format_RGB32);
    expected.fill(White);
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 10; ++x) expected.setPixel(x, y, Black);
    }
    EXPECT_EQ(surface.Image(), expected);
    EXPECT_EQ(surface.WrittenRows(), 40);
}

TEST(LazyWhite, AStampBelowUnwrittenRowsCombinesWithWhite) {
    Surface surface(20, 30);
    surface.SetCopyMode(CopyMode::SrcInvert);
    surface.Draw(5, 20, Solid(4, 4, qRgb(0x12, 0x34, 0x56)));
    // White inverts the colour to 0xEDCBA9, but XOR of two set top bytes gives zero, so OR with
    // Black sets that byte again.
    EXPECT_EQ(surface.Pixel(6, 21), (qRgb(0x12, 0x34, 0x56) ^ White) | Black);
    EXPECT_EQ(surface.Pixel(6, 10), White);
}

TEST(LazyWhite, TheControlPaintsRowsNeverDrawnOnWhite) {
    QWidget window;
    // The window is the parent and deletes the control.
    auto* control = new TImage(&window);
    control->setGeometry(0, 0, 60, 50);
    // Only rows 0 to 11 are drawn on, so the control has to supply white for the other 38 itself.
    control->Canvas().Draw(0, 0, Solid(60, 12, Black));
    window.resize(60, 50);
    const QImage shown = control->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.size(), QSize(60, 50));
    EXPECT_EQ(shown.pixel(30, 5), Black);
    EXPECT_EQ(shown.pixel(30, 30), White);
    EXPECT_EQ(shown.pixel(59, 49), White);
    EXPECT_EQ(control->Canvas().WrittenRows(), 0) << "painting writes nothing into the surface";
}

TEST(Pictures, APictureLoadedTwiceSharesItsPixels) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("tile.bmp"));
    ASSERT_TRUE(CodedPicture(8, 6).Image().save(path, "BMP"));
    const Picture first = Picture::Load(path);
    const Picture second = Picture::Load(path);
    // Equal addresses prove sharing only because both pictures are still alive here. constBits()
    // is used since it does not detach a QImage.
    EXPECT_EQ(second.Image().constBits(), first.Image().constBits());
    EXPECT_EQ(second.Image(), CodedPicture(8, 6).Image());
}

}  // namespace
