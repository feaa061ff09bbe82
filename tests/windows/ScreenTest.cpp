// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The program's windows on screens of many sizes and scale factors: every window opens where the
// player can reach all of it, moved no further than it must be, and where it fits, at the place
// its layout gives it; every window but the main one belongs to the main window. The offscreen
// platform is given the screen (--screen=WxH, and
// --scale=F for QT_SCALE_FACTOR); CTest runs the program once for each screen.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QScreen>
#include <QTemporaryDir>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include "AboutBox.h"
#include "Application.h"
#include "Form1.h"
#include "Form2.h"
#include "Form3.h"
#include "Form4.h"
#include "Placement.h"
#include "Startup.h"
#include "WindowDriver.h"

namespace {

// Where each window's frame was when it showed, by name; for the celebration window also its
// client area, the part of its button inside that area, and the strip below its stage.
std::map<std::string, QRect> Shown;
// Each window, by name, while it showed: did it belong to the main window, so that the window
// manager keeps it above the window it blocks?
std::map<std::string, bool> Owned;

void Note(QWidget* window, const std::string& name) {
    Shown[name] = window->frameGeometry();
    Owned[name] = window->windowHandle()->transientParent() == Form1->windowHandle();
}

QRect Area() { return Form1->screen()->availableGeometry(); }

ModalScript::Step Record(QWidget* window, const char* name, std::function<void()> then) {
    return [=](QWidget* modal) {
        if (modal != window) return false;
        Note(window, name);
        then();
        return true;
    };
}

// Reachable: the whole frame inside the screen's available area, or, for a window larger than
// that area, its top-left corner at the area's.
void ExpectReachable(const char* name, const QRect& frame) {
    const QRect area = Area();
    SCOPED_TRACE(std::string(name) + " on a screen of " + std::to_string(area.width()) + " x " +
                 std::to_string(area.height()));
    if (frame.width() <= area.width()) {
        EXPECT_GE(frame.left(), area.left());
        EXPECT_LE(frame.right(), area.right());
    } else {
        EXPECT_EQ(frame.left(), area.left());
    }
    if (frame.height() <= area.height()) {
        EXPECT_GE(frame.top(), area.top());
        EXPECT_LE(frame.bottom(), area.bottom());
    } else {
        EXPECT_EQ(frame.top(), area.top());
    }
}

// Placed at its layout's position where the frame fits there; else moved only along an axis
// where it did not fit, just so far that it touches the area's far edge, or to the near edge
// when it is larger than the area.
void ExpectPlacedFrom(const char* name, const QRect& frame, QPoint layout) {
    const QRect area = Area();
    SCOPED_TRACE(std::string(name) + " on a screen of " + std::to_string(area.width()) + " x " +
                 std::to_string(area.height()));
    const QRect there(layout, frame.size());
    // At a fractional scale factor the far edge may lie a pixel further in: the area's logical
    // size is rounded from its device pixels.
    const int slack = std::floor(Form1->devicePixelRatio()) == Form1->devicePixelRatio() ? 0 : 1;
    if (there.right() <= area.right()) {
        EXPECT_EQ(frame.left(), layout.x());
    } else if (frame.width() <= area.width()) {
        EXPECT_GE(frame.right(), area.right() - slack);
    }
    if (there.bottom() <= area.bottom()) {
        EXPECT_EQ(frame.top(), layout.y());
    } else if (frame.height() <= area.height()) {
        EXPECT_GE(frame.bottom(), area.bottom() - slack);
    }
}

TEST(Screen, EveryWindowOpensWhereThePlayerCanReachAllOfIt) {
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form1));
    const QRect main = Form1->frameGeometry();

    ModalScript script;
    script.Then(Record(Form2, "settings", [] { Click(Form2->Button1); }));
    Form1->FormMouseDown();

    // The completion dialog, its present button, and the celebration window it opens, closed by
    // moving into the strip below its stage.
    bool closedByStrip = false;
    script.Then(Record(Form3, "completion", [] { Click(Form3->Button1); }))
        .Then([&](QWidget* modal) {
            auto* celebration = qobject_cast<TForm4*>(modal);
            if (celebration == nullptr) return false;
            Note(celebration, "celebration");
            const QRect client(QPoint(0, 0), celebration->size());
            const auto onScreen = [&](const QRect& r) {
                return r.translated(celebration->mapToGlobal(QPoint(0, 0)));
            };
            const QRect strip(0, celebration->Image1->geometry().bottom() + 1, client.width(),
                              client.height() - celebration->Image1->geometry().bottom() - 1);
            Shown["celebration client"] = onScreen(client);
            Shown["celebration button"] = onScreen(celebration->Button1->geometry() & client);
            Shown["celebration strip"] = onScreen(strip);
            const QPointer<TForm4> watched(celebration);
            MoveTo(celebration, strip.center());
            closedByStrip = watched == nullptr || !watched->isVisible();
            if (!closedByStrip) celebration->close();
            return true;
        })
        .Then(Record(Form3, "completion again", [] { Form3->close(); }));
    Form3->ShowModal();

    script.Then(Record(AboutBox, "about box", [] { Click(AboutBox->OKButton); }));
    Form1->Button4Click();

    Form1->Button2Click();  // zoom in
    const QRect zoomed = Form1->frameGeometry();

    EXPECT_TRUE(script.Done());
    EXPECT_TRUE(script.Unexpected().isEmpty()) << script.Unexpected().join(", ").toStdString();
    ASSERT_EQ(Owned.size(), 5u);
    for (const auto& [name, owned] : Owned) EXPECT_TRUE(owned) << name << " is not transient";
    EXPECT_EQ(Form1->windowHandle()->transientParent(), nullptr);

    // Where the windows went, for people reading the log.
    Shown["main window"] = main;
    Shown["magnified main window"] = zoomed;
    const QRect area = Area();
    std::printf("available area %d x %d at device pixel ratio %g\n", area.width(), area.height(),
                Form1->devicePixelRatio());
    for (const auto& [name, frame] : Shown) {
        std::printf("  %-22s frame %4d x %-4d at (%d, %d)\n", name.c_str(), frame.width(),
                    frame.height(), frame.left(), frame.top());
    }

    ExpectReachable("main window", main);
    ExpectPlacedFrom("main window", main, QPoint(223, 112));
    ExpectReachable("settings dialog", Shown["settings"]);
    ExpectPlacedFrom("settings dialog", Shown["settings"], QPoint(192, 107));
    ExpectReachable("completion dialog", Shown["completion"]);
    ExpectPlacedFrom("completion dialog", Shown["completion"], QPoint(192, 107));
    ExpectReachable("celebration window", Shown["celebration"]);
    ExpectPlacedFrom("celebration window", Shown["celebration"], QPoint(192, 113));
    EXPECT_TRUE(closedByStrip) << "moving into the strip below the stage closes the celebration";
    // Where the window fits as laid out it is left as it is; where it does not, it is shrunk
    // whole, its shape kept, and its button and strip, the child's ways to close it, are on the
    // screen.
    const QRect client = Shown["celebration client"];
    const QRect frame = Shown["celebration"];
    const QSize framed = QSize(800, 620) + (frame.size() - client.size());
    const double ratio = Form1->devicePixelRatio();
    if (framed.width() <= FitLength(area.width(), ratio) &&
        framed.height() <= FitLength(area.height(), ratio)) {
        EXPECT_EQ(client.size(), QSize(800, 620)) << "a celebration window that fits is not shrunk";
    } else {
        EXPECT_LT(client.width(), 800);
        EXPECT_LE(std::abs(client.width() * 620 - client.height() * 800), 800)
            << "shrunk to " << client.width() << " x " << client.height() << ", not in shape";
    }
    for (const char* part : {"celebration button", "celebration strip"}) {
        SCOPED_TRACE(part);
        const QRect shown = Shown[part];
        EXPECT_FALSE(shown.isEmpty());
        EXPECT_TRUE(area.contains(shown)) << shown.left() << ", " << shown.top() << " to "
                                          << shown.right() << ", " << shown.bottom();
    }
    ExpectReachable("about box", Shown["about box"]);
    ExpectReachable("magnified main window", zoomed);

    // The about box is centred on the screen where it fits.
    const QRect screen = Form1->screen()->geometry();
    const QRect about = Shown["about box"];
    if (about.width() <= screen.width() && about.height() <= screen.height()) {
        EXPECT_LE(std::abs(about.center().x() - screen.center().x()), 1);
        EXPECT_LE(std::abs(about.center().y() - screen.center().y()), 1);
    }
    // Zooming in grows the window to the right and down: it moves only if it must.
    ExpectPlacedFrom("magnified main window", zoomed, main.topLeft());
}

// Along one axis, where a window starts in an area: kept where it fits, moved just enough where
// it would reach past the far edge, at the near edge where it is longer than the area. At a
// fractional device pixel ratio the area's logical length is rounded from its device pixels.
struct FitCase {
    const char* name;
    int start, length, area;
    double ratio;
    int expected;
};

class FitStartTest : public testing::TestWithParam<FitCase> {};

TEST_P(FitStartTest, GivesTheStart) {
    const FitCase& c = GetParam();
    EXPECT_EQ(FitStart(c.start, c.length, c.area, c.ratio), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FitStartTest,
    testing::Values(FitCase{"FitsWhereItIs", 192, 199, 1024, 1.0, 192},
                    FitCase{"EndsExactlyAtTheEdge", 192, 832, 1024, 1.0, 192},
                    FitCase{"OnePixelTooFarMovesByOne", 193, 832, 1024, 1.0, 192},
                    FitCase{"MovedToTouchTheFarEdge", 192, 800, 640, 1.0, 0},
                    FitCase{"LongerThanTheAreaStartsAtIt", 223, 900, 640, 1.0, 0},
                    FitCase{"BeforeTheAreaIsBroughtIn", -40, 100, 640, 1.0, 0},
                    FitCase{"AtTwiceTheWholeArea", 100, 300, 400, 2.0, 100},
                    FitCase{"AtTwiceMovedToTheEdge", 192, 300, 400, 2.0, 100},
                    // 1024 device rows at 1.5 claim 683 logical ones; 620 rows from 63 would
                    // end on device row 1025.
                    FitCase{"AtOneAndAHalfRoundedAreaHeight", 113, 620, 683, 1.5, 62},
                    FitCase{"AtOneAndAHalfRoundedAreaWidth", 192, 800, 853, 1.5, 52},
                    FitCase{"AtOneAndAHalfFitsWhereItIs", 50, 400, 683, 1.5, 50}),
    [](const testing::TestParamInfo<FitCase>& info) { return std::string(info.param.name); });

// Along one axis, the longest window an area holds in whole device pixels: all of it at a whole
// ratio; at a fractional one, only the device pixels the rounded logical length surely has.
struct LengthCase {
    const char* name;
    int area;
    double ratio;
    int expected;
};

class FitLengthTest : public testing::TestWithParam<LengthCase> {};

TEST_P(FitLengthTest, GivesTheLength) {
    const LengthCase& c = GetParam();
    EXPECT_EQ(FitLength(c.area, c.ratio), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FitLengthTest,
    testing::Values(LengthCase{"TheWholeArea", 600, 1.0, 600},
                    LengthCase{"AtTwiceTheWholeArea", 341, 2.0, 341},
                    // 728 device rows at 1.25 claim 582 logical ones, which would need 727.5.
                    LengthCase{"AtOneAndAQuarterRoundedArea", 582, 1.25, 581},
                    LengthCase{"AtOneAndAHalfRoundedArea", 683, 1.5, 682},
                    LengthCase{"NoArea", 0, 1.5, 0}),
    [](const testing::TestParamInfo<LengthCase>& info) { return std::string(info.param.name); });

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // The screen, from the command line: --screen=WIDTHxHEIGHT in device pixels, --scale=F.
    int width = 1280, height = 1024;
    QByteArray scale = "1";
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--screen=", 9) == 0) {
            std::sscanf(argv[i] + 9, "%dx%d", &width, &height);
        } else if (std::strncmp(argv[i], "--scale=", 8) == 0) {
            scale = argv[i] + 8;
        }
    }
    QTemporaryDir folder;
    const QString config = folder.filePath(QStringLiteral("screen.json"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly)) return 2;
    file.write(QStringLiteral("{\"windowFrameMargins\": true, \"screens\": [{\"name\": \"screen\", "
                              "\"x\": 0, \"y\": 0, \"width\": %1, \"height\": %2, "
                              "\"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": 1}]}")
                   .arg(width)
                   .arg(height)
                   .toUtf8());
    file.close();
    // Before the application exists; test discovery runs this binary too, with no display.
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.toUtf8());
    qputenv("QT_SCALE_FACTOR", scale);
    new TApplication(argc, argv);
    if (!GTEST_FLAG_GET(list_tests)) CreateWindows();
    const int result = RUN_ALL_TESTS();
    delete Application;
    return result;
}
