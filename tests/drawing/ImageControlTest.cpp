// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <QPainter>
#include <QTest>

#include "ImageControl.h"
#include "PixelHelpers.h"

namespace {

class CountingImage : public TImage {
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent* event) override {
        ++paints;
        TImage::paintEvent(event);
    }
};

TEST(ImageControl, CanvasIsMadeWhiteAtTheControlSizeOnFirstUse) {
    TImage image;
    image.resize(1000, 750);
    EXPECT_FALSE(image.HasCanvas());
    Surface& canvas = image.Canvas();
    EXPECT_TRUE(image.HasCanvas());
    EXPECT_EQ(canvas.Width(), 1000);
    EXPECT_EQ(canvas.Height(), 750);
    EXPECT_EQ(canvas.Image(), Surface(1000, 750).Image());
}

TEST(ImageControl, CanvasKeepsItsSizeAndPixelsWhenTheControlIsResized) {
    TImage image;
    image.resize(1000, 750);
    Surface& canvas = image.Canvas();
    canvas.Draw(900, 700, Solid(10, 10, Black));
    image.resize(480, 480);
    EXPECT_EQ(&image.Canvas(), &canvas);
    EXPECT_EQ(image.Canvas().Width(), 1000);
    EXPECT_EQ(image.Canvas().Height(), 750);
    EXPECT_EQ(image.Canvas().Pixel(905, 705), Black);
}

TEST(ImageControl, ShowsTheCanvasFromItsTopLeftClippedToTheControl) {
    TImage image;
    image.resize(1000, 750);
    image.Canvas().StretchDraw(TRect{0, 0, 600, 600}, CodedPicture(200, 200));
    image.resize(480, 470);
    const QImage shown = image.grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.size(), QSize(480, 470));
    EXPECT_EQ(shown, image.Canvas().Image().copy(0, 0, 480, 470));
}

TEST(ImageControl, CanvasPixelsStaySharpBlocksAtDoubleDensity) {
    TImage image;
    image.resize(120, 90);
    image.Canvas().Draw(0, 0, CodedPicture(120, 90));
    QImage dense(240, 180, QImage::Format_RGB32);
    dense.setDevicePixelRatio(2);
    dense.fill(Qt::red);
    image.render(&dense);
    for (int y = 0; y < 180; ++y) {
        for (int x = 0; x < 240; ++x) {
            ASSERT_EQ(dense.pixel(x, y), Coded(x / 2, y / 2)) << x << ", " << y;
        }
    }
}

TEST(ImageControl, DrawingRepaintsTheShownControl) {
    CountingImage image;
    image.resize(200, 200);
    Surface& canvas = image.Canvas();
    image.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&image));
    QTest::qWait(20);
    const int before = image.paints;
    canvas.Draw(10, 10, Solid(20, 20, Black));
    EXPECT_TRUE(QTest::qWaitFor([&] { return image.paints > before; }, 2000));
    const QImage shown = image.grab().toImage();
    EXPECT_EQ(shown.pixel(15, 15), Black);
}

TEST(ImageControl, WithoutDrawingNoRepaintFollows) {
    CountingImage image;
    image.resize(200, 200);
    image.Canvas();
    image.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&image));
    QTest::qWait(20);
    const int before = image.paints;
    QTest::qWait(100);
    EXPECT_EQ(image.paints, before);
}

TEST(ImageControl, WithoutACanvasShowsItsPictureAtNaturalSize) {
    TImage image;
    image.resize(30, 20);
    image.SetPicture(CodedPicture(10, 10));
    QImage shown(30, 20, QImage::Format_RGB32);
    shown.fill(Qt::red);
    image.render(&shown);
    EXPECT_EQ(shown.pixel(9, 9), Coded(9, 9));
    EXPECT_EQ(shown.pixel(3, 7), Coded(3, 7));
    EXPECT_FALSE(image.HasCanvas());
}

TEST(ImageControl, HolderOnlyCarriesItsPicture) {
    TImage holder;
    holder.hide();
    holder.SetPicture(Solid(20, 20, Black));
    EXPECT_EQ(holder.GetPicture().Width(), 20);
    EXPECT_EQ(holder.GetPicture().Image().pixel(3, 3), Black);
    EXPECT_FALSE(holder.HasCanvas());
    EXPECT_FALSE(holder.isVisible());
}

}  // namespace
