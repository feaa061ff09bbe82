// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QImage>
#include <QRect>
#include <functional>

#include "Picture.h"
#include "Surface.h"

// Small synthetic pictures whose pixels say where they came from.

inline constexpr QRgb White = 0xFFFFFFFFu;
inline constexpr QRgb Black = 0xFF000000u;

inline Picture MakePicture(int width, int height, const std::function<QRgb(int, int)>& colour) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) image.setPixel(x, y, colour(x, y));
    }
    return Picture(image);
}

inline Picture Solid(int width, int height, QRgb colour) {
    return MakePicture(width, height, [colour](int, int) { return colour; });
}

// Red carries the column and green the row (both below 256), blue marks the pixel as drawn.
inline QRgb Coded(int x, int y) { return qRgb(x, y, 0x80); }
inline Picture CodedPicture(int width, int height) { return MakePicture(width, height, Coded); }
inline int SourceX(QRgb pixel) { return qRed(pixel); }
inline int SourceY(QRgb pixel) { return qGreen(pixel); }

// Pixels that differ between two RGB32 images of one size, outside the given rectangle.
inline int ChangedOutside(const QImage& before, const QImage& after, const QRect& inside) {
    int changed = 0;
    for (int y = 0; y < before.height(); ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(before.constScanLine(y));
        const auto* b = reinterpret_cast<const QRgb*>(after.constScanLine(y));
        for (int x = 0; x < before.width(); ++x) {
            if (((a[x] ^ b[x]) & 0x00FFFFFFu) != 0 && !inside.contains(x, y)) ++changed;
        }
    }
    return changed;
}

inline QRect ToQRect(const TRect& rect) {
    return QRect(QPoint(rect.Left, rect.Top), QPoint(rect.Right - 1, rect.Bottom - 1));
}
