// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QTest>
#include <array>
#include <functional>
#include <ostream>
#include <string>

#include "AboutBox.h"
#include "AccessibleControls.h"
#include "Form1.h"
#include "Form2.h"
#include "Form3.h"
#include "Form4.h"
#include "MainWindowSteps.h"
#include "StartedProgram.h"
#include "WindowDriver.h"

// While a dialog is shown modally, an assistive tool gets no more out of the main window's
// controls than the pointer does: every action it asks for does nothing.
namespace {

// What an action on the main window could change.
struct MainWindowState {
    std::array<int32_t, CellCount> numbers{};
    int32_t total = 0;
    int32_t scale = 0;
    QString zoomCaption;
    QString result;
    QWidget* focus = nullptr;
    bool visible = false;

    static MainWindowState Now() {
        MainWindowState state;
        for (int cell = 0; cell < CellCount; ++cell) {
            state.numbers[cell] = BoardState.Numbers[cell / BoardSide][cell % BoardSide];
        }
        state.total = BoardState.Play[Slot::Total];
        state.scale = BoardState.Scale;
        state.zoomCaption = Form1->Button2->text();
        state.result = Form1->Edit1->text();
        state.focus = Form1->focusWidget();
        state.visible = Form1->isVisible();
        return state;
    }
    bool operator==(const MainWindowState&) const = default;
};

struct Control {
    std::string name;
    std::function<QAccessibleInterface*()> find;
    QString action;
};

QAccessibleInterface* Of(QWidget* widget) { return QAccessible::queryAccessibleInterface(widget); }

const Control Controls[] = {
    {"Restart", [] { return Of(Form1->Button1); }, QAccessibleActionInterface::pressAction()},
    {"Zoom", [] { return Of(Form1->Button2); }, QAccessibleActionInterface::pressAction()},
    {"Close", [] { return Of(Form1->Button3); }, QAccessibleActionInterface::pressAction()},
    {"Version", [] { return Of(Form1->Button4); }, QAccessibleActionInterface::pressAction()},
    {"ResultBox", [] { return Of(Form1->Edit1); }, QAccessibleActionInterface::setFocusAction()},
    {"CellOfSeven", [] { return Of(Form1->Image3)->child(6); },
     QAccessibleActionInterface::pressAction()},
};

enum class Dialog { Settings, Completion, Celebration, About };

struct BlockedCase {
    Dialog dialog;
    const Control* control;
};

std::string CaseName(const testing::TestParamInfo<BlockedCase>& info) {
    static const char* const dialogs[] = {"Settings", "Completion", "Celebration", "About"};
    return std::string("Under") + dialogs[static_cast<int>(info.param.dialog)] +
           info.param.control->name;
}

void PrintTo(const BlockedCase& c, std::ostream* out) {
    *out << static_cast<int>(c.dialog) << "/" << c.control->name;
}

class BlockedMainWindow : public StartedProgram, public testing::WithParamInterface<BlockedCase> {};

// Asks for the action, gives it time to land (a button's press is animated for 100 ms), and
// returns whether the main window stayed as it was.
testing::AssertionResult ActionChangesNothing(const Control& control) {
    const MainWindowState before = MainWindowState::Now();
    QAccessibleInterface* target = control.find();
    if (target == nullptr || target->actionInterface() == nullptr) {
        return testing::AssertionFailure() << control.name << " has no actions";
    }
    if (!target->actionInterface()->actionNames().contains(control.action)) {
        return testing::AssertionFailure() << control.name << " does not offer the action";
    }
    target->actionInterface()->doAction(control.action);
    QTest::qWait(300);
    if (!(MainWindowState::Now() == before)) {
        return testing::AssertionFailure() << control.name << " changed the main window";
    }
    return testing::AssertionSuccess();
}

TEST_P(BlockedMainWindow, AnAssistiveToolsActionDoesNothing) {
    const Control& control = *GetParam().control;
    const Dialog dialog = GetParam().dialog;
    ASSERT_FALSE(BlockedByModal(Form1));
    // Away from the result box, so that focusing it would show.
    Form1->Button1->setFocus();

    bool acted = false;
    const auto act = [&](QWidget* modal) {
        EXPECT_TRUE(BlockedByModal(Form1));
        EXPECT_FALSE(BlockedByModal(modal));
        EXPECT_TRUE(ActionChangesNothing(control));
        EXPECT_EQ(QApplication::activeModalWidget(), modal) << "another dialog opened";
        acted = true;
    };

    ModalScript script;
    switch (dialog) {
        case Dialog::Settings:
            script.Then([&](QWidget* modal) {
                if (qobject_cast<TForm2*>(modal) == nullptr) return false;
                ReleaseAt(Form1->Client(), Background, Qt::RightButton);
                act(modal);
                modal->close();
                return true;
            });
            PressAt(Form1->Client(), Background, Qt::RightButton);
            break;
        case Dialog::About:
            script.Then([&](QWidget* modal) {
                if (modal != AboutBox) return false;
                act(modal);
                modal->close();
                return true;
            });
            // The layout leaves only a sliver of the button inside the window.
            Form1->Button4->click();
            break;
        case Dialog::Completion:
        case Dialog::Celebration:
            script.Then([&](QWidget* modal) {
                if (modal != Form3) return false;
                if (dialog == Dialog::Completion) {
                    act(modal);
                } else {
                    Click(Form3->Button1);
                }
                modal->close();
                return true;
            });
            if (dialog == Dialog::Celebration) {
                // Opened by the present button inside the completion dialog's step.
                script.Then([&](QWidget* modal) {
                    if (qobject_cast<TForm4*>(modal) == nullptr) return false;
                    act(modal);
                    modal->close();
                    return true;
                });
            }
            ClearBoard();
            MoveTo(Form1->Image3, QPoint(30, 30));
            break;
    }
    EXPECT_TRUE(acted);
    EXPECT_TRUE(script.Done());
    EXPECT_TRUE(script.Unexpected().isEmpty()) << script.Unexpected().join(", ").toStdString();
    EXPECT_TRUE(Form1->isVisible());
}

std::vector<BlockedCase> AllCases() {
    std::vector<BlockedCase> cases;
    for (Dialog dialog :
         {Dialog::Settings, Dialog::Completion, Dialog::Celebration, Dialog::About}) {
        for (const Control& control : Controls) cases.push_back({dialog, &control});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Every, BlockedMainWindow, testing::ValuesIn(AllCases()), CaseName);

// Unblocked, the same actions act: the table above would notice if they did.
using UnblockedMainWindow = StartedProgram;

TEST_F(UnblockedMainWindow, ItsControlsActOnAnAssistiveToolsActions) {
    Form1->Button1->setFocus();
    const MainWindowState start = MainWindowState::Now();
    Of(Form1->Image3)
        ->child(6)
        ->actionInterface()
        ->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(QTest::qWaitFor([] { return Form1->Edit1->text() == QStringLiteral("7"); }));
    Of(Form1->Button2)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(QTest::qWaitFor([] { return BoardState.Scale == 2; }));
    Of(Form1->Edit1)->actionInterface()->doAction(QAccessibleActionInterface::setFocusAction());
    EXPECT_EQ(Form1->focusWidget(), Form1->Edit1);
    EXPECT_FALSE(MainWindowState::Now() == start);
}

}  // namespace
