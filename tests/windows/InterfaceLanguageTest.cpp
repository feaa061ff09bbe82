// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <QAccessible>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QLocale>
#include <QTemporaryDir>
#include <memory>
#include <string>

#include "Clock.h"
#include "Form1.h"
#include "Form2.h"
#include "MainWindowSteps.h"
#include "PlaySurface.h"
#include "RadioGroup.h"
#include "RecordFile.h"
#include "StartedProgram.h"
#include "WindowDriver.h"

// The language switch makes the program's default locale follow the interface language, so that
// the accessibility bus can tell a screen reader which voice to use. Nothing else may follow it:
// the numbers a child sees or hears and the practice record's lines stay exactly as they were.
// Two boards are played alike, one with the settings only opened and closed, the other with
// the default locale changed there, and everything they show and write is compared.
namespace {

struct Change {
    const char* name;
    bool startInEnglish;          // the language switched to before either board
    void (*inSettings)(TForm2*);  // what the second board's visit to the settings does
};

std::ostream& operator<<(std::ostream& out, const Change& c) { return out << c.name; }

void SwitchLanguage(TForm2* dialog) { Click(dialog->CheckBox2); }

// Japanese and English write every number below 1000 alike, and the result never reaches 200:
// only a locale with digits of its own shows a number drawn by the default locale.
void OtherDigits(TForm2*) { QLocale::setDefault(QLocale(QLocale::Arabic, QLocale::Egypt)); }

// What a child sees or hears of the numbers on the screen.
struct Seen {
    QString result;
    QImage box;         // the result box as drawn
    QStringList cells;  // the names a screen reader reads for the cells still on the board
};

void ExpectAlike(const Seen& changed, const Seen& unchanged, const char* when) {
    SCOPED_TRACE(when);
    EXPECT_EQ(changed.result.toStdString(), unchanged.result.toStdString());
    EXPECT_TRUE(changed.box == unchanged.box) << "the result box is drawn differently";
    EXPECT_EQ(changed.cells.join(u' ').toStdString(), unchanged.cells.join(u' ').toStdString());
}

Seen Look() {
    Seen seen{Form1->Edit1->text(), Form1->Edit1->grab().toImage(), {}};
    const std::set<int> taken = TakenCells();
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(Form1->Image3);
    for (int cell = 0; cell < CellCount; ++cell) {
        if (taken.count(cell) == 0) seen.cells << table->child(cell)->text(QAccessible::Name);
    }
    return seen;
}

void Take(int number) {
    const int cell = number - 1;
    ClickAt(Form1->Image3, {30 + 20 * (cell % 10), 30 + 20 * (cell / 10)});
}

struct Board {
    Seen beforeSettings;
    Seen afterSettings;
    Seen afterNextTake;
};

// A board of all hundred numbers, three taken, the settings visited, one more taken; the
// restart that ends it writes its line.
Board Play(void (*inSettings)(TForm2*)) {
    Board board;
    Click(Form1->Button1);
    for (int number : {7, 100, 50}) Take(number);
    board.beforeSettings = Look();
    WithSettings(inSettings);
    board.afterSettings = Look();
    Take(30);
    board.afterNextTake = Look();
    Click(Form1->Button1);
    return board;
}

TLocalTime NoonOnADay() { return {1'780'000'000, 9 * 3600}; }

class InterfaceLanguage : public StartedProgram, public testing::WithParamInterface<Change> {
protected:
    void TearDown() override {
        SetLocalTimeSource(nullptr);
        StartedProgram::TearDown();
    }
};

TEST_P(InterfaceLanguage, ChangesNoNumberShownAndNoRecordLine) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("practice.csv"));
    // The record outlives the test: what it reports is kept where it can still be written.
    auto failure = std::make_shared<std::string>();
    Form1->Record.KeepIn(std::make_unique<TRecordFile>(
        path.toStdString(), [failure](const std::string& report) { *failure = report; }));
    SetLocalTimeSource(NoonOnADay);

    // Every number on the board, laid out the same every time.
    WithSettings([this](TForm2* dialog) {
        if (GetParam().startInEnglish) SwitchLanguage(dialog);
        if (dialog->CheckBox1->isChecked()) Click(dialog->CheckBox1);
        Click(dialog->RadioGroup1->Button(9));
    });
    ASSERT_EQ(Form1->English, GetParam().startInEnglish ? 1 : 0);
    const QString localeBefore = QLocale().name();

    const Board unchanged = Play([](TForm2*) {});
    const Board changed = Play(GetParam().inSettings);
    ASSERT_NE(QLocale().name(), localeBefore) << "the default locale did not change";

    EXPECT_EQ(unchanged.beforeSettings.result, "57");
    EXPECT_EQ(unchanged.afterNextTake.result, "27");
    ExpectAlike(changed.beforeSettings, unchanged.beforeSettings, "before the settings");
    ExpectAlike(changed.afterSettings, unchanged.afterSettings, "after the settings");
    ExpectAlike(changed.afterNextTake, unchanged.afterNextTake, "after the next take");

    // The header and one line for each board, the two lines byte for byte the same.
    EXPECT_EQ(*failure, "");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    ASSERT_EQ(lines.size(), 4) << "header, two boards and the final line end";
    EXPECT_EQ(lines[2], lines[1]);
    EXPECT_TRUE(lines[1].contains(",27,")) << lines[1].toStdString();
    EXPECT_EQ(lines[3], "");
}

const Change Changes[] = {
    {"JapaneseToEnglish", false, SwitchLanguage},
    {"EnglishToJapanese", true, SwitchLanguage},
    {"DigitsOfAnotherScript", false, OtherDigits},
};

INSTANTIATE_TEST_SUITE_P(Changes, InterfaceLanguage, testing::ValuesIn(Changes),
                         [](const testing::TestParamInfo<Change>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
