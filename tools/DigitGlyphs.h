// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

// The board's small bold digits, 9 rows tall, '#' for ink. Every glyph is 5 columns wide except
// the narrow one.
namespace digit_glyphs {

inline constexpr int Height = 9;
inline constexpr int Gap = 1;  // columns between two digits of a number

inline constexpr std::array<std::array<std::string_view, Height>, 10> Glyphs = {{
    {".###.", "##.##", "##.##", "##.##", "##.##", "##.##", "##.##", "##.##", ".###."},
    {".##.", "###.", ".##.", ".##.", ".##.", ".##.", ".##.", ".##.", "####"},
    {".###.", "##.##", "...##", "...##", "..##.", ".##..", "##...", "##...", "#####"},
    {".###.", "##.##", "...##", "...##", "..##.", "...##", "...##", "##.##", ".###."},
    {"...##", "..###", ".####", "##.##", "##.##", "#####", "...##", "...##", "...##"},
    {"#####", "##...", "##...", "####.", "...##", "...##", "...##", "##.##", ".###."},
    {".###.", "##.##", "##...", "####.", "##.##", "##.##", "##.##", "##.##", ".###."},
    {"#####", "...##", "...##", "..##.", "..##.", ".##..", ".##..", ".##..", ".##.."},
    {".###.", "##.##", "##.##", "##.##", ".###.", "##.##", "##.##", "##.##", ".###."},
    {".###.", "##.##", "##.##", "##.##", ".####", "...##", "...##", "##.##", ".###."},
}};

inline int GlyphWidth(int digit) { return static_cast<int>(Glyphs[digit][0].size()); }

// The ink of a whole number as rows of '#' and '.', the digits Gap columns apart.
inline std::vector<std::string> RenderNumber(int number) {
    const std::string text = std::to_string(number);
    std::vector<std::string> rows(Height);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const int digit = text[i] - '0';
        for (int y = 0; y < Height; ++y) {
            if (i > 0) rows[y] += std::string(Gap, '.');
            rows[y] += Glyphs[digit][y];
        }
    }
    return rows;
}

}  // namespace digit_glyphs
