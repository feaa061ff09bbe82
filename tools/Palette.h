// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "Image.h"

// The 3-3-2 palette the drawing pictures share: index = 32 r + 4 g + b over the channel levels.
namespace shared_palette {

inline constexpr std::array<int, 8> RedGreenLevels = {0, 32, 64, 96, 128, 160, 192, 255};
inline constexpr std::array<int, 4> BlueLevels = {0, 64, 128, 255};

Palette Make();

// The index of a colour the palette holds exactly; nothing for any other colour.
std::optional<std::uint8_t> ExactIndex(Color8 colour);

// Like ExactIndex, but a colour outside the palette is a fault of the drawing code.
std::uint8_t IndexOf(Color8 colour);

// Floyd-Steinberg error diffusion onto the palette, serpentine. Pixels marked in `pinnedWhite`
// (if given) come out as index 255 and neither take nor pass on any error, so a white ground
// stays clean right up to a shape's outline.
IndexedImage Diffuse(const Canvas& canvas, const std::vector<bool>* pinnedWhite = nullptr);

}  // namespace shared_palette
