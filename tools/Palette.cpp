// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Palette.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace shared_palette {

namespace {

// The strict comparison lets the earlier entry win when two levels are equally near.
template <std::size_t N>
int NearestLevel(const std::array<int, N>& levels, double value) {
    int best = 0;
    double bestDistance = std::fabs(value - levels[0]);
    for (std::size_t i = 1; i < N; ++i) {
        const double distance = std::fabs(value - levels[i]);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = static_cast<int>(i);
        }
    }
    return best;
}

// Matches without rounding: a value between two levels gives nullopt, not the nearer one.
template <std::size_t N>
std::optional<int> ExactLevel(const std::array<int, N>& levels, int value) {
    for (std::size_t i = 0; i < N; ++i) {
        if (levels[i] == value) return static_cast<int>(i);
    }
    return std::nullopt;
}

}  // namespace

// The index packs three bits of red, three of green and two of blue. Index 77 is 010 011 01 in
// binary: red level 2, green level 3, blue level 1.
Palette Make() {
    Palette palette{};
    for (int i = 0; i < 256; ++i) {
        palette[i] = {static_cast<std::uint8_t>(RedGreenLevels[i >> 5]),
                      static_cast<std::uint8_t>(RedGreenLevels[(i >> 2) & 7]),
                      static_cast<std::uint8_t>(BlueLevels[i & 3])};
    }
    return palette;
}

// The inverse of Make's packing: levels 2, 3 and 1 give 64 + 12 + 1 = 77. One channel off its
// levels is enough to reject the colour.
std::optional<std::uint8_t> ExactIndex(Color8 colour) {
    const auto r = ExactLevel(RedGreenLevels, colour.r);
    const auto g = ExactLevel(RedGreenLevels, colour.g);
    const auto b = ExactLevel(BlueLevels, colour.b);
    if (!r || !g || !b) return std::nullopt;
    return static_cast<std::uint8_t>(*r * 32 + *g * 4 + *b);
}

std::uint8_t IndexOf(Color8 colour) {
    const auto index = ExactIndex(colour);
    if (!index) {
        throw std::logic_error("colour not in the shared palette: " + std::to_string(colour.r) +
                               "," + std::to_string(colour.g) + "," + std::to_string(colour.b));
    }
    return *index;
}

// Floyd-Steinberg error diffusion in a serpentine scan. A null mask pins nothing; otherwise it
// needs width x height entries, row by row.
IndexedImage Diffuse(const Canvas& canvas, const std::vector<bool>* pinnedWhite) {
    const int w = canvas.width;
    const int h = canvas.height;
    IndexedImage out(w, h);
    out.palette = Make();
    // Error carried into the current and the next row, with a spare column on each side.
    std::vector<Rgb> current(std::size_t(w) + 2);
    std::vector<Rgb> next(std::size_t(w) + 2);
    auto pinned = [&](int x, int y) {
        return pinnedWhite != nullptr && (*pinnedWhite)[std::size_t(y) * w + x];
    };
    for (int y = 0; y < h; ++y) {
        // After the swap this buffer still holds the errors of the row just finished, so it must
        // be emptied before collecting new ones.
        std::fill(next.begin(), next.end(), Rgb{});
        const bool leftToRight = (y % 2) == 0;
        for (int step = 0; step < w; ++step) {
            const int x = leftToRight ? step : w - 1 - step;
            if (pinned(x, y)) {
                out.At(x, y) = 255;
                continue;
            }
            const Rgb wanted = canvas.At(x, y) + current[std::size_t(x) + 1];
            // Clamping before measuring the error drops any overshoot: 250 plus a carried 20
            // counts as 255, so the excess isn't passed on.
            const double r = std::clamp(wanted.r, 0.0, 255.0);
            const double g = std::clamp(wanted.g, 0.0, 255.0);
            const double b = std::clamp(wanted.b, 0.0, 255.0);
            const int lr = NearestLevel(RedGreenLevels, r);
            const int lg = NearestLevel(RedGreenLevels, g);
            const int lb = NearestLevel(BlueLevels, b);
            out.At(x, y) = static_cast<std::uint8_t>(lr * 32 + lg * 4 + lb);
            const Rgb error{r - RedGreenLevels[lr], g - RedGreenLevels[lg], b - BlueLevels[lb]};
            const int ahead = leftToRight ? 1 : -1;
            auto spread = [&](std::vector<Rgb>& row, int tx, int ty, double weight) {
                // Shares aimed outside the picture or at a pinned pixel are dropped, not handed to
                // other neighbours. The bounds tests come first so that the mask is never read out
                // of range.
                if (tx < 0 || tx >= w || ty >= h || pinned(tx, ty)) return;
                row[std::size_t(tx) + 1] = row[std::size_t(tx) + 1] + error * weight;
            };
            // The weights add up to 1. Moving right, an error of 16 sends 7 right, 3 down-left, 5
            // down and 1 down-right; moving left mirrors this.
            spread(current, x + ahead, y, 7.0 / 16.0);
            spread(next, x - ahead, y + 1, 3.0 / 16.0);
            spread(next, x, y + 1, 5.0 / 16.0);
            spread(next, x + ahead, y + 1, 1.0 / 16.0);
        }
        std::swap(current, next);
    }
    return out;
}

}  // namespace shared_palette
