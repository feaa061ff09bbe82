// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ClassTable.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <utility>
#include <vector>

namespace {

struct TRange {
    char32_t First;
    char32_t Last;
};

// East Asian wide and full-width characters, as terminals show them: two columns each.
constexpr std::array<TRange, 19> Wide = {{{0x1100, 0x115F},
                                          {0x231A, 0x231B},
                                          {0x2329, 0x232A},
                                          {0x2E80, 0x303E},
                                          {0x3041, 0x3098},
                                          {0x309B, 0x33FF},
                                          {0x3400, 0x4DBF},
                                          {0x4E00, 0x9FFF},
                                          {0xA000, 0xA4CF},
                                          {0xA960, 0xA97F},
                                          {0xAC00, 0xD7A3},
                                          {0xF900, 0xFAFF},
                                          {0xFE10, 0xFE19},
                                          {0xFE30, 0xFE6F},
                                          {0xFF00, 0xFF60},
                                          {0xFFE0, 0xFFE6},
                                          {0x1F300, 0x1F64F},
                                          {0x1F900, 0x1F9FF},
                                          {0x20000, 0x3FFFD}}};

// Marks that combine with the character before them, and the invisible joiners: no column.
constexpr std::array<TRange, 28> Combining = {
    {{0x0300, 0x036F}, {0x0483, 0x0489}, {0x0591, 0x05BD}, {0x05BF, 0x05BF}, {0x05C1, 0x05C2},
     {0x05C4, 0x05C5}, {0x05C7, 0x05C7}, {0x0610, 0x061A}, {0x064B, 0x065F}, {0x0670, 0x0670},
     {0x06D6, 0x06DC}, {0x06DF, 0x06E4}, {0x06E7, 0x06E8}, {0x06EA, 0x06ED}, {0x0900, 0x0902},
     {0x093A, 0x093A}, {0x093C, 0x093C}, {0x0941, 0x0948}, {0x094D, 0x094D}, {0x0951, 0x0957},
     {0x0962, 0x0963}, {0x0E31, 0x0E31}, {0x0E34, 0x0E3A}, {0x0E47, 0x0E4E}, {0x200B, 0x200F},
     {0x20D0, 0x20FF}, {0x3099, 0x309A}, {0xFE00, 0xFE0F}}};

template <size_t N>
bool In(const std::array<TRange, N>& ranges, char32_t c) {
    return std::any_of(ranges.begin(), ranges.end(),
                       [c](const TRange& r) { return c >= r.First && c <= r.Last; });
}

std::string Padded(const std::string& text, size_t width) {
    const size_t shown = ShownWidth(text);
    return text + std::string(shown >= width ? 2 : width - shown + 2, ' ');
}

std::string Count(int64_t n) { return std::to_string(n); }

std::string OneLine(std::string_view heading) {
    std::string line;
    for (char c : heading) {
        if (c != '\n') {
            line += c;
        } else if (!line.empty() && static_cast<unsigned char>(line.back()) < 0x80) {
            line += ' ';
        }
    }
    return line;
}

}  // namespace

std::string Filled(std::string_view pattern, std::initializer_list<std::string_view> values) {
    std::string out;
    auto value = values.begin();
    for (size_t at = 0; at < pattern.size(); ++at) {
        if (pattern[at] == '%' && at + 1 < pattern.size() &&
            (pattern[at + 1] == 's' || pattern[at + 1] == 'd') && value != values.end()) {
            out += *value++;
            ++at;
        } else {
            out += pattern[at];
        }
    }
    return out;
}

std::string NoteText(const TFileNote& note, const TClassWords& words) {
    std::string what;
    switch (note.Kind) {
        case TNoteKind::SymbolicLink:
            what = words.SymbolicLink;
            break;
        case TNoteKind::SymbolicLinkLoop:
            what = words.SymbolicLinkLoop;
            break;
        case TNoteKind::Folder:
            what = words.AFolder;
            break;
        case TNoteKind::NotOrdinaryFile:
            what = words.NotOrdinaryFile;
            break;
        case TNoteKind::NotCsv:
            what = words.NotCsv;
            break;
        case TNoteKind::NotARecord:
            what = words.NotARecord;
            break;
        case TNoteKind::TooLarge:
            what = Filled(words.TooLarge, {Count(note.Count)});
            break;
        case TNoteKind::CannotOpen:
            what = Filled(words.CannotOpen, {note.Detail});
            break;
        case TNoteKind::CannotRead:
            what = Filled(words.CannotRead, {note.Detail});
            break;
        case TNoteKind::LinesSkipped:
            what = Filled(words.LinesSkipped, {Count(note.Count)});
            break;
    }
    return Filled(words.Note, {note.File, what});
}

std::string IsoDate(TCivilDate date) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.Year, date.Month, date.Day);
    return text;
}

std::string LastPlayedText(const std::optional<TLocalTime>& time, const TClassWords& words) {
    if (!time) return words.Never;
    // 2026-03-14T07:33:07+09:00 → 2026-03-14 07:33, in the time the child's computer kept.
    const std::string written = FormatLocalTime(*time);
    return written.substr(0, 10) + " " + written.substr(11, 5);
}

int32_t MostInADay(const TClassTable& table) {
    int32_t most = 0;
    for (const TChildRow& child : table.Children) {
        for (const TDayTotals& day : child.Days) most = std::max(most, day.Boards);
    }
    return most;
}

std::string DayBars(const TChildRow& child, int32_t most) {
    static constexpr std::array<const char*, 8> Bars = {"▁", "▂", "▃", "▄", "▅", "▆", "▇", "█"};
    std::string bars;
    for (const TDayTotals& day : child.Days) {
        if (day.Boards <= 0 || most <= 0) {
            bars += "·";
            continue;
        }
        // Any play at all shows as a bar: rounded up, never down to nothing.
        const int64_t level = (int64_t{day.Boards} * 8 + most - 1) / most;
        bars += Bars[std::clamp<int64_t>(level, 1, 8) - 1];
    }
    return bars;
}

std::string DaysInWords(const TChildRow& child, const TClassWords& words,
                        const std::function<std::string(TCivilDate)>& date) {
    std::string text;
    for (const TDayTotals& day : child.Days) {
        if (day.Boards <= 0) continue;
        if (!text.empty()) text += "; ";
        text += Filled(words.DayBoards, {date(day.Date), Count(day.Boards), Count(day.Cleared)});
    }
    return text.empty() ? words.NoBoardInPeriod : text;
}

size_t ShownWidth(std::string_view text) {
    size_t width = 0;
    for (size_t at = 0; at < text.size();) {
        const auto first = static_cast<unsigned char>(text[at]);
        const size_t length = first < 0x80 ? 1 : first < 0xE0 ? 2 : first < 0xF0 ? 3 : 4;
        char32_t c = length == 1 ? first : first & (0x7F >> length);
        for (size_t i = 1; i < length && at + i < text.size(); ++i) {
            c = (c << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3F);
        }
        at += length;
        width += In(Combining, c) ? 0 : In(Wide, c) ? 2 : 1;
    }
    return width;
}

std::string ClassText(const TClassTable& table, const std::string& folder,
                      const TClassWords& words) {
    std::string out = std::string(words.Title) + "\n" + words.Folder + ": " + ShownText(folder) +
                      "\n" + Filled(words.Period, {IsoDate(table.First), IsoDate(table.Today)}) +
                      "\n\n";
    if (!table.Problem.empty()) return out + Filled(words.Unreadable, {table.Problem}) + "\n";

    if (table.Children.empty()) {
        out += std::string(words.NoChildren) + "\n";
    } else {
        const int32_t most = MostInADay(table);
        std::vector<std::vector<std::string>> rows = {
            {OneLine(words.Name), OneLine(words.LastPlayed), OneLine(words.DaysInWeek),
             OneLine(words.DaysInFortnight), OneLine(words.Boards), OneLine(words.Taken),
             OneLine(words.Cleared), OneLine(words.EachDay)}};
        for (const TChildRow& child : table.Children) {
            rows.push_back({child.Name, LastPlayedText(child.LastPlayed, words),
                            Count(child.DaysPlayedInWeek), Count(child.DaysPlayed),
                            Count(child.Boards), Count(child.Taken), Count(child.Cleared),
                            DayBars(child, most)});
        }
        std::vector<size_t> widths(rows[0].size(), 0);
        for (const auto& row : rows) {
            for (size_t c = 0; c < row.size(); ++c)
                widths[c] = std::max(widths[c], ShownWidth(row[c]));
        }
        for (const auto& row : rows) {
            for (size_t c = 0; c + 1 < row.size(); ++c) out += Padded(row[c], widths[c]);
            out += row.back() + "\n";
        }
    }
    if (!table.Notes.empty()) {
        out += std::string("\n") + words.NotesHeading + "\n";
        for (const TFileNote& note : table.Notes) out += "  " + NoteText(note, words) + "\n";
    }
    return out;
}

std::string SpreadsheetSafe(std::string_view text) {
    if (!text.empty() && std::string_view("=+-@'").find(text[0]) != std::string_view::npos) {
        return "'" + std::string(text);
    }
    return std::string(text);
}

std::string ClassCsv(const TClassTable& table, const TClassWords& words) {
    const auto line = [](const std::vector<std::string>& fields) {
        std::string text;
        for (const std::string& field : fields) {
            if (!text.empty()) text += ',';
            text += CsvField(field);
        }
        return text + "\r\n";
    };
    std::vector<std::string> heading = {OneLine(words.Name),       OneLine(words.LastPlayed),
                                        OneLine(words.DaysInWeek), OneLine(words.DaysInFortnight),
                                        OneLine(words.Boards),     OneLine(words.Taken),
                                        OneLine(words.Cleared)};
    const int64_t first = DayNumber(table.First);
    for (int64_t day = first; day <= DayNumber(table.Today); ++day) {
        heading.push_back(IsoDate(DateOfDay(day)));
    }
    std::string csv = line(heading);
    for (const TChildRow& child : table.Children) {
        // A child with no board has no time: the cell stays empty rather than holding a word a
        // spreadsheet cannot sort among dates.
        std::vector<std::string> fields = {
            SpreadsheetSafe(child.Name),
            child.LastPlayed ? LastPlayedText(child.LastPlayed, words) : std::string(),
            Count(child.DaysPlayedInWeek),
            Count(child.DaysPlayed),
            Count(child.Boards),
            Count(child.Taken),
            Count(child.Cleared)};
        for (const TDayTotals& day : child.Days) fields.push_back(Count(day.Boards));
        csv += line(fields);
    }
    return csv;
}
