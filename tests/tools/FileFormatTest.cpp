// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <QImage>
#include <set>

#include "Picture.h"
#include "RawPictures.h"

namespace {

// Compares the program's bitmap files with a table of expected sizes, depths and palettes. Every
// row goes through two tests, one on the header fields of the raw file and one that sets our
// reading of the pixels against Qt's. Rows marked sharedPalette are filtered into a second suite
// that checks their palette entry by entry, while the flower mask and the about picture have tests
// for palettes of their own. The resource names are held by reference and must outlive the cases.
struct BmpCase {
    const char* name;
    const QString& resource;
    int width;
    int height;
    int bits;
    bool sharedPalette;
};

// gtest finds this by name and prints the case as its name instead of its raw bytes.
void PrintTo(const BmpCase& c, std::ostream* os) { *os << c.name; }

const BmpCase BmpCases[] = {
    {"board", Pictures::Board, 240, 240, 8, true},
    {"markmask", Pictures::MarkMask, 20, 20, 8, true},
    {"mark", Pictures::Mark, 40, 40, 8, true},
    {"flowermask", Pictures::FlowerMask, 200, 200, 1, false},
    {"flower", Pictures::Flower, 200, 200, 8, true},
    {"background", Pictures::Background, 200, 200, 8, true},
    {"about", Pictures::About, 55, 55, 8, false},
};

class BmpFile : public ::testing::TestWithParam<BmpCase> {};

TEST_P(BmpFile, HeadersDescribeAnUncompressedBottomUpBitmap) {
    const BmpCase& c = GetParam();
    const RawBmp bmp = LoadBmp(c.resource);
    const int entries = 1 << c.bits;
    // The format pads each row to a multiple of four bytes, so 55 pixels at 8 bits take 56.
    const int rows = RowStride(c.width, c.bits) * c.height;
    EXPECT_EQ(bmp.fileSize, std::uint32_t(bmp.bytes.size()));
    EXPECT_EQ(bmp.reserved, 0u);
    // 14 bytes of file header, 40 of info header and 4 per palette entry: 1078 for 8 bits, 62 for
    // 1 bit.
    EXPECT_EQ(bmp.pixelOffset, std::uint32_t(14 + 40 + 4 * entries));
    EXPECT_EQ(bmp.bytes.size(), int(bmp.pixelOffset) + rows);
    EXPECT_EQ(bmp.info.size, 40u);
    EXPECT_EQ(bmp.info.width, c.width);
    EXPECT_EQ(bmp.info.height, c.height);  // positive: rows stored from the bottom up
    EXPECT_EQ(bmp.info.planes, 1u);
    EXPECT_EQ(bmp.info.bitsPerPixel, std::uint32_t(c.bits));
    EXPECT_EQ(bmp.info.compression, 0u);
    EXPECT_EQ(bmp.info.imageSize, std::uint32_t(rows));
    EXPECT_EQ(bmp.info.xResolution, 0);
    EXPECT_EQ(bmp.info.yResolution, 0);
    EXPECT_EQ(bmp.info.coloursUsed, std::uint32_t(entries));
    EXPECT_TRUE(bmp.paddingClean);
    for (const PaletteEntry& e : bmp.palette) EXPECT_EQ(e.reserved, 0);
}

// Qt's own decoder, which the program loads the pictures with, sees the same pixels as our
// reading of the raw rows: the row order and palette byte order are what a BMP reader expects.
TEST_P(BmpFile, QtDecodesTheSamePixels) {
    const BmpCase& c = GetParam();
    const RawBmp bmp = LoadBmp(c.resource);
    QImage image;
    ASSERT_TRUE(image.loadFromData(bmp.bytes, "BMP"));
    ASSERT_EQ(image.width(), c.width);
    ASSERT_EQ(image.height(), c.height);
    int mismatches = 0;
    for (int y = 0; y < c.height; ++y) {
        for (int x = 0; x < c.width; ++x) {
            const PaletteEntry e = bmp.ColourAt(x, y);
            // qRgb sets alpha to 255, so a pixel that is not opaque counts as a mismatch too.
            if (image.pixel(x, y) != qRgb(e.r, e.g, e.b)) ++mismatches;
        }
    }
    EXPECT_EQ(mismatches, 0);
}

INSTANTIATE_TEST_SUITE_P(Pictures, BmpFile, ::testing::ValuesIn(BmpCases),
                         [](const auto& info) { return std::string(info.param.name); });

std::vector<BmpCase> SharedPaletteCases() {
    std::vector<BmpCase> cases;
    for (const BmpCase& c : BmpCases) {
        if (c.sharedPalette) cases.push_back(c);
    }
    return cases;
}

class SharedPalettePicture : public ::testing::TestWithParam<BmpCase> {};

TEST_P(SharedPalettePicture, FollowsTheThreeThreeTwoRule) {
    const RawBmp bmp = LoadBmp(GetParam().resource);
    // Steps of 32 and 64, except that the last level is 255 so that full white can be reached.
    const int redGreen[8] = {0, 32, 64, 96, 128, 160, 192, 255};
    const int blue[4] = {0, 64, 128, 255};
    ASSERT_EQ(bmp.palette.size(), 256u);
    for (int r = 0; r < 8; ++r) {
        for (int g = 0; g < 8; ++g) {
            for (int b = 0; b < 4; ++b) {
                const PaletteEntry expected{redGreen[r], redGreen[g], blue[b], 0};
                // Red level 3, green level 7 and blue level 0 give 32 x 3 + 4 x 7 + 0 = 124, the
                // entry (96, 255, 0).
                EXPECT_EQ(bmp.palette[std::size_t(32 * r + 4 * g + b)], expected)
                    << "index " << 32 * r + 4 * g + b;
            }
        }
    }
    EXPECT_TRUE(IsBlack(bmp.palette[0]));
    EXPECT_TRUE(IsWhite(bmp.palette[255]));
}

INSTANTIATE_TEST_SUITE_P(Pictures, SharedPalettePicture, ::testing::ValuesIn(SharedPaletteCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FlowerMaskFile, FirstEntryBlackSecondWhite) {
    const RawBmp mask = LoadBmp(Pictures::FlowerMask);
    // A one-bit pixel is an index into these two entries, so their order makes a 0 bit black and a
    // 1 bit white.
    ASSERT_EQ(mask.palette.size(), 2u);
    EXPECT_TRUE(IsBlack(mask.palette[0]));
    EXPECT_TRUE(IsWhite(mask.palette[1]));
}

TEST(AboutPictureFile, HasAPaletteOfItsOwnAndUsesIt) {
    const RawBmp about = LoadBmp(Pictures::About);
    const RawBmp board = LoadBmp(Pictures::Board);
    EXPECT_NE(about.palette, board.palette);
    std::set<int> used(about.pixels.begin(), about.pixels.end());
    EXPECT_GT(used.size(), 100u) << "a logo with soft shading, not a handful of flat colours";
}

}  // namespace
