// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Logo.h"

#include <algorithm>
#include <cmath>

#include "DetMath.h"
#include "Flower.h"

using namespace detmath;

namespace {

// The classic 16 icon colours this drawing uses, by their place in the standard palette.
enum IconColour : int {
    DarkGreen = 2,
    DarkBlue = 4,
    DarkMagenta = 5,
    Green = 10,
    Yellow = 11,
    Blue = 12,
    Magenta = 13,
    White = 15,
    Clear = 16,
};

// One point of the drawing: its full colour for soft rendering, and the flat colour it takes
// in a 16-colour icon, where shading has to give way to clear shapes.
struct Sample {
    Rgb colour;
    double alpha = 0.0;
    int flat = Clear;
};

const FlowerLook IconLook{
    Ramp{{0.00, {120, 0, 110}},
         {0.25, {200, 30, 190}},
         {0.50, {250, 80, 240}},
         {0.75, {255, 140, 250}},
         {1.10, {255, 220, 255}}},
    {255, 248, 190},
    {220, 170, 40},
};

// Signed distance to a rounded square centred on the origin; negative inside.
double RoundedSquare(double x, double y, double half, double corner) {
    const double qx = std::fabs(x) - (half - corner);
    const double qy = std::fabs(y) - (half - corner);
    const double ox = std::max(qx, 0.0);
    const double oy = std::max(qy, 0.0);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0) - corner;
}

// A leaf as a lens between two arcs, from (0, 0) to (1, 0) in its own frame.
bool InLeaf(double t, double s, double halfWidth) {
    if (t <= 0.0 || t >= 1.0) return false;
    return std::fabs(s) <= halfWidth * 4.0 * t * (1.0 - t) * (1.0 + 0.4 * (1.0 - t));
}

class IconScene {
public:
    IconScene(IconKind kind, double size)
        : kind_(kind),
          size_(size),
          flower_(kind == IconKind::Main
                      ? Flower(0.5 * size, 0.5 * size, 0.33 * size, -Pi / 2.0, 21U)
                      : Flower(0.47 * size, 0.42 * size, 0.36 * size, -Pi / 2.0 + 0.1, 21U)) {}

    // One sample; x and y in pixels of the icon.
    Sample At(double x, double y) const {
        if (flower_.Inside(x, y)) return FlowerSample(x, y);
        const double u = x / size_;
        const double v = y / size_;
        return kind_ == IconKind::Main ? Board(x, y, u, v) : Leaves(u, v);
    }

private:
    Sample FlowerSample(double x, double y) const {
        const Rgb colour = flower_.Shade(x, y, IconLook);
        const double dx = x - flower_.CentreX();
        const double dy = y - flower_.CentreY();
        // Measured in pixels of the 16-pixel icon, the only place the flat colours are used.
        const double pixels = std::sqrt(dx * dx + dy * dy) * 16.0 / size_;
        int flat = Magenta;
        if (pixels < 0.45) {
            flat = Yellow;
        } else if (pixels < 1.2) {
            flat = White;
        } else if (colour.r < 215.0) {
            flat = DarkMagenta;  // the deepest shadows between the petals
        }
        // Alone on any background, the dialogs' flower needs a dark outline to hold its shape.
        if (kind_ == IconKind::Dialog && flat == Magenta) {
            const double reach = 0.9 * size_ / 16.0;
            if (!flower_.Inside(x + reach, y) || !flower_.Inside(x - reach, y) ||
                !flower_.Inside(x, y + reach) || !flower_.Inside(x, y - reach)) {
                flat = DarkMagenta;
            }
        }
        return {colour, 1.0, flat};
    }

    Sample Board(double x, double y, double u, double v) const {
        const double d = RoundedSquare(u - 0.5, v - 0.5, 0.48, 0.13);
        if (d > 0.0) return {};
        constexpr double frame = 0.10;
        if (d > -frame) {
            // The blue brick frame, bevelled: lit along the top and left.
            const double lit = (0.5 - u) + (0.5 - v);
            const double k = std::clamp(0.5 + 0.8 * lit, 0.0, 1.0);
            const Rgb deep{36, 36, 190};
            const Rgb light{110, 110, 255};
            Rgb c = MixRgb(deep, light, k);
            const bool shadowEdge = d > -0.035 && lit < 0.0;
            if (shadowEdge) c = c * 0.75;
            return {c, 1.0, shadowEdge ? DarkBlue : Blue};
        }
        // The cell: board green, a little deeper towards the bottom, and the flower's shadow.
        Rgb c = MixRgb(Rgb{120, 250, 24}, Rgb{64, 196, 0}, Clamp01((v - 0.12) / 0.76));
        int flat = Green;
        if (flower_.Inside(x - 0.03 * size_, y - 0.045 * size_)) {
            c = c * 0.72;
            flat = DarkGreen;
        }
        if (d > -frame - 0.03) c = c * 0.86;  // inner shadow under the frame
        return {c, 1.0, flat};
    }

    Sample Leaves(double u, double v) const {
        struct LeafPose {
            double baseU, baseV, angle, length, width;
        };
        static constexpr LeafPose poses[] = {
            {0.52, 0.55, 0.70, 0.47, 0.30},
            {0.42, 0.55, 2.45, 0.44, 0.28},
        };
        for (const LeafPose& p : poses) {
            const double ca = Cos(p.angle);
            const double sa = Sin(p.angle);
            const double du = u - p.baseU;
            const double dv = v - p.baseV;
            const double t = (du * ca + dv * sa) / p.length;
            const double s = (-du * sa + dv * ca) / p.length;
            if (InLeaf(t, s, p.width)) {
                const Rgb light{70, 170, 30};
                const Rgb dark{20, 100, 10};
                Rgb c = s < 0.0 ? light : dark;
                if (std::fabs(s) < 0.012 + 0.5 / size_) c = Rgb{150, 210, 90};
                return {c, 1.0, s < 0.0 ? Green : DarkGreen};
            }
        }
        return {};
    }

    IconKind kind_;
    double size_;
    Flower flower_;
};

// The 16 standard colours of the classic icon palette.
Palette StandardColours() {
    Palette p{};
    const Color8 colours[16] = {
        {0, 0, 0},       {128, 0, 0},   {0, 128, 0},   {128, 128, 0},
        {0, 0, 128},     {128, 0, 128}, {0, 128, 128}, {192, 192, 192},
        {128, 128, 128}, {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
        {0, 0, 255},     {255, 0, 255}, {0, 255, 255}, {255, 255, 255},
    };
    std::copy(std::begin(colours), std::end(colours), p.begin());
    return p;
}

int NearestOf(const Palette& palette, int count, Rgb c) {
    int best = 0;
    double bestDistance = 1e30;
    for (int i = 0; i < count; ++i) {
        const double dr = c.r - palette[i].r;
        const double dg = c.g - palette[i].g;
        const double db = c.b - palette[i].b;
        const double d = dr * dr + dg * dg + db * db;
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

std::uint8_t ToByte(double v) {
    return static_cast<std::uint8_t>(std::clamp(std::floor(v + 0.5), 0.0, 255.0));
}

// Soft-edged rendering: n x n samples averaged with their coverage.
std::vector<Sample> RenderSoft(IconKind kind, int size, int n) {
    const IconScene scene(kind, size);
    std::vector<Sample> out(std::size_t(size) * size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            Rgb sum;
            double alpha = 0.0;
            for (int j = 0; j < n; ++j) {
                for (int i = 0; i < n; ++i) {
                    const Sample s = scene.At(x + (i + 0.5) / n, y + (j + 0.5) / n);
                    sum = sum + s.colour * s.alpha;
                    alpha += s.alpha;
                }
            }
            Sample& px = out[std::size_t(y) * size + x];
            px.alpha = alpha / (n * n);
            px.colour = alpha > 0.0 ? sum * (1.0 / alpha) : Rgb{};
        }
    }
    return out;
}

}  // namespace

IconImage DrawIcon(IconKind kind) {
    constexpr int size = 16;
    constexpr int n = 6;
    const IconScene scene(kind, size);
    IconImage icon{IndexedImage(size, size), std::vector<bool>(std::size_t(size) * size)};
    icon.colours.palette = StandardColours();
    // Each pixel takes the flat colour most of its samples have, so edges stay crisp instead of
    // turning into in-between greys.
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            int votes[Clear + 1] = {};
            for (int j = 0; j < n; ++j) {
                for (int i = 0; i < n; ++i) {
                    ++votes[scene.At(x + (i + 0.5) / n, y + (j + 0.5) / n).flat];
                }
            }
            const int winner = static_cast<int>(std::max_element(votes, votes + Clear + 1) - votes);
            icon.transparent[std::size_t(y) * size + x] = winner == Clear;
            icon.colours.At(x, y) = static_cast<std::uint8_t>(winner == Clear ? 0 : winner);
        }
    }
    return icon;
}

RgbaImage DrawIconRgba(IconKind kind, int size) {
    const std::vector<Sample> soft = RenderSoft(kind, size, 4);
    RgbaImage image{size, size, std::vector<std::uint8_t>(std::size_t(size) * size * 4)};
    for (std::size_t i = 0; i < soft.size(); ++i) {
        image.pixels[4 * i + 0] = ToByte(soft[i].colour.r);
        image.pixels[4 * i + 1] = ToByte(soft[i].colour.g);
        image.pixels[4 * i + 2] = ToByte(soft[i].colour.b);
        image.pixels[4 * i + 3] = ToByte(soft[i].alpha * 255.0);
    }
    return image;
}

namespace {

// Median cut: the box with the widest channel is split at its median until there are `count`
// boxes; each box gives the mean of its colours.
std::vector<Color8> MedianCut(std::vector<Color8> colours, std::size_t count) {
    struct Box {
        std::vector<Color8> colours;
    };
    auto channel = [](const Color8& c, int k) { return k == 0 ? c.r : k == 1 ? c.g : c.b; };
    auto widest = [&](const Box& box, int& which) {
        int best = -1;
        for (int k = 0; k < 3; ++k) {
            int lo = 255;
            int hi = 0;
            for (const Color8& c : box.colours) {
                lo = std::min(lo, int(channel(c, k)));
                hi = std::max(hi, int(channel(c, k)));
            }
            if (hi - lo > best) {
                best = hi - lo;
                which = k;
            }
        }
        return best;
    };
    std::vector<Box> boxes{{std::move(colours)}};
    while (boxes.size() < count) {
        int pick = -1;
        int pickChannel = 0;
        int pickRange = 0;
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            int which = 0;
            const int range = widest(boxes[i], which);
            if (range > pickRange) {
                pickRange = range;
                pick = static_cast<int>(i);
                pickChannel = which;
            }
        }
        if (pick < 0) break;  // every box holds a single colour
        Box& box = boxes[std::size_t(pick)];
        std::sort(box.colours.begin(), box.colours.end(), [&](const Color8& a, const Color8& b) {
            const int ka = channel(a, pickChannel);
            const int kb = channel(b, pickChannel);
            if (ka != kb) return ka < kb;
            return std::tie(a.r, a.g, a.b) < std::tie(b.r, b.g, b.b);
        });
        std::size_t half = box.colours.size() / 2;
        // Never split between equal values, or one colour could end up in two boxes.
        while (half < box.colours.size() && channel(box.colours[half], pickChannel) ==
                                                channel(box.colours[half - 1], pickChannel)) {
            ++half;
        }
        if (half == box.colours.size()) {
            half = box.colours.size() / 2;
            while (half > 0 && channel(box.colours[half], pickChannel) ==
                                   channel(box.colours[half - 1], pickChannel)) {
                --half;
            }
        }
        Box upper{
            std::vector<Color8>(box.colours.begin() + std::ptrdiff_t(half), box.colours.end())};
        box.colours.resize(half);
        boxes.push_back(std::move(upper));
    }
    std::vector<Color8> palette;
    for (const Box& box : boxes) {
        double r = 0, g = 0, b = 0;
        for (const Color8& c : box.colours) {
            r += c.r;
            g += c.g;
            b += c.b;
        }
        const double k = 1.0 / static_cast<double>(box.colours.size());
        palette.push_back({ToByte(r * k), ToByte(g * k), ToByte(b * k)});
    }
    return palette;
}

}  // namespace

IndexedImage DrawAboutPicture() {
    constexpr int size = 55;
    // The logo sits on the dialog's light grey, so its rounded corners blend into the panel.
    const Rgb ground{240, 240, 240};
    const std::vector<Sample> soft = RenderSoft(IconKind::Main, size, 6);
    std::vector<Color8> pixels;
    for (const Sample& s : soft) {
        const Rgb c = MixRgb(ground, s.colour, s.alpha);
        pixels.push_back({ToByte(c.r), ToByte(c.g), ToByte(c.b)});
    }
    std::vector<Color8> colours = MedianCut(pixels, 256);
    std::sort(colours.begin(), colours.end(), [](const Color8& a, const Color8& b) {
        const int la = a.r * 3 + a.g * 6 + a.b;
        const int lb = b.r * 3 + b.g * 6 + b.b;
        if (la != lb) return la < lb;
        return std::tie(a.r, a.g, a.b) < std::tie(b.r, b.g, b.b);
    });
    IndexedImage image(size, size);
    for (std::size_t i = 0; i < colours.size() && i < 256; ++i) image.palette[i] = colours[i];
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        const Color8 c = pixels[i];
        image.pixels[i] =
            static_cast<std::uint8_t>(NearestOf(image.palette, static_cast<int>(colours.size()),
                                                Rgb{double(c.r), double(c.g), double(c.b)}));
    }
    return image;
}
