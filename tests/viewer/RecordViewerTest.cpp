// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <QBarSet>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLineSeries>
#include <QTemporaryDir>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "RecordSwitch.h"
#include "RecordWindow.h"
#include "ViewerTexts.h"

namespace {

constexpr TCivilDate Today{2026, 3, 14};

// A fortnight of play ending today, written by the game's own format, and two lines the viewer
// cannot read.
const char* const Fixture =
    "began,ended,played,numbers_at_start,random,taken,result,cleared,clearable,"
    "taken_by_pointer,taken_by_keyboard,taken_by_screen_reader\r\n"
    // Before the fortnight: counted nowhere in the chart, still in the table.
    "2026-02-28T16:00:00+09:00,2026-02-28T16:04:00+09:00,0:04:00,20,no,20,0,yes,yes,20,0,0\r\n"
    "2026-03-01T16:00:00+09:00,2026-03-01T16:05:30+09:00,0:05:30,40,no,40,0,yes,yes,40,0,0\r\n"
    "2026-03-01T16:06:00+09:00,2026-03-01T16:07:00+09:00,0:01:00,40,no,7,12,no,yes,7,0,0\r\n"
    "2026-03-10T18:00:00+09:00,2026-03-10T18:20:00+09:00,0:20:00,99,yes,99,3,no,no,90,9,0\r\n"
    "a note typed in by hand\r\n"
    "2026-03-14T07:30:00+09:00,2026-03-14T07:33:07+09:00,0:03:07,20,no,20,0,yes,yes,18,0,2\r\n"
    "2026-03-14T07:40:00+09:00,2026-03-14T07:41:";

class RecordViewer : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(config_.isValid());
        qputenv("XDG_CONFIG_HOME", config_.path().toUtf8());
        // No system-wide settings but the test's own.
        ASSERT_TRUE(system_.isValid());
        qputenv("XDG_CONFIG_DIRS", system_.path().toUtf8());
        record_ = {ReadRecord(Fixture), true, {}};
    }

    static void Keep(QWidget& window, const char* name) {
        window.show();
        const QString folder = QStringLiteral(SORIMBA_SCREENSHOTS);
        QDir().mkpath(folder);
        window.grab().save(folder + "/" + name + ".png");
    }

    // Sets the class folder in the system-wide file (the school's) or the user's own.
    void SetClassFolder(const QString& folder, bool bySchool) {
        const QString settings = (bySchool ? system_ : config_).path() + "/sorimba";
        QDir().mkpath(settings);
        QFile file(settings + "/sorimba.conf");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(("[PracticeRecord]\nClassFolder=" + folder + "\n").toUtf8());
    }

    QTemporaryDir config_;
    QTemporaryDir system_;
    TRecordFileRead record_;
};

std::vector<double> Values(const QBarSet* set) {
    std::vector<double> values;
    for (int i = 0; i < set->count(); ++i) values.push_back(set->at(i));
    return values;
}

std::vector<QString> Row(const QTableWidget* table, int row) {
    std::vector<QString> cells;
    for (int column = 0; column < table->columnCount(); ++column) {
        cells.push_back(table->item(row, column)->text());
    }
    return cells;
}

TEST_F(RecordViewer, ChartsTheLastFourteenDays) {
    TRecordWindow window(record_, Today, "/tmp/practice.csv", EnglishViewerTexts);
    Keep(window, "record-english");

    ASSERT_NE(window.Chart, nullptr);
    // 1 March to 14 March.
    EXPECT_EQ(Values(window.Played),
              (std::vector<double>{2, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1}));
    EXPECT_EQ(Values(window.Cleared),
              (std::vector<double>{1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}));
    const QList<QPointF> minutes = window.Minutes->points();
    ASSERT_EQ(minutes.size(), 14);
    EXPECT_DOUBLE_EQ(minutes[0].y(), 6.5);
    EXPECT_DOUBLE_EQ(minutes[9].y(), 20);
    EXPECT_DOUBLE_EQ(minutes[13].y(), 187 / 60.0);
    EXPECT_DOUBLE_EQ(minutes[5].y(), 0);
}

TEST_F(RecordViewer, ListsTheBoardsNewestFirstAndSaysWhatItSkipped) {
    TRecordWindow window(record_, Today, "/tmp/practice.csv", EnglishViewerTexts);

    ASSERT_NE(window.Table, nullptr);
    ASSERT_EQ(window.Table->rowCount(), 5);
    EXPECT_EQ(Row(window.Table, 0), (std::vector<QString>{"2026-03-14", "07:30", "3:07", "20", "no",
                                                          "20", "0", "cleared"}));
    EXPECT_EQ(Row(window.Table, 1),
              (std::vector<QString>{"2026-03-10", "18:00", "20:00", "99", "yes", "99", "3",
                                    "could not be cleared"}));
    EXPECT_EQ(Row(window.Table, 2), (std::vector<QString>{"2026-03-01", "16:06", "1:00", "40", "no",
                                                          "7", "12", "not cleared"}));
    EXPECT_EQ(Row(window.Table, 4)[0], "2026-02-28");
    ASSERT_NE(window.Message, nullptr);
    EXPECT_EQ(window.Message->text(), "2 lines of the record could not be read and were skipped.");
}

TEST_F(RecordViewer, AnEmptyRecordSaysSoInOneSentence) {
    TRecordWindow window(TRecordFileRead{}, Today, "/tmp/practice.csv", EnglishViewerTexts);
    Keep(window, "record-empty");

    EXPECT_EQ(window.Chart, nullptr);
    EXPECT_EQ(window.Table, nullptr);
    ASSERT_NE(window.Message, nullptr);
    EXPECT_EQ(window.Message->text().toStdString(), EnglishViewerTexts.Empty);
    EXPECT_FALSE(window.OpenFile->isEnabled()) << "there is no file to open";
}

// A board played for longer than a count of seconds holds, twice, on the last day: a damaged
// record, which must not hide the day's true board.
TEST_F(RecordViewer, SkipsPlayedTimesThatCannotBeTrue) {
    const std::string absurd =
        "2026-03-14T08:00:00+09:00,2026-03-14T08:01:00+09:00,2562047788015214:00:00,20,no,20,0,"
        "yes,yes,20,0,0\r\n";
    const std::string text = Fixture;
    const size_t lastLine = text.rfind("\r\n") + 2;
    const TRecordFileRead read = {
        ReadRecord(text.substr(0, lastLine) + absurd + absurd + text.substr(lastLine)), true, {}};

    TRecordWindow window(read, Today, "/tmp/practice.csv", EnglishViewerTexts);

    ASSERT_NE(window.Chart, nullptr);
    EXPECT_EQ(window.Played->at(13), 1);
    EXPECT_DOUBLE_EQ(window.Minutes->points()[13].y(), 187 / 60.0);
    ASSERT_NE(window.Message, nullptr);
    EXPECT_EQ(window.Message->text(), "4 lines of the record could not be read and were skipped.");
}

TEST_F(RecordViewer, SaysWhyTheFileCouldNotBeRead) {
    TRecordWindow window({{}, true, "it is not an ordinary file"}, Today, "/tmp/practice.csv",
                         EnglishViewerTexts);
    Keep(window, "record-unreadable");

    EXPECT_EQ(window.Chart, nullptr);
    EXPECT_EQ(window.Table, nullptr);
    ASSERT_NE(window.Message, nullptr);
    EXPECT_EQ(window.Message->text(),
              "The practice record could not be read: it is not an ordinary file.");
    EXPECT_FALSE(window.OpenFile->isEnabled());
}

TEST_F(RecordViewer, SpeaksJapaneseToAJapaneseLocale) {
    TRecordWindow window(record_, Today, "/tmp/practice.csv", JapaneseViewerTexts);
    Keep(window, "record-japanese");

    EXPECT_EQ(window.windowTitle(), QString::fromUtf8("Sorimba — 練習の記録"));
    EXPECT_EQ(window.Table->horizontalHeaderItem(7)->text(), QString::fromUtf8("クリア"));
    EXPECT_EQ(Row(window.Table, 1)[7], QString::fromUtf8("クリアできない盤"));
}

TEST_F(RecordViewer, TheCheckBoxSwitchesTheRecordOffAndOn) {
    TRecordWindow window(record_, Today, "/tmp/practice.csv", EnglishViewerTexts);
    ASSERT_TRUE(window.Keep->isChecked()) << "on until switched off";

    window.Keep->click();
    EXPECT_FALSE(RecordSwitchedOn());
    QFile settings(config_.path() + "/sorimba/sorimba.conf");
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    EXPECT_TRUE(settings.readAll().contains("Keep=false"));

    TRecordWindow reopened(record_, Today, "/tmp/practice.csv", EnglishViewerTexts);
    EXPECT_FALSE(reopened.Keep->isChecked());
    reopened.Keep->click();
    EXPECT_TRUE(RecordSwitchedOn());
}

// A class folder set by the school is not the family's to switch off, and the viewer says so,
// beside the check box and to a screen reader on it.
TEST_F(RecordViewer, SaysTheCheckBoxLeavesTheClassFolderAlone) {
    {
        TRecordWindow window(record_, Today, "/tmp/practice.csv", EnglishViewerTexts);
        EXPECT_EQ(window.ClassFolder, nullptr) << "no class folder, nothing to say";
    }
    SetClassFolder("/srv/class/3b", true);
    TRecordWindow window(record_, Today, "/tmp/practice.csv", EnglishViewerTexts);
    Keep(window, "record-class-folder");
    ASSERT_NE(window.ClassFolder, nullptr);
    EXPECT_EQ(window.ClassFolder->text(),
              "The school also keeps each board in the class folder /srv/class/3b. The check box "
              "turns off only the record on this computer: the class folder still gets every "
              "board.");
    EXPECT_EQ(window.Keep->accessibleDescription(), window.ClassFolder->text());
    TRecordWindow japanese(record_, Today, "/tmp/practice.csv", JapaneseViewerTexts);
    ASSERT_NE(japanese.ClassFolder, nullptr);
    EXPECT_TRUE(japanese.ClassFolder->text().startsWith(
        QString::fromUtf8("学校の設定により、遊んだ盤はクラスのフォルダー /srv/class/3b にも")));

    // One the family set itself is named with the file it is set in.
    SetClassFolder("/home/ann/class", false);
    TRecordWindow own(record_, Today, "/tmp/practice.csv", EnglishViewerTexts);
    ASSERT_NE(own.ClassFolder, nullptr);
    EXPECT_TRUE(own.ClassFolder->text().startsWith(
        "Each board also goes to the class folder /home/ann/class, set in " + config_.path() +
        "/sorimba/sorimba.conf."))
        << own.ClassFolder->text().toStdString();
}

TEST(RecordSummaryText, PrintsTheFortnightAndTheLatestBoards) {
    const std::string text = SummaryText({ReadRecord(Fixture), true, {}}, Today,
                                         "/tmp/practice.csv", EnglishViewerTexts);
    for (const char* line :
         {"Record file: /tmp/practice.csv\n", "2026-03-01  2               1               7\n",
          "2026-03-02  0               0               0\n",
          "2026-03-14  1               1               3\n",
          "2026-03-14  07:30  3:07     20                no        20        0       cleared\n",
          "2026-03-10  18:00  20:00    99                yes       99        3       could not be "
          "cleared\n",
          "2 lines of the record could not be read and were skipped.\n"}) {
        EXPECT_NE(text.find(line), std::string::npos) << line << "in\n" << text;
    }
    EXPECT_EQ(text.find("2026-02-28  0"), std::string::npos) << "a day before the fortnight";
}

TEST(RecordSummaryText, SaysOneSentenceForAnEmptyRecord) {
    EXPECT_EQ(SummaryText({}, Today, "/p.csv", EnglishViewerTexts),
              "Sorimba — practice record\nRecord file: /p.csv\n\nNo board has been played on this "
              "computer yet: each board played will show here.\n");
}

TEST(RecordSummaryText, SaysWhyTheFileCouldNotBeRead) {
    EXPECT_EQ(SummaryText({{}, true, "a folder stands where the file should be"}, Today, "/p.csv",
                          EnglishViewerTexts),
              "Sorimba — practice record\nRecord file: /p.csv\n\nThe practice record could not be "
              "read: a folder stands where the file should be.\n");
}

// Totals held at the largest a day can count, not wrapped round into negative minutes.
TEST(RecordSummaryText, NeverPrintsANegativeTotal) {
    constexpr int64_t most = std::numeric_limits<int64_t>::max();
    TBoardLine board = ReadRecord(Fixture).Boards.back();
    board.PlayedSeconds = most / 2 + 1;
    const std::string text =
        SummaryText({{{board, board}, 0}, true, {}}, Today, "/p.csv", EnglishViewerTexts);
    const std::string day = "2026-03-14  2               2               ";
    EXPECT_NE(text.find(day + std::to_string(most / 60) + "\n"), std::string::npos) << text;
}

TEST(ViewerLanguage, FollowsTheLocaleForMessages) {
    const std::vector<std::pair<std::map<std::string, std::string>, bool>> cases = {
        {{}, false},
        {{{"LANG", "ja_JP.UTF-8"}}, true},
        {{{"LANG", "en_GB.UTF-8"}}, false},
        {{{"LANG", "en_GB.UTF-8"}, {"LC_MESSAGES", "ja_JP.UTF-8"}}, true},
        {{{"LANG", "ja_JP.UTF-8"}, {"LC_ALL", "C"}}, false},
        {{{"LANG", "ja_JP.UTF-8"}, {"LC_ALL", ""}}, true},
    };
    for (const auto& [variables, japanese] : cases) {
        const Environment environment = [&](const char* name) -> const char* {
            const auto found = variables.find(name);
            return found == variables.end() ? nullptr : found->second.c_str();
        };
        EXPECT_EQ(JapaneseLocale(environment), japanese);
    }
}

}  // namespace
