// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

#include "Image.h"

// Maps a lightness (0 deep shadow .. 1 full light, a little more for highlights) to a colour,
// linearly between stops.
class Ramp {
public:
    Ramp(std::initializer_list<std::pair<double, Rgb>> stops) : stops_(stops) {}
    Rgb At(double v) const;

private:
    std::vector<std::pair<double, Rgb>> stops_;
};

// How a flower is coloured: the same shape can be a soft pink photograph or a strong magenta
// cut-out.
struct FlowerLook {
    Ramp petal;
    Rgb paleCentre;
    Rgb throat;
};

// A five-petalled flower seen from the front: broad rounded petals on narrow bases, each lying
// over its neighbour like a pinwheel, with a pale star in the middle. Lengths are in the pixels
// of the picture it is drawn into.
class Flower {
public:
    Flower(double centreX, double centreY, double radius, double rotation, std::uint32_t seed);

    bool Inside(double x, double y) const;
    // The flower's colour at a point inside it.
    Rgb Shade(double x, double y, const FlowerLook& look) const;

    double CentreX() const { return cx_; }
    double CentreY() const { return cy_; }
    double Radius() const { return radius_; }

private:
    struct Petal {
        double ux, uy;  // from the centre towards the tip
        double vx, vy;  // across, a quarter turn clockwise on screen
        double length;
        double halfWidth;
        double bend;  // how far the tip leans to one side, as a share of the length
        std::uint32_t seed;
    };
    struct Probe {
        bool inside = false;
        double tau = 0.0;    // 0 at the centre, 1 at the tip
        double sigma = 0.0;  // -1 .. 1 across the petal
        double edge = 0.0;   // pixels to the outline, positive inside
    };

    Probe ProbePetal(const Petal& petal, double dx, double dy) const;
    double PetalLightness(int k, const Probe& probe, double x, double y,
                          const std::array<Probe, 5>& all) const;

    double cx_;
    double cy_;
    double radius_;
    double rotation_;
    std::uint32_t seed_;
    std::array<Petal, 5> petals_{};
};
