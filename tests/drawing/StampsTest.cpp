// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "BoardAtScale.h"
#include "BoardState.h"
#include "PixelHelpers.h"
#include "Stamps.h"

namespace {

// A 2 × 2 mask (black on the diagonal) and a picture of four colours, over four known pixels.
struct StampFixture : testing::Test {
    // The mask is white off the diagonal, so pixels (1, 0) and (0, 1) take the white-mask path and
    // (0, 0) and (1, 1) the black one.
    Picture mask = MakePicture(2, 2, [](int x, int y) { return x == y ? Black : White; });
    Picture picture = MakePicture(2, 2, [](int x, int y) {
        // The table is indexed row first, so (1, 0) is the black entry and (0, 1) the white one.
        // Under the white part of the mask these two give opposite results: black leaves the
        // ground inverted, white gives it back unchanged.
        const QRgb colours[2][2] = {{qRgb(255, 96, 255), qRgb(0, 0, 0)},
                                    {qRgb(255, 255, 255), qRgb(10, 200, 30)}};
        return colours[y][x];
    });
    Picture ground = MakePicture(2, 2, [](int x, int y) {
        const QRgb colours[2][2] = {{qRgb(96, 255, 0), qRgb(96, 255, 0)},
                                    {qRgb(1, 2, 3), qRgb(255, 255, 255)}};
        return colours[y][x];
    });
};

// The expected colours follow from two passes: the mask drawn as source AND NOT ground, then the
// picture XORed on top. Black mask bits give 0, so the picture comes out as it is; white mask bits
// give NOT ground, which the picture then inverts bit by bit wherever it is set.
TEST_F(StampFixture, BlackMaskShowsThePictureWhiteMaskGivesPictureXorNotGround) {
    Surface surface(2, 2);
    surface.Draw(0, 0, ground);
    Stamps::MaskedStamp(surface, TRect{0, 0, 2, 2}, mask, picture);
    EXPECT_EQ(surface.Pixel(0, 0), qRgb(255, 96, 255));  // black mask: the picture
    EXPECT_EQ(surface.Pixel(1, 1), qRgb(10, 200, 30));   // black mask: the picture
    // White mask over green (96, 255, 0): black XOR (159, 0, 255).
    EXPECT_EQ(surface.Pixel(1, 0), qRgb(159, 0, 255));
    // White mask, white picture: the ground stays.
    EXPECT_EQ(surface.Pixel(0, 1), qRgb(1, 2, 3));
    // The stamp does not put the earlier copy mode back, so whatever draws next on this surface
    // inherits SrcInvert unless it sets a mode itself.
    EXPECT_EQ(surface.Mode(), CopyMode::SrcInvert);
}

// Under the white mask one stamp turns ground g into NOT g XOR p, and a second gives NOT (NOT g
// XOR p) XOR p, which is g again. At (1, 0) the green 96, 255, 0 becomes 159, 0, 255 and then
// green once more. Black-mask pixels show the picture after every stamp, so the third stamp equals
// the first as a whole.
TEST_F(StampFixture, SecondStampRestoresTheRingThirdRepeatsTheFirst) {
    Surface surface(2, 2);
    surface.Draw(0, 0, ground);
    // The snapshot is a QImage of its own that detaches on write, so the stamps below do not
    // change it.
    const QImage before = surface.Image();
    Stamps::MaskedStamp(surface, TRect{0, 0, 2, 2}, mask, picture);
    const QImage first = surface.Image();
    Stamps::MaskedStamp(surface, TRect{0, 0, 2, 2}, mask, picture);
    EXPECT_EQ(surface.Pixel(1, 0), before.pixel(1, 0));
    EXPECT_EQ(surface.Pixel(0, 1), before.pixel(0, 1));
    EXPECT_EQ(surface.Pixel(0, 0), first.pixel(0, 0));
    Stamps::MaskedStamp(surface, TRect{0, 0, 2, 2}, mask, picture);
    EXPECT_EQ(surface.Image(), first);
}

TEST_F(StampFixture, MaskAndPictureOfDifferentSizesStayInRegister) {
    // A 1 × 1 black mask under a 4 × 4 picture: every pixel shows the picture, scaled by the
    // same rule as the mask.
    Surface surface(8, 8);
    // The single black pixel is stretched over the whole 8 × 8 rectangle, so the mask pass leaves
    // black everywhere and the picture pass alone decides the colours.
    const Picture black = Solid(1, 1, Black);
    Stamps::MaskedStamp(surface, TRect{0, 0, 8, 8}, black, CodedPicture(4, 4));
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) ASSERT_EQ(surface.Pixel(x, y), Coded(x / 2, y / 2));
    }
}

// Expected edges are listed as left, top, right, bottom. Right and bottom are exclusive: cell 0,0
// at scale 1 runs from 19 up to but not including 39.
struct MarkRectCase {
    int scale, row, col;
    TRect expected;
};

void PrintTo(const MarkRectCase& c, std::ostream* os) {
    *os << "scale " << c.scale << " cell " << c.row << "," << c.col;
}

class MarkRectangles : public testing::TestWithParam<MarkRectCase> {};

// Left is first origin + column × cell size and top uses the row in the same way. For row 3,
// column 7 at scale 1 that is 19 + 7 × 20 = 159 and 19 + 3 × 20 = 79; at scale 2 it is 39 + 7 × 40
// = 319 and 39 + 3 × 40 = 159.
TEST_P(MarkRectangles, ComeFromTheCellOriginsAndCellSize) {
    const MarkRectCase& c = GetParam();
    const TRect r = Stamps::MarkRect(BoardAtScale(c.scale), c.row, c.col);
    EXPECT_EQ(r.Left, c.expected.Left);
    EXPECT_EQ(r.Top, c.expected.Top);
    EXPECT_EQ(r.Right, c.expected.Right);
    EXPECT_EQ(r.Bottom, c.expected.Bottom);
}

// The corner cells pin both ends of the tables, but their row and column are equal. Only cell 3,7
// would expose a swap of the two.
INSTANTIATE_TEST_SUITE_P(Stamps, MarkRectangles,
                         testing::Values(MarkRectCase{1, 0, 0, {19, 19, 39, 39}},
                                         MarkRectCase{1, 9, 9, {199, 199, 219, 219}},
                                         MarkRectCase{1, 3, 7, {159, 79, 179, 99}},
                                         MarkRectCase{2, 0, 0, {39, 39, 79, 79}},
                                         MarkRectCase{2, 9, 9, {399, 399, 439, 439}},
                                         MarkRectCase{2, 3, 7, {319, 159, 359, 199}}),
                         [](const testing::TestParamInfo<MarkRectCase>& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names and they must be unique. Row and column are single digits
                             // here, so joining them without a separator, as in Scale1Cell37,
                             // stays unambiguous.
                             return "Scale" + std::to_string(info.param.scale) + "Cell" +
                                    std::to_string(info.param.row) + std::to_string(info.param.col);
                         });

// Each pair is compared once, because b starts after a. Neighbours share an edge value, such as 39
// between the first two cells at scale 1, so the test also depends on the right and bottom edges
// being exclusive.
TEST(MarkRectangles, NoTwoCellsOverlapAtEitherScale) {
    for (int scale : {1, 2}) {
        const TBoardState state = BoardAtScale(scale);
        for (int a = 0; a < CellCount; ++a) {
            const QRect ra = ToQRect(Stamps::MarkRect(state, a / 10, a % 10));
            for (int b = a + 1; b < CellCount; ++b) {
                ASSERT_FALSE(ra.intersects(ToQRect(Stamps::MarkRect(state, b / 10, b % 10))))
                    << "scale " << scale << " cells " << a << " and " << b;
            }
        }
    }
}

TEST(MarkRectangles, CellOffTheBoardMarksNothing) {
    TBoardState state = BoardAtScale(1);
    Surface surface(300, 300);
    // Row 10 and column -1 both lie outside the ten by ten board, so neither pass may draw and the
    // surface must still equal a fresh one.
    Stamps::StampMark(surface, Solid(20, 20, Black), Solid(40, 40, qRgb(1, 2, 3)), state, 10, -1);
    EXPECT_EQ(surface.Image(), Surface(300, 300).Image());
}

TEST(Stamps, DrawBoardCopiesEvenAfterAStampLeftSrcInvert) {
    const TBoardState state = BoardAtScale(1);
    const Picture board = CodedPicture(240, 240);
    Surface surface(300, 260);
    Stamps::DrawBoard(surface, board, state);
    // Without its own switch back to SrcCopy, the second DrawBoard would XOR the board with the
    // identical board already there and leave black.
    surface.SetCopyMode(CopyMode::SrcInvert);
    Stamps::DrawBoard(surface, board, state);
    EXPECT_EQ(surface.Mode(), CopyMode::SrcCopy);
    EXPECT_EQ(surface.Image().copy(0, 0, 240, 240), board.Image());
}

// At scale 2 the 240-pixel board picture is doubled to 480, so target pixel 479 shows source pixel
// 479 / 2 = 239, and column or row 480 is the first one left white.
TEST(Stamps, DrawBoardFillsTheBoardRectangleOfTheCurrentScale) {
    const TBoardState state = BoardAtScale(2);
    Surface surface(600, 500);
    Stamps::DrawBoard(surface, CodedPicture(240, 240), state);
    EXPECT_EQ(surface.Pixel(479, 479), Coded(239, 239));
    EXPECT_EQ(surface.Pixel(480, 100), White);
    EXPECT_EQ(surface.Pixel(100, 480), White);
}

// Each stamp is told apart by where it lands: a black mask makes its rectangle show the picture,
// so the pixels that leave white are exactly the stamp's rectangle.
struct StampCase {
    const char* name;
    // A std::function lets the table hold both a plain function and a lambda with captured values.
    std::function<void(Surface&)> stamp;
    QRect lands;
};

void PrintTo(const StampCase& c, std::ostream* os) { *os << c.name; }

class WhichCell : public testing::TestWithParam<StampCase> {};

// Returns the bounding box of all pixels that are not white. Uniting the initial null rectangle
// with a 1 × 1 one gives just that pixel, so an untouched surface yields a null rectangle.
QRect ChangedFromWhite(const Surface& surface) {
    QRect box;
    for (int y = 0; y < surface.Height(); ++y) {
        for (int x = 0; x < surface.Width(); ++x) {
            if (surface.Pixel(x, y) != White) box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

TEST_P(WhichCell, StampLandsOnItsOwnRectangleAndLeavesSrcInvert) {
    Surface surface(300, 300);
    GetParam().stamp(surface);
    EXPECT_EQ(ChangedFromWhite(surface), GetParam().lands);
    EXPECT_EQ(surface.Mode(), CopyMode::SrcInvert);
}

// The play slots name other cells than the one handed over: the mark must go where it is told.
void MarkOnCellFourSeven(Surface& surface) {
    TBoardState state = BoardAtScale(1);
    state.Play[Slot::MarkRow] = 2;
    state.Play[Slot::MarkCol] = 3;
    state.Play[Slot::PressedRow] = 5;
    state.Play[Slot::PressedCol] = 6;
    // Row 4, column 7 at scale 1 starts at x = 19 + 7 × 20 = 159 and y = 19 + 4 × 20 = 99. The 40
    // × 40 picture is shrunk to the 20-pixel cell.
    Stamps::StampMark(surface, Solid(20, 20, Black), Solid(40, 40, qRgb(1, 2, 3)), state, 4, 7);
}

std::function<void(Surface&)> Flower(int x, int y, int size) {
    // The values are captured by copy because the stamp runs long after Flower has returned.
    return [=](Surface& surface) {
        Stamps::StampFlower(surface, Solid(200, 200, Black), Solid(200, 200, qRgb(1, 2, 3)), x, y,
                            size);
    };
}

INSTANTIATE_TEST_SUITE_P(
    Stamps, WhichCell,
    testing::Values(StampCase{"MarkGoesToTheCellItIsGivenWhateverThePlaySlots", MarkOnCellFourSeven,
                              QRect(159, 99, 20, 20)},
                    StampCase{"FlowerFillsItsSquare", Flower(30, 40, 209), QRect(30, 40, 209, 209)},
                    StampCase{"SmallFlowerShrinksToItsSquare", Flower(5, 7, 10),
                              QRect(5, 7, 10, 10)}),
    [](const testing::TestParamInfo<StampCase>& info) { return std::string(info.param.name); });

// Four tiles across and three down cover 800 × 600, so x % 200 and y % 200 give the place inside a
// tile, and the last 20 of the 820 columns stay white.
TEST(Stamps, TileBackgroundLaysTwelveTilesRowByRowAndLeavesTheRightStrip) {
    Surface stage(820, 600);
    Stamps::TileBackground(stage, CodedPicture(200, 200));
    for (int y = 0; y < 600; ++y) {
        for (int x = 0; x < 820; ++x) {
            ASSERT_EQ(stage.Pixel(x, y), x < 800 ? Coded(x % 200, y % 200) : White)
                << x << ", " << y;
        }
    }
    EXPECT_EQ(stage.Mode(), CopyMode::SrcCopy);
}

// Unlike DrawBoard, the tiling sets no copy mode. White XORed onto the white stage therefore gives
// black, while x = 810 lies right of the tiles and keeps its white.
TEST(Stamps, TileBackgroundDrawsWithWhateverCopyModeTheStageHas) {
    Surface stage(820, 600);
    stage.SetCopyMode(CopyMode::SrcInvert);
    Stamps::TileBackground(stage, Solid(200, 200, White));
    EXPECT_EQ(stage.Pixel(0, 0), Black);
    EXPECT_EQ(stage.Pixel(810, 0), White);
    EXPECT_EQ(stage.Mode(), CopyMode::SrcInvert);
}

TEST(Stamps, EachStampPassRepaints) {
    Surface surface(40, 40);
    int calls = 0;
    surface.SetChangeListener([&calls] { ++calls; });
    Stamps::StampFlower(surface, Solid(200, 200, Black), Solid(200, 200, White), 0, 0, 30);
    // One notification comes from the mask pass and one from the picture pass, so a listener also
    // hears the state in between.
    EXPECT_EQ(calls, 2);
}

}  // namespace
