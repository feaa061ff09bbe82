// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <climits>
#include <cstdint>
#include <random>
#include <string>

#include "PixelHelpers.h"
#include "Stamps.h"
#include "Surface.h"

// The surface writes its pixels only when drawing reaches them. Whatever it writes or leaves
// waiting, every way of looking at it must give what drawing everything at once gives: compared
// here with a plain per-pixel model of the drawing calls.
namespace {

constexpr QRgb Opaque = 0xFF000000u;

QRgb Combine(CopyMode mode, QRgb source, QRgb destination) {
    switch (mode) {
        case CopyMode::SrcCopy:
            return source;
        case CopyMode::SrcErase:
            return (source & ~destination) | Opaque;
        case CopyMode::SrcInvert:
            return (source ^ destination) | Opaque;
    }
    return destination;
}

// Everything written at once, pixel by pixel, column dx of the target taking dx * sw / dw.
class Model {
public:
    Model(int width, int height) : pixels_(width, height, QImage::Format_RGB32) {
        pixels_.fill(White);
    }

    void StretchDraw(CopyMode mode, const TRect& rect, const Picture& picture) {
        const int64_t dw = int64_t{rect.Right} - rect.Left;
        const int64_t dh = int64_t{rect.Bottom} - rect.Top;
        if (picture.IsEmpty() || dw <= 0 || dh <= 0) return;
        for (int y = std::max(rect.Top, 0); y < std::min(rect.Bottom, pixels_.height()); ++y) {
            for (int x = std::max(rect.Left, 0); x < std::min(rect.Right, pixels_.width()); ++x) {
                const int sx = static_cast<int>((x - int64_t{rect.Left}) * picture.Width() / dw);
                const int sy = static_cast<int>((y - int64_t{rect.Top}) * picture.Height() / dh);
                pixels_.setPixel(x, y,
                                 Combine(mode, picture.Image().pixel(sx, sy), pixels_.pixel(x, y)));
            }
        }
    }

    const QImage& Image() const { return pixels_; }

private:
    QImage pixels_;
};

// What the surface shows when asked to paint `area` onto a canvas full of a colour it never has.
QImage Painted(const Surface& surface, const QRect& area) {
    QImage canvas(surface.Width(), surface.Height(), QImage::Format_RGB32);
    canvas.fill(0xFF123456u);
    QPainter painter(&canvas);
    surface.Paint(painter, area);
    return canvas;
}

QImage Expected(const QImage& model, const QRect& area) {
    QImage canvas(model.size(), QImage::Format_RGB32);
    canvas.fill(0xFF123456u);
    QPainter painter(&canvas);
    const QRect shown = area & model.rect();
    if (!shown.isEmpty()) painter.drawImage(shown, model, shown);
    return canvas;
}

struct RandomCase {
    const char* name;
    int width;
    int height;
    unsigned seed;
};

void PrintTo(const RandomCase& c, std::ostream* os) { *os << c.name; }

class LazyWriting : public testing::TestWithParam<RandomCase> {};

// Long runs of drawing calls of every kind, waiting copies among them, at places in, across and
// off the surface; after each one a look at the surface by reading, by painting or in full.
TEST_P(LazyWriting, LooksExactlyLikeDrawingEverythingAtOnce) {
    const RandomCase& c = GetParam();
    std::mt19937 random(c.seed);
    const auto between = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    const Picture pictures[] = {CodedPicture(7, 5), CodedPicture(16, 16), CodedPicture(40, 30),
                                Solid(9, 9, Black), Solid(3, 11, qRgb(0x5A, 0xA5, 0x0F))};
    const Picture mask =
        MakePicture(16, 16, [](int x, int y) { return (x + y) % 5 ? Black : White; });

    Surface surface(c.width, c.height);
    Model model(c.width, c.height);
    for (int step = 0; step < 400; ++step) {
        const Picture& picture = pictures[between(0, 4)];
        const int left = between(-50, c.width + 10);
        const int top = between(-50, c.height + 10);
        const int kind = between(0, 9);
        if (kind < 5) {
            // A copy at the picture's own size: the kind that may wait.
            surface.SetCopyMode(CopyMode::SrcCopy);
            surface.Draw(left, top, picture);
            model.StretchDraw(CopyMode::SrcCopy,
                              TRect{left, top, left + picture.Width(), top + picture.Height()},
                              picture);
        } else if (kind < 8) {
            const CopyMode mode = std::array{CopyMode::SrcCopy, CopyMode::SrcErase,
                                             CopyMode::SrcInvert}[between(0, 2)];
            const TRect rect{left, top, left + between(1, 60), top + between(1, 60)};
            surface.SetCopyMode(mode);
            surface.StretchDraw(rect, picture);
            model.StretchDraw(mode, rect, picture);
        } else {
            const Picture& flower = kind == 8 ? pictures[1] : picture;
            const int size = between(1, 50);
            const TRect rect{left, top, left + size, top + size};
            surface.MaskedStretchDraw(rect, mask, flower);
            model.StretchDraw(CopyMode::SrcErase, rect, mask);
            model.StretchDraw(CopyMode::SrcInvert, rect, flower);
        }

        const int rowsBefore = surface.WrittenRows();
        const int columnsBefore = surface.WrittenColumns();
        for (int probe = 0; probe < 20; ++probe) {
            const int x = between(0, c.width - 1);
            const int y = between(0, c.height - 1);
            ASSERT_EQ(surface.Pixel(x, y), model.Image().pixel(x, y))
                << "step " << step << " at " << x << ", " << y;
        }
        if (step % 25 == 0) {
            const QRect area(between(-20, c.width), between(-20, c.height), between(0, c.width),
                             between(0, c.height));
            ASSERT_EQ(Painted(surface, area), Expected(model.Image(), area)) << "step " << step;
        }
        ASSERT_EQ(surface.WrittenRows(), rowsBefore) << "looking wrote rows at step " << step;
        ASSERT_EQ(surface.WrittenColumns(), columnsBefore) << "at step " << step;
        if (step % 100 == 99) {
            // Writing everything out changes nothing that can be seen.
            ASSERT_EQ(Surface(surface).Image(), model.Image()) << "step " << step;
        }
    }
    EXPECT_EQ(surface.Image(), model.Image());
}

INSTANTIATE_TEST_SUITE_P(Surfaces, LazyWriting,
                         testing::Values(RandomCase{"Square", 64, 64, 1},
                                         RandomCase{"WideAndLow", 300, 40, 2},
                                         RandomCase{"NarrowAndTall", 24, 200, 3},
                                         RandomCase{"WideEnoughToGrowInSteps", 400, 120, 4}),
                         [](const testing::TestParamInfo<RandomCase>& info) {
                             return std::string(info.param.name);
                         });

// A target rectangle reaching far off the surface still picks each source pixel by its distance
// from the rectangle's own left edge, however far away that edge is.
TEST(LazyWriting, StretchingFromFarOffTheSurfacePicksTheSameSourcePixels) {
    const Picture picture = CodedPicture(16, 4);
    const Picture mask = MakePicture(16, 4, [](int x, int) { return x % 2 ? Black : White; });
    const TRect rects[] = {{INT_MIN, 0, INT_MAX, 10},
                           {INT_MIN + 1, -5, 10, 10},
                           {-2147483000, INT_MIN, 2000000000, INT_MAX}};
    for (const TRect& rect : rects) {
        for (const CopyMode mode : {CopyMode::SrcCopy, CopyMode::SrcInvert}) {
            Surface surface(1000, 8);
            Model model(1000, 8);
            surface.SetCopyMode(mode);
            surface.StretchDraw(rect, picture);
            model.StretchDraw(mode, rect, picture);
            EXPECT_EQ(surface.Image(), model.Image()) << "left " << rect.Left;
        }
        Surface surface(1000, 8);
        Model model(1000, 8);
        surface.MaskedStretchDraw(rect, mask, picture);
        model.StretchDraw(CopyMode::SrcErase, rect, mask);
        model.StretchDraw(CopyMode::SrcInvert, rect, picture);
        EXPECT_EQ(surface.Image(), model.Image()) << "masked, left " << rect.Left;
    }
}

// The celebration's stage: twelve tiles of the photo on a stage not yet looked at cost no
// memory; a flower written into it then brings in only the rows down to its foot, at full width.
TEST(LazyWriting, TiledStageIsWrittenOnlyDownToTheFirstFlower) {
    const Picture photo = CodedPicture(200, 200);
    const Picture flower = CodedPicture(50, 50);
    const Picture mask = Solid(50, 50, Black);
    Surface stage(820, 600);
    Stamps::TileBackground(stage, photo);
    EXPECT_EQ(stage.WrittenRows(), 0);
    EXPECT_EQ(stage.WrittenColumns(), 0);
    EXPECT_EQ(stage.Pixel(799, 599), Coded(199, 199));
    EXPECT_EQ(stage.Pixel(800, 0), White) << "the tiles stop 20 columns short of the edge";

    Stamps::StampFlower(stage, mask, flower, 500, 100, 67);
    EXPECT_EQ(stage.WrittenRows(), 167);
    EXPECT_EQ(stage.WrittenColumns(), 820);

    Model model(820, 600);
    for (int y = 0; y <= 400; y += 200) {
        for (int x = 0; x <= 600; x += 200) {
            model.StretchDraw(CopyMode::SrcCopy, TRect{x, y, x + 200, y + 200}, photo);
        }
    }
    model.StretchDraw(CopyMode::SrcErase, TRect{500, 100, 567, 167}, mask);
    model.StretchDraw(CopyMode::SrcInvert, TRect{500, 100, 567, 167}, flower);
    EXPECT_EQ(Painted(stage, QRect(0, 0, 820, 600)), model.Image());
    EXPECT_EQ(stage.Image(), model.Image());
}

// The play surface is 1000 pixels wide for a board of 240 or 480: the columns right of the board
// are never written, at either size.
TEST(LazyWriting, PlaySurfaceWritesNoMoreColumnsThanTheBoardNeeds) {
    const Picture board = CodedPicture(240, 240);
    const Picture mark = CodedPicture(40, 40);
    const Picture mask = Solid(40, 40, Black);
    Surface play(1000, 750);
    play.StretchDraw(TRect{0, 0, 240, 240}, board);
    play.MaskedStretchDraw(TRect{216, 216, 240, 240}, mask, mark);
    EXPECT_LE(play.WrittenColumns(), 256);
    EXPECT_EQ(play.WrittenRows(), 240);

    play.SetCopyMode(CopyMode::SrcCopy);
    play.StretchDraw(TRect{0, 0, 480, 480}, board);
    play.MaskedStretchDraw(TRect{432, 432, 480, 480}, mask, mark);
    EXPECT_LE(play.WrittenColumns(), 512);
    EXPECT_EQ(play.Pixel(479, 479), Coded(39, 39));
    EXPECT_EQ(play.Pixel(480, 479), White);
    EXPECT_EQ(play.Pixel(999, 0), White);
}

// Copies that hide none of the others are written out once there are more than a few, with the
// same pixels as if they had been written at once.
TEST(LazyWriting, ScatteredCopiesAreWrittenOutBeforeTheyPileUp) {
    const Picture stamp = CodedPicture(3, 3);
    Surface surface(400, 300);
    Model model(400, 300);
    for (int i = 0; i < 1000; ++i) {
        const int x = (i * 37) % 397;
        const int y = 100 + (i * 11) % 197;
        surface.Draw(x, y, stamp);
        model.StretchDraw(CopyMode::SrcCopy, TRect{x, y, x + 3, y + 3}, stamp);
        ASSERT_LE(surface.WaitingCopies(), 33) << "after copy " << i;
    }
    EXPECT_EQ(Painted(surface, QRect(0, 0, 400, 300)), model.Image());
    EXPECT_EQ(surface.Image(), model.Image());
}

// Redrawing a surface no one looks at must not keep every earlier copy waiting.
TEST(LazyWriting, CopiesHiddenByLaterOnesDoNotPileUp) {
    const Picture photo = CodedPicture(200, 200);
    Surface stage(820, 600);
    for (int round = 0; round < 1000; ++round) Stamps::TileBackground(stage, photo);
    EXPECT_EQ(stage.WaitingCopies(), 12);
    EXPECT_EQ(stage.WrittenRows(), 0);
}

}  // namespace
