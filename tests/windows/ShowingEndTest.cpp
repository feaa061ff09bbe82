// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTest>

#include "AboutBox.h"
#include "Form1.h"
#include "Form2.h"
#include "Form3.h"
#include "Form4.h"
#include "MainWindowSteps.h"
#include "StartedProgram.h"
#include "WindowDriver.h"

// Input that comes in the same batch as the click closing a dialog, as it does on a loaded
// machine when the player clicks twice in quick succession, is handled once the dialog's
// showing has returned: exactly once, and as it would have been a moment later.
namespace {

using InputAfterAShowing = StartedProgram;

// How often a window has been shown, seen from outside.
class ShowCount : public QObject {
public:
    explicit ShowCount(QWidget* window) : window_(window) { window->installEventFilter(this); }
    ~ShowCount() override { window_->removeEventFilter(this); }
    int shown = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == window_ && event->type() == QEvent::Show) ++shown;
        return false;
    }

private:
    QWidget* window_;
};

// Queued, not sent: every input of a batch is in the queue before the first is handled.
void QueueClick(QWidget* widget, QPoint at) {
    QWindow* window = widget->window()->windowHandle();
    const QPointF local = InWindow(widget, at);
    const QPointF global = widget->mapToGlobal(QPointF(at));
    QCoreApplication::postEvent(window, new QMouseEvent(QEvent::MouseButtonPress, local, global,
                                                        Qt::LeftButton, Qt::LeftButton, {}));
    QCoreApplication::postEvent(window, new QMouseEvent(QEvent::MouseButtonRelease, local, global,
                                                        Qt::LeftButton, Qt::NoButton, {}));
}

// The click that closes a dialog, queued as the first of a batch. Its turn runs no other
// events, as the release of a real click does not: a click by Qt Test would let the rest of the
// batch in between its press and its release.
void QueueClosingClick(QPushButton* button) {
    QMetaObject::invokeMethod(button, &QAbstractButton::click, Qt::QueuedConnection);
}

void QueueMove(QWidget* widget, QPoint at) {
    QCoreApplication::postEvent(
        widget->window()->windowHandle(),
        new QMouseEvent(QEvent::MouseMove, InWindow(widget, at), widget->mapToGlobal(QPointF(at)),
                        Qt::NoButton, Qt::NoButton, {}));
}

void QueueSpace(QWidget* window) {
    for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        QCoreApplication::postEvent(window->windowHandle(),
                                    new QKeyEvent(type, Qt::Key_Space, {}, QStringLiteral(" ")));
    }
}

TEST_F(InputAfterAShowing, APressRightAfterCanselOpensTheSettingsAgain) {
    const ShowCount showings(Form2);
    ModalScript script;
    script
        .Then([&](QWidget* modal) {
            auto* dialog = qobject_cast<TForm2*>(modal);
            if (dialog == nullptr) return false;
            ReleaseAt(Form1->Client(), Background, Qt::RightButton);
            QueueClosingClick(dialog->Button2);  // Cansel
            QueueClick(Form1->Client(), Background);
            return true;
        })
        .Then([&](QWidget* modal) {
            auto* dialog = qobject_cast<TForm2*>(modal);
            if (dialog == nullptr || showings.shown < 2) return false;
            Click(dialog->Button1);
            return true;
        });
    PressAt(Form1->Client(), Background, Qt::RightButton);
    // The second showing opens from the main loop, after the first press's handler is done.
    EXPECT_TRUE(QTest::qWaitFor([&] { return script.Done() && !Form2->isVisible(); }, 10000));
    EXPECT_EQ(showings.shown, 2);
    EXPECT_TRUE(script.Unexpected().isEmpty()) << script.Unexpected().join(", ").toStdString();
}

TEST_F(InputAfterAShowing, VersionRightAfterTheAboutBoxsOkOpensItAgain) {
    const ShowCount showings(AboutBox);
    // The layout leaves only a sliver of the button in the window: the player reaches it by Tab.
    Form1->Button4->setFocus();
    ModalScript script;
    script
        .Then([&](QWidget* modal) {
            if (modal != AboutBox) return false;
            QueueClosingClick(AboutBox->OKButton);
            QueueSpace(Form1);
            return true;
        })
        .Then([&](QWidget* modal) {
            if (modal != AboutBox || showings.shown < 2) return false;
            Click(AboutBox->OKButton);
            return true;
        });
    Form1->Button4->click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return script.Done() && !AboutBox->isVisible(); }, 10000));
    EXPECT_EQ(showings.shown, 2);
    EXPECT_TRUE(script.Unexpected().isEmpty()) << script.Unexpected().join(", ").toStdString();
}

TEST_F(InputAfterAShowing, AMoveOverAClearedBoardRightAfterReturnOpensTheCompletionAgain) {
    const ShowCount showings(Form3);
    ModalScript script;
    script
        .Then([&](QWidget* modal) {
            if (modal != Form3) return false;
            // The return button shows once a present has been opened.
            Click(Form3->Button1);
            QueueClosingClick(Form3->Button2);
            QueueMove(Form1->Image3, QPoint(60, 60));
            return true;
        })
        .ThenClose()  // the celebration window
        .Then([&](QWidget* modal) {
            if (modal != Form3 || showings.shown < 2) return false;
            Click(Form3->Button2);
            return true;
        });
    ClearBoard();
    MoveTo(Form1->Image3, QPoint(30, 30));
    EXPECT_TRUE(QTest::qWaitFor([&] { return script.Done() && !Form3->isVisible(); }, 10000));
    EXPECT_EQ(showings.shown, 2);
    EXPECT_TRUE(script.Unexpected().isEmpty()) << script.Unexpected().join(", ").toStdString();
}

}  // namespace
