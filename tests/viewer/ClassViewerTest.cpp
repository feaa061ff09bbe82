// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QMenuBar>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <map>
#include <string>
#include <vector>

#include "ClassPdf.h"
#include "ClassWindow.h"
#include "RecordWindow.h"
#include "ViewerTexts.h"

void PrintTo(const QString& text, std::ostream* out) { *out << text.toStdString(); }

namespace {

constexpr TCivilDate Today{2026, 3, 14};
constexpr int32_t Tokyo = 9 * 3600;

// A board of twenty begun on a day of 2026 at `hour`, Tokyo time, cleared or with 5 taken.
TBoardLine Board(int month, int day, int hour, bool cleared) {
    const int64_t began = (DayNumber({2026, month, day}) * 24 + hour) * 3600 - Tokyo;
    const int32_t taken = cleared ? 20 : 5;
    return {{began, Tokyo},
            {began + 60, Tokyo},
            60,
            20,
            false,
            taken,
            cleared ? 0 : 9,
            cleared,
            true,
            taken,
            0,
            0,
            BoardEnd::Unsaid,
            {}};
}

// Four children: ann played ten boards (the last on the 10th), ben nine (the last on the 9th), so
// that neither their counts nor their dates sort as text would; cho last played in February, dan
// never.
std::map<std::string, std::vector<TBoardLine>> Class() {
    std::vector<TBoardLine> ann, ben;
    for (int i = 0; i < 4; ++i) ann.push_back(Board(3, 2, 8 + i, i == 0));
    for (int i = 0; i < 6; ++i) ann.push_back(Board(3, 10, 8 + i, i < 2));
    ben.push_back(Board(3, 3, 8, false));
    for (int i = 0; i < 8; ++i) ben.push_back(Board(3, 9, 8 + i, true));
    return {{"ann", ann}, {"ben", ben}, {"cho", {Board(2, 1, 8, true)}}, {"dan", {}}};
}

void Write(const QString& path, const std::string& text) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Append));
    file.write(text.data(), static_cast<qint64>(text.size()));
}

class ClassViewer : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.isValid());
        ASSERT_TRUE(config_.isValid());
        qputenv("XDG_CONFIG_HOME", config_.path().toUtf8());
        // Dates as the United States writes them, 3/9/26 after 3/10/26 as text.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        for (const auto& [name, boards] : Class()) {
            std::string text = RecordHeader();
            for (const TBoardLine& board : boards) text += FormatBoardLine(board);
            Write(Path(name), text);
        }
        ASSERT_EQ(mkfifo(QFile::encodeName(Path("pipe")).constData(), 0600), 0);
    }

    void TearDown() override {
        for (QWidget* window : QApplication::topLevelWidgets()) window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QLocale::setDefault(QLocale::system());
    }

    QString Path(const std::string& child) const {
        return folder_.filePath(QString::fromStdString(child) + QStringLiteral(".csv"));
    }
    std::string Folder() const { return folder_.path().toStdString(); }

    static std::vector<QString> Column(const QTableView* table, int column,
                                       int role = Qt::DisplayRole) {
        std::vector<QString> cells;
        for (int row = 0; row < table->model()->rowCount(); ++row) {
            cells.push_back(table->model()->index(row, column).data(role).toString());
        }
        return cells;
    }

    static std::vector<TRecordWindow*> ChildPages() {
        std::vector<TRecordWindow*> pages;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (auto* page = qobject_cast<TRecordWindow*>(window); page && page->isVisible()) {
                pages.push_back(page);
            }
        }
        return pages;
    }

    static void Keep(QWidget& window, const char* name) {
        window.show();
        const QString folder = QStringLiteral(SORIMBA_SCREENSHOTS);
        QDir().mkpath(folder);
        window.grab().save(folder + "/" + name + ".png");
    }

    QTemporaryDir folder_;
    QTemporaryDir config_;
};

const std::vector<QString> ByName = {"ann", "ben", "cho", "dan"};

TEST_F(ClassViewer, ShowsEachChildsFortnight) {
    TClassWindow window(Folder(), EnglishViewerTexts, EnglishClassViewTexts, [] { return Today; });
    Keep(window, "class-english");

    EXPECT_EQ(Column(window.Table, TClassWindow::NameColumn), ByName);
    EXPECT_EQ(Column(window.Table, TClassWindow::WeekColumn),
              (std::vector<QString>{"1", "1", "0", "0"}));
    EXPECT_EQ(Column(window.Table, TClassWindow::FortnightColumn),
              (std::vector<QString>{"2", "2", "0", "0"}));
    EXPECT_EQ(Column(window.Table, TClassWindow::BoardsColumn),
              (std::vector<QString>{"10", "9", "0", "0"}));
    EXPECT_EQ(Column(window.Table, TClassWindow::TakenColumn),
              (std::vector<QString>{"95", "165", "0", "0"}));
    EXPECT_EQ(Column(window.Table, TClassWindow::ClearedColumn),
              (std::vector<QString>{"3", "8", "0", "0"}));
    EXPECT_EQ(Column(window.Table, TClassWindow::LastPlayedColumn),
              (std::vector<QString>{"3/10/26 13:01", "3/9/26 15:01", "2/1/26 08:01", "never"}));
    EXPECT_EQ(window.Period->text(), "The last 14 days: 3/1/26 to 3/14/26");
    EXPECT_TRUE(window.Message->isHidden());
    EXPECT_EQ(window.Notes->toPlainText(),
              "pipe.csv: not an ordinary file (a pipe, a device or a socket)");
}

struct SortCase {
    int column;
    Qt::SortOrder order;
    std::vector<QString> names;
};

// Counts sort as numbers (10 above 9) and times as times (the 10th after the 9th, never before
// any), whatever their text. Equal values keep the order the rows had.
TEST_F(ClassViewer, SortsByAnyColumnAsItsValuesGo) {
    TClassWindow window(Folder(), EnglishViewerTexts, EnglishClassViewTexts, [] { return Today; });
    const std::vector<SortCase> cases = {
        {TClassWindow::BoardsColumn, Qt::DescendingOrder, {"ann", "ben", "cho", "dan"}},
        {TClassWindow::BoardsColumn, Qt::AscendingOrder, {"cho", "dan", "ben", "ann"}},
        {TClassWindow::TakenColumn, Qt::DescendingOrder, {"ben", "ann", "cho", "dan"}},
        {TClassWindow::LastPlayedColumn, Qt::AscendingOrder, {"dan", "cho", "ben", "ann"}},
        {TClassWindow::LastPlayedColumn, Qt::DescendingOrder, {"ann", "ben", "cho", "dan"}},
        {TClassWindow::DaysColumn, Qt::DescendingOrder, {"ann", "ben", "cho", "dan"}},
        {TClassWindow::NameColumn, Qt::DescendingOrder, {"dan", "cho", "ben", "ann"}},
    };
    for (const SortCase& c : cases) {
        window.Table->sortByColumn(c.column, c.order);
        EXPECT_EQ(Column(window.Table, TClassWindow::NameColumn), c.names)
            << "column " << c.column << " order " << c.order;
    }
    // The header is the way in for a user: a click sorts by its column.
    window.show();
    QHeaderView* header = window.Table->horizontalHeader();
    const int x = header->sectionViewportPosition(TClassWindow::ClearedColumn) +
                  header->sectionSize(TClassWindow::ClearedColumn) / 2;
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
    const auto byCleared = Column(window.Table, TClassWindow::ClearedColumn);
    EXPECT_TRUE(byCleared == (std::vector<QString>{"0", "0", "3", "8"}) ||
                byCleared == (std::vector<QString>{"8", "3", "0", "0"}))
        << byCleared[0].toStdString();
}

TEST_F(ClassViewer, EnterOrADoubleClickOpensTheChildsPage) {
    TClassWindow window(Folder(), EnglishViewerTexts, EnglishClassViewTexts, [] { return Today; });
    window.show();
    window.Table->sortByColumn(TClassWindow::BoardsColumn, Qt::AscendingOrder);
    window.Table->setFocus();
    window.Table->setCurrentIndex(window.Table->model()->index(2, 0));  // ben

    QTest::keyClick(window.Table, Qt::Key_Return);
    std::vector<TRecordWindow*> pages = ChildPages();
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0]->windowTitle(), "ben — practice record");
    ASSERT_NE(pages[0]->Table, nullptr);
    EXPECT_EQ(pages[0]->Table->model()->rowCount(), 9);
    Keep(*pages[0], "class-child-page");

    const QModelIndex ann = window.Table->model()->index(3, TClassWindow::BoardsColumn);
    const QPoint at = window.Table->visualRect(ann).center();
    // What a double click is on a screen: a click, and the second press as a double click.
    QTest::mouseClick(window.Table->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(window.Table->viewport(), Qt::LeftButton, {}, at);
    pages = ChildPages();
    ASSERT_EQ(pages.size(), 2u);
    std::vector<QString> titles = {pages[0]->windowTitle(), pages[1]->windowTitle()};
    std::sort(titles.begin(), titles.end());
    EXPECT_EQ(titles, (std::vector<QString>{"ann — practice record", "ben — practice record"}));

    // A child already open is brought forward, not opened twice.
    window.Table->setCurrentIndex(window.Table->model()->index(2, 0));
    QTest::keyClick(window.Table, Qt::Key_Enter);
    EXPECT_EQ(ChildPages().size(), 2u);
}

// Read for whoever cannot see the bars: through the accessible table, as a screen reader reads it.
TEST_F(ClassViewer, TheBarsReadAsWords) {
    TClassWindow window(Folder(), EnglishViewerTexts, EnglishClassViewTexts, [] { return Today; });
    window.show();
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(window.Table);
    ASSERT_NE(table, nullptr);
    ASSERT_NE(table->tableInterface(), nullptr);
    QAccessibleInterface* ann = table->tableInterface()->cellAt(0, TClassWindow::DaysColumn);
    ASSERT_NE(ann, nullptr);
    EXPECT_EQ(ann->text(QAccessible::Name),
              "3/2/26: 4 played, 1 cleared; 3/10/26: 6 played, 2 cleared");
    QAccessibleInterface* dan = table->tableInterface()->cellAt(3, TClassWindow::DaysColumn);
    EXPECT_EQ(dan->text(QAccessible::Name), "no board in these 14 days");
    EXPECT_EQ(table->tableInterface()->columnDescription(TClassWindow::DaysColumn), "Each day");
}

TEST_F(ClassViewer, RefreshShowsNewBoardsAndKeepsTheChosenChild) {
    TClassWindow window(Folder(), EnglishViewerTexts, EnglishClassViewTexts, [] { return Today; });
    window.Table->sortByColumn(TClassWindow::BoardsColumn, Qt::DescendingOrder);
    window.Table->setCurrentIndex(window.Table->model()->index(2, 0));  // cho
    std::string today;
    for (int i = 0; i < 12; ++i) today += FormatBoardLine(Board(3, 14, 8 + i / 2, true));
    Write(Path("cho"), today);

    window.RefreshButton->click();

    EXPECT_EQ(Column(window.Table, TClassWindow::NameColumn),
              (std::vector<QString>{"cho", "ann", "ben", "dan"}));
    EXPECT_EQ(window.Table->currentIndex().row(), 0) << "cho stays chosen";
    EXPECT_EQ(Column(window.Table, TClassWindow::BoardsColumn)[0], "12");
}

TEST_F(ClassViewer, OpensAnotherClassFolderFromEitherWindow) {
    QTemporaryDir other;
    Write(other.filePath("eve.csv"), RecordHeader() + FormatBoardLine(Board(3, 14, 8, true)));
    TClassWindow window(Folder(), EnglishViewerTexts, EnglishClassViewTexts, [] { return Today; });
    QStringList asked;
    window.ChooseFolder = [&](QWidget*, const QString& start) {
        asked << start;
        return other.path();
    };

    window.OpenClass->click();
    EXPECT_EQ(asked, QStringList{folder_.path()});
    EXPECT_EQ(Column(window.Table, TClassWindow::NameColumn), std::vector<QString>{"eve"});
    EXPECT_TRUE(window.Notes->isHidden());

    // The child's page has the same entry, in its Class menu.
    window.ShowFolder(Folder());
    TRecordWindow* page = window.OpenChild(window.Table->model()->index(0, 0));
    ASSERT_NE(page, nullptr);
    auto* bar = page->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    QAction* open = bar->actions().at(0)->menu()->actions().at(0);
    EXPECT_EQ(open->text(), "Open a class folder…");
    open->trigger();
    EXPECT_EQ(asked.size(), 2);
    EXPECT_EQ(Column(window.Table, TClassWindow::NameColumn), std::vector<QString>{"eve"});
}

TEST_F(ClassViewer, SaysWhenTheFolderCannotBeRead) {
    TClassWindow window(Folder() + "/nowhere", EnglishViewerTexts, EnglishClassViewTexts,
                        [] { return Today; });
    EXPECT_FALSE(window.Message->isHidden());
    EXPECT_EQ(window.Message->text(),
              "The class folder could not be read: No such file or directory.");
    EXPECT_EQ(window.Table->model()->rowCount(), 0);
    EXPECT_FALSE(window.SavePdf->isEnabled());
}

TEST_F(ClassViewer, SpeaksJapaneseToAJapaneseLocale) {
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    TClassWindow window(Folder(), JapaneseViewerTexts, JapaneseClassViewTexts,
                        [] { return Today; });
    Keep(window, "class-japanese");
    EXPECT_EQ(window.Table->model()->headerData(TClassWindow::BoardsColumn, Qt::Horizontal),
              QString::fromUtf8("遊んだ盤"));
    EXPECT_EQ(window.Table->model()->index(3, TClassWindow::LastPlayedColumn).data(),
              QString::fromUtf8("まだ遊んでいません"));
    EXPECT_EQ(window.Period->text(), QString::fromUtf8("最近14日間：2026/03/01〜2026/03/14"));
}

// --- the PDF -------------------------------------------------------------------------------------

// The page's size in points, as the PDF's page says it.
QSizeF MediaBox(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QString text = QString::fromLatin1(file.readAll());
    const auto match =
        QRegularExpression(QStringLiteral("/MediaBox \\[0 0 ([0-9.]+) ([0-9.]+)\\]")).match(text);
    return match.hasMatch() ? QSizeF(match.captured(1).toDouble(), match.captured(2).toDouble())
                            : QSizeF();
}

// The PDF's pages as pictures at 60 dots an inch, kept beside the screenshots.
std::vector<QImage> Rendered(const QString& pdf, const QString& name) {
    const QDir folder(QStringLiteral(SORIMBA_SCREENSHOTS "/pdf"));
    QDir().mkpath(folder.path());
    for (const QString& old : folder.entryList({name + "-*.png"}, QDir::Files)) {
        QFile::remove(folder.filePath(old));
    }
    QProcess render;
    render.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("60"),
                                              QStringLiteral("-png"), pdf, folder.filePath(name)});
    render.waitForFinished(60000);
    std::vector<QImage> pages;
    for (const QString& file : folder.entryList({name + "-*.png"}, QDir::Files, QDir::Name)) {
        pages.emplace_back(folder.filePath(file));
    }
    return pages;
}

// Pixels with any ink on them.
int InkedPixels(const QImage& image, const QRect& area) {
    int dark = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) dark += qGray(image.pixel(x, y)) < 224;
    }
    return dark;
}

struct PdfCase {
    const char* name;
    const char* paperLocale;
    QLocale locale;
    const TViewerTexts* texts;
    const TClassViewTexts* classTexts;
    QSizeF points;
    int moreChildren;  // added to the class before it is saved
    size_t pages;
};

// The table through Qt's own PDF writer on the paper of the locale, the folder's name and the
// period at the top of every page, as the pictures pdftoppm makes of it show. The PDFs and their
// pictures stay beside the screenshots for people to look at.
TEST_F(ClassViewer, SavesTheTableAsAPdfOnTheLocalesPaper) {
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        << "pdftoppm (poppler-utils) renders the PDF: make test-deps installs it";
    const std::vector<PdfCase> cases = {
        {"class-pdf-english",
         "en_US.UTF-8",
         QLocale(QLocale::English, QLocale::UnitedStates),
         &EnglishViewerTexts,
         &EnglishClassViewTexts,
         {612, 792},
         0,
         1},
        {"class-pdf-japanese",
         "ja_JP.UTF-8",
         QLocale(QLocale::Japanese, QLocale::Japan),
         &JapaneseViewerTexts,
         &JapaneseClassViewTexts,
         {595, 842},
         0,
         1},
        // A class too long for a page, its names in several scripts.
        {"class-pdf-long",
         "ja_JP.UTF-8",
         QLocale(QLocale::Japanese, QLocale::Japan),
         &JapaneseViewerTexts,
         &JapaneseClassViewTexts,
         {595, 842},
         60,
         2},
    };
    const char* const names[] = {"はると", "Μαρία", "محمد", "Zoë", "민준", "Олег"};
    for (const PdfCase& c : cases) {
        for (int n = 0; n < c.moreChildren; ++n) {
            std::string text = RecordHeader();
            for (int day = 1; day <= n % 14; ++day)
                text += FormatBoardLine(Board(3, day, 8, day % 3 == 0));
            Write(Path(names[n % 6] + std::to_string(n)), text);
        }
        qputenv("LC_PAPER", c.paperLocale);
        QLocale::setDefault(c.locale);
        TClassWindow window(Folder(), *c.texts, *c.classTexts, [] { return Today; });
        window.Table->sortByColumn(TClassWindow::BoardsColumn, Qt::DescendingOrder);
        QDir().mkpath(QStringLiteral(SORIMBA_SCREENSHOTS "/pdf"));
        const QString pdf = QStringLiteral(SORIMBA_SCREENSHOTS "/pdf/") + c.name + ".pdf";

        ASSERT_EQ(window.SaveAsPdf(pdf), QString());

        const QSizeF points = MediaBox(pdf);
        EXPECT_NEAR(points.width(), c.points.width(), 1) << c.name;
        EXPECT_NEAR(points.height(), c.points.height(), 1) << c.name;
        const std::vector<QImage> pages = Rendered(pdf, QString::fromUtf8(c.name));
        ASSERT_EQ(pages.size(), c.pages) << c.name;
        for (const QImage& page : pages) {
            EXPECT_NEAR(page.width(), c.points.width() * 60 / 72, 2);
            // 15 mm margins with nothing in them; the title just inside the top one, the page's
            // number just inside the bottom one.
            const int margin = 15 * 60 / 25.4 - 2;
            EXPECT_EQ(InkedPixels(page, QRect(0, 0, page.width(), margin)), 0) << c.name;
            EXPECT_EQ(InkedPixels(page, QRect(0, page.height() - margin, page.width(), margin)), 0)
                << c.name;
            EXPECT_GT(InkedPixels(page, QRect(margin, margin, page.width() / 2, 24)), 50) << c.name;
            EXPECT_GT(InkedPixels(page, QRect(margin, page.height() - margin - 12,
                                              page.width() - 2 * margin, 12)),
                      5)
                << c.name;
        }
    }
    qunsetenv("LC_PAPER");
}

// The button asks where, with the folder's name as the file's, and adds the extension a name
// typed without one lacks.
TEST_F(ClassViewer, SaveAsPdfAsksWhereAndWritesThere) {
    TClassWindow window(Folder(), EnglishViewerTexts, EnglishClassViewTexts, [] { return Today; });
    QString suggested;
    window.ChoosePdf = [&](QWidget*, const QString& name) {
        suggested = name;
        return folder_.filePath(QStringLiteral("report"));
    };

    window.SavePdf->click();

    EXPECT_EQ(suggested, QDir::home().filePath(QDir(folder_.path()).dirName() + ".pdf"));
    QFile saved(folder_.filePath(QStringLiteral("report.pdf")));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_TRUE(saved.read(5) == "%PDF-");
}

TEST(ClassPaper, FollowsTheLocaleForPaper) {
    const std::vector<std::pair<std::map<std::string, std::string>, QPageSize::PageSizeId>> cases =
        {
            {{}, QPageSize::A4},
            {{{"LANG", "en_US.UTF-8"}}, QPageSize::Letter},
            {{{"LANG", "en_GB.UTF-8"}}, QPageSize::A4},
            {{{"LANG", "ja_JP.UTF-8"}}, QPageSize::A4},
            {{{"LANG", "fr_CA.UTF-8"}}, QPageSize::Letter},
            {{{"LANG", "es_MX"}}, QPageSize::Letter},
            {{{"LANG", "C.UTF-8"}}, QPageSize::A4},
            {{{"LANG", "en_US.UTF-8"}, {"LC_PAPER", "de_DE.UTF-8"}}, QPageSize::A4},
            {{{"LC_PAPER", "en_US.UTF-8"}, {"LC_ALL", "de_DE.UTF-8"}}, QPageSize::A4},
            {{{"LANG", "de_DE.UTF-8"}, {"LC_PAPER", ""}}, QPageSize::A4},
        };
    for (const auto& [variables, paper] : cases) {
        const Environment environment = [&](const char* name) -> const char* {
            const auto found = variables.find(name);
            return found == variables.end() ? nullptr : found->second.c_str();
        };
        EXPECT_EQ(PaperForLocale(environment), paper);
    }
}

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
