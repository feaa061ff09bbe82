// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <QImage>

#include "Picture.h"
#include "RawPictures.h"

namespace {

// Checks the program's icons and the logo in the about picture. The two icon files are first
// measured as raw bytes, header by header, and then decoded by Qt to see that mask and colours
// give the same pixels. The remaining tests look at images Qt has loaded: colour counts for the
// main icon, an exact match with the 16-pixel theme icon, and a tolerant match between launcher
// icons of doubled size. The resource names are held by reference and must outlive the cases.
struct IconCase {
    const char* name;
    const QString& resource;
};

void PrintTo(const IconCase& c, std::ostream* os) { *os << c.name; }

const IconCase IconCases[] = {{"main", Pictures::MainIcon}, {"dialog", Pictures::DialogIcon}};

class IconFile : public ::testing::TestWithParam<IconCase> {};

TEST_P(IconFile, HoldsOneSixteenColourImageWithAnAndMask) {
    const QByteArray d = ReadAll(GetParam().resource);
    // File header 6, directory entry 16, info header 40, palette 64, colour rows 128 and mask rows
    // 64 make 318 bytes. A mask row needs 2 bytes but is padded to 4. The reads below go by
    // offset, so a wrong size ends the test.
    ASSERT_EQ(d.size(), 6 + 16 + 40 + 16 * 4 + 16 * 8 + 16 * 4);
    EXPECT_EQ(Le16(d, 0), 0u);  // reserved
    EXPECT_EQ(Le16(d, 2), 1u);  // icon
    EXPECT_EQ(Le16(d, 4), 1u);  // one image
    EXPECT_EQ(std::uint8_t(d[6]), 16);
    EXPECT_EQ(std::uint8_t(d[7]), 16);
    EXPECT_EQ(std::uint8_t(d[8]), 16);  // colours
    EXPECT_EQ(std::uint8_t(d[9]), 0);
    EXPECT_EQ(Le16(d, 10), 1u);
    EXPECT_EQ(Le16(d, 12), 4u);
    EXPECT_EQ(Le32(d, 14), std::uint32_t(d.size() - 22));
    EXPECT_EQ(Le32(d, 18), 22u);
    const InfoHeader info = ReadInfoHeader(d, 22);
    EXPECT_EQ(info.size, 40u);
    EXPECT_EQ(info.width, 16);
    EXPECT_EQ(info.height, 32);  // the colour rows and the mask rows together
    EXPECT_EQ(info.planes, 1u);
    EXPECT_EQ(info.bitsPerPixel, 4u);
    EXPECT_EQ(info.compression, 0u);
    EXPECT_EQ(info.imageSize, 16u * 8 + 16 * 4);
}

TEST_P(IconFile, TransparentPixelsAreBlackUnderTheMaskAndQtAgrees) {
    const QByteArray d = ReadAll(GetParam().resource);
    // The parts follow each other without gaps: palette at 62, colours at 126, mask at 254.
    const int paletteAt = 22 + 40;
    const int coloursAt = paletteAt + 16 * 4;
    const int maskAt = coloursAt + 16 * 8;
    const std::vector<PaletteEntry> palette = ReadPalette(d, paletteAt, 16);
    bool clean = false;
    const std::vector<int> colours = ReadRows(d, coloursAt, 16, 16, 4);
    const std::vector<int> mask = ReadRows(d, maskAt, 16, 16, 1, &clean);
    EXPECT_TRUE(clean);
    QImage image;
    ASSERT_TRUE(image.loadFromData(d, "ICO"));
    ASSERT_EQ(image.size(), QSize(16, 16));
    int transparent = 0;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const std::size_t i = std::size_t(y) * 16 + x;
            const QRgb seen = image.pixel(x, y);
            // Icons are drawn by ANDing the mask onto the screen and XORing the colours over it,
            // so only black under a set mask bit leaves the background as it is.
            if (mask[i] == 1) {
                ++transparent;
                EXPECT_EQ(colours[i], 0);
                EXPECT_EQ(qAlpha(seen), 0);
            } else {
                const PaletteEntry& c = palette[std::size_t(colours[i])];
                EXPECT_EQ(seen, qRgba(c.r, c.g, c.b, 255)) << x << "," << y;
            }
        }
    }
    EXPECT_GT(transparent, 0);
    EXPECT_LT(transparent, 16 * 16 * 3 / 4);
    EXPECT_EQ(mask[8 * 16 + 8], 0) << "the middle is drawn";
}

INSTANTIATE_TEST_SUITE_P(Icons, IconFile, ::testing::ValuesIn(IconCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MainIcon, IsTheFlowerOnTheBoardGreenWithRoundedCorners) {
    QImage icon;
    ASSERT_TRUE(icon.load(Pictures::MainIcon));
    for (auto [x, y] : {std::pair{0, 0}, {15, 0}, {0, 15}, {15, 15}}) {
        EXPECT_EQ(qAlpha(icon.pixel(x, y)), 0) << x << "," << y;
    }
    int magenta = 0;
    int green = 0;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const QRgb c = icon.pixel(x, y);
            // Only the exact colours count, so a shaded or blended pixel adds to neither; the
            // green is 0, 255, 0, not the 96, 255, 0 of the board picture.
            if (qRed(c) == 255 && qGreen(c) == 0 && qBlue(c) == 255) ++magenta;
            if (qRed(c) == 0 && qGreen(c) == 255 && qBlue(c) == 0) ++green;
        }
    }
    EXPECT_GT(magenta, 30);
    EXPECT_GT(green, 20);
}

// The icon theme's 16 x 16 icon is the program icon itself, so the menu and the window show the
// same picture.
TEST(ThemeIcon16, IsTheMainIconPixelForPixel) {
    QImage icon;
    ASSERT_TRUE(icon.load(Pictures::MainIcon));
    QImage png;
    ASSERT_TRUE(png.load(QStringLiteral(SORIMBA_RESOURCES_DIR "/icons/sorimba-16.png")));
    ASSERT_EQ(png.size(), QSize(16, 16));
    // Both go to one format without premultiplied alpha, so the channel values can be compared
    // directly.
    icon = icon.convertToFormat(QImage::Format_ARGB32);
    png = png.convertToFormat(QImage::Format_ARGB32);
    int transparent = 0;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const QRgb want = icon.pixel(x, y);
            const QRgb got = png.pixel(x, y);
            // Under a transparent pixel the stored colour cannot be seen, so only the alpha has to
            // match.
            if (qAlpha(want) == 0) {
                ++transparent;
                EXPECT_EQ(qAlpha(got), 0) << x << "," << y;
            } else {
                EXPECT_EQ(got, want) << x << "," << y;
            }
        }
    }
    EXPECT_GT(transparent, 0);
}

// The launcher icons are one drawing at four sizes: each bigger one, shrunk to the next, looks
// like it.
TEST(LauncherIcons, AreTheSameDrawingAtEverySize) {
    const int sizes[] = {48, 64, 128, 256};
    QImage previous;
    for (int size : sizes) {
        SCOPED_TRACE(size);
        QImage image;
        ASSERT_TRUE(
            image.load(QStringLiteral(SORIMBA_RESOURCES_DIR "/icons/sorimba-%1.png").arg(size)));
        ASSERT_EQ(image.size(), QSize(size, size));
        ASSERT_TRUE(image.hasAlphaChannel());
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
        EXPECT_EQ(qAlpha(image.pixel(size / 2, size / 2)), 255);
        // Halfway between the centre and the top edge, (24, 12) at size 48 and (128, 64) at size
        // 256.
        const QRgb petal = image.pixel(size / 2, size / 4);
        EXPECT_GT(qRed(petal), qGreen(petal));
        EXPECT_GT(qBlue(petal), qGreen(petal));
        // Only an exact doubling is compared: 128 with 64 and 256 with 128, while 64 against 48 is
        // passed over.
        if (!previous.isNull() && size == 2 * previous.width()) {
            const QImage shrunk =
                image.convertToFormat(QImage::Format_ARGB32)
                    .scaled(previous.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            const QImage small = previous.convertToFormat(QImage::Format_ARGB32);
            double difference = 0.0;
            for (int y = 0; y < small.height(); ++y) {
                for (int x = 0; x < small.width(); ++x) {
                    const QRgb a = shrunk.pixel(x, y);
                    const QRgb b = small.pixel(x, y);
                    // Alpha is left out; the sum covers red, green and blue, hence the division by
                    // three below.
                    difference += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
                                  std::abs(qBlue(a) - qBlue(b));
                }
            }
            EXPECT_LT(difference / (small.width() * small.height() * 3), 16.0);
        }
        previous = image;
    }
}

TEST(AboutPicture, IsTheLogoOnTheDialogGrey) {
    QImage about;
    ASSERT_TRUE(about.load(Pictures::About));
    ASSERT_EQ(about.size(), QSize(55, 55));
    const QRgb corner = about.pixel(0, 0);
    // qRgb is opaque, so the picture must carry the grey itself rather than show it through
    // transparency.
    EXPECT_EQ(corner, qRgb(240, 240, 240));
    // Much the same spot as on the launcher icons, since 55 / 2 rounds down to 27 and 55 / 4 is
    // close to 14.
    const QRgb petal = about.pixel(27, 14);
    EXPECT_GT(qRed(petal), qGreen(petal));
    EXPECT_GT(qBlue(petal), qGreen(petal));
}

}  // namespace
