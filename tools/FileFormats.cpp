// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "FileFormats.h"

#include <array>
#include <functional>
#include <stdexcept>

namespace {

void Put16(Bytes& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xff));
    out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xff));
}

void Put32(Bytes& out, std::uint32_t v) {
    Put16(out, v & 0xffff);
    Put16(out, v >> 16);
}

void Put32BigEndian(Bytes& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<std::uint8_t>((v >> shift) & 0xff));
    }
}

int RowStride(int width, int bitsPerPixel) { return ((width * bitsPerPixel + 31) / 32) * 4; }

void PutInfoHeader(Bytes& out, int width, int height, int bitsPerPixel, std::uint32_t imageSize,
                   std::uint32_t coloursUsed) {
    Put32(out, 40);
    Put32(out, static_cast<std::uint32_t>(width));
    Put32(out, static_cast<std::uint32_t>(height));
    Put16(out, 1);  // planes
    Put16(out, static_cast<std::uint32_t>(bitsPerPixel));
    Put32(out, 0);  // no compression
    Put32(out, imageSize);
    Put32(out, 0);  // horizontal resolution
    Put32(out, 0);  // vertical resolution
    Put32(out, coloursUsed);
    Put32(out, 0);  // every colour important
}

void PutPalette(Bytes& out, const Palette& palette, int entries) {
    for (int i = 0; i < entries; ++i) {
        out.push_back(palette[i].b);
        out.push_back(palette[i].g);
        out.push_back(palette[i].r);
        out.push_back(0);
    }
}

// Rows from the bottom up, each padded with zero bytes to the stride.
void PutRows(Bytes& out, int width, int height, int bitsPerPixel,
             const std::function<int(int x, int y)>& value) {
    const int stride = RowStride(width, bitsPerPixel);
    for (int y = height - 1; y >= 0; --y) {
        Bytes row(std::size_t(stride), 0);
        for (int x = 0; x < width; ++x) {
            const int bit = x * bitsPerPixel;
            const int shift = 8 - bitsPerPixel - (bit % 8);
            row[std::size_t(bit / 8)] |= static_cast<std::uint8_t>(value(x, y) << shift);
        }
        out.insert(out.end(), row.begin(), row.end());
    }
}

Bytes EncodeBmp(const IndexedImage& image, int bitsPerPixel) {
    const int entries = 1 << bitsPerPixel;
    const auto imageSize =
        static_cast<std::uint32_t>(RowStride(image.width, bitsPerPixel) * image.height);
    const std::uint32_t offset = 14 + 40 + 4 * static_cast<std::uint32_t>(entries);
    Bytes out;
    out.push_back('B');
    out.push_back('M');
    Put32(out, offset + imageSize);
    Put32(out, 0);  // two reserved words
    Put32(out, offset);
    PutInfoHeader(out, image.width, image.height, bitsPerPixel, imageSize,
                  static_cast<std::uint32_t>(entries));
    PutPalette(out, image.palette, entries);
    PutRows(out, image.width, image.height, bitsPerPixel, [&](int x, int y) {
        const int v = image.At(x, y);
        if (v >= entries) throw std::logic_error("pixel value outside the palette");
        return v;
    });
    return out;
}

}  // namespace

Bytes EncodeBmp8(const IndexedImage& image) { return EncodeBmp(image, 8); }

Bytes EncodeBmp1(const IndexedImage& image) { return EncodeBmp(image, 1); }

Bytes EncodeIco4(const IconImage& icon) {
    const IndexedImage& image = icon.colours;
    const int w = image.width;
    const int h = image.height;
    if (w > 255 || h > 255) throw std::logic_error("icon too large for a 4-bit entry");
    const auto colourBytes = static_cast<std::uint32_t>(RowStride(w, 4) * h);
    const auto maskBytes = static_cast<std::uint32_t>(RowStride(w, 1) * h);
    const std::uint32_t imageBytes = 40 + 16 * 4 + colourBytes + maskBytes;
    Bytes out;
    Put16(out, 0);  // reserved
    Put16(out, 1);  // an icon, not a cursor
    Put16(out, 1);  // one image
    out.push_back(static_cast<std::uint8_t>(w));
    out.push_back(static_cast<std::uint8_t>(h));
    out.push_back(16);  // colours
    out.push_back(0);
    Put16(out, 1);  // planes
    Put16(out, 4);  // bits per pixel
    Put32(out, imageBytes);
    Put32(out, 6 + 16);
    // The image's height counts the colour rows and the mask rows together.
    PutInfoHeader(out, w, 2 * h, 4, colourBytes + maskBytes, 0);
    PutPalette(out, image.palette, 16);
    PutRows(out, w, h, 4, [&](int x, int y) {
        if (icon.transparent[std::size_t(y) * w + x]) return 0;
        const int v = image.At(x, y);
        if (v >= 16) throw std::logic_error("icon pixel outside 16 colours");
        return v;
    });
    PutRows(out, w, h, 1,
            [&](int x, int y) { return icon.transparent[std::size_t(y) * w + x] ? 1 : 0; });
    return out;
}

// ---- PNG ----

namespace {

std::uint32_t Crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0) {
    static const auto table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xedb88320U ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    crc = ~crc;
    for (std::size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xff] ^ (crc >> 8);
    return ~crc;
}

std::uint32_t Adler32(const Bytes& data) {
    std::uint32_t a = 1;
    std::uint32_t b = 0;
    for (std::uint8_t byte : data) {
        a = (a + byte) % 65521U;
        b = (b + a) % 65521U;
    }
    return (b << 16) | a;
}

class BitWriter {
public:
    // Deflate packs ordinary fields from the lowest bit up.
    void Bits(std::uint32_t value, int count) {
        for (int i = 0; i < count; ++i) Bit((value >> i) & 1);
    }
    // Huffman codes go in from their most significant bit.
    void Code(std::uint32_t code, int length) {
        for (int i = length - 1; i >= 0; --i) Bit((code >> i) & 1);
    }
    Bytes Finish() {
        if (used_ > 0) out_.push_back(current_);
        return std::move(out_);
    }

private:
    void Bit(std::uint32_t bit) {
        current_ |= static_cast<std::uint8_t>(bit << used_);
        if (++used_ == 8) {
            out_.push_back(current_);
            current_ = 0;
            used_ = 0;
        }
    }
    Bytes out_;
    std::uint8_t current_ = 0;
    int used_ = 0;
};

void FixedLiteral(BitWriter& bits, int symbol) {
    if (symbol < 144) {
        bits.Code(0x30 + symbol, 8);
    } else if (symbol < 256) {
        bits.Code(0x190 + (symbol - 144), 9);
    } else if (symbol < 280) {
        bits.Code(symbol - 256, 7);
    } else {
        bits.Code(0xc0 + (symbol - 280), 8);
    }
}

void FixedMatch(BitWriter& bits, int length, int distance) {
    static constexpr std::array<int, 29> lengthBase = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                                       15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                                       67, 83, 99, 115, 131, 163, 195, 227, 258};
    static constexpr std::array<int, 29> lengthExtra = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                        2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
    static constexpr std::array<int, 30> distanceBase = {
        1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
        193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
    static constexpr std::array<int, 30> distanceExtra = {0, 0, 0,  0,  1,  1,  2,  2,  3,  3,
                                                          4, 4, 5,  5,  6,  6,  7,  7,  8,  8,
                                                          9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
    int l = 28;
    while (lengthBase[l] > length) --l;
    FixedLiteral(bits, 257 + l);
    bits.Bits(static_cast<std::uint32_t>(length - lengthBase[l]), lengthExtra[l]);
    int d = 29;
    while (distanceBase[d] > distance) --d;
    bits.Code(static_cast<std::uint32_t>(d), 5);
    bits.Bits(static_cast<std::uint32_t>(distance - distanceBase[d]), distanceExtra[d]);
}

Bytes Deflate(const Bytes& data) {
    constexpr int window = 32768;
    constexpr int maxMatch = 258;
    constexpr int hashSize = 1 << 15;
    constexpr int maxChain = 64;
    std::vector<int> head(hashSize, -1);
    std::vector<int> previous(data.size(), -1);
    auto hashAt = [&](std::size_t i) {
        return ((data[i] << 10) ^ (data[i + 1] << 5) ^ data[i + 2]) & (hashSize - 1);
    };
    auto insert = [&](std::size_t i) {
        if (i + 2 >= data.size()) return;
        const int h = hashAt(i);
        previous[i] = head[h];
        head[h] = static_cast<int>(i);
    };
    BitWriter bits;
    bits.Bits(1, 1);  // the only block
    bits.Bits(1, 2);  // fixed Huffman codes
    std::size_t i = 0;
    while (i < data.size()) {
        int bestLength = 0;
        int bestDistance = 0;
        if (i + 2 < data.size()) {
            int candidate = head[hashAt(i)];
            for (int chain = 0; candidate >= 0 && chain < maxChain; ++chain) {
                const int distance = static_cast<int>(i) - candidate;
                if (distance > window) break;
                int length = 0;
                while (length < maxMatch && i + length < data.size() &&
                       data[candidate + length] == data[i + length]) {
                    ++length;
                }
                if (length > bestLength) {
                    bestLength = length;
                    bestDistance = distance;
                }
                candidate = previous[std::size_t(candidate)];
            }
        }
        if (bestLength >= 3) {
            FixedMatch(bits, bestLength, bestDistance);
            for (int k = 0; k < bestLength; ++k) insert(i + k);
            i += std::size_t(bestLength);
        } else {
            FixedLiteral(bits, data[i]);
            insert(i);
            ++i;
        }
    }
    FixedLiteral(bits, 256);
    return bits.Finish();
}

void PutChunk(Bytes& out, const char* type, const Bytes& body) {
    Put32BigEndian(out, static_cast<std::uint32_t>(body.size()));
    Bytes typed(type, type + 4);
    typed.insert(typed.end(), body.begin(), body.end());
    out.insert(out.end(), typed.begin(), typed.end());
    Put32BigEndian(out, Crc32(typed.data(), typed.size()));
}

}  // namespace

RgbaImage IconPixels(const IconImage& icon) {
    const IndexedImage& colours = icon.colours;
    RgbaImage image{colours.width, colours.height,
                    std::vector<std::uint8_t>(colours.pixels.size() * 4)};
    for (std::size_t i = 0; i < colours.pixels.size(); ++i) {
        if (icon.transparent[i]) continue;  // transparent black, as a PNG reader expects
        const Color8 c = colours.palette[colours.pixels[i]];
        image.pixels[4 * i + 0] = c.r;
        image.pixels[4 * i + 1] = c.g;
        image.pixels[4 * i + 2] = c.b;
        image.pixels[4 * i + 3] = 255;
    }
    return image;
}

Bytes EncodePng(const RgbaImage& image) {
    Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    Bytes header;
    Put32BigEndian(header, static_cast<std::uint32_t>(image.width));
    Put32BigEndian(header, static_cast<std::uint32_t>(image.height));
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8-bit RGBA, deflate, no interlace
    PutChunk(out, "IHDR", header);

    // Each row filtered by "up" except the first, which has nothing above it: icons are mostly
    // flat areas, and that is what turns them into long runs.
    const std::size_t stride = std::size_t(image.width) * 4;
    Bytes raw;
    for (int y = 0; y < image.height; ++y) {
        const std::uint8_t* row = image.pixels.data() + std::size_t(y) * stride;
        if (y == 0) {
            raw.push_back(0);
            raw.insert(raw.end(), row, row + stride);
        } else {
            const std::uint8_t* above = row - stride;
            raw.push_back(2);
            for (std::size_t k = 0; k < stride; ++k) {
                raw.push_back(static_cast<std::uint8_t>(row[k] - above[k]));
            }
        }
    }
    Bytes zlib = {0x78, 0x01};
    const Bytes compressed = Deflate(raw);
    zlib.insert(zlib.end(), compressed.begin(), compressed.end());
    Put32BigEndian(zlib, Adler32(raw));
    PutChunk(out, "IDAT", zlib);
    PutChunk(out, "IEND", {});
    return out;
}
