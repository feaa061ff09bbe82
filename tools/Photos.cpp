// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Photos.h"

#include "DetMath.h"
#include "Flower.h"
#include "Foliage.h"
#include "Palette.h"

using detmath::Pi;

namespace {

constexpr int PhotoSize = 200;

// The flower of the celebration pictures: the photo and the cut-out show it at the same place.
Flower CelebrationFlower() { return Flower(110.0, 102.5, 79.0, -Pi / 2.0 + 0.12, 7U); }

// Red and blue are full over most of the petal, so the dithering only has the green channel to
// spread: the pink stays clean instead of picking up salmon and violet specks.
const FlowerLook PhotoLook{
    Ramp{{0.00, {128, 16, 128}},
         {0.22, {200, 60, 200}},
         {0.45, {255, 112, 255}},
         {0.70, {255, 156, 255}},
         {0.90, {255, 196, 255}},
         {1.10, {255, 232, 255}}},
    {255, 250, 206},
    {196, 178, 74},
};

// The cut-out is stronger: red and blue stay full and the green carries the shading.
const FlowerLook MagentaLook{
    Ramp{{0.00, {150, 0, 150}},
         {0.22, {224, 0, 224}},
         {0.45, {255, 36, 255}},
         {0.70, {255, 84, 255}},
         {0.90, {255, 128, 255}},
         {1.10, {255, 210, 255}}},
    {255, 250, 214},
    {210, 180, 60},
};

// The close-up keeps to colours the palette holds, or nearly, so that forty pixels of it are
// not lost in dithering noise.
const FlowerLook MarkLook{
    Ramp{{0.00, {192, 0, 255}},
         {0.25, {255, 32, 255}},
         {0.50, {255, 96, 255}},
         {0.78, {255, 160, 255}},
         {1.10, {255, 224, 255}}},
    {255, 255, 200},
    {255, 192, 0},
};

std::vector<Leaf> PhotoLeaves() {
    // Leaves at the back first. Angles in radians, 0 pointing right, growing clockwise.
    return {
        {-12, 34, 0.30, 96, 22, 0.10, -0.5},      // from the left edge, far back
        {212, 58, 2.75, 90, 21, -0.08, -0.6},     // from the right edge
        {24, 214, -0.95, 84, 22, 0.08, -0.4},     // from the bottom left corner
        {196, 208, -2.25, 74, 20, -0.06, -0.3},   // from the bottom right corner
        {100, 110, -2.55, 118, 30, 0.05, -0.6},   // up left, behind
        {120, 100, -0.55, 112, 28, -0.06, -0.3},  // up right, behind
        {96, 120, 2.35, 112, 32, 0.07, -0.2},     // down left
        {122, 118, 0.62, 108, 30, -0.05, 0.1},    // down right
        {110, 96, -1.75, 110, 24, 0.04, 0.3},     // straight up
        {92, 104, 3.05, 104, 26, -0.05, 0.4},     // left
        {128, 104, 0.05, 100, 25, 0.06, 0.5},     // right
        {110, 118, 1.62, 96, 27, -0.04, 0.2},     // down
    };
}

}  // namespace

IndexedImage DrawBackgroundPhoto() {
    const Flower flower = CelebrationFlower();
    const Foliage foliage(PhotoLeaves(), 14.0, 3U);
    const Canvas canvas = RenderSupersampled(PhotoSize, PhotoSize, 4, [&](double x, double y) {
        if (flower.Inside(x, y)) return flower.Shade(x, y, PhotoLook);
        return foliage.Shade(x, y, &flower, 6.0);
    });
    return shared_palette::Diffuse(canvas);
}

namespace {

// Share of each pixel the flower covers, from 8 x 8 samples.
std::vector<double> FlowerCoverage(const Flower& flower) {
    std::vector<double> coverage(std::size_t(PhotoSize) * PhotoSize);
    constexpr int n = 8;
    for (int y = 0; y < PhotoSize; ++y) {
        for (int x = 0; x < PhotoSize; ++x) {
            int inside = 0;
            for (int j = 0; j < n; ++j) {
                for (int i = 0; i < n; ++i) {
                    if (flower.Inside(x + (i + 0.5) / n, y + (j + 0.5) / n)) ++inside;
                }
            }
            coverage[std::size_t(y) * PhotoSize + x] = static_cast<double>(inside) / (n * n);
        }
    }
    return coverage;
}

}  // namespace

IndexedImage DrawFlowerPicture() {
    const Flower flower = CelebrationFlower();
    const std::vector<double> coverage = FlowerCoverage(flower);
    // Pixels the flower does not touch at all are pinned to white, so the error diffusion
    // cannot scatter colour onto the white ground; edge pixels are blended with white and
    // those the mask leaves out make the thin fringe along the outline.
    std::vector<bool> pinned(coverage.size());
    for (std::size_t i = 0; i < coverage.size(); ++i) pinned[i] = coverage[i] == 0.0;
    const Rgb white{255, 255, 255};
    const Canvas canvas = RenderSupersampled(PhotoSize, PhotoSize, 4, [&](double x, double y) {
        return flower.Inside(x, y) ? flower.Shade(x, y, MagentaLook) : white;
    });
    return shared_palette::Diffuse(canvas, &pinned);
}

IndexedImage DrawFlowerMask() {
    const std::vector<double> coverage = FlowerCoverage(CelebrationFlower());
    IndexedImage mask(PhotoSize, PhotoSize);
    mask.palette[0] = {0, 0, 0};
    mask.palette[1] = {255, 255, 255};
    for (int y = 0; y < PhotoSize; ++y) {
        for (int x = 0; x < PhotoSize; ++x) {
            mask.At(x, y) = coverage[std::size_t(y) * PhotoSize + x] >= 0.5 ? 0 : 1;
        }
    }
    return mask;
}

IndexedImage DrawMarkPicture() {
    constexpr int size = 40;
    const Flower flower(20.2, 20.6, 17.6, -Pi / 2.0 - 0.25, 11U);
    const Foliage foliage(
        {
            {20, 20, -2.35, 27, 9, 0.05, -0.3},
            {20, 20, -0.75, 27, 9, -0.05, 0.2},
            {20, 20, 0.80, 27, 9, 0.05, -0.1},
            {20, 20, 2.40, 27, 9, -0.05, 0.3},
        },
        5.0, 13U);
    const Canvas canvas = RenderSupersampled(size, size, 6, [&](double x, double y) {
        if (flower.Inside(x, y)) return flower.Shade(x, y, MarkLook);
        return foliage.Shade(x, y, &flower, 1.5);
    });
    std::vector<bool> border(std::size_t(size) * size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            border[std::size_t(y) * size + x] = x == 0 || y == 0 || x == size - 1 || y == size - 1;
        }
    }
    return shared_palette::Diffuse(canvas, &border);
}

IndexedImage DrawMarkMask() {
    constexpr int size = 20;
    IndexedImage mask(size, size, 0);
    mask.palette = shared_palette::Make();
    for (int i = 0; i < size; ++i) {
        mask.At(i, 0) = 255;
        mask.At(i, size - 1) = 255;
        mask.At(0, i) = 255;
        mask.At(size - 1, i) = 255;
    }
    return mask;
}
