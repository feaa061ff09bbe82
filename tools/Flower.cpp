// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Flower.h"

#include <cmath>

#include "DetMath.h"

using namespace detmath;

Rgb Ramp::At(double v) const {
    if (v <= stops_.front().first) return stops_.front().second;
    for (std::size_t i = 1; i < stops_.size(); ++i) {
        if (v <= stops_[i].first) {
            const auto& [v0, c0] = stops_[i - 1];
            const auto& [v1, c1] = stops_[i];
            return MixRgb(c0, c1, (v - v0) / (v1 - v0));
        }
    }
    return stops_.back().second;
}

namespace {

constexpr double WidestAt = 0.60;  // where along a petal it is widest
constexpr double NotchDepth = 0.035;

// Light falls from the top left and a little from the front.
constexpr double LightX = -0.45;
constexpr double LightY = -0.60;
constexpr double LightZ = 0.66;

}  // namespace

Flower::Flower(double centreX, double centreY, double radius, double rotation, std::uint32_t seed)
    : cx_(centreX), cy_(centreY), radius_(radius), rotation_(rotation), seed_(seed) {
    for (int k = 0; k < 5; ++k) {
        const auto ks = static_cast<std::uint32_t>(k);
        // Real petals are never quite alike: a few degrees, a few per cent.
        const double jitter = Lattice(k, 1, seed) - 0.5;
        const double angle = rotation + k * 2.0 * Pi / 5.0 + jitter * 0.10;
        Petal& p = petals_[k];
        p.ux = Cos(angle);
        p.uy = Sin(angle);
        p.vx = -p.uy;
        p.vy = p.ux;
        p.length = radius * (0.965 + 0.035 * Lattice(k, 2, seed));
        p.halfWidth = radius * (0.425 + 0.03 * Lattice(k, 3, seed));
        p.bend = 0.10 + 0.03 * Lattice(k, 4, seed);
        p.seed = Hash(seed * 31U + ks);
    }
}

Flower::Probe Flower::ProbePetal(const Petal& petal, double dx, double dy) const {
    Probe probe;
    const double t = dx * petal.ux + dy * petal.uy;
    const double s = dx * petal.vx + dy * petal.vy;
    const double tau = t / petal.length;
    const double tc = Clamp01(tau);
    const double sEff = s - petal.bend * petal.length * tc * tc;
    const double w = petal.halfWidth * (1.0 + 0.06 * (ValueNoise(tc * 7.0, 0.5, petal.seed) - 0.5));
    double h;
    double edge;
    if (tc <= WidestAt) {
        const double q = 1.0 - tc / WidestAt;
        h = w * (0.18 + 0.82 * (1.0 - q * q));
        edge = h - std::fabs(sEff);
    } else {
        const double along = (tc - WidestAt) * petal.length;
        const double semiAlong = (1.0 - WidestAt) * petal.length;
        const double e =
            std::sqrt((along / semiAlong) * (along / semiAlong) + (sEff / w) * (sEff / w));
        const double q = (tc - WidestAt) / (1.0 - WidestAt);
        h = w * std::sqrt(std::max(0.0, 1.0 - q * q));
        edge = (1.0 - e) * std::min(semiAlong, w);
    }
    // A small notch at the tip.
    const double notchHalf = 0.14 * w;
    const double notch = NotchDepth * std::max(0.0, 1.0 - (sEff / notchHalf) * (sEff / notchHalf));
    edge = std::min(edge, (1.0 - notch - tau) * petal.length);
    probe.inside = tau >= -0.02 && edge >= 0.0;
    probe.tau = tc;
    probe.sigma = h > 0.0 ? std::clamp(sEff / h, -1.0, 1.0) : 0.0;
    probe.edge = edge;
    return probe;
}

bool Flower::Inside(double x, double y) const {
    const double dx = x - cx_;
    const double dy = y - cy_;
    if (dx * dx + dy * dy < 0.01 * radius_ * radius_) return true;
    for (const Petal& petal : petals_) {
        if (ProbePetal(petal, dx, dy).inside) return true;
    }
    return false;
}

double Flower::PetalLightness(int k, const Probe& probe, double x, double y,
                              const std::array<Probe, 5>& all) const {
    const Petal& petal = petals_[k];
    const double tau = probe.tau;
    const double sigma = probe.sigma;
    double v = 0.60;

    // Deeper colour towards the base of the petal, fuller light towards its rim.
    v -= 0.30 * (1.0 - SmoothStep(0.12, 0.50, tau));
    v += 0.14 * SmoothStep(0.40, 0.90, tau);

    // Each petal is a shallow trough whose tip curls back; light it as a surface.
    const double cup = 0.45;
    const double hOverR = std::max(0.05, petal.halfWidth / radius_ * (0.2 + 0.8 * tau));
    const double dzAcross = 2.0 * cup * sigma / hOverR * 0.25;
    const double dzAlong = (0.35 - 1.1 * tau) * 0.5;
    const double gx = dzAlong * petal.ux + dzAcross * petal.vx;
    const double gy = dzAlong * petal.uy + dzAcross * petal.vy;
    const double norm = std::sqrt(gx * gx + gy * gy + 1.0);
    const double lambert = (-gx * LightX - gy * LightY + LightZ) / norm;
    v += 0.85 * (lambert - LightZ);

    // Fine veins fanning out from the base, and a faint crease down the middle.
    const double wobble = 1.4 * (ValueNoise(tau * 4.0, 2.5, petal.seed) - 0.5);
    const double veins = Cos(sigma * 8.0 * Pi + wobble);
    v -= 0.05 * SmoothStep(0.55, 1.0, veins) * SmoothStep(0.10, 0.35, tau) * (1.1 - tau);
    v -= 0.07 * (1.0 - SmoothStep(0.0, 0.10, std::fabs(sigma))) * SmoothStep(0.15, 0.35, tau) *
         (1.0 - tau);

    // The rim catches a darker, fuller tone.
    v -= 0.10 * (1.0 - SmoothStep(0.0, 0.035 * radius_, probe.edge));

    // Shadow of the neighbour lying over this petal.
    const int over = (k + 4) % 5;
    if (!all[over].inside) {
        const double away = -all[over].edge;
        v -= 0.30 * (1.0 - SmoothStep(0.0, 0.10 * radius_, away));
    }

    v += 0.07 * (Fractal(x / radius_ * 5.0, y / radius_ * 5.0, seed_, 3) - 0.5);
    return v;
}

Rgb Flower::Shade(double x, double y, const FlowerLook& look) const {
    const double dx = x - cx_;
    const double dy = y - cy_;
    std::array<Probe, 5> probes;
    bool inAny = false;
    for (int k = 0; k < 5; ++k) {
        probes[k] = ProbePetal(petals_[k], dx, dy);
        inAny = inAny || probes[k].inside;
    }
    // Each petal lies over the next one round, so of a run of overlapping petals the first
    // shows. Right in the middle, where all of them overlap, the nearest axis wins.
    int top = -1;
    for (int k = 0; k < 5 && inAny; ++k) {
        if (probes[k].inside && !probes[(k + 4) % 5].inside) top = k;
    }
    const double rho = std::sqrt(dx * dx + dy * dy) / radius_;
    const double angle = Atan2(dy, dx);
    double nearestAxis = Pi;
    int nearest = 0;
    for (int k = 0; k < 5; ++k) {
        const double d = std::fabs(AngleDiff(angle, Atan2(petals_[k].uy, petals_[k].ux)));
        if (d < nearestAxis) {
            nearestAxis = d;
            nearest = k;
        }
    }
    if (top < 0) top = nearest;
    if (!probes[top].inside) {
        probes[top].tau = Clamp01(rho);
        probes[top].sigma = 0.0;
        probes[top].edge = radius_;
    }
    Rgb colour = look.petal.At(PetalLightness(top, probes[top], x, y, probes));

    // The pale star in the middle reaches a little way up each petal.
    const double star = 0.115 + 0.075 * (0.5 + 0.5 * Cos(5.0 * nearestAxis));
    const double pale = 1.0 - SmoothStep(star - 0.03, star + 0.025, rho);
    colour = MixRgb(colour, look.paleCentre, pale);
    const double throat = 1.0 - SmoothStep(0.025, 0.045, rho);
    colour = MixRgb(colour, look.throat, throat);
    return colour;
}
