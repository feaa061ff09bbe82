// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The celebration window where the screen has less room than it needs: shown whole, shrunk by
// one scale, the stage's pixels picked whole; the strip below the stage still closes it and the
// stage and the button still do not. Where there is room, nothing changes.

#include <gtest/gtest.h>

#include <QPointer>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>

#include "Application.h"
#include "Form1.h"
#include "Form4.h"
#include "WindowDriver.h"

namespace {

std::unique_ptr<TForm4> CreatedWindow() {
    if (Form1 == nullptr) Application->CreateForm(Form1);
    auto form = std::make_unique<TForm4>();
    form->FormCreate();
    // Only the test draws.
    form->Timer1->SetEnabled(false);
    return form;
}

TEST(ShrunkCelebration, AWindowWithRoomEnoughIsLeftAsItIs) {
    for (const QSize room : {QSize(800, 620), QSize(801, 620), QSize(3000, 2000)}) {
        auto form = CreatedWindow();
        form->ShrinkToFit(room);
        EXPECT_EQ(form->size(), QSize(800, 620));
        EXPECT_EQ(form->Image1->geometry(), QRect(0, 0, 820, 600));
        EXPECT_EQ(form->Image1->Scale(), 1.0);
        EXPECT_EQ(form->Button1->geometry(), QRect(744, 560, 60, 25));
        EXPECT_EQ(form->font().pixelSize(), 12);
    }
}

struct ShrinkCase {
    const char* name;
    QSize room;
    QSize client;
    QRect stage;
    QRect button;
};

class ShrunkCelebrationTest : public testing::TestWithParam<ShrinkCase> {};

TEST_P(ShrunkCelebrationTest, ShowsTheWholeWindowByOneScale) {
    const ShrinkCase& c = GetParam();
    auto form = CreatedWindow();
    form->ShrinkToFit(c.room);
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    EXPECT_EQ(form->size(), c.client);
    EXPECT_EQ(form->Image1->geometry(), c.stage);
    EXPECT_EQ(form->Button1->geometry(), c.button);
    EXPECT_LT(form->font().pixelSize(), 12);
    EXPECT_GT(form->font().pixelSize(), 0);

    // The stage keeps its pixels; every pixel shown is one of the stage pixels under it, never a
    // blend of them nor a seam between the parts the stage is painted from.
    form->StampFlower(600, 120, 200);
    form->StampFlower(30, 10, 10);
    form->StampFlower(250, 290, 83);
    const Surface& stage = form->Image1->Canvas();
    ASSERT_EQ(QSize(stage.Width(), stage.Height()), QSize(820, 600));
    const QImage shown = form->Image1->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.size(), c.stage.size());
    const double scale = form->Image1->Scale();
    const auto under = [&](int at, int last) {
        return std::pair(std::min(last, static_cast<int>(std::floor(at / scale))),
                         std::min(last, static_cast<int>(std::floor((at + 1) / scale))));
    };
    int wrong = 0;
    std::set<QRgb> colours;
    for (int y = 0; y < shown.height(); ++y) {
        const auto [top, bottom] = under(y, 599);
        for (int x = 0; x < shown.width(); ++x) {
            const auto [left, right] = under(x, 819);
            const QRgb got = shown.pixel(x, y) | 0xFF000000u;
            colours.insert(got);
            bool found = false;
            for (int sy = top; sy <= bottom && !found; ++sy) {
                for (int sx = left; sx <= right && !found; ++sx) {
                    found = SameColour(stage.Pixel(sx, sy), got);
                }
            }
            if (!found && ++wrong <= 5) {
                ADD_FAILURE() << "shown pixel (" << x << ", " << y << ") " << std::hex << got
                              << " is none of the stage pixels under it";
            }
        }
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_GT(colours.size(), 64u) << "the photo and the flowers are shown";

    // The stage and the button keep the pointer to themselves; the strip below the stage, the
    // window's own background, closes it.
    const QPointer<TForm4> watched(form.get());
    for (const QPoint over :
         {c.stage.center(), QPoint(c.client.width() - 1, c.stage.bottom()), c.button.center()}) {
        MoveTo(form.get(), over);
        QCoreApplication::processEvents();
        EXPECT_TRUE(form->isVisible()) << "moving to " << over.x() << ", " << over.y();
    }
    const QPoint strip(c.client.width() / 2, (c.stage.bottom() + c.client.height()) / 2);
    ASSERT_GT(c.client.height(), c.stage.bottom() + 1) << "no strip below the stage";
    MoveTo(form.get(), strip);
    QCoreApplication::processEvents();
    EXPECT_TRUE(watched == nullptr || !watched->isVisible()) << "the strip did not close it";
}

// The room is the client size the screen has for the window; the narrower of its two scales
// shrinks every length, rounded down.
INSTANTIATE_TEST_SUITE_P(
    Rooms, ShrunkCelebrationTest,
    testing::Values(
        ShrinkCase{"ThreeQuarters", {600, 465}, {600, 465}, {0, 0, 615, 450}, {558, 420, 45, 18}},
        // A 1024 x 600 screen under a frame with a 42-pixel title bar.
        ShrinkCase{"TooLowOnly", {1020, 558}, {720, 558}, {0, 0, 738, 540}, {669, 504, 54, 22}},
        ShrinkCase{"TooNarrowOnly", {400, 1000}, {400, 310}, {0, 0, 410, 300}, {372, 280, 30, 12}},
        // A scale that puts the edges of the stage's parts between pixels.
        ShrinkCase{"OddScale", {717, 556}, {717, 555}, {0, 0, 734, 537}, {666, 501, 53, 22}}),
    [](const testing::TestParamInfo<ShrinkCase>& info) { return std::string(info.param.name); });

}  // namespace
