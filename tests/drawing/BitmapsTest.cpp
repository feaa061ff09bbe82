// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The bitmap and icon readers against Qt's own readers, on the built-in files and on synthetic
// ones of every depth, and on broken and hostile files.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QIcon>
#include <QImageReader>
#include <QPixmap>
#include <cctype>
#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "Bitmaps.h"
#include "ImageControl.h"
#include "Picture.h"

namespace {

QByteArray ReadResource(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

// The image Qt's reader for the named format makes of the bytes.
QImage QtRead(const QByteArray& bytes, const char* format) {
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer, format);
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

QImage Opaque(const QImage& image) {
    QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(rgb.scanLine(y));
        for (int x = 0; x < rgb.width(); ++x) row[x] |= 0xFF000000u;
    }
    return rgb;
}

// Every pixel of two images of one size, word for word, alpha included. Stops at the first
// difference so that a wrong image reports one line, not thousands.
void ExpectSamePixels(const QImage& actual, const QImage& expected) {
    ASSERT_FALSE(actual.isNull());
    ASSERT_FALSE(expected.isNull());
    ASSERT_EQ(actual.size(), expected.size());
    ASSERT_EQ(actual.format(), expected.format());
    for (int y = 0; y < expected.height(); ++y) {
        for (int x = 0; x < expected.width(); ++x) {
            ASSERT_EQ(actual.pixel(x, y), expected.pixel(x, y)) << "at " << x << "," << y;
        }
    }
}

void Put(QByteArray& bytes, quint32 value, int size) {
    for (int i = 0; i < size; ++i) bytes.append(static_cast<char>((value >> (8 * i)) & 0xFF));
}

void Set(QByteArray& bytes, int at, quint32 value, int size) {
    for (int i = 0; i < size; ++i) bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// A synthetic picture: palette indices up to 8 bits per pixel, colours above, and which pixels
// an icon's mask leaves out.
struct Sample {
    int bits;
    int width;
    int height;
    int colours = 0;  // entries in a shorter palette than the depth allows, which some pixels
                      // then index past

    std::vector<QRgb> Palette() const {
        std::vector<QRgb> palette;
        if (bits <= 8) {
            for (int i = 0; i < (colours != 0 ? colours : 1 << bits); ++i) {
                palette.push_back(qRgb((i * 37) % 256, 255 - i, (i * 11 + 5) % 256));
            }
        }
        return palette;
    }
    quint32 Value(int x, int y) const {
        if (bits <= 8) return static_cast<quint32>((x * 3 + y * 5 + x * y) % (1 << bits));
        return qRgba((x * 7 + 1) % 256, (y * 13 + 2) % 256, (x + y) * 5 % 256, (x * y * 17) % 256);
    }
    bool Transparent(int x, int y) const { return (x + 2 * y) % 3 == 0; }

    QRgb Colour(int x, int y) const {
        const quint32 value = Value(x, y);
        if (bits > 8) return qRgb(qRed(value), qGreen(value), qBlue(value));
        const std::vector<QRgb> palette = Palette();
        return value < palette.size() ? palette[value] : qRgb(0, 0, 0);
    }
    // What an icon should show: the mask for paletted and 24-bit pixels, alpha for 32-bit ones.
    QImage IconExpected() const {
        QImage image(width, height, QImage::Format_ARGB32);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                QRgb pixel = Colour(x, y);
                if (bits == 32) {
                    pixel = Value(x, y);
                } else if (Transparent(x, y)) {
                    pixel = qRgba(0, 0, 0, 0);
                }
                image.setPixel(x, y, pixel);
            }
        }
        return image;
    }
    QImage BitmapExpected() const {
        QImage image(width, height, QImage::Format_RGB32);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) image.setPixel(x, y, Colour(x, y));
        }
        return image;
    }

    static QByteArray Rows(int width, int height, int bits, bool topDown,
                           const std::function<quint32(int, int)>& value) {
        const int stride = ((width * bits + 31) / 32) * 4;
        QByteArray rows;
        for (int i = 0; i < height; ++i) {
            const int y = topDown ? i : height - 1 - i;
            QByteArray row(stride, '\0');
            for (int x = 0; x < width; ++x) {
                const quint32 v = value(x, y);
                if (bits <= 8) {
                    const int bit = x * bits;
                    row[bit / 8] = static_cast<char>(row[bit / 8] | v << (8 - bits - bit % 8));
                } else {
                    const int at = x * (bits / 8);
                    row[at] = static_cast<char>(qBlue(v));
                    row[at + 1] = static_cast<char>(qGreen(v));
                    row[at + 2] = static_cast<char>(qRed(v));
                    if (bits == 32) row[at + 3] = static_cast<char>(qAlpha(v));
                }
            }
            rows.append(row);
        }
        return rows;
    }

    QByteArray InfoHeaderAndPalette(int headerHeight) const {
        QByteArray bytes;
        Put(bytes, 40, 4);
        Put(bytes, static_cast<quint32>(width), 4);
        Put(bytes, static_cast<quint32>(headerHeight), 4);
        Put(bytes, 1, 2);
        Put(bytes, static_cast<quint32>(bits), 2);
        Put(bytes, 0, 4);  // uncompressed
        Put(bytes, 0, 4);  // image size, which may be left 0 uncompressed
        Put(bytes, 0, 4);
        Put(bytes, 0, 4);
        Put(bytes, static_cast<quint32>(Palette().size()), 4);
        Put(bytes, 0, 4);
        for (QRgb colour : Palette()) {
            Put(bytes, qBlue(colour) | qGreen(colour) << 8 | qRed(colour) << 16, 4);
        }
        return bytes;
    }

    QByteArray Ico() const {
        QByteArray image = InfoHeaderAndPalette(2 * height);
        image.append(
            Rows(width, height, bits, false, [this](int x, int y) { return Value(x, y); }));
        image.append(
            Rows(width, height, 1, false, [this](int x, int y) { return Transparent(x, y); }));
        QByteArray file;
        Put(file, 0, 2);
        Put(file, 1, 2);
        Put(file, 1, 2);
        Put(file, static_cast<quint32>(width % 256), 1);
        Put(file, static_cast<quint32>(height % 256), 1);
        Put(file, bits <= 4 ? 1u << bits : 0u, 1);
        Put(file, 0, 1);
        Put(file, 1, 2);
        Put(file, static_cast<quint32>(bits), 2);
        Put(file, static_cast<quint32>(image.size()), 4);
        Put(file, 22, 4);
        return file + image;
    }

    QByteArray Bmp(bool topDown) const {
        const QByteArray header = InfoHeaderAndPalette(topDown ? -height : height);
        const QByteArray rows =
            Rows(width, height, bits, topDown, [this](int x, int y) { return Value(x, y); });
        QByteArray file("BM");
        Put(file, static_cast<quint32>(14 + header.size() + rows.size()), 4);
        Put(file, 0, 4);
        Put(file, static_cast<quint32>(14 + header.size()), 4);
        return file + header + rows;
    }
};

std::ostream& operator<<(std::ostream& out, const Sample& sample) {
    out << sample.bits << " bits, " << sample.width << "x" << sample.height;
    if (sample.colours != 0) out << ", " << sample.colours << " colours";
    return out;
}

// Widths that leave every kind of row padding, a row of more than one 32-bit word of mask, the
// largest icon there is, and short palettes, past which an index reads as black.
const Sample kSamples[] = {
    {1, 13, 5}, {1, 33, 2}, {1, 256, 2},   {4, 7, 3},  {4, 16, 16}, {4, 8, 2, 2},
    {8, 5, 4},  {8, 6, 1},  {8, 9, 3, 20}, {24, 3, 2}, {24, 5, 3},  {32, 2, 3},
};

// ---- the built-in files ----

class BuiltInIcon : public testing::TestWithParam<const char*> {};

TEST_P(BuiltInIcon, GivesThePixelsOfQtsIcoReader) {
    const QByteArray bytes = ReadResource(GetParam());
    const QImage ours = DecodeIco(bytes);
    const QImage qts = QtRead(bytes, "ico").convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(ours.size(), QSize(16, 16));
    ExpectSamePixels(ours, qts);
    // Both kinds of pixel occur, so that the comparison covers the mask.
    int transparent = 0;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) transparent += qAlpha(ours.pixel(x, y)) == 0;
    }
    EXPECT_GT(transparent, 0);
    EXPECT_LT(transparent, 256);
}

TEST_P(BuiltInIcon, WindowIconLooksAsTheOneQtMakesOfTheFile) {
    const QIcon ours = LoadIcon(GetParam());
    const QIcon qts(GetParam());
    ASSERT_FALSE(ours.isNull());
    EXPECT_EQ(ours.availableSizes(), qts.availableSizes());
    for (const int side : {16, 32}) {
        SCOPED_TRACE(side);
        ExpectSamePixels(ours.pixmap(side).toImage(), qts.pixmap(side).toImage());
    }
}

INSTANTIATE_TEST_SUITE_P(Icons, BuiltInIcon,
                         testing::Values(":/pictures/mainicon.ico", ":/pictures/dialogicon.ico"));

TEST(BuiltInIcon, MissingFileGivesNoIcon) {
    EXPECT_TRUE(LoadIcon(QStringLiteral(":/pictures/no-such-icon.ico")).isNull());
}

class BuiltInPicture : public testing::TestWithParam<const char*> {};

TEST_P(BuiltInPicture, LoadsThePixelsOfQtsBmpReader) {
    const Picture picture = Picture::Load(GetParam());
    ExpectSamePixels(picture.Image(), Opaque(QtRead(ReadResource(GetParam()), "bmp")));
}

INSTANTIATE_TEST_SUITE_P(Pictures, BuiltInPicture,
                         testing::Values(":/pictures/board.bmp", ":/pictures/markmask.bmp",
                                         ":/pictures/mark.bmp", ":/pictures/flowermask.bmp",
                                         ":/pictures/flower.bmp", ":/pictures/background.bmp",
                                         ":/pictures/about.bmp"));

// A window that never draws with its pictures need not read them.
TEST(BuiltInPicture, HolderReadsAPictureGivenByNameWhenFirstAskedFor) {
    TImage holder;
    holder.SetPictureWhenUsed(QStringLiteral(":/pictures/flower.bmp"));
    ExpectSamePixels(holder.GetPicture().Image(),
                     Picture::Load(QStringLiteral(":/pictures/flower.bmp")).Image());

    TImage broken;
    broken.SetPictureWhenUsed(QStringLiteral(":/pictures/no-such-picture.bmp"));
    EXPECT_THROW(broken.GetPicture(), std::runtime_error) << "the error comes when it is used";
}

// ---- synthetic files of every depth ----

class SyntheticIcon : public testing::TestWithParam<Sample> {};

TEST_P(SyntheticIcon, ShowsItsColoursAndIsTransparentWhereTheMaskIsSet) {
    ExpectSamePixels(DecodeIco(GetParam().Ico()), GetParam().IconExpected());
}

INSTANTIATE_TEST_SUITE_P(Depths, SyntheticIcon, testing::ValuesIn(kSamples));

// Qt leaves the mask of 24-bit icons aside, premultiplies 32-bit ones, and makes what it likes of
// an index past the palette, so only full-palette icons can be held against it; they check this
// file's encoder as much as the reader.
std::vector<Sample> QtComparableSamples() {
    std::vector<Sample> samples;
    for (const Sample& sample : kSamples) {
        if (sample.bits <= 8 && sample.colours == 0) samples.push_back(sample);
    }
    return samples;
}

class PalettedIcon : public testing::TestWithParam<Sample> {};

TEST_P(PalettedIcon, GivesThePixelsOfQtsIcoReader) {
    const QByteArray bytes = GetParam().Ico();
    ExpectSamePixels(DecodeIco(bytes), QtRead(bytes, "ico").convertToFormat(QImage::Format_ARGB32));
}

INSTANTIATE_TEST_SUITE_P(Depths, PalettedIcon, testing::ValuesIn(QtComparableSamples()));

struct BitmapCase {
    Sample sample;
    bool topDown;
};

std::ostream& operator<<(std::ostream& out, const BitmapCase& c) {
    return out << c.sample << (c.topDown ? ", top down" : ", bottom up");
}

class SyntheticBitmap : public testing::TestWithParam<BitmapCase> {};

TEST_P(SyntheticBitmap, GivesItsColoursAsQtsBmpReaderDoes) {
    const QByteArray bytes = GetParam().sample.Bmp(GetParam().topDown);
    const QImage ours = DecodeBmp(bytes);
    ExpectSamePixels(ours, GetParam().sample.BitmapExpected());
    // What Qt makes of an index past the palette is its own affair.
    if (GetParam().sample.colours == 0) ExpectSamePixels(ours, Opaque(QtRead(bytes, "bmp")));
}

std::vector<BitmapCase> BitmapCases() {
    std::vector<BitmapCase> cases;
    for (const Sample& sample : kSamples) {
        cases.push_back({sample, false});
        cases.push_back({sample, true});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Depths, SyntheticBitmap, testing::ValuesIn(BitmapCases()));

// ---- broken and hostile files ----

// A 16-colour 16 by 16 icon, as the tools write them: directory at 0, its entry at 6, the
// bitmap's header at 22, palette at 62, colour rows at 126, mask rows at 254, end at 318.
QByteArray ValidIcon() { return Sample{4, 16, 16}.Ico(); }

struct Damage {
    const char* name;
    std::function<void(QByteArray&)> apply;
};

std::ostream& operator<<(std::ostream& out, const Damage& damage) { return out << damage.name; }

std::string DamageName(const testing::TestParamInfo<Damage>& info) {
    std::string name;
    for (const char* c = info.param.name; *c != '\0'; ++c) {
        name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    }
    return name;
}

// Cuts the file and makes its entry agree, so that the bitmap's own checks are reached.
std::function<void(QByteArray&)> CutImageTo(int size) {
    return [size](QByteArray& bytes) {
        bytes.truncate(size);
        Set(bytes, 14, static_cast<quint32>(size - 22), 4);
    };
}

const Damage kDamages[] = {
    {"empty", [](QByteArray& b) { b.clear(); }},
    {"directory cut short", [](QByteArray& b) { b.truncate(5); }},
    {"entry cut short", [](QByteArray& b) { b.truncate(21); }},
    {"directory only", [](QByteArray& b) { b.truncate(22); }},
    {"no images", [](QByteArray& b) { Set(b, 4, 0, 2); }},
    {"a cursor", [](QByteArray& b) { Set(b, 2, 2, 2); }},
    {"image offset at the end", [](QByteArray& b) { Set(b, 18, b.size(), 4); }},
    {"image offset near 4 GiB", [](QByteArray& b) { Set(b, 18, 0xFFFFFFF0u, 4); }},
    {"image size past the end", [](QByteArray& b) { Set(b, 14, b.size(), 4); }},
    {"image size near 4 GiB", [](QByteArray& b) { Set(b, 14, 0xFFFFFFFFu, 4); }},
    {"file cut, entry not", [](QByteArray& b) { b.chop(1); }},
    {"header size past the image", [](QByteArray& b) { Set(b, 22, 1000, 4); }},
    {"header size near 4 GiB", [](QByteArray& b) { Set(b, 22, 0xFFFFFFFFu, 4); }},
    {"header too small", [](QByteArray& b) { Set(b, 22, 12, 4); }},
    {"width 0", [](QByteArray& b) { Set(b, 26, 0, 4); }},
    {"width 257", [](QByteArray& b) { Set(b, 26, 257, 4); }},
    {"width 1000", [](QByteArray& b) { Set(b, 26, 1000, 4); }},
    {"width negative", [](QByteArray& b) { Set(b, 26, static_cast<quint32>(-16), 4); }},
    {"width most negative", [](QByteArray& b) { Set(b, 26, 0x80000000u, 4); }},
    {"height 0", [](QByteArray& b) { Set(b, 30, 0, 4); }},
    {"height 1, no row at all", [](QByteArray& b) { Set(b, 30, 1, 4); }},
    {"height 1000", [](QByteArray& b) { Set(b, 30, 2000, 4); }},
    {"height negative", [](QByteArray& b) { Set(b, 30, static_cast<quint32>(-32), 4); }},
    {"height most negative", [](QByteArray& b) { Set(b, 30, 0x80000000u, 4); }},
    {"0 bits per pixel", [](QByteArray& b) { Set(b, 36, 0, 2); }},
    {"2 bits per pixel", [](QByteArray& b) { Set(b, 36, 2, 2); }},
    {"16 bits per pixel", [](QByteArray& b) { Set(b, 36, 16, 2); }},
    {"64 bits per pixel", [](QByteArray& b) { Set(b, 36, 64, 2); }},
    {"8 bits per pixel in a 16-colour file", [](QByteArray& b) { Set(b, 36, 8, 2); }},
    {"32 bits per pixel in a 16-colour file", [](QByteArray& b) { Set(b, 36, 32, 2); }},
    {"run-length compressed", [](QByteArray& b) { Set(b, 38, 2, 4); }},
    {"17 colours of 16", [](QByteArray& b) { Set(b, 54, 17, 4); }},
    {"colours near 4 GiB", [](QByteArray& b) { Set(b, 54, 0xFFFFFFFFu, 4); }},
    {"palette cut short", CutImageTo(100)},
    {"colour rows cut short", CutImageTo(200)},
    {"mask cut by a byte", CutImageTo(317)},
    {"mask missing", CutImageTo(254)},
};

class DamagedIcon : public testing::TestWithParam<Damage> {};

TEST_P(DamagedIcon, GivesNoImage) {
    QByteArray bytes = ValidIcon();
    ASSERT_EQ(bytes.size(), 318);
    ASSERT_FALSE(DecodeIco(bytes).isNull());  // the file before the damage is read
    GetParam().apply(bytes);
    // A copy of exactly the damaged length, so that reading past it is caught, not hidden by the
    // spare capacity of the array it was cut from.
    const QByteArray exact(bytes.constData(), bytes.size());
    EXPECT_TRUE(DecodeIco(exact).isNull());
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedIcon, testing::ValuesIn(kDamages), DamageName);

// Complete files, all their rows present, of a size no icon has.
class OversizedIcon : public testing::TestWithParam<Sample> {};

TEST_P(OversizedIcon, GivesNoImage) { EXPECT_TRUE(DecodeIco(GetParam().Ico()).isNull()); }

INSTANTIATE_TEST_SUITE_P(Sizes, OversizedIcon,
                         testing::Values(Sample{1, 257, 1}, Sample{1, 1, 257}, Sample{8, 300, 2},
                                         Sample{1, 1000, 1000}));

// A 4-bit 7 by 3 bitmap: file header at 0, bitmap header at 14, palette at 54, rows at 118 (four
// bytes each), end at 130.
QByteArray ValidBitmap() { return Sample{4, 7, 3}.Bmp(false); }

const Damage kBitmapDamages[] = {
    {"empty", [](QByteArray& b) { b.clear(); }},
    {"file header only", [](QByteArray& b) { b.truncate(14); }},
    {"not BM", [](QByteArray& b) { b[1] = 'A'; }},
    {"rows cut by a byte", [](QByteArray& b) { b.chop(1); }},
    {"rows offset at the end", [](QByteArray& b) { Set(b, 10, b.size(), 4); }},
    {"rows offset near 4 GiB", [](QByteArray& b) { Set(b, 10, 0xFFFFFFF0u, 4); }},
    {"palette cut short", [](QByteArray& b) { b.truncate(80); }},
    {"width 0", [](QByteArray& b) { Set(b, 18, 0, 4); }},
    {"width past the rows", [](QByteArray& b) { Set(b, 18, 100, 4); }},
    {"width most negative", [](QByteArray& b) { Set(b, 18, 0x80000000u, 4); }},
    {"height 0", [](QByteArray& b) { Set(b, 22, 0, 4); }},
    {"height most negative", [](QByteArray& b) { Set(b, 22, 0x80000000u, 4); }},
    {"height past the rows", [](QByteArray& b) { Set(b, 22, 4, 4); }},
    {"16 bits per pixel", [](QByteArray& b) { Set(b, 28, 16, 2); }},
    {"bit fields", [](QByteArray& b) { Set(b, 30, 3, 4); }},
};

class DamagedBitmap : public testing::TestWithParam<Damage> {};

TEST_P(DamagedBitmap, GivesNoImage) {
    QByteArray bytes = ValidBitmap();
    ASSERT_EQ(bytes.size(), 130);
    ASSERT_FALSE(DecodeBmp(bytes).isNull());
    GetParam().apply(bytes);
    const QByteArray exact(bytes.constData(), bytes.size());
    EXPECT_TRUE(DecodeBmp(exact).isNull());
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedBitmap, testing::ValuesIn(kBitmapDamages), DamageName);

}  // namespace
