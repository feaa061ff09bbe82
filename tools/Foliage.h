// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <vector>

#include "Flower.h"
#include "Image.h"

// One leaf: from its base, pointing along `angle`, curved a little to one side.
struct Leaf {
    double baseX;
    double baseY;
    double angle;
    double length;
    double halfWidth;
    double bend;  // sideways sag of the midrib, as a share of the length
    double tone;  // -1 .. 1, from a leaf in the shade to one in the sun
};

// Leaves in front of a dark, out-of-focus green ground; the first leaf lies lowest.
class Foliage {
public:
    Foliage(std::vector<Leaf> leaves, double blurScale, std::uint32_t seed);

    // The colour of the foliage at a point. A flower above casts its shadow `shadowOffset`
    // pixels down and to the right.
    Rgb Shade(double x, double y, const Flower* flowerAbove, double shadowOffset) const;

private:
    struct Probe {
        bool inside = false;
        double tau = 0.0;
        double sigma = 0.0;
        double across = 0.0;  // pixels from the midrib, signed
        double along = 0.0;   // pixels from the base
        double edge = 0.0;    // pixels to the outline, positive inside
    };
    struct Prepared {
        Leaf leaf;
        double ux, uy, vx, vy;
        double litSide;  // which half of the leaf faces the light: +1 or -1
    };
    Probe ProbeLeaf(const Prepared& leaf, double x, double y) const;

    std::vector<Prepared> leaves_;
    double blurScale_;
    std::uint32_t seed_;
};

extern const Ramp LeafRamp;
