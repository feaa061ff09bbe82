// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "DigitGlyphs.h"
#include "Picture.h"
#include "RawPictures.h"

namespace {

// Checks the 240 x 240 board picture against its drawn layout: the colours, the green cells, the
// white lines, the brick bands and the digits. The fixture loads the picture once and the tests
// only read it, through helpers that turn single pixels into a count of wrong ones or into rows of
// text. Positions are fixed for magnification 1, where cell (r, c) has its green square at x 20 +
// 20c and y 20 + 20r, 19 pixels each way.
const PaletteEntry White{255, 255, 255, 0};
const PaletteEntry Black{0, 0, 0, 0};
const PaletteEntry Green{96, 255, 0, 0};
const PaletteEntry Blue{64, 64, 255, 0};
const PaletteEntry Olive{64, 64, 0, 0};

class BoardPicture : public ::testing::Test {
protected:
    // Static, so gtest runs it once before the first test of the suite; the pointer stays valid
    // until TearDownTestSuite deletes the picture.
    static void SetUpTestSuite() { board_ = new RawBmp(LoadBmp(Pictures::Board)); }
    static void TearDownTestSuite() {
        delete board_;
        board_ = nullptr;
    }
    static PaletteEntry At(int x, int y) { return board_->ColourAt(x, y); }
    // The picture has the same structure in x and y: check a vertical line and its mirror.
    static int CountNot(PaletteEntry colour, int x, int yFrom, int yTo) {
        // Up to two errors are counted per step, one on the vertical line at x and one on its
        // mirror row, so 0 means both lines hold the colour throughout.
        int wrong = 0;
        for (int y = yFrom; y <= yTo; ++y) {
            if (At(x, y) != colour) ++wrong;
            if (At(y, x) != colour) ++wrong;
        }
        return wrong;
    }
    // Ink of a cell's green square as rows of '#' and '.' (19 x 19).
    static std::vector<std::string> SquareInk(int r, int c) {
        // Anything but black becomes '.', so a wrong background does not show here; the green is
        // tested on its own. Cell (2, 3) is read from x 80, y 60.
        std::vector<std::string> rows;
        for (int y = 0; y < 19; ++y) {
            std::string row;
            for (int x = 0; x < 19; ++x)
                row += At(20 + 20 * c + x, 20 + 20 * r + y) == Black ? '#' : '.';
            rows.push_back(row);
        }
        return rows;
    }

    static inline RawBmp* board_ = nullptr;
};

TEST_F(BoardPicture, HoldsOnlyTheFiveBoardColours) {
    // Counted and compared once at the end, so a bad picture gives one failure and not up to
    // 57,600.
    int others = 0;
    for (int y = 0; y < 240; ++y) {
        for (int x = 0; x < 240; ++x) {
            const PaletteEntry c = At(x, y);
            if (c != White && c != Black && c != Green && c != Blue && c != Olive) ++others;
        }
    }
    EXPECT_EQ(others, 0);
}

TEST_F(BoardPicture, EachCellIsAGreenSquareWithBlackDigits) {
    for (int r = 0; r < 10; ++r) {
        for (int c = 0; c < 10; ++c) {
            int wrong = 0;
            for (int y = 20 + 20 * r; y <= 38 + 20 * r; ++y) {
                for (int x = 20 + 20 * c; x <= 38 + 20 * c; ++x) {
                    const int row = y - (20 + 20 * r);
                    // Black may appear only in these nine rows, for the top cells y 25 to 33;
                    // elsewhere in the square it counts as wrong.
                    const bool digitRows = row >= 5 && row <= 13;
                    if (At(x, y) != Green && !(digitRows && At(x, y) == Black)) ++wrong;
                }
            }
            EXPECT_EQ(wrong, 0) << "cell " << r << "," << c;
        }
    }
}

TEST_F(BoardPicture, GridLinesAreOnePixelWhiteBetweenCells) {
    // Stops at column 8, whose line lies at x 199; right of column 9 the two-pixel border takes
    // over at 219.
    for (int c = 0; c <= 8; ++c) {
        EXPECT_EQ(CountNot(White, 39 + 20 * c, 18, 220), 0) << "line at " << 39 + 20 * c;
    }
}

TEST_F(BoardPicture, FieldBorderIsTwoPixelsWhite) {
    for (int x : {18, 19, 219, 220}) EXPECT_EQ(CountNot(White, x, 18, 220), 0) << x;
}

TEST_F(BoardPicture, OuterEdgeIsLitFromTheTopLeft) {
    EXPECT_EQ(CountNot(White, 0, 0, 238), 0);
    EXPECT_EQ(CountNot(White, 238, 0, 238), 0);
    // The black edge takes the whole of 239, corners included, which is why the white lines above
    // stop at 238.
    EXPECT_EQ(CountNot(Black, 239, 0, 239), 0);
    EXPECT_EQ(CountNot(White, 9, 9, 229), 0);
    EXPECT_EQ(CountNot(White, 229, 9, 229), 0);
}

struct BandCase {
    const char* name;
    int from;
    int to;
    PaletteEntry colour;
};

// The bands run along all four sides: a strip at depths from..to on the near side and its
// mirror 238 - depth on the far side. Returns the joint positions along the strip.
std::vector<int> CheckBand(const RawBmp& board, const BandCase& band, bool vertical, bool far) {
    // The strip starts and ends at the band's own depth, so blue is followed from 1 to 237 and
    // olive from 10 to 228.
    const int start = band.from;
    const int end = 238 - band.from;
    std::vector<int> joints;
    for (int along = start; along <= end; ++along) {
        int white = 0;
        int fill = 0;
        for (int d = band.from; d <= band.to; ++d) {
            // Mirrored about the middle of 0 to 238: blue depths 1 to 8 become 237 down to 230.
            const int depth = far ? 238 - d : d;
            const PaletteEntry c =
                vertical ? board.ColourAt(depth, along) : board.ColourAt(along, depth);
            if (c == White) ++white;
            if (c == band.colour) ++fill;
        }
        const int deep = band.to - band.from + 1;
        EXPECT_EQ(white + fill, deep) << band.name << " at " << along;
        EXPECT_TRUE(white == 0 || white == deep) << band.name << ": a joint crosses the whole band";
        if (white == deep) joints.push_back(along);
    }
    return joints;
}

TEST_F(BoardPicture, BrickBandsHaveJointsAboutEveryTwentyPixelsStaggered) {
    const BandCase blue{"blue", 1, 8, Blue};
    const BandCase olive{"olive", 10, 17, Olive};
    for (bool vertical : {false, true}) {
        for (bool far : {false, true}) {
            const std::vector<int> blueJoints = CheckBand(*board_, blue, vertical, far);
            const std::vector<int> oliveJoints = CheckBand(*board_, olive, vertical, far);
            for (const auto* joints : {&blueJoints, &oliveJoints}) {
                // Without enough joints the gap loop would have little or nothing to compare and
                // could pass on a plain strip.
                ASSERT_GE(joints->size(), 8u);
                for (std::size_t i = 1; i < joints->size(); ++i) {
                    const int gap = (*joints)[i] - (*joints)[i - 1];
                    EXPECT_GE(gap, 15);
                    EXPECT_LE(gap, 25);
                }
            }
            // Staggered: every olive joint sits well between two blue ones.
            for (int o : oliveJoints) {
                // Between blue joints at 100 and 120, an olive one may lie only from 105 to 115.
                for (int b : blueJoints) EXPECT_GE(std::abs(o - b), 5) << o << " vs " << b;
            }
        }
    }
}

// At scale 1 the mark rectangle of cell (r, c) is x 19+20c..38+20c, y 19+20r..38+20r.
TEST_F(BoardPicture, MarkRectangleHoldsTheWhiteLineAndItsOwnCellOnly) {
    for (int r = 0; r < 10; ++r) {
        for (int c = 0; c < 10; ++c) {
            const int left = 19 + 20 * c;
            const int top = 19 + 20 * r;
            int wrong = 0;
            // The left and top sides of the rectangle fall on the grid line or border, one pixel
            // outside the green square.
            for (int i = 0; i < 20; ++i) {
                if (At(left, top + i) != White) ++wrong;
                if (At(left + i, top) != White) ++wrong;
            }
            // A white pixel here would belong to the next line, so the 19 x 19 rest must end
            // before it.
            for (int y = top + 1; y < top + 20; ++y) {
                for (int x = left + 1; x < left + 20; ++x) {
                    if (At(x, y) != Green && At(x, y) != Black) ++wrong;
                }
            }
            EXPECT_EQ(wrong, 0) << "cell " << r << "," << c;
        }
    }
}

TEST_F(BoardPicture, MarkRectangleShowsExactlyItsOwnNumberCentred) {
    for (int r = 0; r < 10; ++r) {
        for (int c = 0; c < 10; ++c) {
            const int number = 10 * r + c + 1;
            SCOPED_TRACE("number " + std::to_string(number));
            const std::vector<std::string> ink = SquareInk(r, c);
            const std::vector<std::string> expected = digit_glyphs::RenderNumber(number);
            const int width = static_cast<int>(expected[0].size());
            // Integer division rounds down, so an odd pixel left over goes to the right: a width
            // of 12 gives 3 on the left and 4 on the right.
            const int left = (19 - width) / 2;
            std::vector<std::string> wanted(19, std::string(19, '.'));
            for (int y = 0; y < digit_glyphs::Height; ++y)
                wanted[5 + y].replace(left, width, expected[y]);
            EXPECT_EQ(ink, wanted);
        }
    }
}

// The same digits judged by their look alone: 9 rows tall on rows 5 to 13, one ink column run
// per digit, 4 to 6 wide, 1 or 2 apart, centred, bold.
TEST_F(BoardPicture, DigitsAreSmallBoldAndCentred) {
    std::set<std::vector<std::string>> patterns;
    for (int r = 0; r < 10; ++r) {
        for (int c = 0; c < 10; ++c) {
            const int number = 10 * r + c + 1;
            SCOPED_TRACE("number " + std::to_string(number));
            const std::vector<std::string> ink = SquareInk(r, c);
            patterns.insert(ink);
            // Both start outside the square, so a cell without ink fails the two row checks
            // further down.
            int topRow = 19;
            int bottomRow = -1;
            std::vector<bool> column(19, false);
            for (int y = 0; y < 19; ++y) {
                for (int x = 0; x < 19; ++x) {
                    if (ink[y][x] != '#') continue;
                    topRow = std::min(topRow, y);
                    bottomRow = std::max(bottomRow, y);
                    column[x] = true;
                }
                // Bold: every horizontal stretch of ink is at least two pixels long.
                for (int x = 0; x < 19; ++x) {
                    if (ink[y][x] == '#' && (x == 0 || ink[y][x - 1] != '#')) {
                        int run = 0;
                        while (x + run < 19 && ink[y][x + run] == '#') ++run;
                        EXPECT_GE(run, 2) << "row " << y;
                    }
                }
            }
            EXPECT_EQ(topRow, 5);
            EXPECT_EQ(bottomRow, 13);
            // An empty column ends a run, so digits that touch would merge and fail the count
            // below.
            std::vector<std::pair<int, int>> runs;  // first column, width
            for (int x = 0; x < 19; ++x) {
                if (column[x] && (x == 0 || !column[x - 1])) runs.push_back({x, 0});
                if (column[x]) ++runs.back().second;
            }
            ASSERT_EQ(runs.size(), std::to_string(number).size());
            for (std::size_t i = 0; i < runs.size(); ++i) {
                EXPECT_GE(runs[i].second, 4);
                EXPECT_LE(runs[i].second, 6);
                if (i > 0) {
                    // A digit in columns 3 to 8 is the run {3, 6}; the next one at column 10
                    // leaves a gap of 1.
                    const int gap = runs[i].first - (runs[i - 1].first + runs[i - 1].second);
                    EXPECT_GE(gap, 1);
                    EXPECT_LE(gap, 2);
                }
            }
            // The margins may differ by one because an odd remainder cannot be split evenly.
            const int leftMargin = runs.front().first;
            const int rightMargin = 19 - (runs.back().first + runs.back().second);
            EXPECT_LE(std::abs(leftMargin - rightMargin), 1);
        }
    }
    EXPECT_EQ(patterns.size(), 100u) << "every cell's number looks different";
}

}  // namespace
