// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QCoreApplication>
#include <QTest>
#include <set>
#include <vector>

#include "BoardPixels.h"
#include "Form1.h"
#include "Form2.h"
#include "Form3.h"
#include "MainWindowSteps.h"
#include "StartedProgram.h"
#include "WindowDriver.h"

// The board as a screen reader finds it on the main window: a table of the 100 cells that
// names each by its number, or says it is taken, and presses one as a left click does.
namespace {

using BoardReader = StartedProgram;

QAccessibleInterface* Board() { return QAccessible::queryAccessibleInterface(Form1->Image3); }

QAccessibleInterface* Cell(int cell) { return Board()->child(cell); }

QString NameOf(int cell) { return Cell(cell)->text(QAccessible::Name); }

// The press a screen reader asks for; it runs from the event loop, as a click would.
void ReaderPresses(int cell) {
    QAccessibleActionInterface* action = Cell(cell)->actionInterface();
    ASSERT_NE(action, nullptr) << "cell " << cell;
    action->doAction(QAccessibleActionInterface::pressAction());
    QCoreApplication::processEvents();
}

// The names the cells should carry: numbers where BoardState still has them.
QString ExpectedName(int cell, const char* taken) {
    const int32_t number = BoardState.Numbers[cell / 10][cell % 10];
    return number != 0 ? QString::number(number) : QString::fromUtf8(taken);
}

testing::AssertionResult NamesMatchTheBoard(const char* taken) {
    for (int cell = 0; cell < CellCount; ++cell) {
        if (NameOf(cell) != ExpectedName(cell, taken)) {
            return testing::AssertionFailure()
                   << "cell " << cell << " is named " << NameOf(cell).toStdString() << ", not "
                   << ExpectedName(cell, taken).toStdString();
        }
    }
    return testing::AssertionSuccess();
}

// Whether `target` can be reached from `from` going down the accessible tree, as a screen reader
// finds it from the window.
bool Reaches(QAccessibleInterface* from, QAccessibleInterface* target, int depth = 8) {
    if (from == target) return true;
    if (from == nullptr || depth == 0) return false;
    for (int i = 0; i < from->childCount(); ++i) {
        if (Reaches(from->child(i), target, depth - 1)) return true;
    }
    return false;
}

const char* const Taken = "取った";

TEST_F(BoardReader, FindsATableOfHundredCellsRowByRowAndNothingShowsOnScreen) {
    const QImage before = Form1->grab().toImage();
    QWidget* const focusBefore = QApplication::focusWidget();

    QAccessibleInterface* board = Board();
    ASSERT_NE(board, nullptr);
    EXPECT_TRUE(Reaches(QAccessible::queryAccessibleInterface(Form1), board));
    EXPECT_EQ(board->role(), QAccessible::Table);
    QAccessibleTableInterface* table = board->tableInterface();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->rowCount(), 10);
    EXPECT_EQ(table->columnCount(), 10);
    ASSERT_EQ(board->childCount(), 100);
    for (int cell = 0; cell < CellCount; ++cell) {
        const int row = cell / 10, column = cell % 10;
        QAccessibleInterface* child = board->child(cell);
        ASSERT_NE(child, nullptr) << "cell " << cell;
        EXPECT_EQ(child->role(), QAccessible::Cell) << "cell " << cell;
        EXPECT_EQ(child->parent(), board) << "cell " << cell;
        EXPECT_EQ(board->indexOfChild(child), cell);
        EXPECT_EQ(table->cellAt(row, column), child) << "cell " << cell;
        ASSERT_NE(child->tableCellInterface(), nullptr) << "cell " << cell;
        EXPECT_EQ(child->tableCellInterface()->rowIndex(), row);
        EXPECT_EQ(child->tableCellInterface()->columnIndex(), column);
        EXPECT_EQ(child->text(QAccessible::Name),
                  cell == 0 ? QString::fromUtf8(Taken) : QString::number(cell + 1));
        // Where the pointer takes the cell's number.
        const QRect place(Form1->Image3->mapToGlobal(QPoint(20 + 20 * column, 20 + 20 * row)),
                          QSize(20, 20));
        EXPECT_EQ(child->rect(), place) << "cell " << cell;
        EXPECT_EQ(board->childAt(place.center().x(), place.center().y()), child);
        ASSERT_NE(child->actionInterface(), nullptr);
        EXPECT_EQ(child->actionInterface()->actionNames(),
                  QStringList{QAccessibleActionInterface::pressAction()});
        EXPECT_FALSE(child->state().focusable) << "cell " << cell;
    }
    for (QPoint beside : {QPoint(19, 100), QPoint(220, 100), QPoint(500, 300)}) {
        const QPoint global = Form1->Image3->mapToGlobal(beside);
        EXPECT_EQ(board->childAt(global.x(), global.y()), nullptr);
    }

    EXPECT_EQ(Form1->Image3->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(QApplication::focusWidget(), focusBefore);
    EXPECT_EQ(Form1->grab().toImage(), before);
}

TEST_F(BoardReader, PressesTakeSevenHundredAndFiftyAsClicksDo) {
    std::set<int> marked = {0};
    for (const Move& move : SevenHundredAndFifty) {
        ReaderPresses(move.cell);
        EXPECT_EQ(Form1->Edit1->text(), move.result);
        marked.insert(move.cell);
        EXPECT_TRUE(ShowsBoard(marked)) << "mark on cell " << move.cell;
        EXPECT_EQ(NameOf(move.cell), Taken);
        EXPECT_EQ(BoardState.Play[Slot::ButtonDown], 0) << "the press was not released";
    }
    EXPECT_EQ(TakenCells(), marked);

    // A taken cell takes nothing and gets no second stamp, as under the pointer.
    const QImage before = Form1->Image3->Canvas().Image().copy();
    ReaderPresses(6);
    EXPECT_EQ(Form1->Edit1->text(), "57");
    EXPECT_EQ(Form1->Image3->Canvas().Image(), before);
}

TEST_F(BoardReader, NamesFollowTheRestartTheLanguageAndTheZoom) {
    WithSettings([](TForm2* dialog) { Click(dialog->RadioGroup1->Button(1)); });
    ASSERT_EQ(Form1->ShowCount, 20);
    Click(Form1->Button1);
    for (int cell = 0; cell < CellCount; ++cell) {
        EXPECT_EQ(NameOf(cell), cell < 20 ? QString::number(cell + 1) : QString::fromUtf8(Taken))
            << "cell " << cell;
    }

    WithSettings([](TForm2* dialog) { Click(dialog->CheckBox2); });
    ASSERT_EQ(Form1->English, 1);
    EXPECT_TRUE(NamesMatchTheBoard("taken"));

    Click(Form1->Button2);
    ASSERT_EQ(BoardState.Scale, 2);
    EXPECT_TRUE(NamesMatchTheBoard("taken"));
    EXPECT_EQ(Cell(99)->rect(), QRect(Form1->Image3->mapToGlobal(QPoint(400, 400)), QSize(40, 40)));
    ReaderPresses(19);
    EXPECT_EQ(Form1->Edit1->text(), "20");
    std::set<int> marked = TakenCells();
    EXPECT_TRUE(ShowsBoard(marked));
    EXPECT_EQ(NameOf(19), "taken");

    WithSettings([](TForm2* dialog) { Click(dialog->CheckBox2); });
    EXPECT_TRUE(NamesMatchTheBoard(Taken));
}

TEST_F(BoardReader, TakingTheLastNumberOpensTheCompletionDialog) {
    ClearBoard();
    BoardState.Numbers[3][3] = 34;
    BoardState.Play[Slot::Total] = 34;
    ModalScript script;
    script.Then([](QWidget* modal) {
        if (modal != Form3) return false;
        Form3->close();
        return true;
    });
    ReaderPresses(33);
    EXPECT_TRUE(script.Done()) << "no completion dialog";
    EXPECT_TRUE(script.Unexpected().isEmpty()) << script.Unexpected().join(", ").toStdString();
    EXPECT_EQ(Form1->Edit1->text(), "0");
}

TEST_F(BoardReader, PressWhileADialogIsOpenTakesNothing) {
    WithSettings([](TForm2*) {
        Cell(6)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCoreApplication::processEvents();
    });
    EXPECT_EQ(Form1->Edit1->text(), "0");
    EXPECT_EQ(NameOf(6), "7");
    EXPECT_TRUE(ShowsBoard({0}));
}

}  // namespace
