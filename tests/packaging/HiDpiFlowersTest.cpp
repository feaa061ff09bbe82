// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <set>

#include "Form4.h"

// At a device pixel ratio of 2 the celebration window's stage, photo and flowers, as the toolkit
// paints them for the screen, must be every stage pixel as a sharp 2 x 2 block.
TEST(CelebrationAtDevicePixelRatio2, EveryStagePixelIsAUniformBlock) {
    ASSERT_EQ(qApp->devicePixelRatio(), 2.0) << "run with QT_SCALE_FACTOR=2, as CTest does";
    TForm4 window;
    // Shown first, as every window the player sees is: one never shown draws nothing.
    window.show();
    window.TileBackground();
    window.StampFlower(300, 100, 100);
    window.StampFlower(130, 250, 43);  // shrunk: every other flower pixel or so
    window.StampFlower(560, 40, 187);

    const QImage& stage = window.Image1->Canvas().Image();
    const QPixmap painted = window.Image1->grab();
    ASSERT_EQ(painted.devicePixelRatio(), 2.0);
    const QImage shot = painted.toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shot.size(), stage.size() * 2);

    std::set<QRgb> colours;
    int wrong = 0;
    for (int y = 0; y < stage.height(); ++y) {
        for (int x = 0; x < stage.width(); ++x) {
            const QRgb want = stage.pixel(x, y) | 0xff000000u;
            colours.insert(want);
            for (int k = 0; k < 4; ++k) {
                const QRgb got = shot.pixel(2 * x + k % 2, 2 * y + k / 2);
                if (got != want && ++wrong <= 5) {
                    ADD_FAILURE() << "stage pixel (" << x << ", " << y << ") is " << std::hex
                                  << want << ", device pixel " << k << " of its block " << got;
                }
            }
        }
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_GT(colours.size(), 64u) << "the photo and the flowers are on the stage";
}
