// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The viewer on small screens: at twice the scale on 1280 x 1024, and at its own on 1024 x 600.
// The offscreen platform is given the screen (--screen=WxH, and --scale=F for QT_SCALE_FACTOR);
// CTest runs the program once for each screen. The screenshots stay in the build directory for
// people to look at.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <cstring>
#include <string>

#include "RecordWindow.h"
#include "ViewerTexts.h"

namespace {

constexpr TCivilDate Today{2026, 3, 14};

QString ScreenName;

// A year of boards, one a day, ending today.
TRecordFileRead AYear() {
    std::string text = RecordHeader();
    TBoardLine board;
    board.NumbersAtStart = 40;
    board.Taken = 40;
    board.ByPointer = 40;
    for (int back = 364; back >= 0; --back) {
        board.Began = {(DayNumber(Today) - back) * 86400 + 8 * 3600, 9 * 3600};
        board.Ended = {board.Began.Seconds + 200, board.Began.UtcOffset};
        board.PlayedSeconds = 200;
        board.Cleared = back % 3 != 0;
        board.Clearable = true;
        board.Result = board.Cleared ? 0 : 4;
        board.EndedBy = board.Cleared ? BoardEnd::Cleared : BoardEnd::Restarted;
        text += FormatBoardLine(board);
    }
    return {ReadRecord(text), true, {}};
}

std::string Name(const QWidget* widget) {
    std::string name = widget->metaObject()->className();
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
        name += " \"" + button->text().toStdString() + "\"";
    } else if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        name += " \"" + label->text().left(30).toStdString() + "\"";
    }
    return name;
}

class ViewerScreen : public testing::TestWithParam<Period> {
protected:
    void SetUp() override {
        ASSERT_TRUE(config_.isValid());
        qputenv("XDG_CONFIG_HOME", config_.path().toUtf8());
    }
    QTemporaryDir config_;
};

// The window and its frame inside the screen's available area; every control at least the size
// it needs to show whole; the chart's plot, today's bar and the right axis inside the chart.
TEST_P(ViewerScreen, FitsTheScreenAndCutsNothing) {
    const TRecordFileRead year = AYear();
    for (const TViewerTexts* texts : {&EnglishViewerTexts, &JapaneseViewerTexts}) {
        const bool japanese = texts == &JapaneseViewerTexts;
        QLocale::setDefault(japanese ? QLocale(QLocale::Japanese, QLocale::Japan)
                                     : QLocale(QLocale::English, QLocale::UnitedStates));
        TRecordWindow window(year, Today, "/home/hanako/.local/state/sorimba/practice.csv", *texts,
                             "Hanako", GetParam());
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        QTest::qWait(50);  // the window is brought on screen once it is shown
        SCOPED_TRACE(std::string(japanese ? "Japanese" : "English") + " on " +
                     ScreenName.toStdString());

        const QRect area = window.screen()->availableGeometry();
        EXPECT_TRUE(area.contains(window.frameGeometry()))
            << "frame " << window.frameGeometry().width() << "x" << window.frameGeometry().height()
            << "+" << window.frameGeometry().x() << "+" << window.frameGeometry().y() << " in "
            << area.width() << "x" << area.height();
        EXPECT_GE(window.width(), window.minimumSizeHint().width());
        EXPECT_GE(window.height(), window.minimumSizeHint().height());

        for (QWidget* widget : window.findChildren<QWidget*>()) {
            if (!widget->isVisibleTo(&window) || widget->isWindow()) continue;
            const QRect inWindow(widget->mapTo(&window, QPoint(0, 0)), widget->size());
            EXPECT_TRUE(window.rect().contains(inWindow)) << Name(widget);
            if (qobject_cast<QAbstractButton*>(widget) != nullptr) {
                EXPECT_GE(widget->width(), widget->sizeHint().width()) << Name(widget);
                EXPECT_GE(widget->height(), widget->minimumSizeHint().height()) << Name(widget);
            }
            if (auto* label = qobject_cast<QLabel*>(widget)) {
                const int needed = label->wordWrap() ? label->heightForWidth(label->width())
                                                     : label->sizeHint().height();
                EXPECT_GE(label->height(), needed) << Name(widget);
                if (!label->wordWrap()) {
                    EXPECT_GE(label->width(), label->sizeHint().width()) << Name(widget);
                }
            }
        }

        for (QChartView* view : {window.Chart, window.Progress}) {
            window.Tabs->setCurrentWidget(view);
            QTest::qWait(20);
            QChart* chart = view->chart();
            const QRectF plot = chart->plotArea();
            EXPECT_GT(plot.width(), 150) << "a plot to read";
            EXPECT_GT(plot.height(), 80) << "a plot to read";
            // The right axis's labels and title lie between the plot and the view's edge.
            EXPECT_LT(plot.right() + 30, view->viewport()->width());
            EXPECT_TRUE(QRectF(view->viewport()->rect()).contains(chart->geometry()));
        }
        window.Tabs->setCurrentWidget(window.Chart);
        // Today's bar, the last of each set, stands inside the plot.
        const QPointF today = window.Chart->chart()->mapToPosition(
            QPointF(window.Played->count() - 1, window.Played->at(window.Played->count() - 1)),
            window.Chart->chart()->series().front());
        EXPECT_LT(today.x(), window.Chart->chart()->plotArea().right());

        const QString folder = QStringLiteral(SORIMBA_SCREENSHOTS);
        QDir().mkpath(folder);
        const QString shot = folder + "/screen-" + ScreenName + "-" +
                             (japanese ? "japanese" : "english") + "-" +
                             QString::number(static_cast<int>(GetParam()));
        window.grab().save(shot + ".png");
        window.Tabs->setCurrentWidget(window.Table);
        window.grab().save(shot + "-boards.png");
        window.Tabs->setCurrentWidget(window.Progress);
        window.grab().save(shot + "-progress.png");
    }
    QLocale::setDefault(QLocale::c());
}

INSTANTIATE_TEST_SUITE_P(Periods, ViewerScreen,
                         testing::Values(Period::Fortnight, Period::Weeks, Period::All),
                         [](const testing::TestParamInfo<Period>& info) {
                             return std::string(info.param == Period::Fortnight ? "Fortnight"
                                                : info.param == Period::Weeks   ? "Weeks"
                                                                                : "All");
                         });

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    int width = 1280, height = 1024;
    QByteArray scale = "1";
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--screen=", 9) == 0) {
            std::sscanf(argv[i] + 9, "%dx%d", &width, &height);
        } else if (std::strncmp(argv[i], "--scale=", 8) == 0) {
            scale = argv[i] + 8;
        }
    }
    ScreenName = QStringLiteral("%1x%2-scale%3").arg(width).arg(height).arg(QString(scale));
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
    QApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
