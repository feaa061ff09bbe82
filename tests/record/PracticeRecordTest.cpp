// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "PracticeRecord.h"
#include "RecordSummary.h"

namespace {

constexpr int32_t Tokyo = 9 * 3600;
constexpr int32_t NewYorkWinter = -5 * 3600;
constexpr int32_t Kathmandu = 5 * 3600 + 45 * 60;

struct TimeCase {
    std::string name;
    TLocalTime time;
    std::string text;
};

std::ostream& operator<<(std::ostream& out, const TimeCase& c) { return out << c.name; }

class LocalTimeText : public testing::TestWithParam<TimeCase> {};

TEST_P(LocalTimeText, IsWrittenAndReadBack) {
    EXPECT_EQ(FormatLocalTime(GetParam().time), GetParam().text);
    EXPECT_EQ(ParseLocalTime(GetParam().text), GetParam().time);
}

INSTANTIATE_TEST_SUITE_P(
    Moments, LocalTimeText,
    testing::Values(
        TimeCase{"TheEpochInUtc", {0, 0}, "1970-01-01T00:00:00+00:00"},
        TimeCase{"AfternoonInTokyo", {1773468566, Tokyo}, "2026-03-14T15:09:26+09:00"},
        // Still the 13th in New York when it is the 14th in UTC.
        TimeCase{"EveningBehindUtc", {1773457200, NewYorkWinter}, "2026-03-13T22:00:00-05:00"},
        TimeCase{"QuarterHourOffset", {1773468566, Kathmandu}, "2026-03-14T11:54:26+05:45"},
        TimeCase{"LeapDay", {1709208000, 0}, "2024-02-29T12:00:00+00:00"},
        TimeCase{"NewYearsEveInTokyo", {1798729199, Tokyo}, "2026-12-31T23:59:59+09:00"}),
    [](const auto& info) { return info.param.name; });

TEST(LocalTimeText, ReadsUtcWrittenAsZ) {
    EXPECT_EQ(ParseLocalTime("2026-03-14T06:09:26Z"), (TLocalTime{1773468566, 0}));
}

TEST(LocalTimeText, RefusesWhatIsNoMoment) {
    for (const char* text :
         {"", "2026-03-14", "2026-03-14 15:09:26+09:00", "2026-02-30T10:00:00+09:00",
          "2026-13-01T10:00:00+09:00", "2026-03-14T24:00:00+09:00", "2026-03-14T15:09:26+0900",
          "2026-03-14T15:09:26+09:00x", "２０２６-03-14T15:09:26+09:00"}) {
        EXPECT_FALSE(ParseLocalTime(text)) << text;
    }
}

TEST(PlayedText, IsHoursMinutesAndSeconds) {
    const std::vector<std::pair<int64_t, std::string>> cases = {
        {0, "0:00:00"}, {187, "0:03:07"}, {3600, "1:00:00"}, {36000 + 59 * 60 + 59, "10:59:59"}};
    for (const auto& [seconds, text] : cases) {
        EXPECT_EQ(FormatPlayed(seconds), text);
        EXPECT_EQ(ParsePlayed(text), seconds);
    }
    // The last: hours that overflow a count of seconds, round to a plausible 0:59:43.
    for (const char* text :
         {"", "3:07", "0:60:00", "0:03:7", "-1:00:00", "a:00:00", "5124095576030431:59:59"}) {
        EXPECT_FALSE(ParsePlayed(text)) << text;
    }
}

TEST(CsvFieldText, QuotesOnlyWhatRfc4180Needs) {
    EXPECT_EQ(CsvField("taken"), "taken");
    EXPECT_EQ(CsvField("a,b"), "\"a,b\"");
    EXPECT_EQ(CsvField("say \"hi\""), "\"say \"\"hi\"\"\"");
    EXPECT_EQ(CsvField("two\r\nlines"), "\"two\r\nlines\"");
}

// A cleared board of twenty, played in Tokyo.
TBoardLine ClearedTwenty() {
    return {{1773468566, Tokyo},
            {1773468753, Tokyo},
            187,
            20,
            false,
            20,
            0,
            true,
            true,
            18,
            0,
            2,
            BoardEnd::Cleared,
            "花子"};
}

TEST(BoardLineText, HasEveryFieldInTheHeadersOrder) {
    EXPECT_EQ(RecordHeader(),
              "began,ended,played,numbers_at_start,random,taken,result,cleared,clearable,"
              "taken_by_pointer,taken_by_keyboard,taken_by_screen_reader,how_ended,player\r\n");
    EXPECT_EQ(FormatBoardLine(ClearedTwenty()),
              "2026-03-14T15:09:26+09:00,2026-03-14T15:12:33+09:00,0:03:07,20,no,20,0,yes,yes,18,"
              "0,2,cleared,花子\r\n");
}

// Whatever a child's name is, it stays one field of one physical line, a spreadsheet shows it as
// text and never runs it as a formula, and it reads back as it was given.
TEST(BoardLineText, KeepsAnyPlayersNameAsTextInOneField) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Zoë", ",Zoë\r\n"},
        {"Ali B.", ",Ali B.\r\n"},
        {"Smith, Ann", ",\"Smith, Ann\"\r\n"},
        {"\"Bo\"", ",\"\"\"Bo\"\"\"\r\n"},
        {"=HYPERLINK(\"http://x\")", ",\"'=HYPERLINK(\"\"http://x\"\")\"\r\n"},
        {"+1", ",'+1\r\n"},
        {"-x", ",'-x\r\n"},
        {"@sum", ",'@sum\r\n"},
        {"'quoted", ",''quoted\r\n"},
        {"a=b", ",a=b\r\n"},
        {"", ",\r\n"},
    };
    for (const auto& [name, ending] : cases) {
        TBoardLine board = ClearedTwenty();
        board.Player = name;
        const std::string line = FormatBoardLine(board);
        EXPECT_TRUE(line.ends_with(ending)) << name << ": " << line;
        const TRecordRead read = ReadRecord(RecordHeader() + line);
        ASSERT_EQ(read.Boards.size(), 1u) << name;
        EXPECT_EQ(read.Boards[0].Player, name);
    }
}

// A record kept for years before players were told apart goes on being read, and goes on under
// the new header: the old lines have no player, the new ones theirs.
TEST(ReadingARecord, ReadsLinesWithoutAPlayerBesideLinesWithOne) {
    const std::string old =
        "began,ended,played,numbers_at_start,random,taken,result,cleared,clearable,"
        "taken_by_pointer,taken_by_keyboard,taken_by_screen_reader\r\n"
        "2026-03-10T09:00:00+09:00,2026-03-10T09:02:00+09:00,0:02:00,20,no,20,0,yes,yes,20,0,0\r\n";
    TBoardLine ann = ClearedTwenty();
    ann.Player = "ann";
    const TRecordRead read = ReadRecord(old + RecordHeader() + FormatBoardLine(ann));
    EXPECT_EQ(read.Skipped, 0);
    ASSERT_EQ(read.Boards.size(), 2u);
    EXPECT_EQ(read.Boards[0].Player, "");
    EXPECT_EQ(read.Boards[0].Taken, 20);
    EXPECT_EQ(read.Boards[1], ann);
}

TEST(HeaderLines, AreKnownWhateverTheirQuotingAndLineEnds) {
    EXPECT_TRUE(IsHeaderLine("\"began\",ended,played,numbers_at_start,random,taken,result\r"));
    EXPECT_FALSE(IsHeaderLine(FormatBoardLine(ClearedTwenty())));
    EXPECT_FALSE(IsHeaderLine("a note: began,ended"));
    EXPECT_TRUE(SameHeader(RecordHeader(),
                           "\"began\",ended,played,numbers_at_start,random,taken,"
                           "result,cleared,clearable,taken_by_pointer,"
                           "taken_by_keyboard,taken_by_screen_reader,how_ended,player\n"));
    EXPECT_FALSE(SameHeader(RecordHeader(),
                            "began,ended,played,numbers_at_start,random,taken,"
                            "result,cleared,clearable,taken_by_pointer,"
                            "taken_by_keyboard,taken_by_screen_reader\r\n"));
}

struct EndCase {
    BoardEnd end;
    const char* word;
};

std::ostream& operator<<(std::ostream& out, const EndCase& c) { return out << c.word; }

class BoardEndText : public testing::TestWithParam<EndCase> {};

TEST_P(BoardEndText, IsTheFieldBeforeThePlayerAndReadsBack) {
    TBoardLine board = ClearedTwenty();
    if (GetParam().end != BoardEnd::Cleared) {
        board.Taken = board.ByPointer = 3;
        board.ByScreenReader = 0;
        board.Result = 7;
        board.Cleared = false;
    }
    board.EndedBy = GetParam().end;
    const std::string line = FormatBoardLine(board);
    EXPECT_TRUE(line.ends_with(std::string(",") + GetParam().word + "," + board.Player + "\r\n"))
        << line;
    const TRecordRead read = ReadRecord(RecordHeader() + line);
    EXPECT_EQ(read.Boards, std::vector<TBoardLine>{board});
    EXPECT_EQ(read.Skipped, 0);
}

INSTANTIATE_TEST_SUITE_P(Ends, BoardEndText,
                         testing::Values(EndCase{BoardEnd::Cleared, "cleared"},
                                         EndCase{BoardEnd::Restarted, "restarted"},
                                         EndCase{BoardEnd::Closed, "closed"},
                                         EndCase{BoardEnd::SessionEnded, "session_ended"}),
                         [](const auto& info) { return std::string(info.param.word); });

TEST(BoardLineText, ReadsBackWhatWasWritten) {
    const TBoardLine stuck{{1773468566, -4 * 3600},
                           {1773472200, -4 * 3600},
                           3634,
                           99,
                           true,
                           99,
                           7,
                           false,
                           false,
                           0,
                           99,
                           0,
                           BoardEnd::SessionEnded,
                           ""};
    const TRecordRead read =
        ReadRecord(RecordHeader() + FormatBoardLine(ClearedTwenty()) + FormatBoardLine(stuck));
    EXPECT_EQ(read.Skipped, 0);
    EXPECT_EQ(read.Boards, (std::vector<TBoardLine>{ClearedTwenty(), stuck}));
}

// A record that has been through a lot: begun by a version that did not say how a board ended,
// edited by hand in a spreadsheet, saved on Windows, written to by a newer version with columns
// and an end of its own, and cut off by a power cut.
const char* const BatteredRecord =
    "began,ended,played,numbers_at_start,random,taken,result,cleared,clearable,"
    "taken_by_pointer,taken_by_keyboard,taken_by_screen_reader\n"
    // 1: whole, LF.
    "2026-03-10T09:00:00+09:00,2026-03-10T09:02:00+09:00,0:02:00,20,no,20,0,yes,yes,20,0,0\n"
    // 2: whole, CRLF, every field quoted.
    "\"2026-03-11T09:00:00+09:00\",\"2026-03-11T09:01:00+09:00\",\"0:01:00\",\"99\",\"yes\","
    "\"5\",\"13\",\"no\",\"no\",\"4\",\"1\",\"0\"\r\n"
    // Edited into nonsense.
    "this board was great!!!\n"
    // A stray quote.
    "2026-03-11T10:00:00+09:00,\"2026-03-11T10:01:00+09:00,0:01:00,20,no,3,1,no,yes,3,0,0\n"
    // The counts by path do not add up to the numbers taken.
    "2026-03-11T11:00:00+09:00,2026-03-11T11:01:00+09:00,0:01:00,20,no,3,1,no,yes,2,0,0\n"
    // Cleared, with a result of 5.
    "2026-03-11T12:00:00+09:00,2026-03-11T12:01:00+09:00,0:01:00,20,no,20,5,yes,yes,20,0,0\n"
    // Too few fields.
    "2026-03-11T13:00:00+09:00,2026-03-11T13:01:00+09:00,0:01:00\n"
    "\r\n"
    // A newer version's header, with a column between the known ones and one at the end.
    "began,ended,played,mood,numbers_at_start,random,taken,result,cleared,clearable,"
    "taken_by_pointer,taken_by_keyboard,taken_by_screen_reader,how_ended,level\r\n"
    // 3: read by the new header.
    "2026-03-12T09:00:00+09:00,2026-03-12T09:05:00+09:00,0:05:00,happy,40,no,12,9,no,yes,0,0,12,"
    "restarted,hard\r\n"
    // 4: more fields than even the header names, and an end this version does not know.
    "2026-03-12T10:00:00+09:00,2026-03-12T10:05:00+09:00,0:05:00,calm,40,no,2,3,no,yes,2,0,0,"
    "fell_asleep,easy,extra,more\r\n"
    // Cleared, yet closed; not cleared, yet ended by clearing.
    "2026-03-12T11:00:00+09:00,2026-03-12T11:05:00+09:00,0:05:00,calm,20,no,20,0,yes,yes,20,0,0,"
    "closed,easy\r\n"
    "2026-03-12T12:00:00+09:00,2026-03-12T12:05:00+09:00,0:05:00,calm,40,no,2,3,no,yes,2,0,0,"
    "cleared,easy\r\n"
    // Torn by the power cut: no line end.
    "2026-03-13T09:00:00+09:00,2026-03-13T09:0";

TEST(ReadingARecord, ReadsEveryWholeBoardAndCountsTheRest) {
    const TRecordRead read = ReadRecord(BatteredRecord);

    ASSERT_EQ(read.Boards.size(), 4u);
    EXPECT_EQ(FormatLocalTime(read.Boards[0].Began), "2026-03-10T09:00:00+09:00");
    EXPECT_EQ(read.Boards[0], (TBoardLine{{1773100800, Tokyo},
                                          {1773100920, Tokyo},
                                          120,
                                          20,
                                          false,
                                          20,
                                          0,
                                          true,
                                          true,
                                          20,
                                          0,
                                          0,
                                          BoardEnd::Unsaid,
                                          ""}));
    EXPECT_EQ(read.Boards[1], (TBoardLine{{1773187200, Tokyo},
                                          {1773187260, Tokyo},
                                          60,
                                          99,
                                          true,
                                          5,
                                          13,
                                          false,
                                          false,
                                          4,
                                          1,
                                          0,
                                          BoardEnd::Unsaid,
                                          ""}));
    EXPECT_EQ(read.Boards[2], (TBoardLine{{1773273600, Tokyo},
                                          {1773273900, Tokyo},
                                          300,
                                          40,
                                          false,
                                          12,
                                          9,
                                          false,
                                          true,
                                          0,
                                          0,
                                          12,
                                          BoardEnd::Restarted,
                                          ""}));
    EXPECT_EQ(read.Boards[3].Taken, 2);
    EXPECT_EQ(read.Boards[3].Result, 3);
    EXPECT_EQ(read.Boards[3].EndedBy, BoardEnd::Unsaid);
    EXPECT_EQ(read.Skipped, 8);
}

TEST(ReadingARecord, ReadsALineWithoutHeaderInTheWrittenOrder) {
    const TRecordRead read = ReadRecord(FormatBoardLine(ClearedTwenty()));
    EXPECT_EQ(read.Boards, std::vector<TBoardLine>{ClearedTwenty()});
}

TEST(ReadingARecord, ReadsTheLinesOfAVersionThatDidNotSayHowABoardEnded) {
    // Nor who played: that column came later still.
    std::string header = RecordHeader();
    header.erase(header.rfind(",how_ended,player"), std::string(",how_ended,player").size());
    TBoardLine unsaid = ClearedTwenty();
    unsaid.Player.clear();
    std::string line = FormatBoardLine(unsaid);
    line.erase(line.rfind(",cleared,"), std::string(",cleared,").size());
    unsaid.EndedBy = BoardEnd::Unsaid;
    for (const std::string& text : {header + line, line}) {
        const TRecordRead read = ReadRecord(text);
        EXPECT_EQ(read.Boards, std::vector<TBoardLine>{unsaid}) << text;
        EXPECT_EQ(read.Skipped, 0);
    }
}

TEST(ReadingARecord, SkipsEveryLineUnderAHeaderThatLacksAColumn) {
    const TRecordRead read = ReadRecord(
        "began,ended,played,numbers_at_start,random,taken,result,cleared,clearable\n" +
        FormatBoardLine(ClearedTwenty()) + RecordHeader() + FormatBoardLine(ClearedTwenty()));
    EXPECT_EQ(read.Boards, std::vector<TBoardLine>{ClearedTwenty()});
    EXPECT_EQ(read.Skipped, 1);
}

// One board beginning at `began` (Tokyo time), played for `seconds`.
TBoardLine BoardAt(const char* began, int64_t seconds, bool cleared, int64_t endedLater = 0) {
    TBoardLine board = ClearedTwenty();
    board.Began = *ParseLocalTime(began);
    board.Ended = {board.Began.Seconds + seconds + endedLater, board.Began.UtcOffset};
    board.PlayedSeconds = seconds;
    board.Cleared = cleared;
    board.Result = cleared ? 0 : 3;
    board.EndedBy = cleared ? BoardEnd::Cleared : BoardEnd::Restarted;
    return board;
}

// A header as written, with some of its names damaged, above the lines written for it.
struct DamagedHeaderCase {
    std::string name;
    // The columns as the writer put them; names this version does not know get a value "x".
    std::vector<std::string> columns;
    std::vector<std::pair<size_t, std::string>> damage;  // where, and what stands there instead
};

std::ostream& operator<<(std::ostream& out, const DamagedHeaderCase& c) { return out << c.name; }

std::vector<std::string> WrittenColumns() {
    return {RecordColumns().begin(), RecordColumns().end()};
}

// A newer version's header: a column of its own among the known ones, and one at the end.
std::vector<std::string> NewerColumns() {
    std::vector<std::string> columns = WrittenColumns();
    columns.insert(columns.begin() + 3, "mood");
    columns.push_back("level");
    return columns;
}

class DamagedHeader : public testing::TestWithParam<DamagedHeaderCase> {};

TEST_P(DamagedHeader, CostsNoBoard) {
    const DamagedHeaderCase& c = GetParam();
    std::vector<std::string> header = c.columns;
    for (const auto& [at, name] : c.damage) header[at] = name;
    std::string text;
    for (const std::string& name : header) text += (text.empty() ? "" : ",") + name;
    text += "\r\n";
    const std::vector<TBoardLine> boards = {ClearedTwenty(),
                                            BoardAt("2026-03-14T07:00:00+09:00", 30, false)};
    for (const TBoardLine& board : boards) {
        std::string line = FormatBoardLine(board);
        std::vector<std::string> values;
        for (size_t at = 0, end; (end = line.find_first_of(",\r", at)) != std::string::npos;
             at = end + 1) {
            values.push_back(line.substr(at, end - at));
        }
        line.clear();
        for (const std::string& name : c.columns) {
            const auto known = std::find(RecordColumns().begin(), RecordColumns().end(), name);
            line += line.empty() ? "" : ",";
            line += known == RecordColumns().end() ? "x" : values[known - RecordColumns().begin()];
        }
        text += line + "\r\n";
    }

    const TRecordRead read = ReadRecord(text);

    EXPECT_EQ(read.Boards, boards) << text;
    EXPECT_EQ(read.Skipped, 0) << text;
}

INSTANTIATE_TEST_SUITE_P(
    Headers, DamagedHeader,
    testing::Values(
        DamagedHeaderCase{
            "LastNameOneByteWrong", WrittenColumns(), {{11, "taken_by_screen_readeR"}}},
        DamagedHeaderCase{"FirstNameOneByteWrong", WrittenColumns(), {{0, "begaN"}}},
        DamagedHeaderCase{"TwoNamesSideBySideLost", WrittenColumns(), {{5, "?"}, {6, ""}}},
        // Beside the newer version's own column: the order alone cannot tell them apart.
        DamagedHeaderCase{
            "OneByteWrongBesideANewerColumn", NewerColumns(), {{4, "numbers_at_tart"}}},
        DamagedHeaderCase{"NameLostInANewerHeader", NewerColumns(), {{9, "cl?ar?d"}}}),
    [](const auto& info) { return info.param.name; });

TEST(ReadingARecord, SkipsValuesThatCannotBeTrue) {
    const std::string good = FormatBoardLine(ClearedTwenty());
    // The clock put back during a board: it ends before it began, played for no time.
    const TBoardLine putBack = BoardAt("2026-03-14T07:00:00+09:00", 0, false, -600);
    // Left open over a night: the game counts the whole time.
    const TBoardLine overnight = BoardAt("2026-03-13T19:00:00+09:00", 14 * 3600, false);
    const std::string text =
        RecordHeader() + good +
        // Played for more hours than a count of seconds can add twice.
        "2026-03-14T15:09:26+09:00,2026-03-14T15:12:33+09:00,2562047788015214:00:00,20,no,20,0,"
        "yes,yes,18,0,2\r\n"
        // A second longer than from its beginning to its end.
        "2026-03-14T15:09:26+09:00,2026-03-14T15:12:33+09:00,0:03:08,20,no,20,0,yes,yes,18,0,2\r\n"
        // Ended before it began, yet played.
        "2026-03-14T15:12:33+09:00,2026-03-14T15:09:26+09:00,0:03:07,20,no,20,0,yes,yes,18,0,2\r\n"
        // Counts by path that add up to the numbers taken only by overflowing.
        "2026-03-14T15:09:26+09:00,2026-03-14T15:12:33+09:00,0:03:07,20,no,2,17,no,yes,"
        "2147483647,2147483647,4\r\n" +
        FormatBoardLine(putBack) + FormatBoardLine(overnight);

    const TRecordRead read = ReadRecord(text);

    EXPECT_EQ(read.Boards, (std::vector<TBoardLine>{ClearedTwenty(), putBack, overnight}));
    EXPECT_EQ(read.Skipped, 4);
}

TEST(ReadingARecord, FindsNothingInNothing) {
    for (const std::string& text : {std::string(), RecordHeader(), std::string("\n\r\n")}) {
        const TRecordRead read = ReadRecord(text);
        EXPECT_TRUE(read.Boards.empty());
        EXPECT_EQ(read.Skipped, 0);
    }
}

TEST(SummaryOfDays, CountsTheBoardsOfEachOfTheLastDaysByTheDayTheyBegan) {
    const std::vector<TBoardLine> boards = {
        BoardAt("2026-02-28T23:00:00+09:00", 60, true),  // the day before the fortnight
        BoardAt("2026-03-01T08:00:00+09:00", 90, true),
        BoardAt("2026-03-01T23:59:00+09:00", 120, false),  // ends on the 2nd, counts on the 1st
        BoardAt("2026-03-14T07:00:00+09:00", 30, false),
        BoardAt("2026-03-14T07:05:00+09:00", 45, true),
        BoardAt("2026-03-15T07:05:00+09:00", 45, true),  // tomorrow, by a wrong clock
    };

    const std::vector<TDayTotals> days = LastDays(boards, {2026, 3, 14});

    ASSERT_EQ(days.size(), 14u);
    EXPECT_EQ(days.front(), (TDayTotals{{2026, 3, 1}, 2, 1, 210}));
    EXPECT_EQ(days[1], (TDayTotals{{2026, 3, 2}, 0, 0, 0}));
    EXPECT_EQ(days.back(), (TDayTotals{{2026, 3, 14}, 2, 1, 75}));
    int boardsCounted = 0;
    for (const TDayTotals& day : days) boardsCounted += day.Boards;
    EXPECT_EQ(boardsCounted, 4);
}

TEST(SummaryOfDays, HoldsATotalTooLargeAtTheLargest) {
    constexpr int64_t most = std::numeric_limits<int64_t>::max();
    const std::vector<TBoardLine> boards(2,
                                         BoardAt("2026-03-14T07:00:00+09:00", most / 2 + 1, true));
    EXPECT_EQ(LastDays(boards, {2026, 3, 14}).back().PlayedSeconds, most);
}

TEST(SummaryOfDays, CrossesMonthsAndLeapDays) {
    const std::vector<TDayTotals> days = LastDays({}, {2024, 3, 1}, 3);
    ASSERT_EQ(days.size(), 3u);
    EXPECT_EQ(days[0].Date, (TCivilDate{2024, 2, 28}));
    EXPECT_EQ(days[1].Date, (TCivilDate{2024, 2, 29}));
    EXPECT_EQ(days[2].Date, (TCivilDate{2024, 3, 1}));
}

TEST(LatestBoardsFirst, OrdersByTheEndAndKeepsTheFilesOrderForEqualEnds) {
    TBoardLine first = BoardAt("2026-03-14T07:00:00+09:00", 30, false);
    TBoardLine second = BoardAt("2026-03-14T07:00:00+09:00", 30, true);  // ends at the same second
    TBoardLine other = BoardAt("2026-03-14T06:00:00+09:00", 30, true, 7200);  // ended last
    TBoardLine oldest = BoardAt("2026-03-01T06:00:00+09:00", 30, true);

    const std::vector<TBoardLine> latest = LatestBoards({oldest, first, second, other}, 3);

    EXPECT_EQ(latest, (std::vector<TBoardLine>{other, second, first}));
}

}  // namespace
