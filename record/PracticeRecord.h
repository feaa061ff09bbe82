// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Clock.h"

// A day of the proleptic Gregorian calendar, and its number counted from 1970-01-01.
struct TCivilDate {
    int32_t Year = 1970;
    int32_t Month = 1;
    int32_t Day = 1;

    bool operator==(const TCivilDate&) const = default;
};

int64_t DayNumber(TCivilDate date);
TCivilDate DateOfDay(int64_t day);
// The local date a moment falls on, in the offset it was written with.
TCivilDate LocalDate(TLocalTime time);

// How a board ended. Unsaid: a line written before the record said it.
enum class BoardEnd { Unsaid, Cleared, Restarted, Closed, SessionEnded };

// One board of the practice record: what a parent or teacher reads about it. A board begins
// with the first number taken off it and ends when it is cleared, restarted, the program closes
// or the desktop session ends it.
struct TBoardLine {
    TLocalTime Began;
    TLocalTime Ended;
    int64_t PlayedSeconds = 0;
    int32_t NumbersAtStart = 0;
    // Laid out by a restart in random mode: every number but one taken at random.
    bool Random = false;
    int32_t Taken = 0;
    int32_t Result = 0;
    bool Cleared = false;
    // The numbers it started with add up to an even sum; an odd sum can never end at 0.
    bool Clearable = false;
    int32_t ByPointer = 0;
    int32_t ByKeyboard = 0;
    int32_t ByScreenReader = 0;
    BoardEnd EndedBy = BoardEnd::Unsaid;
    // Who played it, as the child's name was given (the login by default); empty in a line written
    // before players were told apart.
    std::string Player;

    bool operator==(const TBoardLine&) const = default;
};

// The column names of the header line, in the order this version writes them.
const std::vector<std::string_view>& RecordColumns();

// The header line and one board's line, each with its CRLF line end, as RFC 4180 has it.
std::string RecordHeader();
std::string FormatBoardLine(const TBoardLine& line);

// ISO 8601 local time with its offset, to the second: 2026-03-14T15:09:26+09:00.
std::string FormatLocalTime(TLocalTime time);
std::optional<TLocalTime> ParseLocalTime(std::string_view text);
// Hours, minutes and seconds, as spreadsheets read a length of time: 0:03:07.
std::string FormatPlayed(int64_t seconds);
std::optional<int64_t> ParsePlayed(std::string_view text);

// A text a person typed, as a field a spreadsheet shows as text: a leading =, +, - or @ would make
// it a formula, so such a text (and one that starts with the apostrophe itself) is written after
// an apostrophe, which the reader takes off again.
std::string SpreadsheetText(std::string_view text);
std::string TextOfSpreadsheetField(std::string_view field);

// Whether a physical line, without its line end, is a header line.
bool IsHeaderLine(std::string_view line);
// Whether two header lines name the same columns in the same order, whatever their quoting and
// line ends.
bool SameHeader(std::string_view a, std::string_view b);

// One field as RFC 4180 writes it: quoted, with its quotes doubled, when it holds a comma, a
// quote or a line break; as it is otherwise.
std::string CsvField(std::string_view value);

struct TRecordRead {
    std::vector<TBoardLine> Boards;  // in the order of the file
    int Skipped = 0;                 // lines that could not be read as a board
};

// Reads what it can. Every physical line is one board: a line torn by a power cut (the last one,
// without its line end), a line edited into something else, or one whose values contradict each
// other (a played time longer than its beginning and end allow) is skipped and counted; columns
// this version does not know are passed over; CRLF and LF line ends both do. A header line names
// the columns, in any order, for the lines after it; a name in it damaged past reading is found
// by the writer's order of the columns. How a board ended is the one column a line may lack
// (older versions did not write it), or hold a word this version does not know: the board is
// read with its end unsaid.
// by the writer's order of the columns. The player's column is the one a line may lack: an
// older version wrote none.
TRecordRead ReadRecord(std::string_view text);
