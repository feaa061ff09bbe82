// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <QMessageBox>
#include <QPointer>
#include <stdexcept>
#include <vector>

#include "AboutBox.h"
#include "Application.h"
#include "FailingCelebration.h"
#include "Form1.h"
#include "Form2.h"
#include "Form3.h"
#include "Form4.h"
#include "StartedProgram.h"
#include "Startup.h"
#include "Timer.h"
#include "WindowDriver.h"

namespace {

using Lifecycle = StartedProgram;

// Reads the error box and closes it with its one button.
ModalScript::Step ReadErrorBox(QString& title, QString& text) {
    return [&title, &text](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (box == nullptr) return false;
        title = box->windowTitle();
        text = box->text();
        box->button(QMessageBox::Ok)->click();
        return true;
    };
}

// The end of the program: the application object goes, and its windows with it. Gives the order
// in which the watched windows were destroyed.
std::vector<QWidget*> EndProgramWatching(const std::vector<QWidget*>& windows) {
    std::vector<QWidget*> destroyed;
    for (QWidget* window : windows) {
        QObject::connect(window, &QObject::destroyed,
                         [&destroyed, window] { destroyed.push_back(window); });
    }
    delete Application;
    return destroyed;
}

TEST_F(Lifecycle, AnErrorEscapingStartUpIsShownAndTheProgramEndsWithZero) {
    QString title, text;
    ModalScript script;
    script.Then(ReadErrorBox(title, text));
    const int code =
        RunProgram(*Application, [] { throw std::runtime_error("A window cannot be built."); });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(title, "Sorimba");
    EXPECT_EQ(text, "A window cannot be built.");
}

TEST_F(Lifecycle, ARepeatingTimerThatFailsOpensNoSecondBoxWhileOneIsOpen) {
    TTimer timer;
    timer.SetInterval(10);
    timer.OnTimer = [] { Application->Guard([] { throw std::runtime_error("Tick failed."); }); };
    const int before = Application->ErrorBoxesShown();
    int shownWhileOpen = -1;
    ModalScript script;
    script.Then([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (box == nullptr) return false;
        // Ticks keep failing inside the box's own loop.
        QTest::qWait(300);
        shownWhileOpen = Application->ErrorBoxesShown() - before;
        timer.SetEnabled(false);
        box->close();
        return true;
    });
    timer.SetEnabled(true);
    QTest::qWait(100);
    ASSERT_TRUE(script.Done());
    EXPECT_EQ(shownWhileOpen, 1);
    EXPECT_EQ(Application->ErrorBoxesShown() - before, 1);
}

// While one handler's error box is open, a celebration window's tick fails and then a timer of
// another kind does: no box opens over the first, and once it is closed the two follow, in the
// order they were raised. The celebration fails once: its later ticks find it busy.
TEST_F(Lifecycle, ErrorsRaisedWhileABoxIsOpenAreShownAfterItInOrder) {
    const int before = Application->ErrorBoxesShown();
    FailingCelebration celebration;
    TTimer other;
    other.SetInterval(20);
    other.OnTimer = [&other] {
        Application->Guard([&other] {
            other.SetEnabled(false);
            throw std::runtime_error("The other timer failed.");
        });
    };
    QStringList texts;
    int shownWhileFirstOpen = -1;
    const auto readAndClose = [&texts](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (box == nullptr) return false;
        texts << box->text();
        box->button(QMessageBox::Ok)->click();
        return true;
    };
    ModalScript script;
    script
        .Then([&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            if (box == nullptr) return false;
            texts << box->text();
            celebration.FormCreate();
            // Shown: the timer of a window nobody sees sleeps and never ticks.
            celebration.show();
            EXPECT_TRUE(QTest::qWaitFor([&] { return celebration.Attempts > 0; }, 3000));
            other.SetEnabled(true);
            EXPECT_TRUE(QTest::qWaitFor([&] { return !other.Enabled(); }, 3000));
            // More ticks of the celebration while the box stays open.
            QTest::qWait(300);
            shownWhileFirstOpen = Application->ErrorBoxesShown() - before;
            box->button(QMessageBox::Ok)->click();
            return true;
        })
        .Then(readAndClose)
        .Then(readAndClose);
    Application->Guard([] { throw std::runtime_error("The first handler failed."); });
    QTest::qWait(300);

    EXPECT_TRUE(script.Done());
    EXPECT_TRUE(script.Unexpected().isEmpty()) << script.Unexpected().join(", ").toStdString();
    EXPECT_EQ(shownWhileFirstOpen, 1) << "a box opened over the open one";
    EXPECT_EQ(texts, QStringList({"The first handler failed.", FailingCelebration::Message,
                                  "The other timer failed."}));
    EXPECT_EQ(Application->ErrorBoxesShown() - before, 3);
    EXPECT_EQ(celebration.Attempts, 1);
    EXPECT_EQ(celebration.Busy, 1);
    EXPECT_TRUE(celebration.Timer1->Enabled());
}

TEST_F(Lifecycle, WindowsAreCreatedInTheirOrderAndDestroyedNewestFirst) {
    const std::vector<QWidget*> expected = {Form1, Form2, Form3, Form4, AboutBox};
    ASSERT_EQ(Application->OwnedForms(), expected);
    ASSERT_TRUE(Form1->isVisible());
    for (QWidget* window : {static_cast<QWidget*>(Form2), static_cast<QWidget*>(Form3),
                            static_cast<QWidget*>(Form4), static_cast<QWidget*>(AboutBox)}) {
        EXPECT_FALSE(window->isVisible());
    }

    const std::vector<QWidget*> destroyed = EndProgramWatching(expected);
    ASSERT_EQ(Application, nullptr);
    EXPECT_EQ(destroyed, std::vector<QWidget*>(expected.rbegin(), expected.rend()));
}

// Two boards celebrated: each celebration the player closed is gone, so that Form4 names the
// start-up window again and the main window's closing stops its timer; at the end the start-up
// windows go, newest first.
TEST_F(Lifecycle, ClosedCelebrationsAreGoneAndClosingStopsTheStartUpOne) {
    TForm4* startup = Form4;
    std::vector<QPointer<TForm4>> celebrations;
    for (int round = 0; round < 2; ++round) {
        ModalScript script;
        script
            .Then([](QWidget* modal) {
                if (modal != Form3) return false;
                Click(Form3->Button1);
                return true;
            })
            .Then([&celebrations](QWidget* modal) {
                auto* form = qobject_cast<TForm4*>(modal);
                if (form == nullptr) return false;
                celebrations.emplace_back(form);
                Click(form->Button1);
                return true;
            })
            .Then([](QWidget* modal) {
                if (modal != Form3) return false;
                Click(Form3->Button2);
                return true;
            });
        Form3->ShowModal();
        ASSERT_TRUE(script.Done());
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(celebrations.size(), 2u);
    EXPECT_TRUE(celebrations[0].isNull());
    EXPECT_TRUE(celebrations[1].isNull());
    const std::vector<QWidget*> expected = {Form1, Form2, Form3, startup, AboutBox};
    ASSERT_EQ(Application->OwnedForms(), expected);
    ASSERT_EQ(Form4, startup);
    ASSERT_TRUE(startup->Timer1->Enabled());

    Form1->close();
    EXPECT_FALSE(startup->Timer1->Enabled());

    const std::vector<QWidget*> destroyed = EndProgramWatching(expected);
    ASSERT_EQ(Application, nullptr);
    EXPECT_EQ(destroyed, std::vector<QWidget*>(expected.rbegin(), expected.rend()));
}

}  // namespace
