// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <QScreen>
#include <QWindow>

#include "AboutBox.h"
#include "Form1.h"
#include "Form2.h"
#include "Picture.h"
#include "StartedProgram.h"
#include "WindowDriver.h"

namespace {

using AboutBoxShowing = StartedProgram;

// At normal size the version button lies beyond the client area: scroll to it first.
void ClickVersion() {
    Form1->ensureWidgetVisible(Form1->Button4);
    Click(Form1->Button4);
}

TEST_F(AboutBoxShowing, OpensFromTheVersionButtonCentredAndClosesWithEnter) {
    QRect shownAt;
    QString title;
    ModalScript script;
    script.Then([&](QWidget* modal) {
        if (modal != AboutBox) return false;
        shownAt = AboutBox->frameGeometry();
        title = AboutBox->windowTitle();
        QTest::keyClick(AboutBox, Qt::Key_Return);
        return true;
    });
    ClickVersion();
    EXPECT_TRUE(script.Done());
    EXPECT_TRUE(script.Unexpected().isEmpty()) << script.Unexpected().join(", ").toStdString();
    EXPECT_FALSE(AboutBox->isVisible());
    EXPECT_EQ(title, "バージョン情報");
    const QRect screen = AboutBox->screen()->geometry();
    // The whole window, frame included, is centred.
    EXPECT_EQ(AboutBox->size(), QSize(298, 213));
    EXPECT_EQ(shownAt.topLeft(), QPoint((screen.width() - shownAt.width()) / 2,
                                        (screen.height() - shownAt.height()) / 2));
}

TEST_F(AboutBoxShowing, LaterShowingsKeepWhereItWasLeft) {
    ModalScript script;
    script
        .Then([](QWidget* modal) {
            if (modal != AboutBox) return false;
            AboutBox->move(40, 30);  // the player drags it away
            Click(AboutBox->OKButton);
            return true;
        })
        .Then([](QWidget* modal) {
            if (modal != AboutBox) return false;
            EXPECT_EQ(AboutBox->pos(), QPoint(40, 30));
            Click(AboutBox->OKButton);
            return true;
        });
    ClickVersion();
    ClickVersion();
    EXPECT_TRUE(script.Done());
    EXPECT_TRUE(script.Unexpected().isEmpty()) << script.Unexpected().join(", ").toStdString();
}

// Qt's own title bars on Wayland offer a maximise box even on a window of fixed size, and a
// compositor may end the program when a maximised window does not fill the size it gives.
TEST_F(AboutBoxShowing, MaximisedByItsFrameComesBackToItsFixedSize) {
    bool back = false;
    ModalScript script;
    script.Then([&](QWidget* modal) {
        if (modal != AboutBox) return false;
        AboutBox->windowHandle()->setWindowStates(Qt::WindowMaximized);
        back = QTest::qWaitFor(
            [] {
                return !(AboutBox->windowHandle()->windowStates() & Qt::WindowMaximized) &&
                       !AboutBox->isMaximized() && AboutBox->size() == QSize(298, 213) &&
                       AboutBox->minimumSize() == QSize(298, 213) &&
                       AboutBox->maximumSize() == QSize(298, 213);
            },
            5000);
        Click(AboutBox->OKButton);
        return true;
    });
    ClickVersion();
    EXPECT_TRUE(script.Done());
    EXPECT_TRUE(script.Unexpected().isEmpty()) << script.Unexpected().join(", ").toStdString();
    EXPECT_TRUE(back) << "still maximised, or not at its fixed size of 298 x 213";
}

TEST_F(AboutBoxShowing, HasAFixedFrameTheFourLabelsAndOkAsDefault) {
    EXPECT_EQ(AboutBox->minimumSize(), QSize(298, 213));
    EXPECT_EQ(AboutBox->maximumSize(), QSize(298, 213));
    const Qt::WindowFlags flags = AboutBox->windowFlags();
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);

    EXPECT_EQ(AboutBox->Panel1->geometry(), QRect(8, 8, 281, 161));
    EXPECT_EQ(AboutBox->ProgramIcon->geometry(), QRect(8, 8, 73, 65));
    struct Text {
        QLabel* label;
        const char* text;
        QPoint at;
    };
    const Text texts[] = {
        {AboutBox->ProductName, "Sorimba", {88, 16}},
        {AboutBox->Version, "Version 1.0.3.3", {88, 40}},
        {AboutBox->Comments, "Comments Rebuild 2017", {8, 104}},
    };
    for (const Text& t : texts) {
        EXPECT_EQ(t.label->text(), t.text);
        EXPECT_EQ(t.label->pos(), t.at) << t.text;
        EXPECT_EQ(t.label->parentWidget(), AboutBox->Panel1) << t.text;
    }
    EXPECT_EQ(AboutBox->Copyright->pos(), QPoint(8, 80));
    EXPECT_FALSE(AboutBox->Copyright->text().isEmpty());
    EXPECT_EQ(AboutBox->OKButton->text(), "OK");
    EXPECT_EQ(AboutBox->OKButton->geometry(), QRect(111, 180, 75, 25));
    EXPECT_TRUE(AboutBox->OKButton->isDefault());
}

TEST_F(AboutBoxShowing, StretchesTheLogoFromFiftyFiveSquareToSeventyThreeBySixtyFive) {
    const QImage logo = Picture::Load(Pictures::About).Image();
    ASSERT_EQ(logo.size(), QSize(55, 55));
    const QImage& shown = AboutBox->ProgramIcon->Canvas().Image();
    ASSERT_EQ(shown.size(), QSize(73, 65));
    // Whole logo pixels, picked column by column and row by row: not kept square.
    for (int y = 0; y < 65; ++y) {
        for (int x = 0; x < 73; ++x) {
            ASSERT_TRUE(SameColour(shown.pixel(x, y), logo.pixel(x * 55 / 73, y * 55 / 65)))
                << x << "," << y;
        }
    }
}

TEST_F(AboutBoxShowing, StaysJapaneseWhenTheInterfaceTurnsEnglish) {
    ModalScript script;
    script.Then([](QWidget* modal) {
        if (modal != Form2) return false;
        Click(Form2->CheckBox2);
        Click(Form2->Button1);
        return true;
    });
    ClickAt(Form1->Client(), QPoint(10, 30));
    ASSERT_EQ(Form1->English, 1);
    EXPECT_EQ(AboutBox->windowTitle(), "バージョン情報");
    EXPECT_EQ(AboutBox->ProductName->text(), "Sorimba");
    EXPECT_EQ(AboutBox->OKButton->text(), "OK");
}

}  // namespace
