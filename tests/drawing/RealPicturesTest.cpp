// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The drawing operations on the built-in pictures, as the main window and the celebration window
// use them.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "BoardAtScale.h"
#include "BoardState.h"
#include "PixelHelpers.h"
#include "Stamps.h"

namespace {

// The board's fill colour. Inverted it is (159, 0, 255), the value the ring tests combine with.
constexpr QRgb Green = qRgb(96, 255, 0);

// The pictures load as the members are initialised, so one that cannot be loaded throws before any
// test of the suite runs.
struct LoadedPictures {
    Picture board = Picture::Load(Pictures::Board);
    Picture markMask = Picture::Load(Pictures::MarkMask);
    Picture mark = Picture::Load(Pictures::Mark);
    Picture flowerMask = Picture::Load(Pictures::FlowerMask);
    Picture flower = Picture::Load(Pictures::Flower);
    Picture background = Picture::Load(Pictures::Background);
};

class RealPictures : public testing::Test {
protected:
    // The pictures are loaded once for a suite and only read by its tests. MarkStamp inherits this
    // and, being a suite of its own, loads them again.
    static void SetUpTestSuite() { pictures_ = std::make_unique<LoadedPictures>(); }
    static void TearDownTestSuite() { pictures_.reset(); }

    // The play surface as the main window makes it, with the board drawn at the given scale.
    static Surface PlaySurface(int scale) {
        Surface surface(1000, 750);
        Stamps::DrawBoard(surface, P().board, BoardAtScale(1));
        // Scale 2 is drawn over scale 1 and not onto a white surface, so the tests start from a
        // surface that has already held the smaller board.
        if (scale == 2) Stamps::DrawBoard(surface, P().board, BoardAtScale(2));
        return surface;
    }

    static void StampCell(Surface& surface, const TBoardState& state, int row, int col) {
        Stamps::StampMark(surface, P().markMask, P().mark, state, row, col);
    }

    // Valid only between the suite's set-up and tear-down. Parameter lists are built outside that
    // span and must not use it.
    static const LoadedPictures& P() { return *pictures_; }

private:
    static std::unique_ptr<LoadedPictures> pictures_;
};

std::unique_ptr<LoadedPictures> RealPictures::pictures_;

QImage WhitePlaySurface() {
    QImage image(1000, 750, QImage::Format_RGB32);
    image.fill(White);
    return image;
}

// P XOR (NOT D0), channel by channel.
QRgb XorNot(QRgb picture, QRgb ground) {
    // For one byte 255 - v equals NOT v, so a ground of 96 gives 159. Working by channel leaves
    // the top byte to qRgb, which sets it.
    return qRgb(qRed(picture) ^ (255 - qRed(ground)), qGreen(picture) ^ (255 - qGreen(ground)),
                qBlue(picture) ^ (255 - qBlue(ground)));
}

// The other tests use these sizes as plain numbers, such as 240, 200 and 40, so a picture of
// another size means changing them too.
TEST_F(RealPictures, PicturesHaveTheirSizes) {
    EXPECT_EQ(P().board.Image().size(), QSize(240, 240));
    EXPECT_EQ(P().markMask.Image().size(), QSize(20, 20));
    EXPECT_EQ(P().mark.Image().size(), QSize(40, 40));
    EXPECT_EQ(P().flowerMask.Image().size(), QSize(200, 200));
    EXPECT_EQ(P().flower.Image().size(), QSize(200, 200));
    EXPECT_EQ(P().background.Image().size(), QSize(200, 200));
}

TEST_F(RealPictures, FirstBoardAtScaleOneIsThePictureBelow240AndWhiteElsewhere) {
    Surface surface(1000, 750);
    Stamps::DrawBoard(surface, P().board, BoardAtScale(1));
    QImage expected = WhitePlaySurface();
    for (int y = 0; y < 240; ++y) {
        for (int x = 0; x < 240; ++x) expected.setPixel(x, y, P().board.Image().pixel(x, y));
    }
    EXPECT_EQ(surface.Image(), expected);
}

TEST_F(RealPictures, BoardAtScaleTwoChangesExactlyTheTopLeft480InTwoByTwoBlocks) {
    Surface surface = PlaySurface(1);
    const QImage before = surface.Image();
    Stamps::DrawBoard(surface, P().board, BoardAtScale(2));
    EXPECT_EQ(ChangedOutside(before, surface.Image(), QRect(0, 0, 480, 480)), 0);
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 480; ++x) {
            // Integer halving makes each picture pixel a 2 by 2 block: columns 478 and 479 both
            // read picture column 239.
            ASSERT_EQ(surface.Pixel(x, y), P().board.Image().pixel(x / 2, y / 2)) << x << "," << y;
        }
    }
}

TEST_F(RealPictures, LaterBoardAtScaleOneRepaintsOnlyTheTopLeft240) {
    Surface surface = PlaySurface(2);
    const QImage magnified = surface.Image();
    Stamps::DrawBoard(surface, P().board, BoardAtScale(1));
    // Comparing with the magnified board, not with white, shows that the smaller board does not
    // clear what lies around it.
    EXPECT_EQ(ChangedOutside(magnified, surface.Image(), QRect(0, 0, 240, 240)), 0);
    EXPECT_EQ(surface.Image().copy(0, 0, 240, 240), P().board.Image());
    // The bigger board's lower right part is still there, outside what the control shows.
    EXPECT_EQ(surface.Pixel(479, 479), P().board.Image().pixel(239, 239));
}

struct CellAtScale {
    int scale, row, col;
};

void PrintTo(const CellAtScale& c, std::ostream* os) {
    *os << "scale " << c.scale << " cell " << c.row << "," << c.col;
}

// A play surface with the board drawn at the case's scale, and the record that goes with it.
class MarkStamp : public RealPictures, public testing::WithParamInterface<CellAtScale> {
protected:
    // Members are initialised in the order they are declared, and each uses earlier ones: the
    // surface needs the case's scale, and the board image must be taken from the surface before
    // any stamp.
    const CellAtScale c = GetParam();
    const TBoardState state = BoardAtScale(c.scale);
    Surface surface = PlaySurface(c.scale);
    const QImage board = surface.Image();
};

TEST_P(MarkStamp, ChangesNothingOutsideItsRectangle) {
    StampCell(surface, state, c.row, c.col);
    const QRect rect = ToQRect(Stamps::MarkRect(state, c.row, c.col));
    EXPECT_EQ(ChangedOutside(board, surface.Image(), rect), 0);
    // Without this a stamp that draws nothing would pass the check above.
    EXPECT_NE(surface.Image().copy(rect), board.copy(rect));
}

// On the mask's ring the result is P XOR (NOT D0): P XOR (159, 0, 255) on the green fill, P itself
// on a white line. The ring of every mark crosses both.
TEST_P(MarkStamp, RingIsPictureXorNotBoard) {
    StampCell(surface, state, c.row, c.col);
    const TRect r = Stamps::MarkRect(state, c.row, c.col);
    const int ring = c.scale;  // the 1-pixel mask ring, doubled at scale 2
    const int size = r.Right - r.Left;
    int onGreen = 0;
    int onWhite = 0;
    for (int y = r.Top; y < r.Bottom; ++y) {
        for (int x = r.Left; x < r.Right; ++x) {
            const int dx = x - r.Left;
            const int dy = y - r.Top;
            const bool onRing = dx < ring || dy < ring || dx >= size - ring || dy >= size - ring;
            // Takes the mark's pixel for this offset, rounding down. With a side of 20, dx = 5
            // reads column 10, and with a side of 40 it reads column 5.
            const QRgb p = P().mark.Image().pixel(dx * 40 / size, dy * 40 / size);
            const QRgb d0 = board.pixel(x, y);
            if (!onRing) {
                // The mask is black inside the ring, so the first pass clears the ground and the
                // second leaves the bare mark.
                ASSERT_EQ(surface.Pixel(x, y), p) << "inside at " << x << "," << y;
                continue;
            }
            if (d0 == Green) {
                ++onGreen;
                // The top bytes of both colours cancel in the XOR, hence the OR that sets it
                // again.
                ASSERT_EQ(surface.Pixel(x, y), (p ^ qRgb(159, 0, 255)) | 0xFF000000u)
                    << x << "," << y;
            } else if (d0 == White) {
                ++onWhite;
                // Inverted white is zero, and XOR with zero leaves the mark's pixel as it is.
                ASSERT_EQ(surface.Pixel(x, y), p) << x << "," << y;
            } else {
                ASSERT_EQ(surface.Pixel(x, y), XorNot(p, d0)) << x << "," << y;
            }
        }
    }
    // The two counts make sure that both special cases were really met on this ring.
    EXPECT_GT(onGreen, 0);
    EXPECT_GT(onWhite, 0);
}

// On the ring a second stamp undoes the first. With ground 96 and mark 16 the first gives 159 XOR
// 16 = 143, and the second gives NOT 143 = 112, XOR 16 = 96 again. Inside, the mask clears the
// ground each time, so every stamp leaves the same mark.
TEST_P(MarkStamp, SecondStampRestoresTheRingAndThirdBringsBackTheFirst) {
    StampCell(surface, state, c.row, c.col);
    const QImage first = surface.Image();
    StampCell(surface, state, c.row, c.col);
    const QImage second = surface.Image();
    StampCell(surface, state, c.row, c.col);
    EXPECT_EQ(surface.Image(), first);

    const TRect r = Stamps::MarkRect(state, c.row, c.col);
    const int ring = c.scale;
    for (int y = r.Top; y < r.Bottom; ++y) {
        for (int x = r.Left; x < r.Right; ++x) {
            const bool onRing = x < r.Left + ring || y < r.Top + ring || x >= r.Right - ring ||
                                y >= r.Bottom - ring;
            // Only the ring goes back to the board. The inside must still show the mark, so a
            // second stamp does not remove a mark as a whole.
            ASSERT_EQ(second.pixel(x, y), onRing ? board.pixel(x, y) : first.pixel(x, y))
                << x << "," << y;
        }
    }
}

// Scale 1 takes all four corner cells and one within the board, scale 2 two opposite corners and
// the same inner cell. Rows and columns have one digit, so names such as Scale1Cell46 stay unique.
INSTANTIATE_TEST_SUITE_P(RealPictures, MarkStamp,
                         testing::Values(CellAtScale{1, 0, 0}, CellAtScale{1, 0, 9},
                                         CellAtScale{1, 9, 0}, CellAtScale{1, 9, 9},
                                         CellAtScale{1, 4, 6}, CellAtScale{2, 0, 0},
                                         CellAtScale{2, 9, 9}, CellAtScale{2, 4, 6}),
                         [](const testing::TestParamInfo<CellAtScale>& info) {
                             return "Scale" + std::to_string(info.param.scale) + "Cell" +
                                    std::to_string(info.param.row) + std::to_string(info.param.col);
                         });

TEST_F(RealPictures, MarkOfFirstCellShowsOnlyMarkPicturePixelsInside) {
    const TBoardState state = BoardAtScale(1);
    Surface surface = PlaySurface(1);
    StampCell(surface, state, 0, 0);
    // The mark starts at 19, so 20 to 37 leaves out its ring at 19 and 38, where the board would
    // mix in.
    for (int y = 20; y <= 37; ++y) {
        for (int x = 20; x <= 37; ++x) {
            // The 40-pixel mark halved: every other pixel, from the first.
            ASSERT_EQ(surface.Pixel(x, y), P().mark.Image().pixel(2 * (x - 19), 2 * (y - 19)))
                << x << "," << y;
        }
    }
}

TEST_F(RealPictures, AllHundredMarksStayInsideTheirOwnRectangles) {
    for (int scale : {1, 2}) {
        const TBoardState state = BoardAtScale(scale);
        Surface surface = PlaySurface(scale);
        QImage before = surface.Image();
        for (int cell = 0; cell < CellCount; ++cell) {
            // Cells are numbered row by row: cell 37 is row 3, column 7.
            StampCell(surface, state, cell / 10, cell % 10);
            const QRect rect = ToQRect(Stamps::MarkRect(state, cell / 10, cell % 10));
            ASSERT_EQ(ChangedOutside(before, surface.Image(), rect), 0)
                << "scale " << scale << " cell " << cell;
            // The marks pile up on one surface and each is compared with the state just before it,
            // so a stamp that touches a neighbour's finished mark is caught too.
            before = surface.Image();
        }
    }
}

TEST_F(RealPictures, TiledStageKeepsColumns800To819White) {
    Surface stage(820, 600);
    Stamps::TileBackground(stage, P().background);
    for (int y = 0; y < 600; ++y) {
        for (int x = 0; x < 820; ++x) {
            // Four tiles of 200 fill columns 0 to 799. A fifth would not fit whole into 820, and
            // the last 20 columns must stay white instead of showing part of it.
            const QRgb expected = x < 800 ? P().background.Image().pixel(x % 200, y % 200) : White;
            ASSERT_EQ(stage.Pixel(x, y), expected) << x << "," << y;
        }
    }
}

// Where the flower mask is white and the flower picture too, the stage keeps its pixel; where
// the mask is black, the flower replaces it.
TEST_F(RealPictures, FlowerReplacesInsideItsSilhouetteAndKeepsTheStageOutside) {
    Surface stage(820, 600);
    Stamps::TileBackground(stage, P().background);
    const QImage before = stage.Image();
    // 209 is a little more than the picture's 200, so some source columns appear twice.
    constexpr int X = 100, Y = 50, Size = 209;
    Stamps::StampFlower(stage, P().flowerMask, P().flower, X, Y, Size);
    EXPECT_EQ(ChangedOutside(before, stage.Image(), QRect(X, Y, Size, Size)), 0);
    int kept = 0;
    int replaced = 0;
    for (int y = Y; y < Y + Size; ++y) {
        for (int x = X; x < X + Size; ++x) {
            // The source pixel is the offset scaled down and cut to an integer: offsets 0 and 1
            // both give 0, and the last, 208, gives 41600 / 209 = 199, still within the picture.
            const int sx = (x - X) * 200 / Size;
            const int sy = (y - Y) * 200 / Size;
            const QRgb m = P().flowerMask.Image().pixel(sx, sy);
            const QRgb p = P().flower.Image().pixel(sx, sy);
            // Pixels where neither test holds, such as a coloured fringe under a white mask, mix
            // with the stage and count for neither side.
            if (m == Black) {
                ++replaced;
                ASSERT_EQ(stage.Pixel(x, y), p) << x << "," << y;
            } else if (p == White) {
                ++kept;
                // White in both pictures inverts the ground twice, so 96 becomes 159 and then 96
                // again.
                ASSERT_EQ(stage.Pixel(x, y), before.pixel(x, y)) << x << "," << y;
            }
        }
    }
    // Of the 43681 pixels in the square a good number must fall on each side, or the checks in the
    // loop would prove little.
    EXPECT_GT(replaced, 1000);
    EXPECT_GT(kept, 1000);
}

TEST_F(RealPictures, FlowerPastTheRightEdgeIsClippedAt819WithoutShifting) {
    constexpr int X = 700, Y = 300, Size = 209;
    Surface stage(820, 600);
    Stamps::TileBackground(stage, P().background);
    const QImage before = stage.Image();
    Stamps::StampFlower(stage, P().flowerMask, P().flower, X, Y, Size);

    // The same stamp where nothing clips it.
    Surface wide(1000, 600);
    // The wide surface must get the same tiles and stay white in columns 800 to 819, or the
    // comparison below would fail there even without a flower.
    Stamps::TileBackground(wide, P().background);
    Stamps::StampFlower(wide, P().flowerMask, P().flower, X, Y, Size);

    EXPECT_EQ(stage.Width(), 820);
    // The flower spans columns 700 to 908. The part left of 820 must match the unclipped stamp
    // exactly, which fails if clipping moves the picture or fits it into the remaining width.
    EXPECT_EQ(stage.Image(), wide.Image().copy(0, 0, 820, 600));
    int changedAt819 = 0;
    for (int y = 0; y < 600; ++y) changedAt819 += stage.Pixel(819, y) != before.pixel(819, y);
    // Shows that the flower really reaches the last column. Otherwise the stages could agree
    // without anything having been clipped.
    EXPECT_GT(changedAt819, 0);
}

TEST_F(RealPictures, FlowersOfEverySizeStayInsideTheirSquares) {
    Surface stage(820, 600);
    Stamps::TileBackground(stage, P().background);
    struct Flower {
        int x, y, size;
    };
    // The sizes run from strong shrinking to slight enlarging. The one at (-50, -60) is cut at the
    // left and top, the one at (700, 500) at the right and bottom.
    for (const Flower f : {Flower{0, 0, 10}, Flower{13, 400, 57}, Flower{500, 100, 200},
                           Flower{-50, -60, 150}, Flower{700, 500, 209}}) {
        // Taken anew for each flower, because the earlier ones stay on the stage.
        const QImage before = stage.Image();
        Stamps::StampFlower(stage, P().flowerMask, P().flower, f.x, f.y, f.size);
        EXPECT_EQ(ChangedOutside(before, stage.Image(), QRect(f.x, f.y, f.size, f.size)), 0)
            << f.x << "," << f.y << " size " << f.size;
    }
}

}  // namespace
