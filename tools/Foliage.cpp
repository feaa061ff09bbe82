// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Foliage.h"

#include <cmath>

#include "DetMath.h"

using namespace detmath;

// Leaf greens hold almost no blue: in the shared palette the smallest blue step is a quarter
// of the range, and every dithered blue pixel would show as a teal speck.
const Ramp LeafRamp = {
    {0.00, {4, 22, 0}},   {0.20, {14, 58, 0}},    {0.40, {34, 96, 0}},
    {0.60, {72, 142, 8}}, {0.80, {122, 186, 40}}, {1.00, {176, 224, 84}},
};

Foliage::Foliage(std::vector<Leaf> leaves, double blurScale, std::uint32_t seed)
    : blurScale_(blurScale), seed_(seed) {
    for (const Leaf& leaf : leaves) {
        Prepared p{leaf, Cos(leaf.angle), Sin(leaf.angle), 0.0, 0.0, 1.0};
        p.vx = -p.uy;
        p.vy = p.ux;
        // The light comes from the top left: the half whose outward side points that way is lit.
        p.litSide = (p.vx * -0.6 + p.vy * -0.8) > 0.0 ? 1.0 : -1.0;
        leaves_.push_back(p);
    }
}

Foliage::Probe Foliage::ProbeLeaf(const Prepared& p, double x, double y) const {
    Probe probe;
    const double dx = x - p.leaf.baseX;
    const double dy = y - p.leaf.baseY;
    const double t = dx * p.ux + dy * p.uy;
    const double s = dx * p.vx + dy * p.vy;
    const double tau = t / p.leaf.length;
    if (tau < 0.0 || tau > 1.0) return probe;
    const double sEff = s - p.leaf.bend * p.leaf.length * 4.0 * tau * (1.0 - tau);
    // Rounded towards the stalk, widest just before the middle, drawn out to a point.
    constexpr double widest = 0.38;
    double shape;
    if (tau <= widest) {
        const double q = (widest - tau) / widest;
        shape = std::sqrt(std::max(0.0, 1.0 - q * q));
    } else {
        const double q = (tau - widest) / (1.0 - widest);
        shape = (1.0 - q) * (1.0 + 0.7 * q);
    }
    const double h = p.leaf.halfWidth * shape;
    probe.edge = h - std::fabs(sEff);
    probe.inside = probe.edge >= 0.0;
    probe.tau = tau;
    probe.sigma = h > 0.0 ? std::clamp(sEff / h, -1.0, 1.0) : 0.0;
    probe.across = sEff;
    probe.along = t;
    return probe;
}

Rgb Foliage::Shade(double x, double y, const Flower* flowerAbove, double shadowOffset) const {
    int top = -1;
    Probe hit;
    for (int i = static_cast<int>(leaves_.size()) - 1; i >= 0; --i) {
        const Probe probe = ProbeLeaf(leaves_[std::size_t(i)], x, y);
        if (probe.inside) {
            top = i;
            hit = probe;
            break;
        }
    }

    double v;
    if (top < 0) {
        // The ground: deeper leaves, out of focus, with a few brighter patches.
        const double n = Fractal(x / blurScale_, y / blurScale_, seed_, 3);
        const double patches =
            SmoothStep(0.55, 0.80,
                       ValueNoise(x / (blurScale_ * 1.6) + 7.0, y / (blurScale_ * 1.6), seed_ + 5));
        v = 0.06 + 0.30 * n + 0.22 * patches;
    } else {
        const Prepared& p = leaves_[std::size_t(top)];
        v = 0.52 + 0.14 * p.leaf.tone;
        // Folded a little along the midrib: one half faces the light, the other turns away.
        const double side = hit.sigma * p.litSide;
        v += 0.13 * SmoothStep(-0.25, 0.25, side) - 0.065;
        v += 0.10 * (1.0 - std::fabs(2.0 * hit.tau - 1.0));
        v -= 0.08 * std::fabs(hit.sigma) * std::fabs(hit.sigma);
        // A pale midrib and side veins that run out towards the tip.
        const double midrib = 1.0 - SmoothStep(0.35, 1.2, std::fabs(hit.across));
        v += 0.22 * midrib * (1.0 - 0.7 * hit.tau);
        const double spacing = p.leaf.length / 8.0;
        const double phase = (hit.along - 1.3 * std::fabs(hit.across)) / spacing;
        const double f = phase - std::floor(phase);
        const double vein = 1.0 - SmoothStep(0.0, 0.10, std::min(f, 1.0 - f));
        v += 0.09 * vein * SmoothStep(0.08, 0.25, std::fabs(hit.sigma)) *
             (1.0 - SmoothStep(0.75, 1.0, std::fabs(hit.sigma)));
        v -= 0.12 * (1.0 - SmoothStep(0.0, 1.6, hit.edge));
        v += 0.06 * (Fractal(x / 6.0, y / 6.0, seed_ + 17U * std::uint32_t(top), 2) - 0.5);
        // Leaves above cast a soft shadow next to their edge.
        for (std::size_t j = std::size_t(top) + 1; j < leaves_.size(); ++j) {
            const Probe above = ProbeLeaf(leaves_[j], x - 2.0, y - 3.0);
            if (above.tau > 0.0 && above.tau < 1.0) {
                v -= 0.22 * (1.0 - SmoothStep(-2.0, 5.0, -above.edge));
            }
        }
    }
    if (flowerAbove != nullptr && flowerAbove->Inside(x - shadowOffset * 0.7, y - shadowOffset)) {
        v -= 0.22;
    }
    return LeafRamp.At(v);
}
