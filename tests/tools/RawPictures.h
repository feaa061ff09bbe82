// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

// Our own reading of the files' bytes, independent of the generator's writing code and of Qt's
// decoders, so the tests see exactly what is stored.

struct PaletteEntry {
    int r = 0;
    int g = 0;
    int b = 0;
    int reserved = 0;
    bool operator==(const PaletteEntry&) const = default;
};

inline std::uint32_t Le16(const QByteArray& d, int at) {
    return std::uint32_t(std::uint8_t(d[at])) | (std::uint32_t(std::uint8_t(d[at + 1])) << 8);
}

inline std::uint32_t Le32(const QByteArray& d, int at) {
    return Le16(d, at) | (Le16(d, at + 2) << 16);
}

inline std::int32_t Le32Signed(const QByteArray& d, int at) {
    return static_cast<std::int32_t>(Le32(d, at));
}

inline QByteArray ReadAll(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw std::runtime_error("cannot open " + path.toStdString());
    }
    return file.readAll();
}

// The 40-byte information header that BMP files and icon images share.
struct InfoHeader {
    std::uint32_t size = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint32_t planes = 0;
    std::uint32_t bitsPerPixel = 0;
    std::uint32_t compression = 0;
    std::uint32_t imageSize = 0;
    std::int32_t xResolution = 0;
    std::int32_t yResolution = 0;
    std::uint32_t coloursUsed = 0;
    std::uint32_t coloursImportant = 0;
};

inline InfoHeader ReadInfoHeader(const QByteArray& d, int at) {
    InfoHeader h;
    h.size = Le32(d, at);
    h.width = Le32Signed(d, at + 4);
    h.height = Le32Signed(d, at + 8);
    h.planes = Le16(d, at + 12);
    h.bitsPerPixel = Le16(d, at + 14);
    h.compression = Le32(d, at + 16);
    h.imageSize = Le32(d, at + 20);
    h.xResolution = Le32Signed(d, at + 24);
    h.yResolution = Le32Signed(d, at + 28);
    h.coloursUsed = Le32(d, at + 32);
    h.coloursImportant = Le32(d, at + 36);
    return h;
}

inline std::vector<PaletteEntry> ReadPalette(const QByteArray& d, int at, int entries) {
    std::vector<PaletteEntry> palette;
    for (int i = 0; i < entries; ++i) {
        const int p = at + 4 * i;
        palette.push_back({std::uint8_t(d[p + 2]), std::uint8_t(d[p + 1]), std::uint8_t(d[p]),
                           std::uint8_t(d[p + 3])});
    }
    return palette;
}

inline int RowStride(int width, int bits) { return ((width * bits + 31) / 32) * 4; }

// Pixel values of bottom-up rows, returned top row first; also reports whether every padding
// bit is zero.
inline std::vector<int> ReadRows(const QByteArray& d, int at, int width, int height, int bits,
                                 bool* paddingClean = nullptr) {
    std::vector<int> pixels(std::size_t(width) * height);
    const int stride = RowStride(width, bits);
    bool clean = true;
    for (int row = 0; row < height; ++row) {
        const int y = height - 1 - row;
        const int base = at + row * stride;
        for (int x = 0; x < width; ++x) {
            const int bit = x * bits;
            const int byte = std::uint8_t(d[base + bit / 8]);
            const int shift = 8 - bits - bit % 8;
            pixels[std::size_t(y) * width + x] = (byte >> shift) & ((1 << bits) - 1);
        }
        for (int bit = width * bits; bit < stride * 8; ++bit) {
            if ((std::uint8_t(d[base + bit / 8]) >> (7 - bit % 8)) & 1) clean = false;
        }
    }
    if (paddingClean != nullptr) *paddingClean = clean;
    return pixels;
}

struct RawBmp {
    QByteArray bytes;
    std::uint32_t fileSize = 0;
    std::uint32_t reserved = 0;
    std::uint32_t pixelOffset = 0;
    InfoHeader info;
    std::vector<PaletteEntry> palette;
    std::vector<int> pixels;  // indices, top row first
    bool paddingClean = false;

    int Width() const { return info.width; }
    int Height() const { return info.height; }
    int At(int x, int y) const { return pixels[std::size_t(y) * info.width + x]; }
    PaletteEntry ColourAt(int x, int y) const { return palette[std::size_t(At(x, y))]; }
};

inline RawBmp ParseBmp(const QByteArray& d) {
    if (d.size() < 54 || d[0] != 'B' || d[1] != 'M') throw std::runtime_error("not a BMP");
    RawBmp bmp;
    bmp.bytes = d;
    bmp.fileSize = Le32(d, 2);
    bmp.reserved = Le32(d, 6);
    bmp.pixelOffset = Le32(d, 10);
    bmp.info = ReadInfoHeader(d, 14);
    const int entries = bmp.info.bitsPerPixel <= 8 ? (1 << bmp.info.bitsPerPixel) : 0;
    const int rows = RowStride(bmp.info.width, int(bmp.info.bitsPerPixel)) * bmp.info.height;
    if (d.size() < int(bmp.pixelOffset) + rows) throw std::runtime_error("BMP cut short");
    bmp.palette = ReadPalette(d, 54, entries);
    bmp.pixels = ReadRows(d, int(bmp.pixelOffset), bmp.info.width, bmp.info.height,
                          int(bmp.info.bitsPerPixel), &bmp.paddingClean);
    return bmp;
}

inline RawBmp LoadBmp(const QString& path) { return ParseBmp(ReadAll(path)); }

inline bool IsWhite(const PaletteEntry& c) { return c.r == 255 && c.g == 255 && c.b == 255; }
inline bool IsBlack(const PaletteEntry& c) { return c.r == 0 && c.g == 0 && c.b == 0; }
