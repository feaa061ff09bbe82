#include <gtest/gtest.h>

#include <QFontInfo>
#include <QKeyEvent>
#include <QTest>
#include <memory>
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

TEST_F(CompletionDialogTest, EachPresentMakesANewWindowAndForm4NamesTheNewest) {
    std::vector<TForm4*> shown;
    bool dialogShowingBetween = false;
    ModalScript steps;
    steps.Then(OnDialog([&] { Click(dialog_->Button1); }))
        .Then(CloseCelebration(&shown))
        .Then(OnDialog([&] {
            dialogShowingBetween = dialog_->isVisible();
            Click(dialog_->Button1);
        }))
        .Then(CloseCelebration(&shown))
        .Then(OnDialog([&] { Click(dialog_->Button2); }));
    dialog_->ShowModal();
    ASSERT_TRUE(steps.Done());
    EXPECT_TRUE(steps.Unexpected().isEmpty());

    EXPECT_TRUE(dialogShowingBetween);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_NE(shown[0], shown[1]);
    EXPECT_EQ(Form4, shown[1]);
    EXPECT_EQ(MadeHere(), shown) << "both owned by the application, in creation order";
    for (TForm4* form : shown) {
        EXPECT_FALSE(form->isVisible());
        EXPECT_TRUE(form->Timer1->Enabled()) << "closing a celebration leaves its timer running";
    }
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
