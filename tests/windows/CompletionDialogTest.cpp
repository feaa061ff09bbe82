// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <QAbstractEventDispatcher>
#include <QAccessible>
#include <QElapsedTimer>
#include <QFontInfo>
#include <QKeyEvent>
#include <QPointer>
#include <QTest>
#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Application.h"
#include "Form1.h"
#include "Form3.h"
#include "Form4.h"
#include "Texts.h"
#include "WindowDriver.h"

namespace {

class CompletionDialogTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(Application, nullptr);
        if (Form1 == nullptr) Application->CreateForm(Form1);
        savedState_ = std::make_unique<TBoardState>(BoardState);
        savedForm4_ = Form4;
        formsBefore_ = Application->OwnedForms().size();
        LoadJapaneseTexts(BoardState);
        dialog_ = std::make_unique<TForm3>();
        dialog_->FormCreate();
    }
    void TearDown() override {
        // Celebration windows made here stay owned by the application; keep them from drawing
        // on the shared generator during later tests.
        for (TForm4* made : MadeHere()) made->Timer1->SetEnabled(false);
        Form4 = savedForm4_;
        BoardState = *savedState_;
    }

    std::vector<TForm4*> MadeHere() const {
        std::vector<TForm4*> made;
        const auto& owned = Application->OwnedForms();
        for (size_t i = formsBefore_; i < owned.size(); ++i) {
            if (auto* form = qobject_cast<TForm4*>(owned[i])) made.push_back(form);
        }
        return made;
    }

    // A step that acts once the completion dialog is the modal window.
    ModalScript::Step OnDialog(std::function<void()> act) {
        return [this, act](QWidget* modal) {
            if (modal != dialog_.get()) return false;
            act();
            return true;
        };
    }
    // A step that closes the newest celebration window by its button once it shows.
    static ModalScript::Step CloseCelebration(std::vector<TForm4*>* seen = nullptr) {
        return [seen](QWidget* modal) {
            auto* form = qobject_cast<TForm4*>(modal);
            if (form == nullptr) return false;
            if (seen) seen->push_back(form);
            Click(form->Button1);
            return true;
        };
    }

    std::unique_ptr<TBoardState> savedState_;
    TForm4* savedForm4_ = nullptr;
    size_t formsBefore_ = 0;
    std::unique_ptr<TForm3> dialog_;
};

TEST_F(CompletionDialogTest, CreatedWithJapaneseCaptionsAndNoReturnButton) {
    EXPECT_EQ(dialog_->Label1->text(), QStringLiteral("よくできました！"));
    EXPECT_EQ(dialog_->Button1->text(), QStringLiteral("パホォーマンス"));
    EXPECT_EQ(dialog_->Button2->text(), QStringLiteral("戻る"));
    EXPECT_FALSE(dialog_->Button2->isVisibleTo(dialog_.get()));
    EXPECT_TRUE(dialog_->Button1->isVisibleTo(dialog_.get()));
}

TEST_F(CompletionDialogTest, LooksAsLaidOut) {
    TForm3& d = *dialog_;
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Sorimba"));
    EXPECT_EQ(d.size(), QSize(315, 100));
    EXPECT_EQ(d.Button1->geometry(), QRect(88, 72, 121, 25));
    EXPECT_EQ(d.Button2->geometry(), QRect(250, 0, 50, 20));
    EXPECT_EQ(d.Label1->pos(), QPoint(40, 24));
    EXPECT_EQ(d.Label1->font().pixelSize(), 21);
    EXPECT_EQ(d.Label1->palette().color(QPalette::WindowText), QColor(255, 0, 255));
    EXPECT_EQ(d.Label1->palette().color(QPalette::Window), QColor(255, 255, 255));
    EXPECT_TRUE(d.Label1->autoFillBackground());
    EXPECT_TRUE(d.Label1->alignment() & Qt::AlignVCenter);
    EXPECT_EQ(QFontInfo(d.Label1->font()).family(), QStringLiteral("IPAMincho"));
    for (QPushButton* button : {d.Button1, d.Button2}) {
        EXPECT_EQ(QFontInfo(button->font()).family(), QStringLiteral("IPAMincho"));
        EXPECT_EQ(button->font().pixelSize(), 12);
        EXPECT_FALSE(button->focusPolicy() & Qt::TabFocus) << "buttons are not tab stops";
        EXPECT_FALSE(button->autoDefault());
    }
    // Sized to its text: the whole congratulation fits the label.
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    const QFontMetrics metrics(d.Label1->font());
    EXPECT_GE(d.Label1->width(), metrics.horizontalAdvance(d.Label1->text()));
    d.hide();
}

TEST_F(CompletionDialogTest, ReturnButtonAppearsWithTheFirstPresentAndStays) {
    bool returnShownAtFirst = true;
    bool returnShownAfterPresent = false;
    bool openAfterEscape = false;
    {
        ModalScript first;
        first
            .Then(OnDialog([&] {
                returnShownAtFirst = dialog_->Button2->isVisible();
                // The first showing ends only by the frame's close box, not by Escape.
                QTest::keyClick(dialog_->windowHandle(), Qt::Key_Escape);
                openAfterEscape = dialog_->isVisible();
                Click(dialog_->Button1);
            }))
            .Then(CloseCelebration())
            .Then(OnDialog([&] {
                returnShownAfterPresent = dialog_->Button2->isVisible();
                dialog_->close();
            }));
        dialog_->ShowModal();
        ASSERT_TRUE(first.Done());
        EXPECT_TRUE(first.Unexpected().isEmpty()) << first.Unexpected().join(", ").toStdString();
    }
    EXPECT_FALSE(returnShownAtFirst);
    EXPECT_TRUE(openAfterEscape);
    EXPECT_TRUE(returnShownAfterPresent);

    bool returnShownAtSecond = false;
    ModalScript second;
    second.Then(OnDialog([&] {
        returnShownAtSecond = dialog_->Button2->isVisible();
        Click(dialog_->Button2);
    }));
    dialog_->ShowModal();
    ASSERT_TRUE(second.Done());
    EXPECT_TRUE(second.Unexpected().isEmpty());
    EXPECT_TRUE(returnShownAtSecond);
    EXPECT_FALSE(dialog_->isVisible());
}

// Every celebration window in existence, whoever owns it.
std::set<TForm4*> LiveCelebrations() {
    std::set<TForm4*> live;
    for (QWidget* widget : QApplication::allWidgets()) {
        if (auto* form = qobject_cast<TForm4*>(widget)) live.insert(form);
    }
    return live;
}

// The celebration windows whose timer runs: on a system timer once shown, asleep before that.
std::set<TForm4*> Ticking() {
    std::set<TForm4*> ticking;
    for (TForm4* form : LiveCelebrations()) {
        if (form->Timer1->Asleep() ||
            !QAbstractEventDispatcher::instance()->registeredTimers(form->Timer1).isEmpty()) {
            ticking.insert(form);
        }
    }
    return ticking;
}

// Lets the event loop destroy the windows that were released.
void ProcessReleases() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

TEST_F(CompletionDialogTest, EachPresentMakesANewWindowThatForm4NamesUntilItIsClosed) {
    struct Seen {
        QPointer<TForm4> form;
        bool namedByForm4 = false;
        bool earlierOnesGone = false;
    };
    std::vector<Seen> shown;
    const auto closeAndNote = [&](QWidget* modal) {
        auto* form = qobject_cast<TForm4*>(modal);
        if (form == nullptr) return false;
        const bool earlierOnesGone =
            std::all_of(shown.begin(), shown.end(), [](const Seen& seen) { return !seen.form; });
        shown.push_back({form, Form4 == form, earlierOnesGone});
        Click(form->Button1);
        return true;
    };
    bool dialogShowingBetween = false;
    ModalScript steps;
    steps.Then(OnDialog([&] { Click(dialog_->Button1); }))
        .Then(closeAndNote)
        .Then(OnDialog([&] {
            dialogShowingBetween = dialog_->isVisible();
            Click(dialog_->Button1);
        }))
        .Then(closeAndNote)
        .Then(OnDialog([&] { Click(dialog_->Button2); }));
    dialog_->ShowModal();
    ASSERT_TRUE(steps.Done());
    EXPECT_TRUE(steps.Unexpected().isEmpty());

    EXPECT_TRUE(dialogShowingBetween);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_TRUE(shown[0].namedByForm4);
    EXPECT_TRUE(shown[1].namedByForm4);
    EXPECT_TRUE(shown[1].earlierOnesGone) << "the second present showed the first window again";
    ProcessReleases();
    EXPECT_TRUE(shown[0].form.isNull()) << "a closed celebration window stays in memory";
    EXPECT_TRUE(shown[1].form.isNull()) << "a closed celebration window stays in memory";
    EXPECT_TRUE(MadeHere().empty()) << "the application still lists a closed celebration";
    EXPECT_EQ(Form4, savedForm4_) << "Form4 names the newest window left, the start-up one";
}

// A long afternoon of boards: however many celebrations were opened and closed, only the start-up
// window and the one on the screen exist and tick. Each of the three ways to close takes turns.
TEST_F(CompletionDialogTest, TwoHundredCelebrationsLeaveOnlyTheStartUpWindowTicking) {
    ASSERT_NE(savedForm4_, nullptr);
    ASSERT_EQ(LiveCelebrations(), std::set<TForm4*>{savedForm4_});
    constexpr int Celebrations = 200;
    int opened = 0;
    size_t mostAlive = 0;
    size_t mostTicking = 0;
    std::vector<std::string> faults;
    ModalScript steps;
    for (int i = 0; i < Celebrations; ++i) {
        steps.Then(OnDialog([&] { Click(dialog_->Button1); })).Then([&, i](QWidget* modal) {
            auto* form = qobject_cast<TForm4*>(modal);
            if (form == nullptr) return false;
            ++opened;
            const std::set<TForm4*> live = LiveCelebrations();
            const std::set<TForm4*> ticking = Ticking();
            mostAlive = std::max(mostAlive, live.size());
            mostTicking = std::max(mostTicking, ticking.size());
            if (live != std::set<TForm4*>{savedForm4_, form} || ticking != live) {
                faults.push_back("celebration " + std::to_string(i) + ": " +
                                 std::to_string(live.size()) + " alive, " +
                                 std::to_string(ticking.size()) + " ticking");
            }
            switch (i % 3) {
                case 0:
                    Click(form->Button1);
                    break;
                case 1:
                    MoveTo(form, QPoint(400, 610));  // the strip below the stage
                    break;
                default:
                    form->close();  // the frame's close box
                    break;
            }
            return true;
        });
    }
    steps.Then(OnDialog([&] { Click(dialog_->Button2); }));
    dialog_->ShowModal();
    ASSERT_TRUE(steps.Done());
    EXPECT_TRUE(steps.Unexpected().isEmpty()) << steps.Unexpected().join(", ").toStdString();
    ProcessReleases();

    EXPECT_EQ(opened, Celebrations);
    EXPECT_TRUE(faults.empty()) << faults.size() << " faults, first: " << faults.front();
    EXPECT_EQ(mostAlive, 2u);
    EXPECT_EQ(mostTicking, 2u);
    EXPECT_EQ(LiveCelebrations(), std::set<TForm4*>{savedForm4_});
    EXPECT_EQ(Ticking(), std::set<TForm4*>{savedForm4_}) << "the start-up window keeps ticking";
    EXPECT_TRUE(MadeHere().empty());
    EXPECT_EQ(Form4, savedForm4_);
}

// A second celebration opened by the present button's handler while one is open over the dialog
// (an assistive tool's press cannot do it: the dialog is blocked) opens inside the first one's
// showing. Both tick until each is closed, and the first, closed while the second still runs,
// outlives its own showing.
TEST_F(CompletionDialogTest, TwoCelebrationsOpenAtOnceTickUntilEachIsClosed) {
    bool pressUnderCelebrationOpenedNothing = false;
    QPointer<TForm4> first;
    QPointer<TForm4> second;
    QImage firstStage, secondStage;
    QElapsedTimer watching;
    bool bothTicked = false;
    bool firstAliveAfterClose = false;
    bool firstStopped = false;
    bool secondStillTicking = false;
    bool form4NamedSecond = false;
    std::set<TForm4*> liveBack;
    ModalScript steps;
    steps.Then(OnDialog([&] { Click(dialog_->Button1); }))
        .Then([&](QWidget* modal) {
            auto* form = qobject_cast<TForm4*>(modal);
            if (form == nullptr) return false;
            first = form;
            // No input reaches the dialog under the celebration, from an assistive tool either:
            // only the program itself can open a second window over the first.
            QAccessibleInterface* present = QAccessible::queryAccessibleInterface(dialog_->Button1);
            present->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
            QMetaObject::invokeMethod(
                dialog_.get(), [this] { dialog_->Button1Click(); }, Qt::QueuedConnection);
            return true;
        })
        .Then([&](QWidget* modal) {
            auto* form = qobject_cast<TForm4*>(modal);
            if (form == nullptr || form == first) return false;
            if (!watching.isValid()) {
                // The start-up window, the first and the second: the press made none.
                pressUnderCelebrationOpenedNothing = LiveCelebrations().size() == 3;
                second = form;
                form4NamedSecond = Form4 == form;
                firstStage = first->Image1->Canvas().Image();
                secondStage = second->Image1->Canvas().Image();
                watching.start();
            }
            // Some ticks of both windows, then both stages must have new flowers.
            if (watching.elapsed() < 400) return false;
            bothTicked = !(first->Image1->Canvas().Image() == firstStage) &&
                         !(second->Image1->Canvas().Image() == secondStage);
            first->close();
            firstAliveAfterClose = !first.isNull();
            firstStopped = first && !first->Timer1->Enabled();
            secondStillTicking = second->Timer1->Enabled();
            Click(second->Button1);
            return true;
        })
        .Then(OnDialog([&] {
            ProcessReleases();
            liveBack = LiveCelebrations();
            Click(dialog_->Button2);
        }));
    dialog_->ShowModal();
    ASSERT_TRUE(steps.Done());
    EXPECT_TRUE(steps.Unexpected().isEmpty()) << steps.Unexpected().join(", ").toStdString();

    EXPECT_TRUE(pressUnderCelebrationOpenedNothing);
    EXPECT_TRUE(form4NamedSecond);
    EXPECT_TRUE(bothTicked);
    EXPECT_TRUE(firstAliveAfterClose);
    EXPECT_TRUE(firstStopped);
    EXPECT_TRUE(secondStillTicking);
    EXPECT_EQ(liveBack, std::set<TForm4*>{savedForm4_});
    EXPECT_TRUE(first.isNull());
    EXPECT_TRUE(second.isNull());
    EXPECT_EQ(Form4, savedForm4_);
}

// The main window labels the dialog before every showing, so even a dialog created while the
// Japanese texts were loaded greets in English at its first showing.
TEST_F(CompletionDialogTest, EnglishFromTheVeryFirstShowing) {
    TForm3* startupDialog = Form3;
    Form3 = dialog_.get();
    const int32_t savedEnglish = Form1->English;
    Form1->English = 1;
    for (auto& row : BoardState.Numbers) {
        for (int32_t& number : row) number = 0;
    }
    BoardState.Play[Slot::Total] = 0;
    BoardState.Play[Slot::ButtonDown] = 0;
    BoardState.Play[Slot::PressCounted] = 0;

    QString label, present, ret, close;
    ModalScript steps;
    steps
        .Then(OnDialog([&] {
            label = dialog_->Label1->text();
            present = dialog_->Button1->text();
            ret = dialog_->Button2->text();
            Click(dialog_->Button1);
        }))
        .Then([&](QWidget* modal) {
            auto* form = qobject_cast<TForm4*>(modal);
            if (form == nullptr) return false;
            close = form->Button1->text();
            Click(form->Button1);
            return true;
        })
        .Then(OnDialog([&] { Click(dialog_->Button2); }));
    Form1->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form1));
    MoveTo(Form1->Image3, QPoint(100, 100));
    ASSERT_TRUE(QTest::qWaitFor([&] { return steps.Done(); }, 5000));
    EXPECT_TRUE(steps.Unexpected().isEmpty());

    Form3 = startupDialog;
    Form1->English = savedEnglish;
    EXPECT_EQ(label, QStringLiteral("Well done！"));
    EXPECT_EQ(present, QStringLiteral("Present"));
    EXPECT_EQ(ret, QStringLiteral("Return"));
    EXPECT_EQ(close, QStringLiteral("Close"));
}

}  // namespace
