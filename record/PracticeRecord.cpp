// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "PracticeRecord.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <limits>

namespace {

enum Column : int {
    Began,
    Ended,
    Played,
    NumbersAtStart,
    Random,
    Taken,
    Result,
    Cleared,
    Clearable,
    ByPointer,
    ByKeyboard,
    ByScreenReader,
    HowEnded,
    Player,
    ColumnCount,
};

// A column no damaged name in a header is taken for: a line written before it lacks it, and a
// field its header does not name is a newer version's column, not this one.
bool NeverGuessed(int column) { return column == Player; }

// Every line has these; older versions wrote no column after them.
constexpr int RequiredColumns = HowEnded;

struct EndWord {
    BoardEnd end;
    std::string_view word;
};

constexpr std::array<EndWord, 4> EndWords = {{{BoardEnd::Cleared, "cleared"},
                                              {BoardEnd::Restarted, "restarted"},
                                              {BoardEnd::Closed, "closed"},
                                              {BoardEnd::SessionEnded, "session_ended"}}};

std::string_view EndText(BoardEnd end) {
    for (const EndWord& e : EndWords) {
        if (e.end == end) return e.word;
    }
    return "";
}

// A word a newer version wrote, or none: the board still counts, its end unsaid.
BoardEnd ParseEnd(std::string_view text) {
    for (const EndWord& e : EndWords) {
        if (e.word == text) return e.end;
    }
    return BoardEnd::Unsaid;
}

int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

std::string_view YesNo(bool value) { return value ? "yes" : "no"; }

std::optional<bool> ParseYesNo(std::string_view text) {
    if (text == "yes") return true;
    if (text == "no") return false;
    return std::nullopt;
}

template <typename Int>
std::optional<Int> ParseInt(std::string_view text) {
    Int value{};
    if (text.empty()) return std::nullopt;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Digits at fixed places: "2026-03-14" and the like.
std::optional<int32_t> Digits(std::string_view text, size_t at, size_t count) {
    if (at + count > text.size()) return std::nullopt;
    int32_t value = 0;
    for (size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

// The fields of one physical line. Quotes are honoured within the line only: a stray quote in
// a line edited by hand spoils that line, not every line after it. Nullopt for a quote left open
// or text after a closing quote.
std::optional<std::vector<std::string>> SplitFields(std::string_view line) {
    std::vector<std::string> fields;
    std::string field;
    size_t i = 0;
    while (true) {
        field.clear();
        if (i < line.size() && line[i] == '"') {
            ++i;
            while (true) {
                if (i >= line.size()) return std::nullopt;
                if (line[i] == '"') {
                    if (i + 1 < line.size() && line[i + 1] == '"') {
                        field += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                field += line[i++];
            }
            if (i < line.size() && line[i] != ',') return std::nullopt;
        } else {
            while (i < line.size() && line[i] != ',') field += line[i++];
        }
        fields.push_back(field);
        if (i >= line.size()) break;
        ++i;  // the comma
    }
    return fields;
}

using ColumnMap = std::array<int, ColumnCount>;

ColumnMap WrittenOrder() {
    ColumnMap map{};
    for (int c = 0; c < ColumnCount; ++c) map[c] = c;
    return map;
}

int KnownColumn(std::string_view name) {
    for (int c = 0; c < ColumnCount; ++c) {
        if (name == RecordColumns()[c]) return c;
    }
    return -1;
}

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// One byte changed, added or lost, letter case aside: what a slip in a spreadsheet or a bad
// sector makes of a column's name.
bool OneByteApart(std::string_view a, std::string_view b) {
    if (a.size() > b.size()) std::swap(a, b);
    if (b.size() - a.size() > 1) return false;
    size_t i = 0;
    while (i < a.size() && Lower(a[i]) == Lower(b[i])) ++i;
    size_t j = 0;  // the same from the end
    while (j < a.size() - i && Lower(a[a.size() - 1 - j]) == Lower(b[b.size() - 1 - j])) ++j;
    return i + j + 1 >= b.size();
}

// A header line maps each known column to where it stands; nullopt when the line is no header.
// A line is a header when half of this version's column names stand in it: a board's values are
// never column names. A name damaged past reading costs that column only, not the boards: it is
// found by its own name with one byte wrong, or by the writer's order, between the columns that
// stand on either side of it. A column missing still, the header misses, and the lines under it
// do not read.
std::optional<ColumnMap> HeaderColumns(const std::vector<std::string>& fields) {
    // Every line is asked, so a board's is let go at its first fields.
    size_t names = 0;
    for (size_t at = 0; at < fields.size() && (names + fields.size() - at) * 2 >= ColumnCount;
         ++at) {
        if (!fields[at].empty() && fields[at][0] >= 'a' && fields[at][0] <= 'z' &&
            KnownColumn(fields[at]) >= 0) {
            ++names;
        }
    }
    if (names * 2 < ColumnCount) return std::nullopt;

    ColumnMap map;
    map.fill(-1);
    // Fields that name no column of this version's, and are not yet taken for one.
    std::vector<bool> spare(fields.size());
    int named = 0;
    for (size_t at = 0; at < fields.size(); ++at) {
        const int c = KnownColumn(fields[at]);
        spare[at] = c < 0;
        if (c >= 0 && map[c] < 0) {
            map[c] = static_cast<int>(at);
            ++named;
        }
    }
    if (named * 2 < ColumnCount) return std::nullopt;  // half of them named twice
    if (named == ColumnCount) return map;

    auto take = [&](int c, size_t at) {
        map[c] = static_cast<int>(at);
        spare[at] = false;
    };
    // A column a line may lack is no damage when it is not there: a field it does not name is
    // a newer version's, not its own.
    for (int c = 0; c < ColumnCount; ++c) {
        if (map[c] >= 0 || NeverGuessed(c)) continue;
        std::optional<size_t> near;
        int nearCount = 0;
        for (size_t at = 0; at < fields.size(); ++at) {
            if (spare[at] && OneByteApart(fields[at], RecordColumns()[c])) {
                near = at;
                ++nearCount;
            }
        }
        if (nearCount == 1) take(c, *near);
    }
    // Each run of columns still missing, between the columns found on either side of it, takes
    // the unknown fields there when they are as many: the writer's order, which a newer
    // version's column inserted in the same place makes doubtful.
    for (int first = 0; first < ColumnCount; ++first) {
        if (map[first] >= 0 || NeverGuessed(first)) continue;
        int last = first;
        while (last + 1 < ColumnCount && map[last + 1] < 0 && !NeverGuessed(last + 1)) ++last;
        const int after = first > 0 ? map[first - 1] : -1;
        int next = last + 1;
        while (next < ColumnCount && map[next] < 0) ++next;
        const int before = next < ColumnCount ? map[next] : static_cast<int>(fields.size());
        std::vector<size_t> unknown;
        for (int at = after + 1; at < before; ++at) {
            if (spare[at]) unknown.push_back(static_cast<size_t>(at));
        }
        if (after < before && unknown.size() == static_cast<size_t>(last - first + 1)) {
            for (int c = first; c <= last; ++c) take(c, unknown[c - first]);
        }
        first = last;
    }
    return map;
}

bool Consistent(const TBoardLine& b) {
    // The game writes the time from the first number to the end, or 0 when the clock was put
    // back meanwhile: no more can be true. Both times have four-digit years, so that the played
    // times of millions of boards still add up without overflowing.
    const int64_t between = std::max<int64_t>(0, b.Ended.Seconds - b.Began.Seconds);
    return b.PlayedSeconds >= 0 && b.PlayedSeconds <= between && b.NumbersAtStart >= 1 &&
           b.NumbersAtStart <= 100 && b.Taken >= 1 && b.Taken <= b.NumbersAtStart &&
           b.Result >= 0 && b.Result <= 199 && b.ByPointer >= 0 && b.ByPointer <= b.Taken &&
           b.ByKeyboard >= 0 && b.ByKeyboard <= b.Taken && b.ByScreenReader >= 0 &&
           b.ByScreenReader <= b.Taken &&
           b.ByPointer + b.ByKeyboard + b.ByScreenReader == b.Taken &&
           (!b.Cleared || (b.Result == 0 && b.Clearable && b.Taken == b.NumbersAtStart)) &&
           (b.EndedBy == BoardEnd::Unsaid || (b.EndedBy == BoardEnd::Cleared) == b.Cleared);
}

std::optional<TBoardLine> ParseBoard(const std::vector<std::string>& fields, const ColumnMap& map) {
    auto field = [&](Column c) -> std::optional<std::string_view> {
        const int at = map[c];
        if (at < 0 || static_cast<size_t>(at) >= fields.size()) return std::nullopt;
        return std::string_view(fields[at]);
    };
    std::array<std::string_view, ColumnCount> text;
    for (int c = 0; c < RequiredColumns; ++c) {
        const auto value = field(static_cast<Column>(c));
        if (!value) return std::nullopt;
        text[c] = *value;
    }
    text[HowEnded] = field(HowEnded).value_or("");
    text[Player] = field(Player).value_or("");
    const auto began = ParseLocalTime(text[Began]);
    const auto ended = ParseLocalTime(text[Ended]);
    const auto played = ParsePlayed(text[Played]);
    const auto atStart = ParseInt<int32_t>(text[NumbersAtStart]);
    const auto random = ParseYesNo(text[Random]);
    const auto taken = ParseInt<int32_t>(text[Taken]);
    const auto result = ParseInt<int32_t>(text[Result]);
    const auto cleared = ParseYesNo(text[Cleared]);
    const auto clearable = ParseYesNo(text[Clearable]);
    const auto byPointer = ParseInt<int32_t>(text[ByPointer]);
    const auto byKeyboard = ParseInt<int32_t>(text[ByKeyboard]);
    const auto byReader = ParseInt<int32_t>(text[ByScreenReader]);
    if (!began || !ended || !played || !atStart || !random || !taken || !result || !cleared ||
        !clearable || !byPointer || !byKeyboard || !byReader) {
        return std::nullopt;
    }
    TBoardLine board{*began,
                     *ended,
                     *played,
                     *atStart,
                     *random,
                     *taken,
                     *result,
                     *cleared,
                     *clearable,
                     *byPointer,
                     *byKeyboard,
                     *byReader,
                     ParseEnd(text[HowEnded]),
                     {}};
    if (!Consistent(board)) return std::nullopt;
    board.Player = TextOfSpreadsheetField(text[Player]);
    return board;
}

}  // namespace

int64_t DayNumber(TCivilDate date) {
    // Howard Hinnant's days_from_civil: years counted from March, so that the leap day ends one.
    const int64_t y = static_cast<int64_t>(date.Year) - (date.Month <= 2 ? 1 : 0);
    const int64_t era = FloorDiv(y, 400);
    const int64_t yearOfEra = y - era * 400;
    const int64_t month = date.Month > 2 ? date.Month - 3 : date.Month + 9;
    const int64_t dayOfYear = (153 * month + 2) / 5 + date.Day - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

TCivilDate DateOfDay(int64_t day) {
    const int64_t z = day + 719468;
    const int64_t era = FloorDiv(z, 146097);
    const int64_t dayOfEra = z - era * 146097;
    const int64_t yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int64_t mp = (5 * dayOfYear + 2) / 153;
    const int64_t d = dayOfYear - (153 * mp + 2) / 5 + 1;
    const int64_t m = mp < 10 ? mp + 3 : mp - 9;
    const int64_t y = yearOfEra + era * 400 + (m <= 2 ? 1 : 0);
    return {static_cast<int32_t>(y), static_cast<int32_t>(m), static_cast<int32_t>(d)};
}

TCivilDate LocalDate(TLocalTime time) {
    return DateOfDay(FloorDiv(time.Seconds + time.UtcOffset, 86400));
}

const std::vector<std::string_view>& RecordColumns() {
    static const std::vector<std::string_view> columns = {"began",
                                                          "ended",
                                                          "played",
                                                          "numbers_at_start",
                                                          "random",
                                                          "taken",
                                                          "result",
                                                          "cleared",
                                                          "clearable",
                                                          "taken_by_pointer",
                                                          "taken_by_keyboard",
                                                          "taken_by_screen_reader",
                                                          "how_ended",
                                                          "player"};
    return columns;
}

std::string RecordHeader() {
    std::string line;
    for (std::string_view name : RecordColumns()) {
        if (!line.empty()) line += ',';
        line += CsvField(name);
    }
    return line + "\r\n";
}

std::string SpreadsheetText(std::string_view text) {
    if (!text.empty() && std::string_view("=+-@'").find(text[0]) != std::string_view::npos) {
        return "'" + std::string(text);
    }
    return std::string(text);
}

std::string TextOfSpreadsheetField(std::string_view field) {
    if (!field.empty() && field[0] == '\'') field.remove_prefix(1);
    return std::string(field);
}

bool IsHeaderLine(std::string_view line) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const auto fields = SplitFields(line);
    return fields && HeaderColumns(*fields).has_value();
}

bool SameHeader(std::string_view a, std::string_view b) {
    const auto fieldsOf = [](std::string_view line) {
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
        return SplitFields(line);
    };
    return fieldsOf(a) == fieldsOf(b);
}

std::string CsvField(std::string_view value) {
    if (value.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(value);
    std::string quoted = "\"";
    for (char c : value) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

std::string FormatLocalTime(TLocalTime time) {
    const int64_t local = time.Seconds + time.UtcOffset;
    const TCivilDate date = DateOfDay(FloorDiv(local, 86400));
    const int64_t ofDay = local - FloorDiv(local, 86400) * 86400;
    const int32_t offset = time.UtcOffset < 0 ? -time.UtcOffset : time.UtcOffset;
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d%c%02d:%02d", date.Year,
                  date.Month, date.Day, static_cast<int>(ofDay / 3600),
                  static_cast<int>(ofDay / 60 % 60), static_cast<int>(ofDay % 60),
                  time.UtcOffset < 0 ? '-' : '+', offset / 3600, offset / 60 % 60);
    return text;
}

std::optional<TLocalTime> ParseLocalTime(std::string_view text) {
    // 2026-03-14T15:09:26+09:00, or Z for UTC.
    if (text.size() < 20 || text[4] != '-' || text[7] != '-' || text[10] != 'T' ||
        text[13] != ':' || text[16] != ':') {
        return std::nullopt;
    }
    const auto year = Digits(text, 0, 4);
    const auto month = Digits(text, 5, 2);
    const auto day = Digits(text, 8, 2);
    const auto hour = Digits(text, 11, 2);
    const auto minute = Digits(text, 14, 2);
    const auto second = Digits(text, 17, 2);
    if (!year || !month || !day || !hour || !minute || !second) return std::nullopt;
    if (*month < 1 || *month > 12 || *day < 1 || *hour > 23 || *minute > 59 || *second > 60) {
        return std::nullopt;
    }
    const TCivilDate date{*year, *month, *day};
    if (DateOfDay(DayNumber(date)) != date) return std::nullopt;  // 30 February and the like
    int32_t offset = 0;
    const std::string_view zone = text.substr(19);
    if (zone != "Z") {
        if (zone.size() != 6 || (zone[0] != '+' && zone[0] != '-') || zone[3] != ':') {
            return std::nullopt;
        }
        const auto hours = Digits(zone, 1, 2);
        const auto minutes = Digits(zone, 4, 2);
        if (!hours || !minutes || *hours > 23 || *minutes > 59) return std::nullopt;
        offset = (*hours * 3600 + *minutes * 60) * (zone[0] == '-' ? -1 : 1);
    }
    const int64_t local = DayNumber(date) * 86400 + *hour * 3600 + *minute * 60 + *second;
    return TLocalTime{local - offset, offset};
}

std::string FormatPlayed(int64_t seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%lld:%02d:%02d", static_cast<long long>(seconds / 3600),
                  static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60));
    return text;
}

std::optional<int64_t> ParsePlayed(std::string_view text) {
    const size_t first = text.find(':');
    if (first == std::string_view::npos || text.size() != first + 6 || text[first + 3] != ':') {
        return std::nullopt;
    }
    const auto hours = ParseInt<int64_t>(text.substr(0, first));
    const auto minutes = Digits(text, first + 1, 2);
    const auto seconds = Digits(text, first + 4, 2);
    if (!hours || *hours < 0 || !minutes || !seconds || *minutes > 59 || *seconds > 59) {
        return std::nullopt;
    }
    if (*hours > std::numeric_limits<int64_t>::max() / 3600 - 1) return std::nullopt;
    return *hours * 3600 + *minutes * 60 + *seconds;
}

std::string FormatBoardLine(const TBoardLine& b) {
    // Every value but the player's name is a date, a length of time, a count, yes/no or one of
    // the words of an end: none can start with the =, +, - or @ that a spreadsheet would take
    // for a formula, and none needs quoting. The name is whatever was typed.
    const std::string fields[ColumnCount] = {
        FormatLocalTime(b.Began),        FormatLocalTime(b.Ended),
        FormatPlayed(b.PlayedSeconds),   std::to_string(b.NumbersAtStart),
        std::string(YesNo(b.Random)),    std::to_string(b.Taken),
        std::to_string(b.Result),        std::string(YesNo(b.Cleared)),
        std::string(YesNo(b.Clearable)), std::to_string(b.ByPointer),
        std::to_string(b.ByKeyboard),    std::to_string(b.ByScreenReader),
        std::string(EndText(b.EndedBy)), SpreadsheetText(b.Player)};
    std::string line;
    for (int c = 0; c < ColumnCount; ++c) {
        if (c > 0) line += ',';
        line += CsvField(fields[c]);
    }
    return line + "\r\n";
}

TRecordRead ReadRecord(std::string_view text) {
    TRecordRead read;
    ColumnMap columns = WrittenOrder();
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            // No line end: the line was being written when the power went.
            ++read.Skipped;
            break;
        }
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty()) continue;
        const auto fields = SplitFields(line);
        if (!fields) {
            ++read.Skipped;
            continue;
        }
        if (const auto header = HeaderColumns(*fields)) {
            columns = *header;
            continue;
        }
        if (const auto board = ParseBoard(*fields, columns)) {
            read.Boards.push_back(*board);
        } else {
            ++read.Skipped;
        }
    }
    return read;
}
