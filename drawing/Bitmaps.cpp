// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Bitmaps.h"

#include <array>
#include <optional>

namespace {

// Part of a file, read little-endian. Callers ask Holds() before reading a range.
class Bytes {
public:
    explicit Bytes(const QByteArray& file)
        : data_(reinterpret_cast<const uchar*>(file.constData())), size_(file.size()) {}

    qint64 Size() const { return size_; }
    bool Holds(qint64 offset, qint64 length) const {
        return offset >= 0 && length >= 0 && offset <= size_ && length <= size_ - offset;
    }
    const uchar* At(qint64 offset) const { return data_ + offset; }
    quint32 U16(qint64 offset) const {
        return quint32(data_[offset]) | quint32(data_[offset + 1]) << 8;
    }
    quint32 U32(qint64 offset) const { return U16(offset) | U16(offset + 2) << 16; }
    qint32 S32(qint64 offset) const { return static_cast<qint32>(U32(offset)); }
    Bytes Part(qint64 offset, qint64 length) const { return Bytes(data_ + offset, length); }

private:
    Bytes(const uchar* data, qint64 size) : data_(data), size_(size) {}
    const uchar* data_;
    qint64 size_;
};

enum class Kind { Bitmap, Icon };

constexpr qint64 kInfoHeaderSize = 40;
constexpr qint64 kMaxBitmapSide = 32767;
constexpr qint64 kMaxIconSide = 256;

qint64 RowStride(qint64 width, int bits) { return (width * bits + 31) / 32 * 4; }

struct Layout {
    qint64 width = 0;
    qint64 height = 0;  // rows of colour; an icon's header counts its mask rows too
    bool topDown = false;
    int bits = 0;
    qint64 stride = 0;
    // Indices past the file's palette read as black rather than as whatever follows it.
    std::array<QRgb, 256> palette{};
    qint64 paletteEnd = 0;  // from the start of the header
};

// The BITMAPINFOHEADER at the start of `dib` (or one of its longer successors, whose extra
// fields do not matter uncompressed) and the palette after it.
std::optional<Layout> ReadInfoHeader(const Bytes& dib, Kind kind) {
    if (!dib.Holds(0, kInfoHeaderSize)) return {};
    const qint64 headerSize = dib.U32(0);
    if (headerSize < kInfoHeaderSize || !dib.Holds(0, headerSize)) return {};
    Layout layout;
    layout.width = dib.S32(4);
    const qint64 height = dib.S32(8);
    layout.bits = static_cast<int>(dib.U16(14));
    const quint32 compression = dib.U32(16);
    const qint64 coloursUsed = dib.U32(32);

    if (kind == Kind::Icon) {
        layout.height = height / 2;
    } else {
        layout.topDown = height < 0;
        layout.height = height < 0 ? -height : height;
    }
    const qint64 maxSide = kind == Kind::Icon ? kMaxIconSide : kMaxBitmapSide;
    if (layout.width < 1 || layout.width > maxSide) return {};
    if (layout.height < 1 || layout.height > maxSide) return {};
    if (compression != 0) return {};
    switch (layout.bits) {
        case 1:
        case 4:
        case 8:
        case 24:
        case 32:
            break;
        default:
            return {};
    }
    // Up to 8 bits an unset count means a full palette; above, the table is optional.
    const qint64 entries = layout.bits <= 8 && coloursUsed == 0 ? 1 << layout.bits : coloursUsed;
    if (entries > (layout.bits <= 8 ? 1 << layout.bits : 256)) return {};
    if (!dib.Holds(headerSize, 4 * entries)) return {};
    layout.palette.fill(qRgb(0, 0, 0));
    if (layout.bits <= 8) {
        for (qint64 i = 0; i < entries; ++i) {
            const uchar* bgr = dib.At(headerSize + 4 * i);
            layout.palette[std::size_t(i)] = qRgb(bgr[2], bgr[1], bgr[0]);
        }
    }
    layout.paletteEnd = headerSize + 4 * entries;
    layout.stride = RowStride(layout.width, layout.bits);
    return layout;
}

// One stored row as colours, opaque unless the pixels carry their own alpha and it is wanted.
// A loop for each depth: the pictures hold some 150 000 pixels, read while the game starts.
void ReadRow(const uchar* row, const Layout& layout, bool keepAlpha, QRgb* out) {
    const auto width = static_cast<int>(layout.width);
    const QRgb* palette = layout.palette.data();
    switch (layout.bits) {
        case 1:
            for (int x = 0; x < width; ++x) out[x] = palette[(row[x >> 3] >> (7 - (x & 7))) & 1];
            break;
        case 4:
            for (int x = 0; x < width; ++x) {
                out[x] = palette[(x & 1) != 0 ? row[x >> 1] & 0x0F : row[x >> 1] >> 4];
            }
            break;
        case 8:
            for (int x = 0; x < width; ++x) out[x] = palette[row[x]];
            break;
        case 24:
            for (int x = 0; x < width; ++x, row += 3) out[x] = qRgb(row[2], row[1], row[0]);
            break;
        default:
            for (int x = 0; x < width; ++x, row += 4) {
                out[x] = qRgba(row[2], row[1], row[0], keepAlpha ? row[3] : 0xFF);
            }
            break;
    }
}

}  // namespace

QImage DecodeBmp(const QByteArray& data) {
    constexpr qint64 kFileHeaderSize = 14;
    const Bytes file(data);
    if (!file.Holds(0, kFileHeaderSize) || file.At(0)[0] != 'B' || file.At(0)[1] != 'M') return {};
    const qint64 pixelsAt = file.U32(10);
    const auto layout =
        ReadInfoHeader(file.Part(kFileHeaderSize, file.Size() - kFileHeaderSize), Kind::Bitmap);
    if (!layout || !file.Holds(pixelsAt, layout->stride * layout->height)) return {};

    QImage image(static_cast<int>(layout->width), static_cast<int>(layout->height),
                 QImage::Format_RGB32);
    if (image.isNull()) return {};
    for (qint64 y = 0; y < layout->height; ++y) {
        const qint64 stored = layout->topDown ? y : layout->height - 1 - y;
        ReadRow(file.At(pixelsAt + stored * layout->stride), *layout, false,
                reinterpret_cast<QRgb*>(image.scanLine(static_cast<int>(y))));
    }
    return image;
}

QImage DecodeIco(const QByteArray& data) {
    constexpr qint64 kDirectorySize = 6;
    constexpr qint64 kEntrySize = 16;
    constexpr quint32 kIconType = 1;
    const Bytes file(data);
    if (!file.Holds(0, kDirectorySize + kEntrySize)) return {};
    if (file.U16(0) != 0 || file.U16(2) != kIconType || file.U16(4) == 0) return {};
    // The directory's own width, height and colour count are left aside: the bitmap's header
    // says how its bytes are laid out, and a width of 0 there means 256.
    const qint64 imageSize = file.U32(kDirectorySize + 8);
    const qint64 imageAt = file.U32(kDirectorySize + 12);
    if (!file.Holds(imageAt, imageSize)) return {};
    const Bytes dib = file.Part(imageAt, imageSize);
    const auto layout = ReadInfoHeader(dib, Kind::Icon);
    if (!layout) return {};
    const qint64 colourAt = layout->paletteEnd;
    const qint64 maskAt = colourAt + layout->stride * layout->height;
    const qint64 maskStride = RowStride(layout->width, 1);
    // With an alpha channel of its own the image goes by that, as the system drawing it does.
    const bool masked = layout->bits != 32;
    if (!dib.Holds(colourAt, layout->stride * layout->height)) return {};
    if (masked && !dib.Holds(maskAt, maskStride * layout->height)) return {};

    const auto width = static_cast<int>(layout->width);
    QImage image(width, static_cast<int>(layout->height), QImage::Format_ARGB32);
    if (image.isNull()) return {};
    for (qint64 y = 0; y < layout->height; ++y) {
        const qint64 stored = layout->height - 1 - y;
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(static_cast<int>(y)));
        ReadRow(dib.At(colourAt + stored * layout->stride), *layout, true, out);
        if (!masked) continue;
        const uchar* mask = dib.At(maskAt + stored * maskStride);
        for (int x = 0; x < width; ++x) {
            if (mask[x / 8] & (0x80 >> (x % 8))) out[x] = qRgba(0, 0, 0, 0);
        }
    }
    return image;
}
