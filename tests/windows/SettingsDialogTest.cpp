// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QFontInfo>
#include <functional>

#include "BoardState.h"
#include "Form1.h"
#include "Form2.h"
#include "StartedProgram.h"
#include "WindowDriver.h"

namespace {

// The dialog shown without the modal loop, so that a test can click through it step by step.
// The modal showing from the main window is covered by the main window's tests.
class SettingsDialog : public StartedProgram {
protected:
    void SetUp() override {
        StartedProgram::SetUp();
        // A skip or fatal failure in the base SetUp returns only from that function, so this one
        // has to check for itself before it touches Form2.
        if (IsSkipped() || HasFatalFailure()) return;
        Form2->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form2));
    }
    void TearDown() override {
        // TearDown also runs after SetUp gave up early, when Form2 may still be null.
        if (Form2 != nullptr) Form2->hide();
    }

    // Items count from 0 and rise in tens, so index 2 is the item "30" and index 9 is "100".
    static void ClickItem(int index) { Click(Form2->RadioGroup1->Button(index)); }

    // Asks the buttons themselves instead of ItemIndex(), so a group whose index and visible marks
    // disagree is noticed.
    static int CheckedItems() {
        int checked = 0;
        for (int i = 0; i < Form2->RadioGroup1->Count(); ++i) {
            if (Form2->RadioGroup1->Button(i)->isChecked()) ++checked;
        }
        return checked;
    }
};

TEST_F(SettingsDialog, FirstShowingOffersJapaneseRandomModeAndNoCount) {
    EXPECT_EQ(Form2->windowTitle(), "Sorimba設定入力画面");
    // This two-language text belongs to the untouched dialog; once the box has been clicked it
    // reads "English" or "日本語".
    EXPECT_EQ(Form2->CheckBox2->text(), "日本語->English");
    EXPECT_FALSE(Form2->CheckBox2->isChecked());
    EXPECT_EQ(Form2->Label2->text(), "問題表示数");
    EXPECT_EQ(Form2->CheckBox1->text(), "ランダム");
    EXPECT_TRUE(Form2->CheckBox1->isChecked());
    EXPECT_EQ(Form2->RadioGroup1->ItemIndex(), -1);
    EXPECT_EQ(CheckedItems(), 0);
    EXPECT_EQ(Form2->Button1->text(), "Ok");
    EXPECT_EQ(Form2->Button2->text(), "Cansel");
    QStringList items;
    for (int i = 0; i < Form2->RadioGroup1->Count(); ++i) items << Form2->RadioGroup1->Item(i);
    EXPECT_EQ(items.join(' '), "10 20 30 40 50 60 70 80 90 100");
    EXPECT_EQ(BoardState.RandomRemoval, 1);
    EXPECT_EQ(BoardState.CountChosen, 0);
}

TEST_F(SettingsDialog, LiesWhereTheLayoutPutsIt) {
    EXPECT_EQ(Form2->pos(), QPoint(192, 107));
    EXPECT_EQ(QFontInfo(Form2->font()).family(), "IPAPGothic");
    EXPECT_EQ(QFontInfo(Form2->font()).pixelSize(), 12);
    struct Placement {
        const char* name;
        QWidget* control;
        QRect geometry;
    };
    // Each rectangle is x, y, width, height in the parent's coordinates.
    const Placement placements[] = {
        {"Button1", Form2->Button1, {0, 96, 50, 25}},
        {"Button2", Form2->Button2, {0, 144, 50, 25}},
        {"CheckBox1", Form2->CheckBox1, {0, 56, 120, 25}},
        {"RadioGroup1", Form2->RadioGroup1, {126, 2, 57, 169}},
        {"CheckBox2", Form2->CheckBox2, {0, 0, 110, 17}},
    };
    for (const Placement& p : placements) EXPECT_EQ(p.control->geometry(), p.geometry) << p.name;
    // Only the position is fixed for the label, because its size follows the text of the current
    // language.
    EXPECT_EQ(Form2->Label2->pos(), QPoint(0, 32));
    // Every item lies inside the group, one below the other.
    for (int i = 0; i < Form2->RadioGroup1->Count(); ++i) {
        const QRect item = Form2->RadioGroup1->Button(i)->geometry();
        EXPECT_TRUE(Form2->RadioGroup1->rect().contains(item)) << "item " << i;
        if (i > 0) {
            // QRect::bottom() is the last row inside the rectangle, so an item directly below
            // another has a top of bottom() + 1.
            EXPECT_GE(item.top(), Form2->RadioGroup1->Button(i - 1)->geometry().bottom());
        }
    }
}

// In an ordinary Qt dialog Enter can press a default button while another control has the focus.
// Here it must neither close the dialog nor toggle the check box, and it works on a button only
// when that button has the focus.
TEST_F(SettingsDialog, EnterPressesOnlyTheFocusedButton) {
    Form2->activateWindow();
    // Keyboard focus exists only in the active window; being exposed is not enough.
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form2));
    const bool random = Form2->CheckBox1->isChecked();
    Form2->CheckBox1->setFocus();
    QTest::keyClick(Form2->CheckBox1, Qt::Key_Return);
    EXPECT_TRUE(Form2->isVisible()) << "Enter on a check box closed the dialog";
    EXPECT_EQ(Form2->CheckBox1->isChecked(), random);

    Form2->Button2->setFocus();
    QTest::keyClick(Form2->Button2, Qt::Key_Return);
    EXPECT_FALSE(Form2->isVisible());
}

TEST_F(SettingsDialog, TabOrderStartsWithOkAndEndsWithTheLanguageBox) {
    Form2->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form2));
    EXPECT_EQ(QApplication::focusWidget(), Form2->Button1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), Form2->Button2);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), Form2->CheckBox1);
    // Three steps back from CheckBox1 pass Button2 and Button1 and then wrap round to the end of
    // the chain, which shows CheckBox2 to be last without tabbing through the group.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), Form2->CheckBox2);
}

TEST_F(SettingsDialog, CheckingRandomModeClearsTheChosenCountWithoutRunningItsHandler) {
    ClickItem(2);
    EXPECT_EQ(BoardState.CountChosen, 1);
    EXPECT_EQ(Form1->ShowCount, 30);

    Click(Form2->CheckBox1);  // now unchecked
    EXPECT_EQ(BoardState.RandomRemoval, 0);
    EXPECT_EQ(Form2->CheckBox1->text(), "表示数選択");
    // Leaving random mode keeps both the selected item and its count; only entering the mode
    // clears them.
    EXPECT_EQ(Form2->RadioGroup1->ItemIndex(), 2);
    EXPECT_EQ(Form1->ShowCount, 30);

    Click(Form2->CheckBox1);  // checked again
    EXPECT_EQ(BoardState.RandomRemoval, 1);
    EXPECT_EQ(Form2->CheckBox1->text(), "1個削除");
    EXPECT_EQ(Form2->RadioGroup1->ItemIndex(), -1);
    EXPECT_EQ(CheckedItems(), 0);
    // Had the group's handler run for the cleared selection, the count would not be 100.
    EXPECT_EQ(Form1->ShowCount, 100);
    // The flag stays set although no item is selected any more, so it must not be read as "an item
    // is selected now".
    EXPECT_EQ(BoardState.CountChosen, 1);
}

// Indexes 4, 9 and 0 give 50, 100 and 10, which covers both ends of the list, and the mode stays
// on throughout.
TEST_F(SettingsDialog, ChoosingACountInRandomModeKeepsRandomMode) {
    ClickItem(4);
    EXPECT_TRUE(Form2->CheckBox1->isChecked());
    EXPECT_EQ(BoardState.RandomRemoval, 1);
    EXPECT_EQ(BoardState.CountChosen, 1);
    EXPECT_EQ(Form1->ShowCount, 50);
    ClickItem(9);
    EXPECT_EQ(Form1->ShowCount, 100);
    ClickItem(0);
    EXPECT_EQ(Form1->ShowCount, 10);
}

TEST_F(SettingsDialog, OnlyASelectionOfAnotherItemRunsTheGroupsHandler) {
    ClickItem(4);
    ASSERT_EQ(Form1->ShowCount, 50);
    Form1->ShowCount = 77;  // a value no handler writes
    ClickItem(4);
    EXPECT_EQ(Form1->ShowCount, 77) << "selecting the selected item ran the handler";
    // The point is in the group's own coordinates: the group is 57 by 169, so this is close to its
    // lower left corner, beside the items.
    ClickAt(Form2->RadioGroup1, QPoint(2, 166));  // the group's frame
    EXPECT_EQ(Form1->ShowCount, 77) << "a click on the frame ran the handler";
    EXPECT_EQ(Form2->RadioGroup1->ItemIndex(), 4);
    ClickItem(5);
    EXPECT_EQ(Form1->ShowCount, 60);
}

TEST_F(SettingsDialog, LanguageBoxRelabelsTheDialogAtOnce) {
    Click(Form2->CheckBox1);  // random box now reads slot 12
    ASSERT_EQ(Form2->CheckBox1->text(), "表示数選択");

    Click(Form2->CheckBox2);
    EXPECT_EQ(Form1->English, 1);
    EXPECT_EQ(Form2->CheckBox2->text(), "English");
    EXPECT_EQ(Form2->Label2->text(), "Question figurus");
    // A language change writes the slot for "Random" whether or not the box is checked, so the
    // text moves from "表示数選択" to "Random" while the mode itself stays off.
    EXPECT_EQ(Form2->CheckBox1->text(), "Random");
    EXPECT_FALSE(Form2->CheckBox1->isChecked());
    // The label is sized to its new text.
    EXPECT_GE(Form2->Label2->width(), Form2->Label2->sizeHint().width());

    Click(Form2->CheckBox2);
    EXPECT_EQ(Form1->English, 0);
    EXPECT_EQ(Form2->CheckBox2->text(), "日本語");
    EXPECT_EQ(Form2->Label2->text(), "問題表示数");
    EXPECT_EQ(Form2->CheckBox1->text(), "ランダム");
    EXPECT_EQ(BoardState.RandomRemoval, 0);
}

// The ways a player selects an item or ticks a box. Each acts on the dialog shown and active.
struct InputPath {
    // Becomes the last part of the test's name, so it must be unique and made of letters, digits
    // or underscores.
    const char* name;
    void (*select)(QAbstractButton* control);
};

// GoogleTest finds this by argument-dependent lookup and prints the name in its messages instead
// of the raw bytes of the struct.
void PrintTo(const InputPath& path, std::ostream* out) { *out << path.name; }

// Looks up the focus anew for each key, so a run of calls follows the focus as it moves. Some
// widget must have the focus.
void PressKey(int key) { QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key)); }

// Null is allowed because QApplication::focusWidget() returns it when nothing has the focus.
bool InCountGroup(QWidget* widget) {
    return widget != nullptr && widget->parentWidget() == Form2->RadioGroup1;
}

// Tab until the control, or for an item the group, has the focus; in the group the arrow keys
// go to the item; Space selects or ticks it.
void ByKeyboard(QAbstractButton* control) {
    const bool item = InCountGroup(control);
    // The limit of 20 ends the search if the focus never arrives; the assertion further down then
    // reports it.
    for (int i = 0; i < 20; ++i) {
        QWidget* focus = QApplication::focusWidget();
        if (focus == control || (item && InCountGroup(focus))) break;
        PressKey(Qt::Key_Tab);
    }
    for (int i = 0; i < 20 && item && QApplication::focusWidget() != control; ++i) {
        // Items share one parent, so their y values compare directly: with the focus on index 1
        // and index 3 wanted, Down is pressed twice.
        const bool below = QApplication::focusWidget()->y() < control->y();
        PressKey(below ? Qt::Key_Down : Qt::Key_Up);
    }
    // A failed assertion leaves only this function; the calling test goes on and its own
    // expectations fail as well.
    ASSERT_EQ(QApplication::focusWidget(), control);
    PressKey(Qt::Key_Space);
}

// The action a screen reader or a switch-access user triggers on the control.
void ByAccessibleToggle(QAbstractButton* control) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
    ASSERT_NE(accessible, nullptr);
    QAccessibleActionInterface* actions = accessible->actionInterface();
    ASSERT_NE(actions, nullptr);
    const QString toggle = QAccessibleActionInterface::toggleAction();
    // doAction() returns nothing, so an action the control does not offer would otherwise go
    // unnoticed.
    ASSERT_TRUE(actions->actionNames().contains(toggle));
    actions->doAction(toggle);
}

// Runs each of its tests once per InputPath. The group's OnClick is wrapped for the length of a
// test, so the tests can count handler runs while the program still reacts as usual.
class SettingsInput : public SettingsDialog, public testing::WithParamInterface<InputPath> {
protected:
    void SetUp() override {
        SettingsDialog::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        Form2->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Form2));
        // Counts the runs of the group's handler, which goes on doing its work.
        handler_ = Form2->RadioGroup1->OnClick;
        // The wrapper captures this fixture, so it must not stay in the group after the test;
        // TearDown puts the original back.
        Form2->RadioGroup1->OnClick = [this] {
            ++groupHandlerRuns_;
            handler_();
        };
    }
    void TearDown() override {
        // An empty handler_ means SetUp stopped before the swap, and writing it back would wipe
        // out the group's own handler.
        if (Form2 != nullptr && handler_) Form2->RadioGroup1->OnClick = handler_;
        SettingsDialog::TearDown();
    }

    static void Select(QAbstractButton* control) { GetParam().select(control); }

    std::function<void()> handler_;
    int groupHandlerRuns_ = 0;
};

TEST_P(SettingsInput, SelectingAnotherCountRunsTheGroupsHandlerOnce) {
    TRadioGroup* group = Form2->RadioGroup1;
    Select(group->Button(3));
    // With the keyboard, the arrow keys may pass over other items on the way to index 3; those
    // must not count as selections.
    EXPECT_EQ(groupHandlerRuns_, 1);
    EXPECT_EQ(group->ItemIndex(), 3);
    EXPECT_EQ(Form1->ShowCount, 40);
    EXPECT_EQ(BoardState.CountChosen, 1);
    EXPECT_TRUE(Form2->CheckBox1->isChecked()) << "choosing a count leaves random mode alone";
    EXPECT_EQ(BoardState.RandomRemoval, 1);

    Select(group->Button(3));
    EXPECT_EQ(groupHandlerRuns_, 1) << "selecting the selected item ran the handler";

    Select(group->Button(4));
    EXPECT_EQ(groupHandlerRuns_, 2);
    EXPECT_EQ(group->ItemIndex(), 4);
    EXPECT_EQ(Form1->ShowCount, 50);
    EXPECT_EQ(CheckedItems(), 1);

    // The program's own changes run nothing.
    group->SetItemIndex(7);
    Click(Form2->CheckBox1);  // random mode off
    Click(Form2->CheckBox1);  // and on again, which clears the selection
    EXPECT_EQ(group->ItemIndex(), -1);
    EXPECT_EQ(Form1->ShowCount, 100);
    EXPECT_EQ(groupHandlerRuns_, 2);
}

TEST_P(SettingsInput, BothCheckBoxesReact) {
    Select(Form2->CheckBox1);
    EXPECT_FALSE(Form2->CheckBox1->isChecked());
    EXPECT_EQ(BoardState.RandomRemoval, 0);
    EXPECT_EQ(Form2->CheckBox1->text(), "表示数選択");

    Select(Form2->CheckBox2);
    EXPECT_TRUE(Form2->CheckBox2->isChecked());
    EXPECT_EQ(Form1->English, 1);
    EXPECT_EQ(Form2->CheckBox2->text(), "English");
    EXPECT_EQ(Form2->Label2->text(), "Question figurus");
    EXPECT_EQ(Form2->CheckBox1->text(), "Random");

    Select(Form2->CheckBox1);
    EXPECT_TRUE(Form2->CheckBox1->isChecked());
    EXPECT_EQ(BoardState.RandomRemoval, 1);
    // Checking the box again writes the mode's own text, now in English: "Remove" where the
    // Japanese dialog shows "1個削除".
    EXPECT_EQ(Form2->CheckBox1->text(), "Remove");
    EXPECT_EQ(groupHandlerRuns_, 0);
}

// Two tests times three paths make six, with names such as
// SettingsDialog/SettingsInput.BothCheckBoxesReact/Keyboard. The mouse lambda captures nothing,
// which lets it convert to the plain function pointer.
INSTANTIATE_TEST_SUITE_P(SettingsDialog, SettingsInput,
                         testing::Values(InputPath{"Mouse", [](QAbstractButton* c) { Click(c); }},
                                         InputPath{"Keyboard", ByKeyboard},
                                         InputPath{"AccessibleToggle", ByAccessibleToggle}),
                         [](const testing::TestParamInfo<InputPath>& info) {
                             return std::string(info.param.name);
                         });

struct CloseCase {
    const char* name;
    void (*close)();
};

class SettingsClosing : public SettingsDialog, public testing::WithParamInterface<CloseCase> {};

// Changes take effect when they are clicked, so no way of closing, "Cansel" included, takes them
// back.
TEST_P(SettingsClosing, OnlyClosesAndKeepsEveryChangeForTheNextShowing) {
    ClickItem(6);
    Click(Form2->CheckBox2);
    GetParam().close();
    EXPECT_FALSE(Form2->isVisible());
    EXPECT_EQ(Form1->ShowCount, 70);
    EXPECT_EQ(Form1->English, 1);
    EXPECT_EQ(BoardState.CountChosen, 1);

    Form2->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form2));
    // Looks at the button itself: the same dialog object is shown again and must still display the
    // choice, not merely remember its number.
    EXPECT_TRUE(Form2->RadioGroup1->Button(6)->isChecked());
    EXPECT_TRUE(Form2->CheckBox2->isChecked());
    EXPECT_EQ(Form2->CheckBox2->text(), "English");
    EXPECT_EQ(Form2->Label2->text(), "Question figurus");
}

// The third case calls close() directly, standing for the window frame's close button, which has
// no widget in the dialog to click.
INSTANTIATE_TEST_SUITE_P(SettingsDialog, SettingsClosing,
                         testing::Values(CloseCase{"Ok", [] { Click(Form2->Button1); }},
                                         CloseCase{"Cansel", [] { Click(Form2->Button2); }},
                                         CloseCase{"WindowFrame", [] { Form2->close(); }}),
                         [](const testing::TestParamInfo<CloseCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
