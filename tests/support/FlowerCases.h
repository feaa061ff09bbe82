// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <ostream>
#include <string>

#include "ReferenceRandom.h"

// Where a celebration tick's flower goes for a seconds reading and the first draw: shared by the
// placement rule's tests and the celebration window's pixel tests.
struct FlowerCase {
    const char* name;
    int seconds;
    int drawnX;  // the first draw, below seconds + 941, plus 30
    int x;       // after an x past 600 is moved back
    int size;
};

inline std::ostream& operator<<(std::ostream& out, const FlowerCase& c) { return out << c.name; }

inline constexpr FlowerCase FlowerCases[] = {
    {"SmallestAtLeftEdge", 0, 30, 30, 10},
    {"Drawn600Stays", 0, 600, 600, 200},
    {"Drawn601Folds", 0, 601, 201, 67},
    {"HighestAtSecondZero", 0, 970, 570, 190},
    {"LargestOnlyAtSecond59", 59, 1029, 629, 209},
    {"FoldedAtSecond59", 59, 700, 300, 100},
};

inline std::string FlowerCaseName(const FlowerCase& c) { return c.name; }

// A generator state whose next draw, taken as a flower's x, gives drawnX at this second.
inline uint64_t SeedDrawing(int seconds, int drawnX) {
    return StateDrawingNext(seconds + 941, drawnX - 30);
}

// The y the tick after that state draws second.
inline int SecondDrawY(uint64_t seed) {
    return ReferenceValue(ReferenceStep(ReferenceStep(seed))) % 300;
}
