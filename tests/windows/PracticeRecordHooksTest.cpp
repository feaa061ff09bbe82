// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <QAccessible>
#include <QCoreApplication>
#include <memory>
#include <vector>

#include "CollectedLines.h"
#include "Form1.h"
#include "Form3.h"
#include "MainWindowSteps.h"
#include "StartedProgram.h"
#include "WindowDriver.h"

// What the main window tells the practice record, through its real handlers: the pointer and a
// screen reader each counted as theirs, the line written when the completion dialog opens, and
// the next board ended by the closing.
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
}

}  // namespace
