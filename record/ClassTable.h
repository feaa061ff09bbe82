// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "ClassReader.h"

// The words of the class table, in UTF-8, in the language of the user's locale. A pattern's %s
// and %d are filled in order. A column's heading may say where it breaks in two lines; on one
// line (a terminal's, a spreadsheet's) the break is a space between Latin letters and nothing
// between Japanese ones.
struct TClassWords {
    const char* Title;
    const char* Folder;
    const char* Period;  // %s to %s: the first and the last day
    const char* Name;
    const char* LastPlayed;
    const char* DaysInWeek;
    const char* DaysInFortnight;
    const char* Boards;
    const char* Taken;
    const char* Cleared;
    const char* EachDay;
    const char* Never;
    const char* NoChildren;
    const char* Unreadable;  // %s: why
    const char* NotesHeading;
    const char* Note;  // %s: the file, %s: what about it
    const char* SymbolicLink;
    const char* SymbolicLinkLoop;
    const char* AFolder;
    const char* NotOrdinaryFile;
    const char* NotCsv;
    const char* NotARecord;
    const char* TooLarge;      // %d: the limit in MB
    const char* CannotOpen;    // %s: the system's reason
    const char* CannotRead;    // %s: the system's reason
    const char* LinesSkipped;  // %d
    const char* DayBoards;     // %s: the day, %d boards, %d of them cleared
    const char* NoBoardInPeriod;
};

// The pattern with its %s and %d replaced by the values, in order.
std::string Filled(std::string_view pattern, std::initializer_list<std::string_view> values);

std::string NoteText(const TFileNote& note, const TClassWords& words);

// 2026-03-14, and 2026-03-14 07:33 for when a child last played (or the word for never).
std::string IsoDate(TCivilDate date);
std::string LastPlayedText(const std::optional<TLocalTime>& time, const TClassWords& words);

// The most boards any child played on one day of the period: the bars' common scale.
int32_t MostInADay(const TClassTable& table);
// The fortnight as fourteen characters for a terminal, one bar a day on the common scale, a dot
// for a day without play.
std::string DayBars(const TChildRow& child, int32_t most);
// The same fortnight in words, for whoever cannot see the bars: the days played, each with its
// boards and boards cleared, dates written by `date`.
std::string DaysInWords(const TChildRow& child, const TClassWords& words,
                        const std::function<std::string(TCivilDate)>& date = IsoDate);

// How wide a terminal shows the text: a wide East Asian character counts two, a combining mark
// none.
size_t ShownWidth(std::string_view text);

// `sorimba --record --class FOLDER --text`: the table for a terminal, the notes on the files
// under it.
std::string ClassText(const TClassTable& table, const std::string& folder,
                      const TClassWords& words);
// `--csv`: the table alone, one line per child with a column per day of the period, for a
// spreadsheet; the notes go elsewhere.
std::string ClassCsv(const TClassTable& table, const TClassWords& words);

// A text someone typed, as a spreadsheet shows it: one starting with =, +, - or @ would be taken
// for a formula, so it (and one starting with the apostrophe itself) gets an apostrophe before it.
std::string SpreadsheetSafe(std::string_view text);
