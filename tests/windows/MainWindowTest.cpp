// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QFontInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QRegularExpression>
#include <QScrollBar>
#include <set>
#include <stdexcept>

#include "AboutBox.h"
#include "Application.h"
#include "BoardPixels.h"
#include "Clock.h"
#include "Form1.h"
#include "Form2.h"
#include "Form3.h"
#include "Form4.h"
#include "MainWindowSteps.h"
#include "Picture.h"
#include "StartedProgram.h"
#include "WindowDriver.h"

namespace {

using MainWindow = StartedProgram;

void ClickZoom() { Click(Form1->Button2); }

int FixedSeconds() { return 0; }

int BrokenClock() { throw std::runtime_error("The clock stopped."); }

TEST_F(MainWindow, StartsWithZeroResultJapaneseCaptionsAndDefaultSettings) {
    EXPECT_EQ(Form1->Edit1->text(), "0");
    EXPECT_EQ(Form1->Label1->text(), "計算結果");
    EXPECT_EQ(Form1->Button1->text(), "再スタート");
    EXPECT_EQ(Form1->Button2->text(), "拡大");
    EXPECT_EQ(Form1->Button3->text(), "閉じる");
    EXPECT_EQ(Form1->Button4->text(), "Version");
    EXPECT_EQ(Form1->ShowCount, 100);
    EXPECT_EQ(Form1->English, 0);
    // The start-up celebration window was created after the main window's set-up.
    EXPECT_EQ(Form1->CelebrationRunning, 1);
    EXPECT_EQ(Form2->Label2->text(), "問題表示数");
    EXPECT_EQ(Form2->CheckBox1->text(), "ランダム");
    EXPECT_EQ(BoardState.Play[Slot::Total], 0);
}

TEST_F(MainWindow, StartsWithNumbersTwoToHundredAndTheMarkOverCellZero) {
    EXPECT_EQ(BoardState.Numbers[0][0], 0);
    for (int cell = 1; cell < CellCount; ++cell) {
        EXPECT_EQ(BoardState.Numbers[cell / 10][cell % 10], cell + 1) << "cell " << cell;
    }
    EXPECT_TRUE(ShowsBoard({0}));
    // The play surface was made at the control's size, white beyond the board.
    const QImage& surface = Form1->Image3->Canvas().Image();
    ASSERT_EQ(surface.size(), QSize(1000, 750));
    for (QPoint p : {QPoint(240, 0), QPoint(999, 749), QPoint(0, 240), QPoint(500, 300)}) {
        EXPECT_TRUE(SameColour(surface.pixel(p), qRgb(255, 255, 255))) << p.x() << "," << p.y();
    }
}

TEST_F(MainWindow, StartsAtItsPlaceWithBothScrollBarsOverTheLargePlaySurface) {
    EXPECT_EQ(Form1->windowTitle(), "Sorimba");
    EXPECT_EQ(Form1->pos(), QPoint(223, 112));
    // The client area lies inside the scroll bars.
    EXPECT_EQ(Form1->viewport()->size(), QSize(330, 330));
    EXPECT_TRUE(Form1->horizontalScrollBar()->isVisible());
    EXPECT_TRUE(Form1->verticalScrollBar()->isVisible());
    EXPECT_EQ(Form1->size(), QSize(330 + Form1->verticalScrollBar()->width(),
                                   330 + Form1->horizontalScrollBar()->height()));
    EXPECT_EQ(Form1->Client()->size(), QSize(1000, 800));
}

TEST_F(MainWindow, WindowsCarryTheProgramAndDialogIcons) {
    const QImage program = QImage(Pictures::MainIcon).convertToFormat(QImage::Format_ARGB32);
    const QImage dialog = QImage(Pictures::DialogIcon).convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(program.isNull());
    ASSERT_NE(program, dialog);
    auto iconOf = [](QWidget* window) {
        return window->windowIcon().pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
    };
    EXPECT_EQ(iconOf(Form1), program);
    EXPECT_EQ(iconOf(Form2), dialog);
    // The about box has no icon of its own and shows the program's.
    EXPECT_EQ(iconOf(AboutBox), program);
}

struct Placement {
    const char* name;
    QWidget* (*control)();
    QRect geometry;
};

TEST_F(MainWindow, ControlsLieWhereTheLayoutPutsThem) {
    const Placement placements[] = {
        {"Image3", []() -> QWidget* { return Form1->Image3; }, {0, 50, 1000, 750}},
        {"Edit1", []() -> QWidget* { return Form1->Edit1; }, {104, 0, 60, 35}},
        {"Button1", []() -> QWidget* { return Form1->Button1; }, {248, 0, 56, 25}},
        {"Button2", []() -> QWidget* { return Form1->Button2; }, {184, 0, 50, 25}},
        {"Button3", []() -> QWidget* { return Form1->Button3; }, {318, 0, 50, 25}},
        {"Button4", []() -> QWidget* { return Form1->Button4; }, {376, 0, 65, 25}},
    };
    for (const Placement& p : placements) {
        QWidget* control = p.control();
        EXPECT_EQ(control->geometry(), p.geometry) << p.name;
        EXPECT_TRUE(control->isVisible()) << p.name;
    }
    EXPECT_EQ(Form1->Label1->pos(), QPoint(46, 12));
    // The label is sized to its caption and ends before the result box.
    EXPECT_LT(Form1->Label1->geometry().right(), 104);
    for (TImage* holder : {Form1->Image1, Form1->Image2, Form1->Image4}) {
        EXPECT_TRUE(holder->isHidden());
    }
    EXPECT_EQ(Form1->Image1->GetPicture().Image().size(), QSize(240, 240));
    EXPECT_EQ(Form1->Image2->GetPicture().Image().size(), QSize(20, 20));
    EXPECT_EQ(Form1->Image4->GetPicture().Image().size(), QSize(40, 40));
}

TEST_F(MainWindow, UsesTheIpaFontsAndALargeResultInTheHighlightColour) {
    const QFontInfo label(Form1->Label1->font());
    EXPECT_EQ(label.family(), "IPAPGothic");
    EXPECT_EQ(label.pixelSize(), 12);
    EXPECT_EQ(QFontInfo(Form1->Button1->font()).family(), "IPAPGothic");
    const QFontInfo result(Form1->Edit1->font());
    EXPECT_EQ(result.family(), "IPAPGothic");
    EXPECT_EQ(result.pixelSize(), 27);
    EXPECT_EQ(Form1->Edit1->palette().color(QPalette::Text),
              Form1->Edit1->palette().color(QPalette::Highlight));
    EXPECT_TRUE(Form1->Edit1->isReadOnly());
}

// Every font file a start-up maps costs its pages and a font load; only the game's own font is
// shown at start-up. The application's font, which the error box uses, stays the toolkit's.
TEST_F(MainWindow, StartUpLoadsNoFontButTheOneItShows) {
    QFile maps(QStringLiteral("/proc/self/maps"));
    ASSERT_TRUE(maps.open(QIODevice::ReadOnly | QIODevice::Text));
    std::set<QString> fonts;
    const QRegularExpression fontFile(QStringLiteral("\\S+\\.(ttf|otf|ttc|pfb)$"));
    for (const QByteArray& line : maps.readAll().split('\n')) {
        const QRegularExpressionMatch match = fontFile.match(QString::fromUtf8(line).trimmed());
        if (match.hasMatch()) fonts.insert(QFileInfo(match.captured()).fileName());
    }
    EXPECT_EQ(fonts, std::set<QString>{QStringLiteral("ipagp.ttf")});
    EXPECT_NE(QFontInfo(QGuiApplication::font()).family(), QStringLiteral("IPAPGothic"));
}

TEST_F(MainWindow, PlaySurfaceShowsTheHandAndHasAName) {
    EXPECT_EQ(Form1->Image3->cursor().shape(), Qt::PointingHandCursor);
    QAccessibleInterface* board = QAccessible::queryAccessibleInterface(Form1->Image3);
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->text(QAccessible::Name), QStringLiteral("盤面"));
}

TEST_F(MainWindow, TabRunsFromTheResultBoxThroughTheFourButtons) {
    Form1->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form1));
    EXPECT_EQ(QApplication::focusWidget(), Form1->Edit1);
    const QWidget* order[] = {Form1->Button1, Form1->Button2, Form1->Button3, Form1->Button4,
                              Form1->Edit1};
    for (const QWidget* next : order) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), next);
    }
}

TEST_F(MainWindow, EnterOnTheFocusedZoomButtonZooms) {
    Form1->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form1));
    QTest::keyClick(Form1->Edit1, Qt::Key_Return);
    EXPECT_EQ(BoardState.Scale, 1) << "Enter in the result box pressed a button";
    Form1->Button2->setFocus();
    QTest::keyClick(Form1->Button2, Qt::Key_Return);
    EXPECT_EQ(BoardState.Scale, 2);
}

TEST_F(MainWindow, TakingSevenHundredAndFiftyShowsTheRunningResultAndMarksOnRelease) {
    std::set<int> marked = {0};
    for (const Move& move : SevenHundredAndFifty) {
        PressAt(Form1->Image3, CellCentre(move.cell));
        EXPECT_EQ(Form1->Edit1->text(), move.result);
        EXPECT_TRUE(ShowsBoard(marked)) << "no mark before the release, cell " << move.cell;
        // The play surface holds the pointer: a release far outside the window still counts.
        ReleaseAt(Form1->Image3, QPoint(-150, 900));
        marked.insert(move.cell);
        EXPECT_TRUE(ShowsBoard(marked)) << "mark after the release, cell " << move.cell;
    }
    EXPECT_EQ(TakenCells(), marked);
}

struct IdlePress {
    const char* name;
    int cell;
    Qt::MouseButton button;
};

class PressTakingNothing : public StartedProgram, public testing::WithParamInterface<IdlePress> {};

TEST_P(PressTakingNothing, LeavesResultBoardAndPictureAlone) {
    const IdlePress& press = GetParam();
    const QImage before = Form1->Image3->Canvas().Image().copy();
    PressAt(Form1->Image3, CellCentre(press.cell), press.button);
    EXPECT_EQ(Form1->Edit1->text(), "0");
    ReleaseAt(Form1->Image3, CellCentre(press.cell), press.button);
    EXPECT_EQ(TakenCells(), std::set<int>{0});
    // Not a pixel changed: a second stamp on cell 0 would have changed the mask's ring.
    EXPECT_EQ(Form1->Image3->Canvas().Image(), before);
    EXPECT_EQ(BoardState.Play[Slot::ButtonDown], 0);
}

INSTANTIATE_TEST_SUITE_P(MainWindow, PressTakingNothing,
                         testing::Values(IdlePress{"EmptyCellOfNumberOne", 0, Qt::LeftButton},
                                         IdlePress{"RightButtonOnSeven", 6, Qt::RightButton},
                                         IdlePress{"MiddleButtonOnFifty", 49, Qt::MiddleButton}),
                         [](const testing::TestParamInfo<IdlePress>& info) {
                             return std::string(info.param.name);
                         });

struct BackgroundCase {
    const char* name;
    QWidget* (*target)();
    QPoint point;  // in the target's pixels
    Qt::MouseButton button;
    bool opensSettings;
};

QWidget* ClientArea() { return Form1->Client(); }
QWidget* ResultLabel() { return Form1->Label1; }
QWidget* ResultBox() { return Form1->Edit1; }
QWidget* PlaySurface() { return Form1->Image3; }
QWidget* RestartButton() { return Form1->Button1; }

class PressOnTheWindow : public StartedProgram,
                         public testing::WithParamInterface<BackgroundCase> {};

TEST_P(PressOnTheWindow, OpensSettingsOnlyOnTheBackground) {
    const BackgroundCase& c = GetParam();
    ModalScript script;
    if (c.opensSettings) script.ThenClose();
    PressAt(c.target(), c.point, c.button);
    ReleaseAt(c.target(), c.point, c.button);
    // A right press on the result box opens its context menu, which is no settings dialog.
    if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    if (c.opensSettings) {
        EXPECT_EQ(script.Closed(), QStringList{"Sorimba設定入力画面"});
    }
    EXPECT_TRUE(script.Unexpected().isEmpty()) << script.Unexpected().join(", ").toStdString();
    EXPECT_FALSE(Form2->isVisible());
}

INSTANTIATE_TEST_SUITE_P(
    MainWindow, PressOnTheWindow,
    testing::Values(
        BackgroundCase{"BackgroundRight", ClientArea, Background, Qt::RightButton, true},
        BackgroundCase{"BackgroundLeft", ClientArea, Background, Qt::LeftButton, true},
        BackgroundCase{"BackgroundMiddle", ClientArea, QPoint(300, 40), Qt::MiddleButton, true},
        BackgroundCase{"LabelLeft", ResultLabel, QPoint(3, 5), Qt::LeftButton, false},
        BackgroundCase{"LabelRight", ResultLabel, QPoint(3, 5), Qt::RightButton, false},
        BackgroundCase{"ResultBoxLeft", ResultBox, QPoint(30, 17), Qt::LeftButton, false},
        BackgroundCase{"ResultBoxRight", ResultBox, QPoint(30, 17), Qt::RightButton, false},
        BackgroundCase{"BoardCell", PlaySurface, QPoint(150, 150), Qt::LeftButton, false},
        BackgroundCase{"WhiteBesideBoard", PlaySurface, QPoint(300, 100), Qt::LeftButton, false},
        BackgroundCase{"WhiteBelowBoard", PlaySurface, QPoint(100, 260), Qt::RightButton, false},
        BackgroundCase{"RestartButtonRight", RestartButton, QPoint(10, 10), Qt::RightButton,
                       false}),
    [](const testing::TestParamInfo<BackgroundCase>& info) {
        return std::string(info.param.name);
    });

TEST_F(MainWindow, WhiteBesidePlayBoardBecomesBackgroundAfterAZoom) {
    const QPoint beside(300, 150);  // in the client area: right of the board, below the buttons
    {
        ModalScript script;
        ClickAt(Form1->Client(), beside);
        EXPECT_TRUE(script.Unexpected().isEmpty());
    }
    ClickZoom();
    ClickZoom();
    ASSERT_EQ(Form1->Image3->size(), QSize(240, 240));
    ModalScript script;
    script.ThenClose();
    ClickAt(Form1->Client(), beside);
    EXPECT_EQ(script.Closed(), QStringList{"Sorimba設定入力画面"});
}

TEST_F(MainWindow, ScrollBarsFollowTheZoom) {
    ClickZoom();
    EXPECT_EQ(Form1->size(), QSize(660, 660));
    EXPECT_EQ(Form1->viewport()->size(), QSize(660, 660));
    EXPECT_EQ(Form1->Image3->size(), QSize(480, 480));
    EXPECT_FALSE(Form1->horizontalScrollBar()->isVisible());
    EXPECT_FALSE(Form1->verticalScrollBar()->isVisible());
    // Everything is in view: the version button can be pressed without scrolling.
    EXPECT_TRUE(Form1->viewport()->rect().contains(
        Form1->Button4->geometry().translated(Form1->Client()->pos())));

    ClickZoom();
    EXPECT_EQ(Form1->viewport()->size(), QSize(330, 330));
    EXPECT_EQ(Form1->Image3->size(), QSize(240, 240));
    // Only the buttons reach past the client area now, to the version button's edge at 441.
    EXPECT_TRUE(Form1->horizontalScrollBar()->isVisible());
    EXPECT_FALSE(Form1->verticalScrollBar()->isVisible());
    EXPECT_EQ(Form1->Client()->width(), 441);
    EXPECT_FALSE(Form1->viewport()->rect().intersects(
        Form1->Button4->geometry().translated(Form1->Client()->pos())));
}

TEST_F(MainWindow, ZoomRedrawsTheBoardWithItsMarksAtEachSize) {
    for (int cell : {6, 99, 49}) TakeCell(cell);
    const std::set<int> marked = {0, 6, 49, 99};

    ClickZoom();
    EXPECT_EQ(BoardState.Scale, 2);
    EXPECT_EQ(Form1->Button2->text(), "縮小");
    EXPECT_TRUE(ShowsBoard(marked));
    TakeCell(50);  // the number 51 at double size
    EXPECT_EQ(Form1->Edit1->text(), "6");

    ClickZoom();
    EXPECT_EQ(BoardState.Scale, 1);
    EXPECT_EQ(Form1->Button2->text(), "拡大");
    EXPECT_TRUE(ShowsBoard({0, 6, 49, 50, 99}));
    EXPECT_EQ(Form1->Edit1->text(), "6");
}

struct LanguageCase {
    const char* name;
    bool magnified;
    const char* englishZoom;
    const char* japaneseZoom;
};

class SettingsLanguage : public StartedProgram, public testing::WithParamInterface<LanguageCase> {};

TEST_P(SettingsLanguage, RelabelsTheWindowKeepingTheZoomDirection) {
    const LanguageCase& c = GetParam();
    if (c.magnified) ClickZoom();

    WithSettings([](TForm2* dialog) { Click(dialog->CheckBox2); });
    EXPECT_EQ(Form1->English, 1);
    EXPECT_EQ(Form1->Label1->text(), "Results");
    EXPECT_EQ(Form1->Button1->text(), "Restart");
    EXPECT_EQ(Form1->Button2->text(), c.englishZoom);
    EXPECT_EQ(Form1->Button3->text(), "Close");
    EXPECT_EQ(Form1->Button4->text(), "Version");

    WithSettings([](TForm2* dialog) { Click(dialog->CheckBox2); });
    EXPECT_EQ(Form1->English, 0);
    EXPECT_EQ(Form1->Label1->text(), "計算結果");
    EXPECT_EQ(Form1->Button2->text(), c.japaneseZoom);

    // Nothing changed in the dialog: every caption stays.
    WithSettings([](TForm2*) {});
    EXPECT_EQ(Form1->Button1->text(), "再スタート");
    EXPECT_EQ(Form1->Button2->text(), c.japaneseZoom);
    EXPECT_EQ(BoardState.Scale, c.magnified ? 2 : 1);
}

INSTANTIATE_TEST_SUITE_P(MainWindow, SettingsLanguage,
                         testing::Values(LanguageCase{"Magnified", true, "Reduce", "縮小"},
                                         LanguageCase{"NormalSize", false, "Magnify", "拡大"}),
                         [](const testing::TestParamInfo<LanguageCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(MainWindow, SettingsDoNotTouchTheBoardUntilTheRestart) {
    TakeCell(6);
    WithSettings([](TForm2* dialog) { Click(dialog->RadioGroup1->Button(2)); });
    EXPECT_EQ(Form1->ShowCount, 30);
    EXPECT_EQ(Form1->Edit1->text(), "7");
    EXPECT_TRUE(ShowsBoard({0, 6}));
}

TEST_F(MainWindow, RestartWithCountThirtyLeavesOneToThirtyAndMarksTheRest) {
    TakeCell(6);
    WithSettings([](TForm2* dialog) { Click(dialog->RadioGroup1->Button(2)); });
    Click(Form1->Button1);
    EXPECT_EQ(Form1->Edit1->text(), "0");
    std::set<int> marked;
    for (int cell = 0; cell < CellCount; ++cell) {
        const int number = BoardState.Numbers[cell / 10][cell % 10];
        if (cell < 30) {
            EXPECT_EQ(number, cell + 1) << "cell " << cell;
        } else {
            EXPECT_EQ(number, 0) << "cell " << cell;
            marked.insert(cell);
        }
    }
    EXPECT_TRUE(ShowsBoard(marked));
}

TEST_F(MainWindow, RestartInRandomModeTakesOneNumberFromTheFullBoard) {
    const SecondsSource previous = SetSecondsSource(FixedSeconds);
    Click(Form1->Button1);
    SetSecondsSource(previous);
    const std::set<int> taken = TakenCells();
    ASSERT_EQ(taken.size(), 1u);
    // At second 0 the removal reaches only the numbers 1 to 41.
    EXPECT_LE(*taken.begin(), 40);
    EXPECT_TRUE(ShowsBoard(taken));
    EXPECT_EQ(Form1->Edit1->text(), "0");
}

struct CompletionCase {
    const char* name;
    int english;
    const char* label;
    const char* present;
    const char* back;
};

class CompletionCheck : public StartedProgram,
                        public testing::WithParamInterface<CompletionCase> {};

TEST_P(CompletionCheck, MovingOverAClearedBoardOpensTheDialogInTheActiveLanguage) {
    const CompletionCase& c = GetParam();
    Form1->English = c.english;
    MoveTo(Form1->Image3, QPoint(200, 200));
    EXPECT_FALSE(Form3->isVisible()) << "the start-up board is not cleared";

    ClearBoard();
    QString label, present, back;
    ModalScript script;
    auto readAndClose = [&](QWidget* modal) {
        if (modal != Form3) return false;
        label = Form3->Label1->text();
        present = Form3->Button1->text();
        back = Form3->Button2->text();
        Form3->close();
        return true;
    };
    script.Then(readAndClose).Then(readAndClose);
    MoveTo(Form1->Image3, QPoint(201, 200));
    EXPECT_EQ(label, c.label);
    EXPECT_EQ(present, c.present);
    EXPECT_EQ(back, c.back);
    // The board stays cleared: the next movement opens the dialog again.
    MoveTo(Form1->Image3, QPoint(202, 200));
    EXPECT_TRUE(script.Done());
    // A restart ends it.
    Click(Form1->Button1);
    MoveTo(Form1->Image3, QPoint(203, 200));
    EXPECT_TRUE(script.Unexpected().isEmpty()) << script.Unexpected().join(", ").toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    MainWindow, CompletionCheck,
    testing::Values(CompletionCase{"Japanese", 0, "よくできました！", "パホォーマンス", "戻る"},
                    CompletionCase{"English", 1, "Well done！", "Present", "Return"}),
    [](const testing::TestParamInfo<CompletionCase>& info) {
        return std::string(info.param.name);
    });

struct ClosingCase {
    const char* name;
    void (*close)();
};

class Closing : public StartedProgram, public testing::WithParamInterface<ClosingCase> {};

TEST_P(Closing, StopsTheTimerOfTheCelebrationWindowThatForm4Names) {
    ASSERT_TRUE(Form4->Timer1->Enabled());
    GetParam().close();
    EXPECT_FALSE(Form4->Timer1->Enabled());
    EXPECT_FALSE(Form1->isVisible());
}

INSTANTIATE_TEST_SUITE_P(MainWindow, Closing,
                         testing::Values(ClosingCase{"CloseButton",
                                                     // Only its first 12 pixels are in view.
                                                     [] {
                                                         ClickAt(Form1->Button3, {6, 12});
                                                     }},
                                         ClosingCase{"WindowFrame", [] { Form1->close(); }}),
                         [](const testing::TestParamInfo<ClosingCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(MainWindow, AnErrorInAHandlerIsShownAndPlayGoesOn) {
    struct Seen {
        QString title, text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QMessageBox::StandardButtons buttons;
    } seen;
    ModalScript script;
    script.Then([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (box == nullptr) return false;
        seen = {box->windowTitle(), box->text(), box->icon(), box->standardButtons()};
        box->button(QMessageBox::Ok)->click();
        return true;
    });
    // The restart's random removal reads the clock first.
    const SecondsSource previous = SetSecondsSource(BrokenClock);
    Click(Form1->Button1);
    SetSecondsSource(previous);

    EXPECT_TRUE(script.Done());
    EXPECT_EQ(seen.title, "Sorimba");
    EXPECT_EQ(seen.text, "The clock stopped.");
    EXPECT_EQ(seen.icon, QMessageBox::Critical);
    EXPECT_EQ(seen.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    // The rest of the restart was skipped; the board plays on.
    EXPECT_TRUE(ShowsBoard({0}));
    TakeCell(6);
    EXPECT_EQ(Form1->Edit1->text(), "7");
    EXPECT_TRUE(ShowsBoard({0, 6}));
    EXPECT_TRUE(Form1->isVisible());
}

}  // namespace
