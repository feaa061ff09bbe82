// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "Picture.h"
#include "RawPictures.h"

namespace {

bool Pinkish(const PaletteEntry& c) { return c.r > c.g && c.b > c.g && c.r >= 128; }
bool Greenish(const PaletteEntry& c) { return c.g > c.r && c.g > c.b; }
bool Pale(const PaletteEntry& c) { return c.r >= 224 && c.g >= 192; }

TEST(MarkMask, IsAWhiteRingAroundABlackSquare) {
    const RawBmp mask = LoadBmp(Pictures::MarkMask);
    ASSERT_EQ(mask.Width(), 20);
    ASSERT_EQ(mask.Height(), 20);
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 20; ++x) {
            const bool ring = x == 0 || y == 0 || x == 19 || y == 19;
            EXPECT_EQ(mask.At(x, y), ring ? 255 : 0) << x << "," << y;
        }
    }
}

TEST(MarkPicture, IsAPinkFlowerOnGreenInsideAWhiteBorder) {
    const RawBmp mark = LoadBmp(Pictures::Mark);
    ASSERT_EQ(mark.Width(), 40);
    ASSERT_EQ(mark.Height(), 40);
    int pink = 0;
    int green = 0;
    int notWhiteBorder = 0;
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 40; ++x) {
            const PaletteEntry c = mark.ColourAt(x, y);
            if (x == 0 || y == 0 || x == 39 || y == 39) {
                if (!IsWhite(c)) ++notWhiteBorder;
                continue;
            }
            if (Pinkish(c)) ++pink;
            if (Greenish(c)) ++green;
        }
    }
    EXPECT_EQ(notWhiteBorder, 0);
    const int inside = 38 * 38;
    EXPECT_GT(pink, inside * 45 / 100);
    EXPECT_GT(green, inside * 12 / 100);
    // Petal tones of the close-up.
    int petalTones = 0;
    for (int v : mark.pixels) {
        const PaletteEntry& c = mark.palette[std::size_t(v)];
        if (c.r == 255 && c.b == 255 && (c.g == 96 || c.g == 160)) ++petalTones;
    }
    EXPECT_GT(petalTones, inside / 5);
    // The pale centre, and green leaves showing in the corners.
    int pale = 0;
    for (int y = 16; y < 24; ++y) {
        for (int x = 16; x < 24; ++x) pale += Pale(mark.ColourAt(x, y)) ? 1 : 0;
    }
    EXPECT_GE(pale, 6);
    for (auto [cx, cy] : {std::pair{1, 1}, {34, 1}, {1, 34}, {34, 34}}) {
        int cornerGreen = 0;
        for (int y = cy; y < cy + 5; ++y) {
            for (int x = cx; x < cx + 5; ++x) cornerGreen += Greenish(mark.ColourAt(x, y)) ? 1 : 0;
        }
        EXPECT_GE(cornerGreen, 15) << "corner " << cx << "," << cy;
    }
}

// The celebration pictures share one flower: the mask's silhouette, the magenta cut-out and the
// flower in the background photo.
class CelebrationPictures : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        mask_ = new RawBmp(LoadBmp(Pictures::FlowerMask));
        flower_ = new RawBmp(LoadBmp(Pictures::Flower));
        photo_ = new RawBmp(LoadBmp(Pictures::Background));
    }
    static void TearDownTestSuite() {
        delete mask_;
        delete flower_;
        delete photo_;
    }
    static bool Black(int x, int y) {
        return x >= 0 && y >= 0 && x < 200 && y < 200 && mask_->At(x, y) == 0;
    }
    // Chebyshev distance to the nearest black mask pixel, up to `limit` (limit + 1 if none).
    static int DistanceToSilhouette(int x, int y, int limit) {
        for (int d = 0; d <= limit; ++d) {
            for (int j = -d; j <= d; ++j) {
                for (int i = -d; i <= d; ++i) {
                    if (Black(x + i, y + j)) return d;
                }
            }
        }
        return limit + 1;
    }
    // Black mask pixels at least `margin` pixels inside the outline.
    static bool DeepInside(int x, int y, int margin) {
        for (int j = -margin; j <= margin; ++j) {
            for (int i = -margin; i <= margin; ++i) {
                if (!Black(x + i, y + j)) return false;
            }
        }
        return true;
    }

    static inline RawBmp* mask_ = nullptr;
    static inline RawBmp* flower_ = nullptr;
    static inline RawBmp* photo_ = nullptr;
};

TEST_F(CelebrationPictures, SilhouetteIsOneLargeSolidShapeWithinItsBounds) {
    int minX = 200, maxX = -1, minY = 200, maxY = -1, area = 0;
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 200; ++x) {
            if (!Black(x, y)) continue;
            ++area;
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
        }
    }
    EXPECT_GE(minX, 32);
    EXPECT_LE(maxX, 188);
    EXPECT_GE(minY, 25);
    EXPECT_LE(maxY, 178);
    EXPECT_GE(maxX - minX, 130);
    EXPECT_GE(maxY - minY, 130);
    EXPECT_GT(area, (maxX - minX + 1) * (maxY - minY + 1) * 60 / 100);

    // One piece, no holes: flooding black from one pixel reaches all black, and flooding white
    // from the picture's edge reaches all white.
    auto flood = [&](int sx, int sy, int value) {
        std::vector<bool> seen(200 * 200, false);
        std::vector<std::pair<int, int>> todo{{sx, sy}};
        int reached = 0;
        while (!todo.empty()) {
            auto [x, y] = todo.back();
            todo.pop_back();
            if (x < 0 || y < 0 || x >= 200 || y >= 200 || seen[y * 200 + x]) continue;
            if (mask_->At(x, y) != value) continue;
            seen[y * 200 + x] = true;
            ++reached;
            todo.insert(todo.end(), {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}});
        }
        return reached;
    };
    EXPECT_EQ(flood(110, 100, 0), area);
    EXPECT_EQ(flood(0, 0, 1), 200 * 200 - area);
}

TEST_F(CelebrationPictures, FlowerPictureIsWhiteOutsideTheMaskBarAThinFringe) {
    int fringe = 0;
    int outline = 0;
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 200; ++x) {
            if (Black(x, y)) {
                if (!Black(x + 1, y) || !Black(x - 1, y) || !Black(x, y + 1) || !Black(x, y - 1)) {
                    ++outline;
                }
                continue;
            }
            if (IsWhite(flower_->ColourAt(x, y))) continue;
            ++fringe;
            EXPECT_LE(DistanceToSilhouette(x, y, 2), 2) << "coloured pixel at " << x << "," << y;
        }
    }
    EXPECT_LT(fringe, outline) << "a thin fringe, not a halo";
}

TEST_F(CelebrationPictures, FlowerPictureIsStrongMagentaWithAPaleCentre) {
    int inside = 0;
    int magenta = 0;
    int white = 0;
    long sumX = 0, sumY = 0;
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 200; ++x) {
            if (!Black(x, y)) continue;
            const PaletteEntry c = flower_->ColourAt(x, y);
            ++inside;
            sumX += x;
            sumY += y;
            if (c.r == 255 && c.b == 255 && c.g <= 128) ++magenta;
            if (IsWhite(c)) ++white;
        }
    }
    ASSERT_GT(inside, 0);
    EXPECT_GT(magenta, inside * 70 / 100);
    EXPECT_LT(white, inside * 3 / 100) << "only a few highlights are white";
    const int cx = int(sumX / inside);
    const int cy = int(sumY / inside);
    int pale = 0;
    for (int y = cy - 15; y <= cy + 15; ++y) {
        for (int x = cx - 15; x <= cx + 15; ++x) pale += Pale(flower_->ColourAt(x, y)) ? 1 : 0;
    }
    EXPECT_GE(pale, 30);
}

TEST_F(CelebrationPictures, PhotoShowsTheSameFlowerAmongGreenLeaves) {
    int inside = 0, pinkInside = 0, outside = 0, greenOutside = 0;
    long photoGreen = 0, flowerGreen = 0;
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 200; ++x) {
            const PaletteEntry c = photo_->ColourAt(x, y);
            if (DeepInside(x, y, 2)) {
                ++inside;
                pinkInside += Pinkish(c) || Pale(c) ? 1 : 0;
                photoGreen += c.g;
                flowerGreen += flower_->ColourAt(x, y).g;
            } else if (DistanceToSilhouette(x, y, 3) > 3) {
                ++outside;
                greenOutside += Greenish(c) ? 1 : 0;
            }
        }
    }
    ASSERT_GT(inside, 0);
    ASSERT_GT(outside, 0);
    EXPECT_GT(pinkInside, inside * 90 / 100);
    EXPECT_GT(greenOutside, outside * 90 / 100);
    // The cut-out is the stronger magenta: its green channel is lower.
    EXPECT_GT(photoGreen / inside, flowerGreen / inside + 30);
}

// Shaded petals, not flat discs: the petals' light, averaged over 6 x 6 blocks to look past the
// dithering, spans a wide range.
TEST_F(CelebrationPictures, PetalsAreShaded) {
    for (const RawBmp* picture : {photo_, flower_}) {
        double darkest = 255.0;
        double lightest = 0.0;
        for (int by = 0; by + 6 <= 200; by += 6) {
            for (int bx = 0; bx + 6 <= 200; bx += 6) {
                double sum = 0.0;
                bool all = true;
                for (int y = by; y < by + 6 && all; ++y) {
                    for (int x = bx; x < bx + 6; ++x) {
                        if (!DeepInside(x, y, 1)) {
                            all = false;
                            break;
                        }
                        const PaletteEntry c = picture->ColourAt(x, y);
                        sum += 0.3 * c.r + 0.59 * c.g + 0.11 * c.b;
                    }
                }
                if (!all) continue;
                darkest = std::min(darkest, sum / 36.0);
                lightest = std::max(lightest, sum / 36.0);
            }
        }
        EXPECT_GT(lightest - darkest, 60.0);
    }
}

TEST_F(CelebrationPictures, PhotoIsNotMadeToTile) {
    int columnsDiffer = 0;
    int rowsDiffer = 0;
    for (int i = 0; i < 200; ++i) {
        if (photo_->At(0, i) != photo_->At(199, i)) ++columnsDiffer;
        if (photo_->At(i, 0) != photo_->At(i, 199)) ++rowsDiffer;
    }
    EXPECT_GT(columnsDiffer, 100);
    EXPECT_GT(rowsDiffer, 100);
}

}  // namespace
