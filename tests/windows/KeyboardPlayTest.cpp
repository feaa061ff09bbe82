// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QScrollBar>
#include <QTest>
#include <set>
#include <string>
#include <vector>

#include "BoardPixels.h"
#include "Clock.h"
#include "Form1.h"
#include "Form2.h"
#include "Form3.h"
#include "Form4.h"
#include "KeyboardSteps.h"
#include "MainWindowSteps.h"
#include "StartedProgram.h"
#include "StillClock.h"
#include "WindowDriver.h"

// The board by keyboard on the main window as the program starts it: digits aim, arrows move
// the aim or bring it back, Enter or Space takes the aimed cell, Escape, Tab and a pointer press
// put it away. The board starts with the 1 taken: its first number left is the 2, in cell 1.
namespace {

class KeyboardPlayBase : public StartedProgram {
protected:
    void SetUp() override {
        StartedProgram::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        StillClock::Now = MonotonicMilliseconds();
        previous_ = SetMillisecondsSource(&StillClock::Read);
        Form1->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Form1));
    }
    void TearDown() override {
        if (previous_ != nullptr) SetMillisecondsSource(previous_);
    }

    static int Aimed() { return Form1->Image3->AimedCell(); }

private:
    MillisecondsSource previous_ = nullptr;
};

using KeyboardPlay = KeyboardPlayBase;

struct Aiming {
    const char* name;
    const char* keys;
    int aimed;  // NoCell: no aim shows
};

std::ostream& operator<<(std::ostream& out, const Aiming& c) { return out << c.keys; }

class KeysAim : public KeyboardPlayBase, public testing::WithParamInterface<Aiming> {};

const Aiming Aimings[] = {
    {"ThreeSevenAimsAtThirtySeven", "3 7", 36},
    {"OneZeroZeroAimsAtAHundred", "1 0 0", 99},
    {"FourFiveSixAimsAtFortyFiveThenSix", "4 5 6", 5},
    {"TheKeypadDigitsAimToo", "kp4 kp2", 41},
    {"ALoneZeroAimsAtNothing", "0", NoCell},
    {"ADigitJustBeforeThePauseGoesOn", "3 +1499 7", 36},
    {"ADigitAfterThePauseBeginsANewNumber", "3 +1500 7", 6},
    {"TheCellOfATakenNumberCanBeAimedAt", "1", 0},
    {"UpStopsAtTheTopRow", "5 Up Up", 4},
    {"LeftStopsAtTheFirstColumn", "4 1 Left Left", 40},
    {"RightStopsAtTheLastColumn", "3 0 Right", 29},
    {"DownStopsAtTheBottomRow", "9 5 Down", 94},
    {"ArrowsWalkTheBoard", "1 Right Right Down", 12},
    {"AnArrowOnAFreshBoardAimsAtTheFirstNumberLeft", "Down", 1},
    {"TheNextArrowMovesThatAim", "Down Right", 2},
    {"AnArrowAfterEscapeBringsTheAimBackWhereItWas", "3 7 Escape Left", 36},
    {"AnArrowAfterTabBringsTheAimBack", "3 7 Tab Up", 36},
    {"AnArrowBringsBackTheCellTheArrowsLeft", "3 7 Right Escape Down", 37},
    {"ArrowsHeldWithModifiersMoveAsPlainOnes", "3 7 Ctrl+Right Shift+Down Alt+Left", 46},
    {"EscapePutsTheAimAway", "3 7 Escape", NoCell},
    {"TabPutsTheAimAway", "3 7 Tab", NoCell},
    {"BacktabPutsTheAimAway", "3 7 Backtab", NoCell},
    {"ADigitAfterEscapeAimsAfresh", "3 Escape 7", 6},
};

TEST_P(KeysAim, AtTheCellOfTheNumberTyped) {
    ASSERT_TRUE(Type(GetParam().keys));
    EXPECT_EQ(Aimed(), GetParam().aimed);
    EXPECT_EQ(Form1->KeyboardPlay->AimedCell(), GetParam().aimed);
}

INSTANTIATE_TEST_SUITE_P(Sequences, KeysAim, testing::ValuesIn(Aimings),
                         [](const testing::TestParamInfo<Aiming>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(KeyboardPlay, SevenHundredAndFiftyTakenByEnterLeaveFiftySevenAndTheirMarks) {
    std::set<int> marked = {0};
    ASSERT_TRUE(Type("7 Enter"));
    EXPECT_EQ(Form1->Edit1->text(), "7");
    ASSERT_TRUE(Type("1 0 0 KpEnter"));
    EXPECT_EQ(Form1->Edit1->text(), "107");
    ASSERT_TRUE(Type("5 0 Space"));
    EXPECT_EQ(Form1->Edit1->text(), "57");
    for (const Move& move : SevenHundredAndFifty) marked.insert(move.cell);
    EXPECT_EQ(TakenCells(), marked);
    // Stamped into the board's picture under the frame, as a pointer's release stamps them.
    EXPECT_TRUE(ShowsBoard(marked));
    EXPECT_EQ(Aimed(), 49) << "the aim stays on the cell it took";
    // A second take of the same cell is a press on an empty cell: nothing.
    ASSERT_TRUE(Type("Enter"));
    EXPECT_EQ(Form1->Edit1->text(), "57");
    EXPECT_EQ(BoardState.Play[Slot::ButtonDown], 0) << "the take was released";
}

// A control of the main window in the focus, and arrows typed there: the focus never moves, so
// that keys mashed at random never walk it to 閉じる for an Enter to press.
struct FocusedArrows {
    const char* name;
    int control;  // 0: the result box, 1 to 4: 再スタート, 拡大, 閉じる, Version
    const char* keys;
    int aimed;
};

std::ostream& operator<<(std::ostream& out, const FocusedArrows& c) { return out << c.keys; }

QWidget* MainControl(int index) {
    QWidget* const controls[] = {Form1->Edit1, Form1->Button1, Form1->Button2, Form1->Button3,
                                 Form1->Button4};
    return controls[index];
}

class ArrowsOnAControl : public KeyboardPlayBase,
                         public testing::WithParamInterface<FocusedArrows> {};

const FocusedArrows ControlArrows[] = {
    {"RightOnRestart", 1, "Right", 1},
    {"LeftOnZoom", 2, "Left", 1},
    {"UpAndDownOnClose", 3, "Up Escape Down", 1},
    {"LeftOnVersionAgainAndAgain", 4, "Left Escape Left Escape Left", 1},
    {"ArrowsInTheResultBox", 0, "Right Right Left", 1},
    {"ArrowsHeldWithModifiersOnRestart", 1, "Ctrl+Right Escape Shift+Left Escape Alt+Up", 1},
    {"ArrowsWithTheAimShowingOnZoom", 2, "3 7 Right Down", 47},
};

TEST_P(ArrowsOnAControl, KeepTheFocusAndAim) {
    QWidget* control = MainControl(GetParam().control);
    control->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), control);
    ASSERT_TRUE(Type(GetParam().keys));
    EXPECT_EQ(QApplication::focusWidget(), control) << "an arrow moved the focus";
    EXPECT_EQ(Aimed(), GetParam().aimed);
}

INSTANTIATE_TEST_SUITE_P(Keys, ArrowsOnAControl, testing::ValuesIn(ControlArrows),
                         [](const testing::TestParamInfo<FocusedArrows>& info) {
                             return std::string(info.param.name);
                         });

int FirstNumberLeft() {
    for (int cell = 0; cell < CellCount; ++cell) {
        if (BoardState.Numbers[cell / 10][cell % 10] != 0) return cell;
    }
    return NoCell;
}

TEST_F(KeyboardPlay, AfterARestartAnArrowAimsAtTheNewBoardsFirstNumber) {
    ASSERT_TRUE(Type("3 7"));
    Click(Form1->Button1);
    ASSERT_EQ(Aimed(), NoCell);
    const int first = FirstNumberLeft();
    ASSERT_NE(first, 36);
    ASSERT_TRUE(Type("Down"));
    EXPECT_EQ(Aimed(), first);
}

TEST_F(KeyboardPlay, AfterAZoomAnArrowBringsTheAimBack) {
    ASSERT_TRUE(Type("3 7"));
    Click(Form1->Button2);
    ASSERT_EQ(Aimed(), NoCell);
    ASSERT_TRUE(Type("Down"));
    EXPECT_EQ(Aimed(), 36);
}

TEST_F(KeyboardPlay, OnAnEmptyBoardArrowsAimAtNothingAndLeaveTheFocusOnClose) {
    ClearBoard();
    Form1->Button3->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(Type("Left Down Left Up"));
    EXPECT_EQ(Aimed(), NoCell);
    EXPECT_EQ(QApplication::focusWidget(), Form1->Button3);
}

// The dialogs keep their arrows: the count group's items in the settings, the buttons of the
// completion dialog. The main window's aim stays away meanwhile.
TEST_F(KeyboardPlay, ArrowsInTheSettingsDialogWalkItsCountGroup) {
    ASSERT_TRUE(Type("3 7 Escape"));
    QWidget* afterDown = nullptr;
    QWidget* afterUp = nullptr;
    int aimedInDialog = 0;
    WithSettings([&](TForm2* dialog) {
        dialog->activateWindow();
        if (!QTest::qWaitForWindowActive(dialog)) return;
        dialog->RadioGroup1->Button(2)->setFocus(Qt::TabFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        afterDown = QApplication::focusWidget();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        afterUp = QApplication::focusWidget();
        aimedInDialog = Aimed();
    });
    EXPECT_EQ(afterDown, Form2->RadioGroup1->Button(3));
    EXPECT_EQ(afterUp, Form2->RadioGroup1->Button(2));
    EXPECT_EQ(aimedInDialog, NoCell);
    EXPECT_EQ(Aimed(), NoCell);
}

TEST_F(KeyboardPlay, ArrowsInTheCompletionDialogWalkItsButtons) {
    ClearBoard();
    BoardState.Numbers[0][4] = 5;
    BoardState.Play[Slot::Total] = 5;
    QWidget* afterRight = nullptr;
    QWidget* afterLeft = nullptr;
    int aimedInDialog = 0;
    ModalScript script;
    script
        .Then([&](QWidget* modal) {
            // Present opens the celebration; the return button shows once it is closed.
            if (modal != Form3 || QApplication::focusWidget() != Form3->Button1) return false;
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
            return true;
        })
        .Then([&](QWidget* modal) {
            auto* celebration = qobject_cast<TForm4*>(modal);
            if (celebration == nullptr) return false;
            celebration->close();
            return true;
        })
        .Then([&](QWidget* modal) {
            if (modal != Form3) return false;
            if (!Form3->isActiveWindow()) {
                Form3->activateWindow();
                return false;
            }
            if (QApplication::focusWidget() != Form3->Button1) return false;
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
            afterRight = QApplication::focusWidget();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
            afterLeft = QApplication::focusWidget();
            aimedInDialog = Aimed();
            Form3->close();
            return true;
        });
    ASSERT_TRUE(Type("5 Enter"));
    EXPECT_TRUE(script.Done());
    EXPECT_TRUE(script.Unexpected().isEmpty()) << script.Unexpected().join(", ").toStdString();
    EXPECT_EQ(afterRight, Form3->Button2);
    EXPECT_EQ(afterLeft, Form3->Button1);
    EXPECT_EQ(aimedInDialog, NoCell);
}

TEST_F(KeyboardPlay, APointerPressAnywherePutsTheAimAway) {
    ASSERT_TRUE(Type("3 7"));
    ClickAt(Form1->Edit1, QPoint(5, 5));
    EXPECT_EQ(Aimed(), NoCell);
    // A press on the board takes its own cell, not the aimed one.
    ASSERT_TRUE(Type("3 7"));
    TakeCell(6);
    EXPECT_EQ(Aimed(), NoCell);
    EXPECT_EQ(Form1->Edit1->text(), "7");
    EXPECT_EQ(BoardState.Numbers[3][6], 37);
}

TEST_F(KeyboardPlay, RestartAndZoomPutTheAimAway) {
    ASSERT_TRUE(Type("3 7"));
    Click(Form1->Button1);
    EXPECT_EQ(Aimed(), NoCell) << "restart";
    ASSERT_TRUE(Type("3 7"));
    Click(Form1->Button2);
    EXPECT_EQ(Aimed(), NoCell) << "zoom";
}

TEST_F(KeyboardPlay, AnOpeningDialogPutsTheAimAway) {
    ASSERT_TRUE(Type("3 7"));
    int aimedInDialog = 0;
    ModalScript script;
    script.Then([&](QWidget* modal) {
        aimedInDialog = Aimed();
        // Keys typed into the dialog are the dialog's.
        QTest::keyClick(modal, Qt::Key_4);
        modal->close();
        return true;
    });
    // The about box, opened by its button as an assistive tool presses it.
    Form1->Button4->click();
    ASSERT_TRUE(script.Done());
    EXPECT_EQ(aimedInDialog, NoCell);
    EXPECT_EQ(Aimed(), NoCell);
}

struct FocusedButtonKey {
    const char* name;
    const char* aim;  // keys typed before, with the restart button in the focus
    const char* key;
    bool restarts;
};

std::ostream& operator<<(std::ostream& out, const FocusedButtonKey& c) {
    return out << c.aim << " then " << c.key;
}

class KeyOnTheRestartButton : public KeyboardPlayBase,
                              public testing::WithParamInterface<FocusedButtonKey> {};

const FocusedButtonKey RestartKeys[] = {
    {"EnterWithoutAnAimRestarts", "", "Enter", true},
    {"SpaceWithoutAnAimRestarts", "", "Space", true},
    {"EnterAfterEscapeRestarts", "5 0 Escape", "Enter", true},
    {"EnterWithAnAimTakesTheCell", "5 0", "Enter", false},
    {"SpaceWithAnAimTakesTheCell", "5 0", "Space", false},
    {"KeypadEnterWithAnAimTakesTheCell", "5 0", "KpEnter", false},
};

int FixedSeconds() { return 0; }

TEST_P(KeyOnTheRestartButton, RestartsOnlyWithoutAnAim) {
    // A restart then takes a random number below 41, never the 100.
    const SecondsSource seconds = SetSecondsSource(FixedSeconds);
    TakeCell(99);
    ASSERT_EQ(Form1->Edit1->text(), "100");
    Form1->Button1->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(Type(GetParam().aim));
    ASSERT_EQ(QApplication::focusWidget(), Form1->Button1);
    ASSERT_TRUE(Type(GetParam().key));
    SetSecondsSource(seconds);
    if (GetParam().restarts) {
        EXPECT_EQ(BoardState.Numbers[9][9], 100) << "no restart";
        EXPECT_EQ(Form1->Edit1->text(), "0");
    } else {
        EXPECT_EQ(BoardState.Numbers[9][9], 0) << "the button restarted the board";
        EXPECT_EQ(BoardState.Numbers[4][9], 0) << "the aimed 50 was not taken";
        EXPECT_EQ(Form1->Edit1->text(), "50");
        EXPECT_EQ(Aimed(), 49);
    }
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyOnTheRestartButton, testing::ValuesIn(RestartKeys),
                         [](const testing::TestParamInfo<FocusedButtonKey>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(KeyboardPlay, TheScreenIsTodaysUntilAKeyAndAgainAfterEscape) {
    const QImage before = Shot(Form1);
    // Nothing lies over the board: the play surface shows its picture as it is.
    const QImage surface = Shot(Form1->Image3);
    const QImage& canvas = Form1->Image3->Canvas().Image();
    ASSERT_EQ(surface.size(), canvas.size());
    EXPECT_EQ(surface, canvas.convertToFormat(QImage::Format_RGB32));
    EXPECT_EQ(QApplication::focusWidget(), Form1->Edit1);

    ASSERT_TRUE(Type("3 7"));
    EXPECT_NE(Shot(Form1), before);
    ASSERT_TRUE(Type("Escape"));
    EXPECT_EQ(Shot(Form1), before);
    EXPECT_EQ(QApplication::focusWidget(), Form1->Edit1);
}

// Cells of every kind of place: corners, edges and the middle, a taken one.
const int FramedCells[] = {0, 9, 36, 90, 99, 54};

TEST_F(KeyboardPlay, TheFrameLiesOnTheCellAtNormalSize) {
    for (int cell : FramedCells) ExpectFrameOnCell(cell);
}

TEST_F(KeyboardPlay, TheFrameLiesOnTheCellWhenMagnified) {
    Click(Form1->Button2);
    ASSERT_EQ(BoardState.Scale, 2);
    for (int cell : FramedCells) ExpectFrameOnCell(cell);
}

// Whether a reader is told is for the accessibility bus to show (the offscreen platform has no
// reader to tell); what it finds when it asks is here.
TEST_F(KeyboardPlay, TheAimedCellIsTheTablesFocusedCell) {
    QAccessibleInterface* board = QAccessible::queryAccessibleInterface(Form1->Image3);
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->focusChild(), nullptr);
    EXPECT_FALSE(board->child(36)->state().focusable);
    ASSERT_TRUE(Type("3 7"));
    EXPECT_EQ(board->focusChild(), board->child(36));
    EXPECT_TRUE(board->child(36)->state().focused);
    EXPECT_TRUE(board->child(36)->state().focusable);
    EXPECT_FALSE(board->child(2)->state().focused);
    ASSERT_TRUE(Type("Down"));
    EXPECT_EQ(board->focusChild(), board->child(46));
    EXPECT_FALSE(board->child(36)->state().focused);
    ASSERT_TRUE(Type("Escape"));
    EXPECT_EQ(board->focusChild(), nullptr);
    EXPECT_FALSE(board->child(46)->state().focused);
}

// The whole end of a board by keyboard: the last number taken with Enter opens the completion
// dialog with the present button in the focus; Space opens the celebration, whose close button
// Enter presses; Tab reaches the return button and Enter presses it.
TEST_F(KeyboardPlay, ABoardFinishedByKeyboardIsCelebratedAndLeftByKeyboard) {
    ClearBoard();
    BoardState.Numbers[0][4] = 5;
    BoardState.Play[Slot::Total] = 5;
    std::vector<std::string> faults;
    const auto expect = [&](bool ok, const char* what) {
        if (!ok) faults.emplace_back(what);
    };
    ModalScript script;
    script
        .Then([&](QWidget* modal) {
            if (modal != Form3 || QApplication::focusWidget() == nullptr) return false;
            expect(Aimed() == NoCell, "the aim showed under the dialog");
            expect(QApplication::focusWidget() == Form3->Button1, "present not in the focus");
            expect(Form3->testAttribute(Qt::WA_KeyboardFocusChange), "no focus frame on present");
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
            return true;
        })
        .Then([&](QWidget* modal) {
            auto* celebration = qobject_cast<TForm4*>(modal);
            if (celebration == nullptr || QApplication::focusWidget() == nullptr) return false;
            expect(QApplication::focusWidget() == celebration->Button1, "close not in the focus");
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            return true;
        })
        .Then([&](QWidget* modal) {
            if (modal != Form3) return false;
            // The offscreen platform activates no window when one closes; a window manager
            // gives the dialog back its activation, and with it its focused button.
            if (!Form3->isActiveWindow()) {
                Form3->activateWindow();
                return false;
            }
            expect(QApplication::focusWidget() == Form3->Button1, "present lost the focus");
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            expect(QApplication::focusWidget() == Form3->Button2, "Tab did not reach return");
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            return true;
        });
    ASSERT_TRUE(Type("5 Enter"));
    EXPECT_TRUE(script.Done());
    EXPECT_TRUE(script.Unexpected().isEmpty()) << script.Unexpected().join(", ").toStdString();
    for (const std::string& fault : faults) ADD_FAILURE() << fault;
    EXPECT_EQ(Form1->Edit1->text(), "0");
    // Left to the pointer again for the next showing.
    for (QPushButton* button : {Form3->Button1, Form3->Button2}) {
        EXPECT_EQ(button->focusPolicy(), Qt::ClickFocus);
        EXPECT_FALSE(button->hasFocus());
    }
}

// A board finished by the pointer opens the completion dialog as it always has: nothing in the
// focus, so Space and Enter press nothing.
TEST_F(KeyboardPlay, ABoardFinishedByThePointerLeavesTheDialogToThePointer) {
    ClearBoard();
    QWidget* focusInDialog = Form1;
    bool stillShowing = false;
    ModalScript script;
    script.Then([&](QWidget* modal) {
        if (modal != Form3 || !Form3->isActiveWindow()) return false;
        focusInDialog = Form3->focusWidget();
        for (Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Tab, Qt::Key_Space}) {
            QTest::keyClick(Form3->windowHandle(), key);
        }
        stillShowing = Form3->isVisible() && QApplication::activeModalWidget() == Form3;
        Form3->close();
        return true;
    });
    MoveTo(Form1->Image3, CellCentre(50));
    EXPECT_TRUE(script.Done());
    EXPECT_TRUE(script.Unexpected().isEmpty()) << script.Unexpected().join(", ").toStdString();
    EXPECT_EQ(focusInDialog, nullptr);
    EXPECT_TRUE(stillShowing);
}

}  // namespace
