// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <QString>
#include <QTest>
#include <QWindow>
#include <string>

#include "AboutBox.h"
#include "Application.h"
#include "Form2.h"
#include "Form3.h"
#include "Form4.h"
#include "StartedProgram.h"
#include "WindowDriver.h"

namespace {

// A window the program shows modally: how it is opened, which window it is once open, and how
// the player closes it.
struct ModalForm {
    const char* name;
    void (*show)();
    QWidget* (*form)();
    void (*close)();
};

void PrintTo(const ModalForm& form, std::ostream* out) { *out << form.name; }

const ModalForm ModalForms[] = {
    {"Settings", [] { Form2->ShowModal(); }, []() -> QWidget* { return Form2; },
     [] { Click(Form2->Button1); }},
    // At its first showing the frame's close box is its only way out.
    {"Completion", [] { Form3->ShowModal(); }, []() -> QWidget* { return Form3; },
     [] { Form3->close(); }},
    {"Celebration", [] { Application->CreateForm(Form4)->ShowModal(); },
     []() -> QWidget* { return Form4; }, [] { Click(Form4->Button1); }},
    {"About", [] { AboutBox->ShowModal(); }, []() -> QWidget* { return AboutBox; },
     [] { Click(AboutBox->OKButton); }},
};

struct Modifiers {
    const char* name;
    Qt::KeyboardModifiers keys;
};

// The keypad flag too: the toolkit's own cancel shortcut takes Escape with it.
const Modifiers EscapeModifiers[] = {
    {"none", Qt::NoModifier},       {"Shift", Qt::ShiftModifier},
    {"Ctrl", Qt::ControlModifier},  {"Alt", Qt::AltModifier},
    {"Meta", Qt::MetaModifier},     {"Ctrl+Shift", Qt::ControlModifier | Qt::ShiftModifier},
    {"keypad", Qt::KeypadModifier},
};

class ModalFormKeys : public StartedProgram, public testing::WithParamInterface<ModalForm> {};

TEST_P(ModalFormKeys, EscapeWithOrWithoutModifiersLeavesItOpen) {
    const ModalForm& form = GetParam();
    QString closedBy;
    ModalScript script;
    script.Then([&](QWidget* modal) {
        if (modal != form.form()) return false;
        for (const Modifiers& modifiers : EscapeModifiers) {
            QTest::keyClick(modal->windowHandle(), Qt::Key_Escape, modifiers.keys);
            if (!modal->isVisible()) {
                closedBy = QString::fromLatin1(modifiers.name);
                return true;
            }
        }
        form.close();
        return true;
    });
    form.show();
    EXPECT_TRUE(script.Done());
    EXPECT_TRUE(script.Unexpected().isEmpty()) << script.Unexpected().join(", ").toStdString();
    EXPECT_TRUE(closedBy.isEmpty()) << "closed by Escape with modifiers " << closedBy.toStdString();
}

INSTANTIATE_TEST_SUITE_P(EveryDialog, ModalFormKeys, testing::ValuesIn(ModalForms),
                         [](const testing::TestParamInfo<ModalForm>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
