// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QWidget>
#include <stdexcept>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "Application.h"
#include "Form1.h"
#include "Form3.h"
#include "Form4.h"
#include "StartedProgram.h"
#include "Timer.h"
#include "WindowDriver.h"

// Failures along the paths the player takes: the error box comes once, and the program goes on.
namespace {

using FailureHandling = StartedProgram;

// Reads the error box and closes it with its one button.
ModalScript::Step ReadErrorBox(QString& text) {
    return [&text](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (box == nullptr) return false;
        text = box->text();
        box->button(QMessageBox::Ok)->click();
        return true;
    };
}

// Takes the number 7 through the play surface: the board still plays.
void TakeSeven() { ClickAt(Form1->Image3, QPoint(20 + 6 * 20 + 10, 20 + 10)); }

TEST_F(FailureHandling, PresentWithNoTimerLeftShowsTheErrorThenACelebrationWithoutStage) {
    auto* startUpCelebration = Form4;
    const size_t windowsBefore = Application->OwnedForms().size();
    const int boxesBefore = Application->ErrorBoxesShown();
    QString error;
    QPointer<TForm4> opened;
    bool namedByForm4 = false;
    bool stageMade = true;
    bool ticking = true;
    QString caption = QStringLiteral("unset");
    ModalScript script;
    script.Then(ReadErrorBox(error)).Then([&](QWidget* modal) {
        opened = qobject_cast<TForm4*>(modal);
        if (opened == nullptr) return false;
        namedByForm4 = Form4 == opened;
        stageMade = opened->Image1->HasCanvas();
        ticking = opened->Timer1->Enabled();
        caption = opened->Button1->text();
        // It closes as any celebration does.
        Click(opened->Button1);
        return true;
    });
    TTimer::FailNextStart();
    // The completion dialog's present button, as its click runs it.
    Form3->Button1Click();

    EXPECT_TRUE(script.Done());
    EXPECT_TRUE(script.Unexpected().isEmpty()) << script.Unexpected().join(", ").toStdString();
    EXPECT_EQ(error, QStringLiteral("Not enough timers available"));
    EXPECT_EQ(Application->ErrorBoxesShown(), boxesBefore + 1);
    EXPECT_TRUE(namedByForm4);
    EXPECT_FALSE(stageMade) << "the rest of the creation handler is skipped";
    EXPECT_FALSE(ticking);
    EXPECT_TRUE(caption.isEmpty());
    // Closed, it is released like any other.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(opened.isNull());
    EXPECT_EQ(Application->OwnedForms().size(), windowsBefore);
    EXPECT_EQ(Form4, startUpCelebration);
    EXPECT_TRUE(startUpCelebration->Timer1->Enabled());
    EXPECT_EQ(Form1->CelebrationRunning, 1);

    TakeSeven();
    EXPECT_EQ(Form1->Edit1->text(), QStringLiteral("7"));
}

// An error that no handler of the program catches for itself still reaches the application
// object on its way out of the toolkit's event delivery.
class ThrowingWidget : public QWidget {
protected:
    void mousePressEvent(QMouseEvent*) override {
        throw std::runtime_error("The press went wrong.");
    }
};

TEST_F(FailureHandling, AnErrorEscapingEventDeliveryIsShownAndPlayGoesOn) {
    // The toolkit's frames have no clean-up for an error passing through them: what they hold
    // for the widget and the event stays allocated, the reason every handler of the program
    // catches its own errors. The leak checker is told that this loss is the toolkit's, from
    // the widget's making on, as the toolkit keeps some of it from its showing.
#if defined(__SANITIZE_ADDRESS__)
    __lsan_disable();
#endif
    ThrowingWidget widget;
    widget.resize(60, 40);
    widget.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
    const int boxesBefore = Application->ErrorBoxesShown();
    QString error;
    {
        ModalScript script;
        script.Then(ReadErrorBox(error));
        QTest::mouseClick(widget.windowHandle(), Qt::LeftButton, {}, QPoint(10, 10));
        EXPECT_TRUE(QTest::qWaitFor([&] { return script.Done(); }, 5000));
        EXPECT_TRUE(script.Unexpected().isEmpty());
    }
#if defined(__SANITIZE_ADDRESS__)
    __lsan_enable();
#endif
    EXPECT_EQ(error, QStringLiteral("The press went wrong."));
    EXPECT_EQ(Application->ErrorBoxesShown(), boxesBefore + 1);
    widget.hide();

    TakeSeven();
    EXPECT_EQ(Form1->Edit1->text(), QStringLiteral("7"));
}

}  // namespace
