// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QRadioButton>
#include <QScrollBar>
#include <climits>
#include <limits>

#include "Form1.h"
#include "Form2.h"
#include "KeyboardSteps.h"
#include "PlaySurface.h"
#include "RadioGroup.h"
#include "StartedProgram.h"
#include "WindowDriver.h"

// What a screen reader finds when it asks, while the board is played by keyboard and in the
// settings. The offscreen platform has no accessibility bridge, so the toolkit sends no events
// here (QAccessible::isActive() stays false); the focus events a reader hears are shown by the
// end-to-end test that runs Orca.
namespace {

class ScreenReader : public StartedProgram {
protected:
    void SetUp() override {
        StartedProgram::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        Form1->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Form1));
    }

    static QAccessibleInterface* Box() {
        return QAccessible::queryAccessibleInterface(Form1->Edit1);
    }
    static QAccessibleInterface* Cell(int cell) {
        return QAccessible::queryAccessibleInterface(Form1->Image3)->child(cell);
    }
};

TEST_F(ScreenReader, WhileTheAimShowsItIsTheOneFocusAReaderFinds) {
    ASSERT_EQ(QApplication::focusWidget(), Form1->Edit1);
    EXPECT_TRUE(Box()->state().focused);
    ASSERT_TRUE(Type("7"));
    // The keys go to the box, but the reader's attention belongs to the aimed cell.
    EXPECT_TRUE(Cell(6)->state().focused);
    EXPECT_FALSE(Box()->state().focused);
    ASSERT_TRUE(Type("Enter 1 0 0 Enter 5 0 Enter"));
    EXPECT_EQ(Form1->Edit1->text(), "57");
    EXPECT_EQ(QApplication::focusWidget(), Form1->Edit1) << "a take moved the keyboard focus";
    EXPECT_TRUE(Cell(49)->state().focused);
    EXPECT_FALSE(Box()->state().focused);
    // The aim gone, the box with the keyboard focus is the reader's focus again.
    ASSERT_TRUE(Type("Escape"));
    EXPECT_TRUE(Box()->state().focused);
    EXPECT_FALSE(Cell(49)->state().focused);
    // A pointer press puts the aim away too.
    ASSERT_TRUE(Type("3 7"));
    EXPECT_FALSE(Box()->state().focused);
    Form1->Button1->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(Type("Escape"));
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(Form1->Button1)->state().focused);
}

TEST_F(ScreenReader, TheResultBoxIsReadWholeThoughTheFocusSelectedIt) {
    ASSERT_TRUE(Type("7 Enter 1 0 0 Enter 5 0 Enter Escape"));
    Form1->Button1->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(Type("Backtab"));
    ASSERT_EQ(QApplication::focusWidget(), Form1->Edit1);
    ASSERT_TRUE(Form1->Edit1->hasSelectedText()) << "the line edit no longer selects on Tab";
    QAccessibleTextInterface* text = Box()->textInterface();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->selectionCount(), 0);
    int start = -1;
    int end = -1;
    text->selection(0, &start, &end);
    EXPECT_EQ(start, end);
    EXPECT_EQ(text->text(0, text->characterCount()), "57");
    EXPECT_EQ(
        text->textAtOffset(text->cursorPosition() - 1, QAccessible::LineBoundary, &start, &end),
        "57");
    EXPECT_EQ(Box()->text(QAccessible::Name), Form1->Label1->text());
}

// Offsets out of a two-digit result as any tool on the accessibility bus may send them: just past
// either end, and the integers' own ends.
const int Offsets[] = {INT_MIN, -2, -1, 3, 10, 10'000'000, INT_MAX};

TEST_F(ScreenReader, TheResultBoxAnswersOffsetsOutOfItsTextWithNothing) {
    ASSERT_TRUE(Type("7 Enter 1 0 0 Enter 5 0 Enter Escape"));
    ASSERT_EQ(Form1->Edit1->text(), "57");
    QAccessibleTextInterface* text = Box()->textInterface();
    ASSERT_NE(text, nullptr);
    const int cursor = text->cursorPosition();
    const QAccessible::TextBoundaryType boundaries[] = {
        QAccessible::CharBoundary,      QAccessible::WordBoundary, QAccessible::SentenceBoundary,
        QAccessible::ParagraphBoundary, QAccessible::LineBoundary, QAccessible::NoBoundary};
    for (int offset : Offsets) {
        SCOPED_TRACE(offset);
        for (QAccessible::TextBoundaryType boundary : boundaries) {
            int start = 0;
            int end = 0;
            EXPECT_EQ(text->textAtOffset(offset, boundary, &start, &end), "");
            EXPECT_EQ(std::pair(start, end), std::pair(-1, -1));
            EXPECT_EQ(text->textBeforeOffset(offset, boundary, &start, &end), "");
            EXPECT_EQ(std::pair(start, end), std::pair(-1, -1));
            EXPECT_EQ(text->textAfterOffset(offset, boundary, &start, &end), "");
            EXPECT_EQ(std::pair(start, end), std::pair(-1, -1));
        }
        EXPECT_EQ(text->characterRect(offset), QRect());
        int start = 0;
        int end = 0;
        EXPECT_EQ(text->attributes(offset, &start, &end), "");
        EXPECT_EQ(std::pair(start, end), std::pair(-1, -1));
        // A range reaching out of the text is the part within it.
        EXPECT_EQ(text->text(offset, INT_MAX), offset < 0 ? "57" : "");
        EXPECT_EQ(text->text(0, offset), offset < 0 ? "57" : QString("57").left(offset));
        // Nothing a tool asks changes the box or its caret.
        text->setCursorPosition(offset);
        text->setSelection(offset, offset, INT_MAX);
        text->addSelection(offset, INT_MIN);
        text->removeSelection(offset);
        EXPECT_EQ(text->cursorPosition(), cursor);
        EXPECT_EQ(text->selectionCount(), 0);
    }
    EXPECT_EQ(Form1->Edit1->text(), "57");
}

// A value for a scroll bar may come over the bus as any number.
TEST_F(ScreenReader, AScrollBarTakesAValueOutOfItsRangeAsItsNearerEnd) {
    QScrollBar* bar = Form1->horizontalScrollBar();
    ASSERT_TRUE(bar->isVisible());
    QAccessibleValueInterface* value = QAccessible::queryAccessibleInterface(bar)->valueInterface();
    ASSERT_NE(value, nullptr);
    ASSERT_LT(bar->minimum() + 1, bar->maximum());
    const double infinity = std::numeric_limits<double>::infinity();
    const struct {
        QVariant asked;
        int expected;
    } cases[] = {
        {infinity, bar->maximum()},
        {1e300, bar->maximum()},
        {double(INT_MAX) + 1, bar->maximum()},
        {-infinity, bar->minimum()},
        {-1e300, bar->minimum()},
        {double(INT_MIN) - 1, bar->minimum()},
        // No number leaves the bar where it is.
        {std::numeric_limits<double>::quiet_NaN(), bar->minimum() + 1},
        {QStringLiteral("many"), bar->minimum() + 1},
        {QVariant(), bar->minimum() + 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asked.toString().toStdString());
        bar->setValue(bar->minimum() + 1);
        value->setCurrentValue(c.asked);
        EXPECT_EQ(bar->value(), c.expected);
        EXPECT_EQ(value->currentValue().toInt(), c.expected);
    }
}

struct Language {
    const char* name;
    bool english;
    const char* place;   // of the second of the ten counts
    const char* locale;  // the program's default, which the bridge tells as the application's
};

std::ostream& operator<<(std::ostream& out, const Language& l) { return out << l.name; }

class SettingsHeardIn : public ScreenReader, public testing::WithParamInterface<Language> {};

TEST_P(SettingsHeardIn, ARadioItemTellsItsGroupAndPlaceInTheInterfaceLanguage) {
    Form2->CheckBox2->setChecked(GetParam().english);
    ASSERT_EQ(Form1->English, GetParam().english ? 1 : 0);
    EXPECT_EQ(QLocale().name(), GetParam().locale);

    ASSERT_EQ(Form2->RadioGroup1->Count(), 10);
    QAccessibleInterface* twenty =
        QAccessible::queryAccessibleInterface(Form2->RadioGroup1->Button(1));
    EXPECT_EQ(twenty->role(), QAccessible::RadioButton);
    EXPECT_EQ(twenty->text(QAccessible::Name), "20");
    EXPECT_EQ(twenty->text(QAccessible::Description), QString::fromUtf8(GetParam().place));

    const auto labels = twenty->relations(QAccessible::Label);
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(labels[0].first->object(), Form2->Label2);
    EXPECT_EQ(labels[0].first->text(QAccessible::Name), Form2->Label2->text());
    EXPECT_FALSE(Form2->Label2->text().isEmpty());

    // The check boxes keep their own names and tell no place.
    QAccessibleInterface* random = QAccessible::queryAccessibleInterface(Form2->CheckBox1);
    EXPECT_EQ(random->text(QAccessible::Name), Form2->CheckBox1->text());
    EXPECT_TRUE(random->text(QAccessible::Description).isEmpty());
    EXPECT_TRUE(random->relations(QAccessible::Label).isEmpty());
    Form2->CheckBox2->setChecked(false);
}

const Language Languages[] = {
    {"Japanese", false, "10 個中 2 番目", "ja_JP"},
    {"English", true, "2 of 10", "en_US"},
};

INSTANTIATE_TEST_SUITE_P(Languages, SettingsHeardIn, testing::ValuesIn(Languages),
                         [](const testing::TestParamInfo<Language>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
