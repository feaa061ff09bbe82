// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "BoardPicture.h"

#include "DigitGlyphs.h"
#include "Palette.h"

namespace {

constexpr int Size = 240;
constexpr int Mirror = 238;  // the frame's far side: 238 - d mirrors d
constexpr Color8 White{255, 255, 255};
constexpr Color8 Black{0, 0, 0};
constexpr Color8 CellGreen{96, 255, 0};
constexpr Color8 BlueBrick{64, 64, 255};
constexpr Color8 OliveBrick{64, 64, 0};

// The frame mirrors about 119 (row 1 against 237, 9 against 229, ...). A band of bricks lies
// `from`..`to` deep on all four sides and runs the full length between its corners; white joints
// cross it every 20 pixels from `firstJoint` to its mirror.
void Band(IndexedImage& image, int from, int to, Color8 colour, int firstJoint) {
    const std::uint8_t fill = shared_palette::IndexOf(colour);
    const std::uint8_t joint = shared_palette::IndexOf(White);
    for (int along = from; along <= Mirror - from; ++along) {
        const bool isJoint =
            along >= firstJoint && along <= Mirror - firstJoint && (along - firstJoint) % 20 == 0;
        const std::uint8_t v = isJoint ? joint : fill;
        for (int depth = from; depth <= to; ++depth) {
            for (int side : {depth, Mirror - depth}) {
                image.At(along, side) = v;
                image.At(side, along) = v;
            }
        }
    }
}

void Ring(IndexedImage& image, int at, Color8 colour) {
    const std::uint8_t v = shared_palette::IndexOf(colour);
    const int far = Mirror - at;
    for (int i = at; i <= far; ++i) {
        image.At(i, at) = v;
        image.At(i, far) = v;
        image.At(at, i) = v;
        image.At(far, i) = v;
    }
}

void Number(IndexedImage& image, int left, int top, int number) {
    const auto rows = digit_glyphs::RenderNumber(number);
    const int width = static_cast<int>(rows[0].size());
    const int x0 = left + (19 - width) / 2;
    const int y0 = top + 5;
    const std::uint8_t ink = shared_palette::IndexOf(Black);
    for (int y = 0; y < digit_glyphs::Height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (rows[y][x] == '#') image.At(x0 + x, y0 + y) = ink;
        }
    }
}

}  // namespace

IndexedImage DrawBoardPicture() {
    IndexedImage image(Size, Size, shared_palette::IndexOf(White));
    image.palette = shared_palette::Make();

    // The outermost edge is lit from the top left: rows and columns 0 and 238 stay white, and
    // 239 is black along its whole length.
    Band(image, 1, 8, BlueBrick, 19);
    Ring(image, 9, White);
    Band(image, 10, 17, OliveBrick, 29);
    const std::uint8_t black = shared_palette::IndexOf(Black);
    for (int i = 0; i < Size; ++i) {
        image.At(i, Size - 1) = black;
        image.At(Size - 1, i) = black;
    }

    const std::uint8_t green = shared_palette::IndexOf(CellGreen);
    for (int r = 0; r < 10; ++r) {
        for (int c = 0; c < 10; ++c) {
            const int left = 20 + 20 * c;
            const int top = 20 + 20 * r;
            for (int y = top; y <= top + 18; ++y) {
                for (int x = left; x <= left + 18; ++x) image.At(x, y) = green;
            }
            Number(image, left, top, 10 * r + c + 1);
        }
    }
    return image;
}
