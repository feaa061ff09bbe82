// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "ClassReader.h"
#include "ClassTable.h"

namespace fs = std::filesystem;

void PrintTo(const TFileNote& note, std::ostream* out) {
    *out << note.File << " " << static_cast<int>(note.Kind) << " " << note.Detail << " "
         << note.Count;
}

namespace {

constexpr TCivilDate Today{2026, 3, 14};
constexpr int32_t Tokyo = 9 * 3600;

// A board begun on a day of March 2026 (0: the last day of February) at `hour`, Tokyo time:
// cleared (all twenty taken) or not (`taken` of them).
TBoardLine Board(int day, int hour, int32_t taken, bool cleared = false) {
    const int64_t began = (DayNumber({2026, 3, day}) * 24 + hour) * 3600 - Tokyo;
    if (cleared) taken = 20;
    return {{began, Tokyo},
            {began + 90, Tokyo},
            90,
            20,
            false,
            taken,
            cleared ? 0 : 7,
            cleared,
            true,
            taken,
            0,
            0,
            BoardEnd::Unsaid,
            ""};
}

std::string Lines(const std::vector<TBoardLine>& boards) {
    std::string text;
    for (const TBoardLine& board : boards) text += FormatBoardLine(board);
    return text;
}

void Write(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

void Append(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::app) << text;
}

// A folder of the test's own, reachable by the unprivileged user a test may turn into.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "sorimba-class-XXXXXX").string();
        path_ = mkdtemp(pattern.data());
        fs::permissions(path_, fs::perms::owner_all | fs::perms::group_read |
                                   fs::perms::group_exec | fs::perms::others_read |
                                   fs::perms::others_exec);
    }
    ~TempFolder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const fs::path& Path() const { return path_; }

private:
    fs::path path_;
};

const TClassWords Words = {
    "Class",
    "Folder",
    "From %s to %s",
    "Name",
    "Last played",
    "Days of 7",
    "Days of 14",
    "Boards",
    "Taken",
    "Cleared",
    "Each day",
    "never",
    "No child yet.",
    "Unreadable: %s.",
    "Notes:",
    "%s: %s",
    "link",
    "looping link",
    "folder",
    "not a file",
    "not csv",
    "not a record",
    "over %d MB",
    "cannot open (%s)",
    "cannot read (%s)",
    "%d skipped",
    "%s: %d played, %d cleared",
    "none",
};

const TChildRow* ChildNamed(const TClassTable& table, const std::string& name) {
    for (const TChildRow& child : table.Children) {
        if (child.Name == name) return &child;
    }
    return nullptr;
}

std::vector<int32_t> BoardsByDay(const TChildRow& child) {
    std::vector<int32_t> boards;
    for (const TDayTotals& day : child.Days) boards.push_back(day.Boards);
    return boards;
}

std::vector<std::string> NamesOf(const TClassTable& table) {
    std::vector<std::string> names;
    for (const TChildRow& child : table.Children) names.push_back(child.Name);
    return names;
}

TEST(ClassReader, SumsUpEachChildsFortnight) {
    TempFolder folder;
    // The day before the fortnight, then three days of it: the 2nd, the 9th and today.
    const std::vector<TBoardLine> ann = {
        Board(0, 10, 0, true), Board(2, 16, 0, true), Board(2, 17, 7), Board(9, 8, 5),
        Board(14, 7, 0, true), Board(14, 8, 0, true), Board(14, 9, 3)};
    Write(folder.Path() / "ann.csv", RecordHeader() + Lines(ann));
    // A name a file cannot hold, as the writer spells it; and a child yet to play.
    Write(folder.Path() / "Tom%2FJerry.csv", RecordHeader() + Lines({Board(13, 15, 4)}));
    Write(folder.Path() / "zoe.csv", RecordHeader());

    TClassReader reader(folder.Path().string());
    reader.Refresh();
    const TClassTable table = reader.Table(Today);

    EXPECT_EQ(IsoDate(table.First), "2026-03-01");
    EXPECT_EQ(NamesOf(table), (std::vector<std::string>{"Tom/Jerry", "ann", "zoe"}));
    EXPECT_TRUE(table.Notes.empty()) << NoteText(table.Notes.front(), Words);
    const TChildRow* a = ChildNamed(table, "ann");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->File, "ann.csv");
    EXPECT_EQ(a->DaysPlayedInWeek, 2);
    EXPECT_EQ(a->DaysPlayed, 3);
    EXPECT_EQ(a->Boards, 6);
    EXPECT_EQ(a->Taken, 20 + 7 + 5 + 20 + 20 + 3);
    EXPECT_EQ(a->Cleared, 3);
    EXPECT_EQ(BoardsByDay(*a), (std::vector<int32_t>{0, 2, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 3}));
    ASSERT_TRUE(a->LastPlayed.has_value());
    EXPECT_EQ(LastPlayedText(a->LastPlayed, Words), "2026-03-14 09:01");

    const TChildRow* z = ChildNamed(table, "zoe");
    ASSERT_NE(z, nullptr);
    EXPECT_FALSE(z->LastPlayed.has_value());
    EXPECT_EQ(z->Boards, 0);
    EXPECT_EQ(z->DaysPlayed, 0);
}

// The same record a week later: the fortnight moves with the day asked for, with nothing read
// again.
TEST(ClassReader, TheFortnightFollowsTheDayAsked) {
    TempFolder folder;
    Write(folder.Path() / "ann.csv",
          RecordHeader() + Lines({Board(2, 16, 4), Board(14, 8, 0, true)}));
    TClassReader reader(folder.Path().string());
    reader.Refresh();

    const TClassTable later = reader.Table({2026, 3, 21});
    ASSERT_EQ(later.Children.size(), 1u);
    EXPECT_EQ(later.Children[0].DaysPlayedInWeek, 0);
    EXPECT_EQ(later.Children[0].DaysPlayed, 1);
    EXPECT_EQ(BoardsByDay(later.Children[0]),
              (std::vector<int32_t>{0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0}));
}

struct NameCase {
    std::string file;
    std::string text;  // the file's content
    std::string name;  // the child's name as shown
};

// The player's column names the child, from its last board, apostrophe and all taken off as the
// writer put it on; without one, the file's name does.
TEST(ClassReader, NamesEachChildByThePlayerColumnOrTheFileName) {
    // The player's column is the last this version writes: a line without its last field.
    const std::string withPlayer = RecordHeader();
    const std::string line = FormatBoardLine(Board(14, 7, 4));
    const std::string board = line.substr(0, line.rfind(','));
    const std::vector<NameCase> cases = {
        {"a.csv", withPlayer + board + ",千佳\r\n", "千佳"},
        {"b.csv", withPlayer + board + ",Old name\r\n" + board + ",New name\r\n", "New name"},
        {"c.csv", withPlayer + board + ",\"'=SUM(A1)\"\r\n", "=SUM(A1)"},
        {"d.csv", withPlayer + board + ",\r\n", "d"},
        {"e.csv", RecordHeader() + line, "e"},
        {"Ren%C3%A9e.csv", RecordHeader() + line, "Renée"},
        {"%zz.CSV", RecordHeader() + line, "%zz"},
        // Bytes that are not UTF-8, and a mark that would turn the rest of a line round.
        {"\xff\xfe.csv", RecordHeader() + line, "\uFFFD\uFFFD"},
        {"f.csv", withPlayer + board + ",Eve\u202Egnp.exe\r\n", "Eve\uFFFDgnp.exe"},
    };
    for (const NameCase& c : cases) {
        TempFolder folder;
        Write(folder.Path() / c.file, c.text);
        TClassReader reader(folder.Path().string());
        reader.Refresh();
        const TClassTable table = reader.Table(Today);
        ASSERT_EQ(table.Children.size(), 1u) << c.file;
        EXPECT_EQ(table.Children[0].Name, c.name) << c.file;
        EXPECT_EQ(table.Children[0].File, c.file);
        EXPECT_GT(table.Children[0].Boards, 0) << c.file;
    }
}

TEST(ClassReader, ShowsTextOfAnyScriptAndNothingThatSpoilsALine) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"アリス", "アリス"},
        {"محمد", "محمد"},
        {"नेहा", "नेहा"},
        {"Ιωάννα", "Ιωάννα"},
        {"a\nb\tc\x7f", "a\uFFFDb\uFFFDc\uFFFD"},
        {"\xc3", "\uFFFD"},
        {"\xc0\xaf", "\uFFFD\uFFFD"},            // an overlong slash
        {"\xed\xa0\x80", "\uFFFD\uFFFD\uFFFD"},  // a lone surrogate
        {"x\u2066y\u2069", "x\uFFFDy\uFFFD"},
        {"\xf0\x9f\x98\x80", "\xf0\x9f\x98\x80"},
    };
    for (const auto& [bytes, shown] : cases) EXPECT_EQ(ShownText(bytes), shown) << bytes;
}

struct Entry {
    std::string name;
    std::function<void(const fs::path& entry, const fs::path& outside)> make;
    TNoteKind kind;
};

// Whatever stands in the folder beside the children's records is named with what it is and never
// read: a link is not followed out of the folder (the record it leads to stays unread), a pipe
// waits for no writer, a file too large is refused by its size. Under an alarm, so that a reader
// waiting on the pipe fails the test rather than hanging it.
TEST(ClassReader, NamesWhatIsNotAChildsRecordAndReadsNoneOfIt) {
    TempFolder folder;
    TempFolder elsewhere;
    const std::string record = RecordHeader() + Lines({Board(14, 7, 4)});
    Write(elsewhere.Path() / "secret.csv", record);
    const std::vector<Entry> entries = {
        {"link.csv",
         [](const fs::path& at, const fs::path& outside) {
             fs::create_symlink(outside / "secret.csv", at);
         },
         TNoteKind::SymbolicLink},
        {"loop.csv", [](const fs::path& at, const fs::path&) { fs::create_symlink(at, at); },
         TNoteKind::SymbolicLinkLoop},
        {"here", [](const fs::path& at, const fs::path&) { fs::create_directory_symlink(".", at); },
         TNoteKind::SymbolicLink},
        {"pipe.csv", [](const fs::path& at, const fs::path&) { mkfifo(at.c_str(), 0600); },
         TNoteKind::NotOrdinaryFile},
        {"sub.csv", [](const fs::path& at, const fs::path&) { fs::create_directory(at); },
         TNoteKind::Folder},
        {"notes.txt", [&](const fs::path& at, const fs::path&) { Write(at, record); },
         TNoteKind::NotCsv},
        {"marks.csv",
         [](const fs::path& at, const fs::path&) { Write(at, "name,mark\r\nann,12\r\n"); },
         TNoteKind::NotARecord},
        {"huge.csv",
         [](const fs::path& at, const fs::path&) {
             Write(at, RecordHeader());
             fs::resize_file(at, 50 * 1024 * 1024);
         },
         TNoteKind::TooLarge},
    };
    for (const Entry& entry : entries) entry.make(folder.Path() / entry.name, elsewhere.Path());
    Write(folder.Path() / "ann.csv", record);
    Write(folder.Path() / ".ann.csv.swp", "an editor's");

    alarm(20);
    TClassReader reader(folder.Path().string());
    reader.Refresh();
    alarm(0);
    const TClassTable table = reader.Table(Today);

    EXPECT_EQ(NamesOf(table), std::vector<std::string>{"ann"});
    EXPECT_EQ(reader.BytesRead(), record.size() + std::string("name,mark\r\nann,12\r\n").size());
    std::vector<TFileNote> expected;
    for (const Entry& entry : entries) {
        const int64_t count = entry.kind == TNoteKind::TooLarge     ? 16  // MB
                              : entry.kind == TNoteKind::NotARecord ? 2   // lines
                                                                    : 0;
        expected.push_back({entry.name, entry.kind, {}, count});
    }
    std::sort(expected.begin(), expected.end(),
              [](const TFileNote& a, const TFileNote& b) { return a.File < b.File; });
    EXPECT_EQ(table.Notes, expected);
    EXPECT_EQ(NoteText(table.Notes[0], Words), "here: link");
}

TEST(ClassReader, SaysWhyTheFolderCannotBeRead) {
    TempFolder folder;
    Write(folder.Path() / "file", "");
    for (const auto& [path, reason] : std::vector<std::pair<fs::path, int>>{
             {folder.Path() / "missing", ENOENT}, {folder.Path() / "file", ENOTDIR}}) {
        TClassReader reader(path.string());
        reader.Refresh();
        const TClassTable table = reader.Table(Today);
        EXPECT_EQ(table.Problem, std::strerror(reason));
        EXPECT_TRUE(table.Children.empty());
        EXPECT_NE(ClassText(table, path.string(), Words)
                      .find(std::string("Unreadable: ") + std::strerror(reason) + ".\n"),
                  std::string::npos);
    }
}

// A file its owner keeps to themselves: the teacher's reader says so and reads the others. The
// superuser reads every file, so the reading is done as nobody, in a child process.
TEST(ClassReader, NamesAFileItMayNotRead) {
    TempFolder folder;
    Write(folder.Path() / "ann.csv", RecordHeader() + Lines({Board(14, 7, 4)}));
    Write(folder.Path() / "ben.csv", RecordHeader() + Lines({Board(14, 8, 4)}));
    fs::permissions(folder.Path() / "ben.csv", fs::perms::none);

    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    const pid_t child = fork();
    if (child == 0) {
        close(ends[0]);
        if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setresgid(65534, 65534, 65534) != 0 ||
                               setresuid(65534, 65534, 65534) != 0)) {
            _exit(3);
        }
        TClassReader reader(folder.Path().string());
        reader.Refresh();
        const TClassTable table = reader.Table(Today);
        std::string said = std::to_string(table.Children.size()) + "|";
        for (const TFileNote& note : table.Notes) said += NoteText(note, Words) + "|";
        (void)!write(ends[1], said.data(), said.size());
        _exit(0);
    }
    close(ends[1]);
    std::string said;
    char buffer[512];
    ssize_t n;
    while ((n = read(ends[0], buffer, sizeof buffer)) > 0) said.append(buffer, n);
    close(ends[0]);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(said, "1|ben.csv: cannot open (" + std::string(std::strerror(EACCES)) + ")|");
}

TEST(ClassReader, RefreshReadsOnlyWhatChanged) {
    TempFolder folder;
    const fs::path ann = folder.Path() / "ann.csv";
    const fs::path ben = folder.Path() / "ben.csv";
    const std::string annText = RecordHeader() + Lines({Board(13, 7, 4), Board(14, 7, 5)});
    const std::string benText = RecordHeader() + Lines({Board(12, 7, 0, true)});
    Write(ann, annText);
    Write(ben, benText);
    TClassReader reader(folder.Path().string());
    reader.Refresh();
    EXPECT_EQ(reader.BytesRead(), annText.size() + benText.size());

    reader.Refresh();
    EXPECT_EQ(reader.BytesRead(), 0u) << "nothing changed";

    // A board added: only its line is read.
    const std::string added = FormatBoardLine(Board(14, 9, 0, true));
    Append(ann, added);
    reader.Refresh();
    EXPECT_EQ(reader.BytesRead(), added.size());
    EXPECT_EQ(ChildNamed(reader.Table(Today), "ann")->Boards, 3);

    // Written anew, shorter, by a new file put in its place: read whole.
    const std::string benAgain = RecordHeader() + Lines({Board(14, 10, 2)});
    Write(folder.Path() / "ben.new", benAgain);
    fs::rename(folder.Path() / "ben.new", ben);
    reader.Refresh();
    EXPECT_EQ(reader.BytesRead(), benAgain.size());
    const TClassTable withBen = reader.Table(Today);
    const TChildRow* b = ChildNamed(withBen, "ben");
    EXPECT_EQ(b->Boards, 1);
    EXPECT_EQ(b->Cleared, 0);

    // Longer, but what was read before is not there any more: read whole, nothing counted twice.
    const std::string annChanged =
        RecordHeader() +
        Lines({Board(10, 7, 0, true), Board(11, 7, 0, true), Board(12, 7, 1), Board(13, 7, 1)});
    ASSERT_GT(annChanged.size(), annText.size() + added.size());
    Write(ann, annChanged);
    reader.Refresh();
    EXPECT_EQ(reader.BytesRead(), annChanged.size());
    const TClassTable withAnn = reader.Table(Today);
    const TChildRow* a = ChildNamed(withAnn, "ann");
    EXPECT_EQ(a->Boards, 4);
    EXPECT_EQ(a->Cleared, 2);

    fs::remove(ben);
    reader.Refresh();
    EXPECT_EQ(NamesOf(reader.Table(Today)), std::vector<std::string>{"ann"});
}

// Lines read on from the middle of a file still read by the header above them, whatever its
// order of the columns; a line being written counts once it has its end.
TEST(ClassReader, ReadsOnByTheHeaderAboveAndWaitsForALinesEnd) {
    TempFolder folder;
    const fs::path path = folder.Path() / "ann.csv";
    // The columns in another order: the result before the time it began.
    const auto reordered = [](const TBoardLine& board) {
        const std::string line = FormatBoardLine(board);
        const size_t first = line.find(',');
        return line.substr(first + 1, line.size() - first - 3) + "," + line.substr(0, first) +
               "\r\n";
    };
    const std::string header = RecordHeader();
    const size_t comma = header.find(',');
    const std::string moved = header.substr(comma + 1, header.size() - comma - 3) + "," +
                              header.substr(0, comma) + "\r\n";
    Write(path, moved + reordered(Board(12, 7, 4)));
    TClassReader reader(folder.Path().string());
    reader.Refresh();

    const std::string next = reordered(Board(14, 7, 0, true));
    Append(path, next.substr(0, 30));
    reader.Refresh();
    const TClassTable torn = reader.Table(Today);
    ASSERT_EQ(torn.Children.size(), 1u);
    EXPECT_EQ(torn.Children[0].Boards, 1);
    ASSERT_EQ(torn.Notes.size(), 1u);
    EXPECT_EQ(torn.Notes[0].Kind, TNoteKind::LinesSkipped);

    Append(path, next.substr(30));
    reader.Refresh();
    EXPECT_EQ(reader.BytesRead(), next.size());
    const TClassTable whole = reader.Table(Today);
    EXPECT_EQ(whole.Children[0].Boards, 2);
    EXPECT_EQ(whole.Children[0].Cleared, 1);
    EXPECT_EQ(BoardsByDay(whole.Children[0]).back(), 1);
    EXPECT_TRUE(whole.Notes.empty());
}

TEST(ClassReader, ReadsAChildsPageWithTheSameCare) {
    TempFolder folder;
    TempFolder elsewhere;
    Write(folder.Path() / "ann.csv", RecordHeader() + Lines({Board(14, 7, 4), Board(14, 8, 5)}));
    Write(elsewhere.Path() / "x.csv", RecordHeader() + Lines({Board(14, 7, 4)}));
    fs::create_symlink(elsewhere.Path() / "x.csv", folder.Path() / "link.csv");
    mkfifo((folder.Path() / "pipe.csv").c_str(), 0600);
    TClassReader reader(folder.Path().string());

    alarm(20);
    const TRecordFileRead ann = reader.ReadChild("ann.csv");
    const TRecordFileRead link = reader.ReadChild("link.csv");
    const TRecordFileRead pipe = reader.ReadChild("pipe.csv");
    alarm(0);

    EXPECT_EQ(ann.Record.Boards.size(), 2u);
    EXPECT_EQ(ann.Problem, "");
    EXPECT_TRUE(link.Record.Boards.empty());
    EXPECT_EQ(link.Problem, "it is a symbolic link, which is not followed");
    EXPECT_EQ(pipe.Problem, "it is not an ordinary file");
}

// --- the tables --------------------------------------------------------------------------------

TClassTable TwoChildren() {
    TClassTable table;
    table.First = {2026, 3, 1};
    table.Today = Today;
    for (const auto& [name, boards] : std::vector<std::pair<std::string, std::vector<int32_t>>>{
             {"アリス", {0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 8, 4}},
             {"=cmd|' /C calc'!A0", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2}}}) {
        TChildRow row;
        row.Name = name;
        row.File = name + ".csv";
        for (int i = 0; i < 14; ++i) {
            row.Days.push_back({DateOfDay(DayNumber(table.First) + i), boards[i], boards[i] / 2});
            row.Boards += boards[i];
            row.Cleared += boards[i] / 2;
            row.Taken += boards[i] * 10;
            row.DaysPlayed += boards[i] > 0;
            row.DaysPlayedInWeek += i >= 7 && boards[i] > 0;
        }
        row.LastPlayed = TLocalTime{(DayNumber(Today) * 24 + 8) * 3600 - Tokyo, Tokyo};
        table.Children.push_back(row);
    }
    table.Notes.push_back({"pipe.csv", TNoteKind::NotOrdinaryFile, {}, 0});
    return table;
}

TEST(ClassTables, TheTextLinesUpColumnsWhateverTheScript) {
    const std::string text = ClassText(TwoChildren(), "/srv/class", Words);
    EXPECT_EQ(text.substr(0, text.find("\n\n") + 2),
              "Class\nFolder: /srv/class\nFrom 2026-03-01 to 2026-03-14\n\n");
    EXPECT_NE(text.find("\nNotes:\n  pipe.csv: not a file\n"), std::string::npos) << text;

    // Every row's "Last played" starts where its heading does, by the columns a terminal shows.
    std::vector<std::string> rows;
    for (size_t start = text.find("Name"); rows.size() < 3; start = text.find('\n', start) + 1) {
        rows.push_back(text.substr(start, text.find('\n', start) - start));
    }
    const auto column = [](const std::string& row, const std::string& at) {
        return ShownWidth(row.substr(0, row.find(at)));
    };
    EXPECT_EQ(column(rows[1], "2026-03-14 08:00"), column(rows[0], "Last played"));
    EXPECT_EQ(column(rows[2], "2026-03-14 08:00"), column(rows[0], "Last played"));
    // The fortnight's bars on one scale: 8 boards the most, so 4 is half and 1 the least bar.
    EXPECT_NE(rows[1].find("·▁··········█▄"), std::string::npos) << rows[1];
    EXPECT_NE(rows[2].find("·············▂"), std::string::npos) << rows[2];
}

TEST(ClassTables, TheCsvKeepsAFormulaOutOfEveryCell) {
    const std::string csv = ClassCsv(TwoChildren(), Words);
    const std::string heading = "Name,Last played,Days of 7,Days of 14,Boards,Taken,Cleared,";
    EXPECT_EQ(csv.substr(0, heading.size()), heading);
    EXPECT_NE(csv.find(",2026-03-01,2026-03-02,"), std::string::npos);
    EXPECT_NE(csv.find(",2026-03-14\r\n"), std::string::npos);
    EXPECT_NE(csv.find("\r\nアリス,2026-03-14 08:00,2,3,13,130,6,0,1,0,0,0,0,0,0,0,0,0,0,8,4\r\n"),
              std::string::npos)
        << csv;
    EXPECT_NE(csv.find("\r\n'=cmd|' /C calc'!A0,2026-03-14 08:00,1,1,2,20,1,"), std::string::npos)
        << csv;
    EXPECT_EQ(csv.find("pipe.csv"), std::string::npos) << "the notes are not rows";
}

// A heading in two lines on screen and paper is one line in a terminal and a spreadsheet.
TEST(ClassTables, HeadingsGoOnOneLineForTerminalsAndSpreadsheets) {
    TClassWords words = Words;
    words.DaysInWeek = "Days played\n(7)";
    words.Taken = "取った\n数";
    const TClassTable table = TwoChildren();
    const std::string text = ClassText(table, "/srv/class", words);
    const std::string csv = ClassCsv(table, words);
    EXPECT_NE(text.find("  Days played (7)  "), std::string::npos) << text;
    EXPECT_NE(text.find("  取った数  "), std::string::npos) << text;
    EXPECT_NE(csv.find(",Days played (7),Days of 14,Boards,取った数,"), std::string::npos) << csv;
}

TEST(ClassTables, MakesFormulaLookingTextSafe) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"=1+1", "'=1+1"},       {"+49 30", "'+49 30"}, {"-x", "'-x"}, {"@SUM", "'@SUM"},
        {"'quoted", "''quoted"}, {"Ann", "Ann"},        {"", ""},      {"a=b", "a=b"}};
    for (const auto& [text, safe] : cases) EXPECT_EQ(SpreadsheetSafe(text), safe) << text;
}

TEST(ClassTables, TellsTheDaysInWords) {
    const TClassTable table = TwoChildren();
    EXPECT_EQ(DaysInWords(table.Children[0], Words),
              "2026-03-02: 1 played, 0 cleared; 2026-03-13: 8 played, 4 cleared; 2026-03-14: 4 "
              "played, 2 cleared");
    TChildRow idle = table.Children[0];
    for (TDayTotals& day : idle.Days) day.Boards = 0;
    EXPECT_EQ(DaysInWords(idle, Words), "none");
}

TEST(ClassTables, CountsTheColumnsATerminalShows) {
    const std::vector<std::pair<std::string, size_t>> cases = {
        {"Ann", 3},    {"アリス", 6}, {"Zoe\u0308", 3}, {"محمد", 4},
        {"김민준", 6}, {"ＡＢ", 4},   {"ガ", 2},        {"\U0001F600", 2}};
    for (const auto& [text, width] : cases) EXPECT_EQ(ShownWidth(text), width) << text;
}

}  // namespace
