// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <vector>

#include "Image.h"

using Bytes = std::vector<std::uint8_t>;

// An 8-bit Windows BMP: all 256 palette entries written and declared as used.
Bytes EncodeBmp8(const IndexedImage& image);

// A 1-bit Windows BMP; pixels hold 0 or 1, the palette's first two entries are written.
Bytes EncodeBmp1(const IndexedImage& image);

// A 16-colour icon with its transparency mask.
struct IconImage {
    IndexedImage colours;           // indices 0..15 into colours.palette
    std::vector<bool> transparent;  // rows from the top, like the colours
};

// A Windows .ico file holding one 4-bit image of the icon's size with a 1-bit AND mask.
Bytes EncodeIco4(const IconImage& icon);

// RGBA pixels, rows from the top, straight alpha.
struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // 4 bytes a pixel
};

// The icon's own pixels in full colour: each one its palette colour, fully transparent where the
// mask says so. The 16 x 16 program icon goes into the icon theme in this form.
RgbaImage IconPixels(const IconImage& icon);

// A PNG of 8-bit RGBA. The deflate stream is our own (fixed Huffman codes, greedy matching), so
// the bytes depend on nothing but the pixels.
Bytes EncodePng(const RgbaImage& image);
