// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

// Colours while drawing: 0..255 per channel, but kept as doubles so that shading and averaging
// lose nothing before the single reduction to a palette.
struct Rgb {
    double r = 0.0;
    double g = 0.0;
    double b = 0.0;
};

inline Rgb operator+(Rgb a, Rgb b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }
inline Rgb operator*(Rgb a, double k) { return {a.r * k, a.g * k, a.b * k}; }
inline Rgb MixRgb(Rgb a, Rgb b, double t) { return a * (1.0 - t) + b * t; }

struct Color8 {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    bool operator==(const Color8&) const = default;
};

using Palette = std::array<Color8, 256>;

// A picture drawn in true colour, rows from the top.
struct Canvas {
    int width = 0;
    int height = 0;
    std::vector<Rgb> pixels;

    Canvas(int w, int h, Rgb fill = {}) : width(w), height(h), pixels(std::size_t(w) * h, fill) {}
    Rgb& At(int x, int y) { return pixels[std::size_t(y) * width + x]; }
    const Rgb& At(int x, int y) const { return pixels[std::size_t(y) * width + x]; }
};

// A palette picture as it goes into a file, rows from the top.
struct IndexedImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
    Palette palette{};

    IndexedImage(int w, int h, std::uint8_t fill = 0)
        : width(w), height(h), pixels(std::size_t(w) * h, fill) {}
    std::uint8_t& At(int x, int y) { return pixels[std::size_t(y) * width + x]; }
    std::uint8_t At(int x, int y) const { return pixels[std::size_t(y) * width + x]; }
};

// Averages n x n samples per pixel; pixel (x, y) covers [x, x + 1) x [y, y + 1).
Canvas RenderSupersampled(int width, int height, int n,
                          const std::function<Rgb(double x, double y)>& scene);
