// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QLegendMarker>
#include <QLineSeries>
#include <QLocale>
#include <QMessageBox>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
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
// cannot read. The board of 10 March was written before the record said how a board ended.
const char* const Fixture =
    "began,ended,played,numbers_at_start,random,taken,result,cleared,clearable,"
    "taken_by_pointer,taken_by_keyboard,taken_by_screen_reader,how_ended\r\n"
    // Before the fortnight: counted nowhere in the chart, listed for all boards.
    "2026-02-28T16:00:00+09:00,2026-02-28T16:04:00+09:00,0:04:00,20,no,20,0,yes,yes,20,0,0,"
    "cleared\r\n"
    "2026-03-01T16:00:00+09:00,2026-03-01T16:05:30+09:00,0:05:30,40,no,40,0,yes,yes,40,0,0,"
    "cleared\r\n"
    "2026-03-01T16:06:00+09:00,2026-03-01T16:07:00+09:00,0:01:00,40,no,7,12,no,yes,0,7,0,"
    "closed\r\n"
    "2026-03-10T18:00:00+09:00,2026-03-10T18:20:00+09:00,0:20:00,99,yes,99,3,no,no,90,9,0\r\n"
    "a note typed in by hand\r\n"
    "2026-03-14T07:30:00+09:00,2026-03-14T07:33:07+09:00,0:03:07,20,no,20,0,yes,yes,18,0,2,"
    "cleared\r\n"
    "2026-03-14T07:40:00+09:00,2026-03-14T07:41:";

class RecordViewer : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(config_.isValid());
        qputenv("XDG_CONFIG_HOME", config_.path().toUtf8());
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        // No system-wide settings but the test's own.
        ASSERT_TRUE(system_.isValid());
        qputenv("XDG_CONFIG_DIRS", system_.path().toUtf8());
        record_ = {ReadRecord(Fixture), true, {}};
    }
    void TearDown() override { QLocale::setDefault(QLocale::c()); }

    static void Keep(QWidget& window, const char* name) {
        window.show();
        QCoreApplication::processEvents();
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

std::vector<QString> Row(const QTableView* table, int row) {
    std::vector<QString> cells;
    const QAbstractItemModel* model = table->model();
    for (int column = 0; column < model->columnCount(); ++column) {
        cells.push_back(model->index(row, column).data().toString());
    }
    return cells;
}

int Rows(const QTableView* table) { return table->model()->rowCount(); }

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
    ASSERT_EQ(Rows(window.Table), 4) << "the boards of the fortnight";
    EXPECT_EQ(Row(window.Table, 0),
              (std::vector<QString>{"3/14/26", "07:30", "3:07", "20", "no", "20", "0", "cleared",
                                    "cleared", "mouse 18, screen reader 2"}));
    EXPECT_EQ(Row(window.Table, 1), (std::vector<QString>{"3/10/26", "18:00", "20:00", "99", "yes",
                                                          "99", "3", "no way to clear this board",
                                                          "not recorded", "mouse 90, keyboard 9"}));
    EXPECT_EQ(Row(window.Table, 2),
              (std::vector<QString>{"3/1/26", "16:06", "1:00", "40", "no", "7", "12", "not cleared",
                                    "game closed", "keyboard"}));
    EXPECT_EQ(window.Table->model()->headerData(2, Qt::Horizontal).toString(),
              "Time played (m:ss)");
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

// Every word the page shows: its labels, buttons, choices, tabs, the tables' headers and first
// rows, and the charts' titles, axes and legends.
QStringList ShownWords(const TRecordWindow& window) {
    QStringList words = {window.windowTitle()};
    for (const QLabel* label : window.findChildren<QLabel*>()) words << label->text();
    for (const QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
        words << button->text();
    }
    for (int i = 0; i < window.PeriodChoice->count(); ++i) {
        words << window.PeriodChoice->itemText(i);
    }
    for (int i = 0; i < window.Tabs->count(); ++i) words << window.Tabs->tabText(i);
    for (const QTableView* table : {window.Figures, window.Table}) {
        const QAbstractItemModel* model = table->model();
        for (int c = 0; c < model->columnCount(); ++c) {
            words << model->headerData(c, Qt::Horizontal).toString();
            for (int r = 0; r < std::min(model->rowCount(), 3); ++r) {
                words << model->index(r, c).data().toString();
            }
        }
    }
    for (const QChartView* view : {window.Chart, window.Progress}) {
        QChart* chart = view->chart();
        words << chart->title() << view->accessibleName() << view->accessibleDescription();
        for (QAbstractAxis* axis : chart->axes()) {
            words << axis->titleText();
            if (auto* categories = qobject_cast<QBarCategoryAxis*>(axis)) {
                words << categories->categories();
            }
        }
        for (QLegendMarker* marker : chart->legend()->markers()) words << marker->label();
    }
    return words;
}

TEST_F(RecordViewer, SpeaksJapaneseToAJapaneseLocale) {
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    for (Period period : {Period::Fortnight, Period::Months}) {
        TRecordWindow window(record_, Today, "/tmp/practice.csv", JapaneseViewerTexts, "花子",
                             period);
        if (period == Period::Fortnight) Keep(window, "record-japanese");

        EXPECT_EQ(window.windowTitle(), QString::fromUtf8("Sorimba — 練習の記録"));
        EXPECT_EQ(window.Table->model()->headerData(7, Qt::Horizontal).toString(),
                  QString::fromUtf8("クリア"));
        EXPECT_EQ(Row(window.Table, 1)[7], QString::fromUtf8("クリアする方法のない盤"));
        // Every word Japanese: no Latin letter but in the program's name, the file's and the
        // format's.
        const QRegularExpression latin(QStringLiteral("[A-Za-z]"));
        for (QString word : ShownWords(window)) {
            const QString shown = word;
            word.remove(QStringLiteral("Sorimba")).remove(QStringLiteral("PDF"));
            word.remove(QStringLiteral("/tmp/practice.csv"));
            EXPECT_FALSE(word.contains(latin)) << shown.toStdString();
        }
    }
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

TEST_F(RecordViewer, SaysInOneSentenceHowTheLastSevenDaysWent) {
    TRecordWindow window(record_, Today, "/tmp/practice.csv", EnglishViewerTexts, "Hanako");
    ASSERT_NE(window.Sentence, nullptr);
    EXPECT_EQ(window.Sentence->text(),
              "In the last 7 days Hanako played on 2 days: 2 boards, 1 cleared, as many as in the "
              "7 days before.");
    EXPECT_EQ(window.Sentence->focusPolicy(), Qt::StrongFocus) << "the first stop of the keyboard";
}

struct SentenceCase {
    TWeekFigures week;
    const char* name;
    const char* english;
    const char* japanese;
};

// What one of poppler's tools prints for a file; empty when it fails.
QString Poppler(const QString& tool, const QStringList& arguments) {
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0) return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

struct PdfCase {
    const char* name;
    const char* lcPaper;
    QLocale locale;
    const TViewerTexts* texts;
    const char* child;
    Period period;
    const char* pageSize;  // as pdfinfo gives it
    std::vector<const char*> words;
};

// The page written as PDF: the paper of the locale, the name and the period at the top of every
// page, and pictures that poppler draws. The pictures stay beside the screenshots for people to
// look at.
TEST_F(RecordViewer, SavesThePageAsPdfOnThePaperOfTheLocale) {
    // A year of boards after the fixture's, for a table that runs over pages.
    std::string text = Fixture;
    text = text.substr(0, text.rfind("\r\n") + 2);
    TBoardLine board = ReadRecord(Fixture).Boards.front();
    for (int day = 1; day <= 365; ++day) {
        board.Began.Seconds -= 86400;
        board.Ended.Seconds -= 86400;
        board.Cleared = day % 3 != 0;
        board.EndedBy = board.Cleared ? BoardEnd::Cleared : BoardEnd::Restarted;
        board.Result = board.Cleared ? 0 : 4;
        text += FormatBoardLine(board);
    }
    const TRecordFileRead year = {ReadRecord(text), true, {}};

    const std::vector<PdfCase> cases = {
        {"english",
         "en_US.UTF-8",
         QLocale(QLocale::English, QLocale::UnitedStates),
         &EnglishViewerTexts,
         "Hanako",
         Period::Fortnight,
         "612 x 792 pts (letter)",
         {"Practice record of Hanako", "The last 14 days: 3/1/26 to 3/14/26",
          "In the last 7 days Hanako played on 2 days", "no way to clear this board",
          "Page 1 of 2"}},
        {"english-year",
         "en_GB.UTF-8",
         QLocale(QLocale::English, QLocale::UnitedKingdom),
         &EnglishViewerTexts,
         "Hanako",
         Period::All,
         "595 x 842 pts (A4)",
         {"Practice record of Hanako", "All boards: 01/02/2025 to 14/03/2026"}},
        {"japanese",
         "ja_JP.UTF-8",
         QLocale(QLocale::Japanese, QLocale::Japan),
         &JapaneseViewerTexts,
         "花子",
         Period::Months,
         "595 x 842 pts (A4)",
         {"花子さんの練習の記録", "最近12か月：2025/04/01", "クリアする方法のない盤"}},
    };
    QTemporaryDir folder;
    for (const PdfCase& c : cases) {
        SCOPED_TRACE(c.name);
        qputenv("LC_PAPER", c.lcPaper);
        QLocale::setDefault(c.locale);
        const bool wholeYear = c.period == Period::All;
        TRecordWindow window(wholeYear ? year : record_, Today, "/tmp/practice.csv", *c.texts,
                             c.child, c.period);
        const QString file = folder.filePath(QString::fromUtf8(c.name) + ".pdf");
        ASSERT_TRUE(window.SavePdf(file));

        const QString info = Poppler("pdfinfo", {file});
        EXPECT_TRUE(info.contains(QString::fromUtf8(c.pageSize))) << info.toStdString();
        const int pages =
            QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info).captured(1).toInt();
        EXPECT_GE(pages, 1);
        if (wholeYear) {
            EXPECT_GT(pages, 3) << "a year of boards runs over pages";
        }
        const QString words = Poppler("pdftotext", {"-layout", file, "-"});
        for (const char* word : c.words) {
            EXPECT_TRUE(words.contains(QString::fromUtf8(word))) << word;
        }
        // The header again on the last page.
        const QString last = Poppler(
            "pdftotext", {"-f", QString::number(pages), "-l", QString::number(pages), file, "-"});
        EXPECT_TRUE(last.contains(QString::fromUtf8(c.words.front()))) << last.toStdString();

        const QString pictures = QStringLiteral(SORIMBA_SCREENSHOTS) + "/pdf-" + c.name;
        QDir().mkpath(QStringLiteral(SORIMBA_SCREENSHOTS));
        QProcess render;
        render.start("pdftoppm", {"-png", "-r", "70", "-f", "1", "-l", "2", file, pictures});
        ASSERT_TRUE(render.waitForFinished(60000));
        EXPECT_EQ(render.exitCode(), 0);
        QImage first(pictures + (pages >= 10 ? "-01.png" : "-1.png"));
        ASSERT_FALSE(first.isNull());
        // Drawn: not one colour all over.
        EXPECT_GT(first.convertToFormat(QImage::Format_RGB32).createHeuristicMask().width(), 0);
        int dark = 0;
        for (int y = 0; y < first.height(); ++y) {
            for (int x = 0; x < first.width(); ++x) dark += qGray(first.pixel(x, y)) < 128;
        }
        EXPECT_GT(dark, 1000) << "text and charts on the first page";
    }
    qunsetenv("LC_PAPER");
}

TEST(WeekSentence, SaysDaysBoardsClearedAndTheWeekBefore) {
    const std::vector<SentenceCase> cases = {
        {{3, 12, 5, 2},
         "Hanako",
         "In the last 7 days Hanako played on 3 days: 12 boards, 5 cleared, more than the 2 "
         "cleared in the 7 days before.",
         "最近7日間、Hanakoさんは3日遊び、12盤のうち5盤をクリアしました（その前の7日間の2盤より"
         "多い）。"},
        {{1, 1, 1, 0},
         "",
         "In the last 7 days boards were played on 1 day: 1 board, 1 cleared, more than in the 7 "
         "days before, when none was.",
         "最近7日間、1日遊び、1盤のうち1盤をクリアしました（その前の7日間の0盤より多い）。"},
        {{2, 4, 0, 3},
         "",
         "In the last 7 days boards were played on 2 days: 4 boards, none cleared, fewer than the "
         "3 cleared in the 7 days before.",
         "最近7日間、2日遊び、4盤のうち0盤をクリアしました（その前の7日間の3盤より少ない）。"},
        {{2, 4, 0, 0},
         "",
         "In the last 7 days boards were played on 2 days: 4 boards, none cleared, as in the 7 "
         "days before.",
         "最近7日間、2日遊び、4盤のうち0盤をクリアしました（その前の7日間と同じ）。"},
        {{0, 0, 0, 1},
         "花子",
         "花子 played no board in the last 7 days; 1 was cleared in the 7 days before.",
         "最近7日間、花子さんはどの盤も遊んでいません（その前の7日間は1盤をクリア）。"},
        {{0, 0, 0, 0},
         "",
         "No board was played in the last 7 days.",
         "最近7日間、どの盤も遊んでいません。"},
    };
    for (const SentenceCase& c : cases) {
        EXPECT_EQ(EnglishViewerTexts.WeekSentence(c.week, c.name), c.english);
        EXPECT_EQ(JapaneseViewerTexts.WeekSentence(c.week, c.name), c.japanese);
    }
}

TEST_F(RecordViewer, ThePeriodChosenSetsTheChartsAndTheBoards) {
    TRecordWindow window(record_, Today, "/tmp/practice.csv", EnglishViewerTexts);
    ASSERT_NE(window.PeriodChoice, nullptr);
    ASSERT_EQ(window.PeriodChoice->count(), 4);

    window.PeriodChoice->setCurrentIndex(1);  // weeks
    EXPECT_EQ(window.ShownPeriod(), Period::Weeks);
    ASSERT_EQ(window.Played->count(), 12);
    EXPECT_EQ(window.Played->at(9), 1) << "the week of 22 to 28 February";
    EXPECT_EQ(window.Played->at(10), 2) << "1 to 7 March";
    EXPECT_EQ(window.Played->at(11), 2) << "8 to 14 March";
    EXPECT_EQ(window.Cleared->at(11), 1);
    EXPECT_EQ(Rows(window.Table), 5);
    // One point for each week with boards: 100 % of 1, 50 % of 2, 100 % of 1 (the board of 10
    // March could not be cleared).
    const QList<QPointF> share = window.Share->points();
    ASSERT_EQ(share.size(), 3);
    EXPECT_EQ(share[0], QPointF(9, 100));
    EXPECT_EQ(share[1], QPointF(10, 50));
    EXPECT_EQ(share[2], QPointF(11, 100));
    const QList<QPointF> perBoard = window.PerBoard->points();
    ASSERT_EQ(perBoard.size(), 3);
    EXPECT_DOUBLE_EQ(perBoard[1].y(), 3.25) << "the median of 5:30 and 1:00";
    EXPECT_DOUBLE_EQ(perBoard[2].y(), (187 + 1200) / 2 / 60.0);
    Keep(window, "record-weeks");

    window.PeriodChoice->setCurrentIndex(3);  // all
    EXPECT_EQ(window.ShownPeriod(), Period::All);
    EXPECT_EQ(window.Played->count(), 3) << "15 days by the week";
    EXPECT_EQ(Rows(window.Table), 5);
    window.PeriodChoice->setCurrentIndex(0);
    EXPECT_EQ(Rows(window.Table), 4);
    EXPECT_EQ(window.Played->count(), 14);
}

QString AxisTitle(QChart* chart, Qt::Alignment side) {
    const QList<QAbstractAxis*> axes =
        chart->axes(side == Qt::AlignBottom ? Qt::Horizontal : Qt::Vertical);
    for (QAbstractAxis* axis : axes) {
        if (axis->alignment() == side) return axis->titleText();
    }
    return {};
}

QStringList Categories(QChart* chart) {
    for (QAbstractAxis* axis : chart->axes(Qt::Horizontal)) {
        if (auto* categories = qobject_cast<QBarCategoryAxis*>(axis)) {
            return categories->categories();
        }
    }
    return {};
}

struct LocaleCase {
    QLocale locale;
    Period period;
    QStringList firstLabels;
    QString title;
};

// The axes say what they count and in what; the dates are the locale's.
TEST_F(RecordViewer, NamesTheAxesAndWritesDatesAsTheLocaleDoes) {
    const std::vector<LocaleCase> cases = {
        {QLocale(QLocale::English, QLocale::UnitedStates),
         Period::Fortnight,
         {"3/1", "2", "3"},
         "The last 14 days: 3/1/26 to 3/14/26"},
        {QLocale(QLocale::English, QLocale::UnitedKingdom),
         Period::Fortnight,
         {"1/3", "2", "3"},
         "The last 14 days: 01/03/2026 to 14/03/2026"},
        {QLocale(QLocale::German, QLocale::Germany),
         Period::Weeks,
         {"21.12", "28.12", "4.1"},
         "The last 12 weeks: 21.12.25 to 14.03.26"},
        {QLocale(QLocale::Japanese, QLocale::Japan),
         Period::Fortnight,
         {"3/1", "2", "3"},
         "The last 14 days: 2026/03/01 to 2026/03/14"},
        {QLocale(QLocale::English, QLocale::UnitedStates),
         Period::Months,
         {"Apr", "May", "Jun"},
         "The last 12 months: 4/1/25 to 3/14/26"},
    };
    for (const LocaleCase& c : cases) {
        QLocale::setDefault(c.locale);
        TRecordWindow window(record_, Today, "/tmp/practice.csv", EnglishViewerTexts, {}, c.period);
        QChart* chart = window.Chart->chart();
        SCOPED_TRACE(c.locale.name().toStdString());
        EXPECT_EQ(Categories(chart).mid(0, 3), c.firstLabels);
        EXPECT_EQ(chart->title(), c.title);
        EXPECT_EQ(AxisTitle(chart, Qt::AlignBottom), c.period == Period::Fortnight ? "Day"
                                                     : c.period == Period::Weeks ? "Week beginning"
                                                                                 : "Month");
        EXPECT_EQ(AxisTitle(chart, Qt::AlignLeft), "Boards");
        EXPECT_EQ(AxisTitle(chart, Qt::AlignRight), "Minutes played");
        QChart* progress = window.Progress->chart();
        EXPECT_EQ(Categories(progress), Categories(chart));
        EXPECT_EQ(AxisTitle(progress, Qt::AlignLeft), "% cleared");
        EXPECT_EQ(AxisTitle(progress, Qt::AlignRight), "Minutes per board");
    }
}

// The chart's figures, readable without the chart.
TEST_F(RecordViewer, TheChartsHaveTheirFiguresAsATable) {
    TRecordWindow window(record_, Today, "/tmp/practice.csv", EnglishViewerTexts);
    ASSERT_NE(window.Figures, nullptr);
    ASSERT_EQ(Rows(window.Figures), 14);
    EXPECT_EQ(Row(window.Figures, 0),
              (std::vector<QString>{"3/1/26", "1", "2", "1", "50%", "3:15", "0:06:30"}));
    EXPECT_EQ(Row(window.Figures, 1),
              (std::vector<QString>{"3/2/26", "0", "0", "0", "—", "—", "0:00:00"}));
    EXPECT_EQ(window.Chart->accessibleDescription(),
              "Chart of 4 boards played and 2 cleared in this period. The same figures, step by "
              "step, are in the tab \"Figures\".");
    // A screen reader reads a row cell after cell, each with its column.
    EXPECT_EQ(window.Figures->model()->index(0, 4).data(Qt::AccessibleTextRole).toString(),
              "% cleared: 50%");
    EXPECT_EQ(window.Table->model()->index(1, 7).data(Qt::AccessibleTextRole).toString(),
              "Cleared: no way to clear this board");
    EXPECT_EQ(window.Chart->accessibleName(), window.Chart->chart()->title());
    EXPECT_EQ(window.Tabs->tabText(window.Tabs->indexOf(window.Figures)), "Figures");
}

// A board alone, and a record with nothing in the period chosen, make a whole chart.
TEST_F(RecordViewer, ASingleBoardAndAnEmptyPeriodLookIntended) {
    const std::string text = Fixture;
    const TRecordFileRead one = {ReadRecord(text.substr(0, text.find("\r\n") + 2) +
                                            text.substr(text.find("2026-03-14T07:30"))),
                                 true,
                                 {}};
    ASSERT_EQ(one.Record.Boards.size(), 1u);
    TRecordWindow single(one, Today, "/tmp/practice.csv", EnglishViewerTexts, {}, Period::All);
    EXPECT_EQ(single.Played->count(), 1);
    Keep(single, "record-single-board");
    single.Tabs->setCurrentWidget(single.Progress);
    Keep(single, "record-single-board-progress");

    TRecordWindow later(record_, {2026, 6, 1}, "/tmp/practice.csv", EnglishViewerTexts);
    EXPECT_EQ(Rows(later.Table), 0);
    EXPECT_EQ(later.Sentence->text(), "No board was played in the last 7 days.");
    Keep(later, "record-empty-fortnight");
}

// Tab goes through every control and out of the tables; it is trapped nowhere.
TEST_F(RecordViewer, TheKeyboardReachesEveryControl) {
    TRecordWindow window(record_, Today, "/tmp/practice.csv", EnglishViewerTexts);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    window.Sentence->setFocus();
    std::vector<QWidget*> visited;
    for (int i = 0; i < 12; ++i) {
        visited.push_back(QApplication::focusWidget());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    const auto reached = [&](QWidget* w) {
        return std::find(visited.begin(), visited.end(), w) != visited.end();
    };
    for (QWidget* control : std::initializer_list<QWidget*>{
             window.Sentence, window.PeriodChoice, window.SaveAsPdf, window.Chart, window.Where,
             window.OpenFile, window.Keep}) {
        EXPECT_TRUE(reached(control)) << control->metaObject()->className();
    }
    EXPECT_EQ(visited.front(), visited[8]) << "round again after Keep";

    // Into the table of boards and out again with one Tab.
    window.Tabs->setCurrentWidget(window.Table);
    window.Table->setFocus();
    QTest::keyClick(window.Table, Qt::Key_Down);
    QTest::keyClick(window.Table, Qt::Key_Tab);
    EXPECT_NE(QApplication::focusWidget(), window.Table);
    EXPECT_EQ(QApplication::focusWidget(), window.Where);
    window.Table->setFocus();
    QTest::keyClick(window.Table, Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_NE(QApplication::focusWidget(), window.Table);
}

// Without a program that opens files, the button says what to do.
TEST_F(RecordViewer, SaysWhatToDoWhenNothingOpensTheFile) {
    TRecordWindow window(record_, Today, "/tmp/practice.csv", EnglishViewerTexts);
    window.show();
    // The offscreen platform has no file opener, as a desktop without xdg-utils.
    window.OpenFile->click();
    auto* box = window.findChild<QMessageBox*>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    EXPECT_TRUE(box->text().contains("xdg-utils")) << box->text().toStdString();
    EXPECT_TRUE(box->text().contains("/tmp/practice.csv"));
    Keep(*box, "record-no-opener");
    box->close();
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

TEST(RecordSummaryText, PrintsTheSentenceTheFortnightAndItsBoards) {
    const std::string text = SummaryText({ReadRecord(Fixture), true, {}}, Today,
                                         "/tmp/practice.csv", EnglishViewerTexts);
    for (const char* line :
         {"Record file: /tmp/practice.csv\n",
          "\nIn the last 7 days boards were played on 2 days: 2 boards, 1 cleared, as many as in "
          "the 7 days before.\n",
          "\nThe last 14 days: 2026-03-01 to 2026-03-14\n",
          "\nDate        Days played  Boards played  Boards cleared  % cleared  Time per board "
          "(median, m:ss)  Time played (h:mm:ss)\n",
          "\n2026-03-01  1            2              1               50%        3:15           "
          "                0:06:30\n",
          "\n2026-03-02  0            0              0               —          —              "
          "                0:00:00\n",
          "\n2026-03-10  1            1              0               —          20:00          "
          "                0:20:00\n",
          "\n2026-03-14  07:30  3:07                20                no      20     0       "
          "cleared                     cleared       mouse 18, screen reader 2\n",
          "\n2026-03-10  18:00  20:00               99                yes     99     3       "
          "no way to clear this board  not recorded  mouse 90, keyboard 9\n",
          "\n2 lines of the record could not be read and were skipped.\n"}) {
        EXPECT_NE(text.find(line), std::string::npos) << line << "in\n" << text;
    }
    EXPECT_EQ(text.find("2026-02-28"), std::string::npos) << "a day before the fortnight";
}

// Every board of the period, however many: a year of boards, each listed.
TEST(RecordSummaryText, ListsEveryBoardOfThePeriod) {
    std::string text = RecordHeader();
    TBoardLine board = ReadRecord(Fixture).Boards.back();
    for (int day = 0; day < 365; ++day) {
        board.Began.Seconds -= 86400;
        board.Ended.Seconds -= 86400;
        text += FormatBoardLine(board);
    }
    const TRecordFileRead read = {ReadRecord(text), true, {}};
    ASSERT_EQ(read.Record.Boards.size(), 365u);
    const auto listed = [&](Period period) {
        const std::string out = SummaryText(read, Today, "/p.csv", EnglishViewerTexts, period);
        size_t count = 0;
        for (size_t at = 0; (at = out.find("  07:30  ", at)) != std::string::npos; ++at) ++count;
        return count;
    };
    EXPECT_EQ(listed(Period::Fortnight), 13u) << "from 1 to 13 March";
    EXPECT_EQ(listed(Period::Weeks), 83u);
    EXPECT_EQ(listed(Period::All), 365u);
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
    const std::string day = "2026-03-14  1            2              2               100%       ";
    EXPECT_NE(text.find(day), std::string::npos) << text;
    EXPECT_NE(text.find(" " + FormatPlayed(most) + "\n"), std::string::npos) << text;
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
