// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <stdexcept>
#include <vector>

#include "Picture.h"
#include "PixelHelpers.h"

namespace {

// Lowest byte first, as the bitmap format wants: 0x1234 in 2 bytes becomes 34 12.
void PutLE(QByteArray& bytes, uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes.append(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// An uncompressed Windows bitmap of 1 or 8 bits per pixel, rows from the bottom up.
QByteArray Bmp(int width, int height, int bits, const std::vector<QRgb>& palette,
               const std::function<int(int, int)>& index) {
    // Rows are padded to whole groups of 4 bytes. A 12-pixel row at 1 bit gives (12 + 31) / 32 = 1
    // group, so 4 bytes although 2 would hold the pixels.
    const int rowBytes = ((width * bits + 31) / 32) * 4;
    // The pixels start after the 14-byte file header, the 40-byte info header and 4 bytes for each
    // palette entry: at 62 with two colours, at 1078 with 256.
    const int offset = 14 + 40 + 4 * static_cast<int>(palette.size());
    QByteArray bytes("BM");
    PutLE(bytes, offset + rowBytes * height, 4);
    PutLE(bytes, 0, 4);
    PutLE(bytes, offset, 4);
    // The info header starts here with its own size. The fields must keep this order and these
    // widths, since a reader finds them by position alone.
    PutLE(bytes, 40, 4);
    PutLE(bytes, width, 4);
    PutLE(bytes, height, 4);
    PutLE(bytes, 1, 2);
    PutLE(bytes, bits, 2);
    PutLE(bytes, 0, 4);
    PutLE(bytes, rowBytes * height, 4);
    PutLE(bytes, 0, 4);
    PutLE(bytes, 0, 4);
    PutLE(bytes, palette.size(), 4);
    PutLE(bytes, palette.size(), 4);
    for (QRgb colour : palette) {
        // Palette entries are stored blue, green, red and a zero byte, the reverse of how qRgb
        // takes them.
        bytes.append(static_cast<char>(qBlue(colour)));
        bytes.append(static_cast<char>(qGreen(colour)));
        bytes.append(static_cast<char>(qRed(colour)));
        bytes.append('\0');
    }
    // A positive height in the header means the last row comes first. The index function still
    // counts y from the top, so callers need not think about it.
    for (int y = height - 1; y >= 0; --y) {
        QByteArray row(rowBytes, '\0');
        for (int x = 0; x < width; ++x) {
            const int value = index(x, y);
            if (bits == 8) {
                row[x] = static_cast<char>(value);
            } else if (value != 0) {
                // The leftmost pixel is the highest bit of its byte: x = 3 sets 0x10 in byte 0,
                // and x = 8 sets 0x80 in byte 1.
                row[x / 8] = static_cast<char>(row[x / 8] | (0x80 >> (x % 8)));
            }
        }
        bytes.append(row);
    }
    return bytes;
}

class PictureFiles : public testing::Test {
protected:
    // The file is closed when the function returns, so the bytes are on disk before a caller loads
    // the path. An ASSERT cannot stand here because it needs a function returning void.
    QString Write(const QString& name, const QByteArray& bytes) {
        const QString path = dir_.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    // Each test gets its own folder, which is removed together with the fixture.
    QTemporaryDir dir_;
};

TEST_F(PictureFiles, OneBitMaskReadsBlackAsAllZeroAndWhiteAsAllOnes) {
    // Entry 0 black, entry 1 white, as the flower mask has it: a black square on white.
    const QString path = Write("mask.bmp", Bmp(12, 9, 1, {Black, White}, [](int x, int y) {
                                   return (x >= 3 && x < 8 && y >= 2 && y < 6) ? 0 : 1;
                               }));
    const Picture mask = Picture::Load(path);
    ASSERT_EQ(mask.Width(), 12);
    ASSERT_EQ(mask.Height(), 9);
    EXPECT_EQ(mask.Image().format(), QImage::Format_RGB32);
    for (int y = 0; y < 9; ++y) {
        for (int x = 0; x < 12; ++x) {
            const bool inside = x >= 3 && x < 8 && y >= 2 && y < 6;
            EXPECT_EQ(mask.Image().pixel(x, y), inside ? 0xFF000000u : 0xFFFFFFFFu)
                << x << "," << y;
        }
    }
}

TEST_F(PictureFiles, OneBitPictureGoesByColourNotByBit) {
    // The palette turned round: bit 0 is white. Only the colour may count.
    const QString path =
        Write("inverse.bmp", Bmp(8, 2, 1, {White, Black}, [](int x, int) { return x % 2; }));
    const Picture picture = Picture::Load(path);
    EXPECT_EQ(picture.Image().pixel(0, 0), White);
    EXPECT_EQ(picture.Image().pixel(1, 0), Black);
    EXPECT_EQ(picture.Image().pixel(7, 1), Black);
}

TEST_F(PictureFiles, EightBitPictureTakesItsPaletteColours) {
    // Unused entries stay black, so a wrong index shows up as black in the coloured columns.
    std::vector<QRgb> palette(256, Black);
    palette[255] = White;
    palette[0x6C] = qRgb(96, 255, 0);
    palette[0x2B] = qRgb(64, 64, 255);
    const int indices[] = {0, 255, 0x6C, 0x2B};
    const QString path =
        Write("eight.bmp", Bmp(4, 3, 8, palette, [&](int x, int) { return indices[x]; }));
    const Picture picture = Picture::Load(path);
    for (int y = 0; y < 3; ++y) {
        EXPECT_EQ(picture.Image().pixel(0, y), Black);
        EXPECT_EQ(picture.Image().pixel(1, y), White);
        EXPECT_EQ(picture.Image().pixel(2, y), qRgb(96, 255, 0));
        EXPECT_EQ(picture.Image().pixel(3, y), qRgb(64, 64, 255));
    }
}

TEST_F(PictureFiles, UnreadableFileFailsNamingIt) {
    // The signature is right but what follows is no header, so the failure has to come from
    // decoding and not from opening the file.
    const QString path = Write("broken.bmp", QByteArray("BM this is not a bitmap"));
    try {
        Picture::Load(path);
        // FAIL records the failure and returns from the test, so the handler below does not take
        // it for the expected error.
        FAIL() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find(path.toStdString()), std::string::npos)
            << error.what();
    }
}

// The prefix ":/" makes Qt look among the built-in resources, so this covers a name missing there,
// not a file on disk.
TEST(Picture, MissingResourceFailsNamingIt) {
    try {
        Picture::Load(QStringLiteral(":/pictures/no-such-picture.bmp"));
        FAIL() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find(":/pictures/no-such-picture.bmp"),
                  std::string::npos)
            << error.what();
    }
}

// A palette's fourth byte is zero in a BMP; raster operations see every byte of a pixel, so the
// stored pixel must carry the colour and a set top byte whatever the palette said.
TEST(Picture, StoredPixelsAreColourWithTheTopByteSet) {
    QImage indexed(2, 1, QImage::Format_Indexed8);
    // Both entries have a zero fourth byte. The first is 0x0060FF00 and must be stored as
    // 0xFF60FF00.
    indexed.setColorTable({qRgba(96, 255, 0, 0), qRgba(255, 255, 255, 0)});
    indexed.setPixel(0, 0, 0);
    indexed.setPixel(1, 0, 1);
    const Picture picture(indexed);
    ASSERT_EQ(picture.Image().format(), QImage::Format_RGB32);
    // The bytes are read straight from the scan line because QImage::pixel() sets the top byte
    // itself for RGB32 and would hide a zero there.
    const auto* raw = reinterpret_cast<const uint32_t*>(picture.Image().constScanLine(0));
    EXPECT_EQ(raw[0], 0xFF60FF00u);
    EXPECT_EQ(raw[1], 0xFFFFFFFFu);
}

TEST(Picture, DefaultPictureIsEmpty) {
    EXPECT_TRUE(Picture().IsEmpty());
    // A null image counts as empty just like a default picture, while a single pixel is enough not
    // to be.
    EXPECT_TRUE(Picture(QImage()).IsEmpty());
    EXPECT_FALSE(Solid(1, 1, Black).IsEmpty());
}

}  // namespace
