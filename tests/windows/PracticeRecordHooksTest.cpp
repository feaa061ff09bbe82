// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <QAccessible>
#include <QCoreApplication>
#include <QTest>
#include <csignal>
#include <memory>
#include <thread>
#include <vector>

#include "CollectedLines.h"
#include "Form1.h"
#include "Form3.h"
#include "MainWindowSteps.h"
#include "SessionEnd.h"
#include "StartedProgram.h"
#include "Startup.h"
#include "WindowDriver.h"

// What the main window tells the practice record, through its real handlers: the pointer and a
// screen reader each counted as theirs, the line written when the completion dialog opens, the
// next board ended by the closing, and a board ended by the desktop session, through what the
// entry routine sets up for it.
namespace {

using PracticeRecordHooks = StartedProgram;

QPoint CentreOf(int number) {
    const int cell = number - 1;
    return {30 + 20 * (cell % 10), 30 + 20 * (cell / 10)};
}

void PointerTakes(int number) { ClickAt(Form1->Image3, CentreOf(number)); }

void ReaderTakes(int number) {
    QAccessibleInterface* cell =
        QAccessible::queryAccessibleInterface(Form1->Image3)->child(number - 1);
    cell->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCoreApplication::processEvents();
}

TEST_F(PracticeRecordHooks, EveryBoardReachesTheRecordByTheWayItWasPlayed) {
    std::vector<TBoardLine> lines;
    Form1->Record.KeepIn(std::make_unique<CollectedLines>(lines));

    // Twenty numbers, cleared: 20 down to 4 by the pointer, then 1, 2 and 3 by a screen reader,
    // whose last press opens the completion dialog itself.
    WithSettings([](TForm2* dialog) { Click(dialog->RadioGroup1->Button(1)); });
    Click(Form1->Button1);
    for (int number = 20; number >= 4; --number) PointerTakes(number);
    ModalScript script;
    script.Then([&](QWidget* modal) {
        if (modal != Form3) return false;
        EXPECT_EQ(lines.size(), 1u) << "written by the time the dialog shows";
        Form3->close();
        return true;
    });
    for (int number : {1, 2, 3}) ReaderTakes(number);
    EXPECT_TRUE(script.Done());

    // The next board: one number, then the program closes.
    Click(Form1->Button1);
    PointerTakes(9);
    Form1->FormClose();

    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(lines[0].Cleared);
    EXPECT_EQ(lines[0].NumbersAtStart, 20);
    EXPECT_EQ(lines[0].ByPointer, 17);
    EXPECT_EQ(lines[0].ByScreenReader, 3);
    EXPECT_FALSE(lines[1].Cleared);
    EXPECT_EQ(lines[1].Taken, 1);
    EXPECT_EQ(lines[1].Result, 9);
    EXPECT_EQ(lines[0].EndedBy, BoardEnd::Cleared);
    EXPECT_EQ(lines[1].EndedBy, BoardEnd::Closed);
}

// Runs the loop until the signal's byte has been read: one pass sees a pipe already written.
void LetTheLoopRun() {
    for (int pass = 0; pass < 3; ++pass) QCoreApplication::processEvents();
}

// How the desktop ends the program, as the program meets it: a signal, or the toolkit's word
// on a display connection that broke, said on the game's thread (X11) or another (Wayland).
struct SessionEndCase {
    const char* name;
    void (*end)();
    bool closesTheWindow;  // a lost display leaves the windows alone
};

std::ostream& operator<<(std::ostream& out, const SessionEndCase& c) { return out << c.name; }

class PracticeRecordHooksAtSessionEnd : public StartedProgram,
                                        public testing::WithParamInterface<SessionEndCase> {};

TEST_P(PracticeRecordHooksAtSessionEnd, EndsTheBoardInPlayOnceAsTheSessions) {
    std::vector<TBoardLine> lines;
    Form1->Record.KeepIn(std::make_unique<CollectedLines>(lines));
    const auto watching = CloseWithTheSession();
    PointerTakes(30);
    ReaderTakes(12);

    GetParam().end();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !lines.empty(); })) << "no line was written";
    if (GetParam().closesTheWindow) {
        EXPECT_TRUE(QTest::qWaitFor([] { return !Form1->isVisible(); }));
    } else {
        EXPECT_TRUE(Form1->isVisible());
    }
    // A second end, of the same kind or the close itself, writes nothing more.
    GetParam().end();
    LetTheLoopRun();
    Form1->FormClose();

    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].EndedBy, BoardEnd::SessionEnded);
    EXPECT_EQ(lines[0].Taken, 2);
    EXPECT_EQ(lines[0].Result, 18);
    EXPECT_EQ(lines[0].ByPointer, 1);
    EXPECT_EQ(lines[0].ByScreenReader, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Desktop, PracticeRecordHooksAtSessionEnd,
    testing::Values(
        SessionEndCase{"Terminated", [] { std::raise(SIGTERM); }, true},
        SessionEndCase{"HungUp", [] { std::raise(SIGHUP); }, true},
        SessionEndCase{
            "X11ServerGone",
            [] { qWarning("The X11 connection broke (error 1). Did the X11 server die?"); }, false},
        SessionEndCase{"WaylandCompositorGone",
                       [] {
                           std::thread([] {
                               qWarning(
                                   "The Wayland connection broke. Did the Wayland compositor "
                                   "die?");
                           }).join();
                       },
                       false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PracticeRecordHooks, ASignalAfterTheCloseWritesNothingMore) {
    std::vector<TBoardLine> lines;
    Form1->Record.KeepIn(std::make_unique<CollectedLines>(lines));
    const auto watching = CloseWithTheSession();
    PointerTakes(30);
    Form1->close();
    std::raise(SIGTERM);
    LetTheLoopRun();

    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].EndedBy, BoardEnd::Closed);
}

TEST_F(PracticeRecordHooks, ASessionEndWhileADialogIsOpenEndsItsLoopToo) {
    std::vector<TBoardLine> lines;
    Form1->Record.KeepIn(std::make_unique<CollectedLines>(lines));
    const auto watching = CloseWithTheSession();
    PointerTakes(30);
    ModalScript script;
    script.Then([](QWidget* modal) {
        if (modal != Form2) return false;
        std::raise(SIGTERM);
        return true;
    });
    // Returns once the settings dialog's loop has.
    PressAt(Form1->Client(), Background, Qt::RightButton);

    EXPECT_TRUE(script.Done());
    EXPECT_FALSE(Form1->isVisible());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].EndedBy, BoardEnd::SessionEnded);
}

// Started by nohup, the program was asked to outlive its terminal.
TEST_F(PracticeRecordHooks, AHangUpIgnoredAtTheStartStaysIgnored) {
    std::vector<TBoardLine> lines;
    Form1->Record.KeepIn(std::make_unique<CollectedLines>(lines));
    std::signal(SIGHUP, SIG_IGN);
    const auto watching = CloseWithTheSession();
    PointerTakes(30);
    std::raise(SIGHUP);
    LetTheLoopRun();

    EXPECT_TRUE(lines.empty());
    EXPECT_TRUE(Form1->isVisible());
    Form1->FormClose();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].EndedBy, BoardEnd::Closed);
}

}  // namespace
