// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ViewerTexts.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <string_view>
#include <vector>

namespace {

// "In the last 7 days Hanako played on 3 days: 12 boards, 5 cleared, more than the 2 cleared in
// the 7 days before."
std::string EnglishWeek(const TWeekFigures& week, std::string_view name) {
    const std::string who = name.empty() ? std::string() : " " + std::string(name);
    if (week.Boards == 0) {
        std::string text = name.empty() ? "No board was played in the last 7 days"
                                        : std::string(name) + " played no board in the last 7 days";
        if (week.ClearedBefore > 0) {
            text += Formatted("; %d %s cleared in the 7 days before", week.ClearedBefore,
                              week.ClearedBefore == 1 ? "was" : "were");
        }
        return text + ".";
    }
    std::string text = "In the last 7 days" + (name.empty() ? std::string(" boards were") : who) +
                       Formatted(" played on %d %s: %d %s, ", week.DaysPlayed,
                                 week.DaysPlayed == 1 ? "day" : "days", week.Boards,
                                 week.Boards == 1 ? "board" : "boards");
    text += week.Cleared == 0 ? std::string("none cleared") : Formatted("%d cleared", week.Cleared);
    if (week.Cleared > week.ClearedBefore) {
        text +=
            week.ClearedBefore == 0
                ? std::string(", more than in the 7 days before, when none was")
                : Formatted(", more than the %d cleared in the 7 days before", week.ClearedBefore);
    } else if (week.Cleared < week.ClearedBefore) {
        text += Formatted(", fewer than the %d cleared in the 7 days before", week.ClearedBefore);
    } else {
        text +=
            week.Cleared == 0 ? ", as in the 7 days before" : ", as many as in the 7 days before";
    }
    return text + ".";
}

// 「最近7日間、花子さんは3日遊び、12盤のうち5盤をクリアしました（その前の7日間の2盤より多い）。」
std::string JapaneseWeek(const TWeekFigures& week, std::string_view name) {
    const std::string who = name.empty() ? std::string() : std::string(name) + "さんは";
    if (week.Boards == 0) {
        std::string text = "最近7日間、" + who + "どの盤も遊んでいません";
        if (week.ClearedBefore > 0) {
            text += Formatted("（その前の7日間は%d盤をクリア）", week.ClearedBefore);
        }
        return text + "。";
    }
    std::string text = "最近7日間、" + who +
                       Formatted("%d日遊び、%d盤のうち%d盤をクリアしました", week.DaysPlayed,
                                 week.Boards, week.Cleared);
    if (week.Cleared > week.ClearedBefore) {
        text += Formatted("（その前の7日間の%d盤より多い）", week.ClearedBefore);
    } else if (week.Cleared < week.ClearedBefore) {
        text += Formatted("（その前の7日間の%d盤より少ない）", week.ClearedBefore);
    } else {
        text += "（その前の7日間と同じ）";
    }
    return text + "。";
}

}  // namespace

const TViewerTexts EnglishViewerTexts = {
    "Sorimba — practice record",
    "No board has been played on this computer yet: each board played will show here.",
    "Record file",
    "The last 14 days",
    "Boards played",
    "Boards cleared",
    "Minutes played",
    "Every board of the period, newest first",
    "Date",
    "Time",
    "Time played (m:ss)",
    "Numbers at start",
    "Random",
    "Taken",
    "Result",
    "Cleared",
    "yes",
    "no",
    "cleared",
    "not cleared",
    "no way to clear this board",
    "%d lines of the record could not be read and were skipped.",
    "The practice record could not be read: %s.",
    "Open the record file",
    "Keep a practice record on this computer",

    "How it ended",
    "cleared",
    "restarted",
    "game closed",
    "desktop session ended",
    "not recorded",
    "Played by",
    "mouse",
    "keyboard",
    "screen reader",

    "Period:",
    "The last 14 days",
    "The last 12 weeks",
    "The last 12 months",
    "All boards",
    "Day",
    "Week beginning",
    "Month",

    "Boards played",
    "Going better?",
    "Figures",
    "Each board",
    "Boards",
    "Share cleared and time per board",
    "Cleared, as % of the boards that could be cleared",
    "% cleared",
    "Minutes per board (median)",
    "Minutes per board",
    "From",
    "To",
    "Days played",
    "Time per board (median, m:ss)",
    "Time played (h:mm:ss)",
    "—",
    "Chart of %d boards played and %d cleared in this period. The same figures, step by step, "
    "are in the tab \"%s\".",

    "Save as PDF…",
    "PDF files (*.pdf)",
    "The PDF could not be written to %s.",
    "Practice record of %s",
    "Practice record",
    "%s: %s to %s",
    "Page %d of %d",
    "1 line of the record could not be read and was skipped.",

    "No program to open files is installed on this computer. Install the package xdg-utils "
    "(sudo apt install xdg-utils), or open the file with a spreadsheet yourself: %s",

    EnglishWeek,
    "The school also keeps each board in the class folder %s. The check box turns off only the "
    "record on this computer: the class folder still gets every board.",
    "Each board also goes to the class folder %s, set in %s. The check box turns off only the "
    "record on this computer: the class folder still gets every board.",
};

const TViewerTexts JapaneseViewerTexts = {
    "Sorimba — 練習の記録",
    "このコンピューターで遊んだ盤はまだありません。遊ぶたびにここに表示されます。",
    "記録ファイル",
    "最近14日間",
    "遊んだ盤",
    "クリアした盤",
    "遊んだ時間（分）",
    "期間中のすべての盤（新しい順）",
    "日付",
    "時刻",
    "遊んだ時間（分:秒）",
    "最初の数",
    "ランダム",
    "取った数",
    "結果",
    "クリア",
    "はい",
    "いいえ",
    "クリア",
    "未クリア",
    "クリアする方法のない盤",
    "記録の%d行は読めなかったため、飛ばしました。",
    "練習の記録を読めませんでした（%s）。",
    "記録ファイルを開く",
    "このコンピューターに練習の記録を残す",

    "終わり方",
    "クリア",
    "再スタート",
    "ゲームを閉じた",
    "デスクトップの終了",
    "記録なし",
    "操作",
    "マウス",
    "キーボード",
    "スクリーンリーダー",

    "期間：",
    "最近14日間",
    "最近12週間",
    "最近12か月",
    "すべての盤",
    "日",
    "週（始まりの日）",
    "月",

    "遊んだ盤",
    "上達しているか",
    "数値の表",
    "盤ごと",
    "盤の数",
    "クリアした割合と1盤の時間",
    "クリアできる盤のうちクリアした割合（%）",
    "クリアした割合（%）",
    "1盤の時間（中央値、分）",
    "1盤の時間（分）",
    "開始日",
    "終了日",
    "遊んだ日数",
    "1盤の時間（中央値、分:秒）",
    "遊んだ時間（時:分:秒）",
    "—",
    "この期間に遊んだ%d盤とクリアした%d盤のグラフ。同じ数字は「%s」タブにあります。",

    "PDFとして保存…",
    "PDFファイル (*.pdf)",
    "PDFを%sに書き込めませんでした。",
    "%sさんの練習の記録",
    "練習の記録",
    "%s：%s～%s",
    "%d / %dページ",
    "記録の1行は読めなかったため、飛ばしました。",

    "ファイルを開くプログラムがこのコンピューターにありません。xdg-utilsパッケージを入れるか"
    "（sudo apt install xdg-utils）、表計算ソフトで次のファイルを開いてください：%s",

    JapaneseWeek,
    "学校の設定により、遊んだ盤はクラスのフォルダー %s にも記録されます。このチェックボックスで"
    "止まるのはこのコンピューターの記録だけで、クラスのフォルダーには記録され続けます。",
    "遊んだ盤はクラスのフォルダー %s（%s で設定）にも記録されます。このチェックボックスで"
    "止まるのはこのコンピューターの記録だけで、クラスのフォルダーには記録され続けます。",
};

bool JapaneseLocale(const Environment& environment) {
    // The first of these that is set and not empty names the locale for messages.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = environment(name);
        if (value == nullptr || value[0] == '\0') continue;
        return std::string_view(value).starts_with("ja");
    }
    return false;
}

const TViewerTexts& ViewerTexts(const Environment& environment) {
    return JapaneseLocale(environment) ? JapaneseViewerTexts : EnglishViewerTexts;
}

std::string DateText(TLocalTime time) {
    const TCivilDate date = LocalDate(time);
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.Year, date.Month, date.Day);
    return text;
}

std::string ClockText(TLocalTime time) {
    // The hours and minutes of the written time: 2026-03-14T15:09:26+09:00 → 15:09.
    return FormatLocalTime(time).substr(11, 5);
}

std::string MinutesText(int64_t seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%lld:%02d", static_cast<long long>(seconds / 60),
                  static_cast<int>(seconds % 60));
    return text;
}

std::string OutcomeText(const TBoardLine& board, const TViewerTexts& texts) {
    if (board.Cleared) return texts.Cleared;
    if (!board.Clearable) return texts.CouldNotBeCleared;
    return texts.NotCleared;
}

std::string EndText(const TBoardLine& board, const TViewerTexts& texts) {
    switch (board.EndedBy) {
        case BoardEnd::Cleared:
            return texts.EndedCleared;
        case BoardEnd::Restarted:
            return texts.EndedRestarted;
        case BoardEnd::Closed:
            return texts.EndedClosed;
        case BoardEnd::SessionEnded:
            return texts.EndedWithSession;
        case BoardEnd::Unsaid:
            break;
    }
    return texts.EndedUnsaid;
}

std::string PathsText(const TBoardLine& board, const TViewerTexts& texts) {
    const std::pair<int32_t, const char*> paths[] = {{board.ByPointer, texts.ByMouse},
                                                     {board.ByKeyboard, texts.ByKeyboard},
                                                     {board.ByScreenReader, texts.ByScreenReader}};
    std::vector<std::pair<int32_t, const char*>> used;
    for (const auto& path : paths) {
        if (path.first > 0) used.push_back(path);
    }
    if (used.size() == 1) return used.front().second;
    std::string text;
    for (const auto& [count, way] : used) {
        text += (text.empty() ? "" : ", ") + std::string(way) + " " + std::to_string(count);
    }
    return text;
}

std::string PercentText(std::optional<double> percent, const TViewerTexts& texts) {
    if (!percent) return texts.NoFigure;
    return std::to_string(static_cast<int>(*percent + 0.5)) + "%";
}

std::string Formatted(const char* pattern, ...) {
    va_list arguments;
    va_start(arguments, pattern);
    va_list again;
    va_copy(again, arguments);
    const int length = std::vsnprintf(nullptr, 0, pattern, arguments);
    va_end(arguments);
    std::string text(length > 0 ? static_cast<size_t>(length) : 0, '\0');
    if (length > 0) std::vsnprintf(text.data(), text.size() + 1, pattern, again);
    va_end(again);
    return text;
}

std::string SkippedText(int lines, const TViewerTexts& texts) {
    return lines == 1 ? std::string(texts.SkippedOne) : Formatted(texts.Skipped, lines);
}

std::optional<Period> PeriodNamed(std::string_view name) {
    if (name == "days") return Period::Fortnight;
    if (name == "weeks") return Period::Weeks;
    if (name == "months") return Period::Months;
    if (name == "all") return Period::All;
    return std::nullopt;
}

const char* PeriodText(Period period, const TViewerTexts& texts) {
    switch (period) {
        case Period::Fortnight:
            return texts.PeriodFortnight;
        case Period::Weeks:
            return texts.PeriodWeeks;
        case Period::Months:
            return texts.PeriodMonths;
        case Period::All:
            break;
    }
    return texts.PeriodAll;
}

namespace {

// Pads to a width counted in characters, a full-width one counting two, as a terminal shows
// them.
// The columns a terminal gives a text: two for the wide characters of East Asian scripts, one
// for any other.
size_t Shown(const std::string& text) {
    size_t shown = 0;
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        const size_t length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        char32_t point = length == 1 ? c : c & (0xFF >> (length + 1));
        for (size_t k = 1; k < length && i + k < text.size(); ++k) {
            point = (point << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        }
        const bool wide =
            (point >= 0x1100 && point <= 0x115F) || (point >= 0x2E80 && point <= 0xA4CF) ||
            (point >= 0xAC00 && point <= 0xD7A3) || (point >= 0xF900 && point <= 0xFAFF) ||
            (point >= 0xFE30 && point <= 0xFE4F) || (point >= 0xFF00 && point <= 0xFF60) ||
            (point >= 0xFFE0 && point <= 0xFFE6) || point >= 0x20000;
        shown += wide ? 2 : 1;
        i += length;
    }
    return shown;
}

std::string Padded(const std::string& text, size_t width) {
    const size_t shown = Shown(text);
    return shown >= width ? text + " " : text + std::string(width - shown, ' ');
}

}  // namespace

std::string UnreadableText(const TRecordFileRead& read, const TViewerTexts& texts) {
    std::string text = texts.Unreadable;
    text.replace(text.find("%s"), 2, read.Problem);
    return text;
}

namespace {

// Rows of cells as columns padded to their widest cell, two spaces apart.
std::string Columns(const std::vector<std::vector<std::string>>& rows) {
    std::vector<size_t> widths;
    for (const auto& row : rows) {
        widths.resize(std::max(widths.size(), row.size()));
        for (size_t i = 0; i < row.size(); ++i) {
            widths[i] = std::max(widths[i], Shown(row[i]));
        }
    }
    std::string out;
    for (const auto& row : rows) {
        for (size_t i = 0; i < row.size(); ++i) {
            out += i + 1 == row.size() ? row[i] : Padded(row[i], widths[i] + 2);
        }
        out += "\n";
    }
    return out;
}

}  // namespace

std::string ClassFolderText(const TClassSettings& settings, const TViewerTexts& texts) {
    if (settings.ClassFolder.empty()) return {};
    std::string text = settings.SetBySchool ? texts.SchoolClassFolder : texts.OwnClassFolder;
    text.replace(text.find("%s"), 2, settings.ClassFolder);
    if (!settings.SetBySchool) text.replace(text.find("%s"), 2, settings.ClassFolderSetIn);
    return text;
}

std::string SummaryText(const TRecordFileRead& read, TCivilDate today, const std::string& path,
                        const TViewerTexts& texts, Period period, std::string_view name) {
    const TRecordRead& record = read.Record;
    std::string out = std::string(texts.Title) + "\n" + texts.File + ": " + path + "\n\n";
    if (!read.Problem.empty()) {
        out += UnreadableText(read, texts) + "\n";
    } else if (record.Boards.empty()) {
        out += std::string(texts.Empty) + "\n";
    } else {
        out += texts.WeekSentence(LastWeek(record.Boards, today), name) + "\n\n";
        const TPeriodSummary summary = SummarizePeriod(record.Boards, period, today);
        out += Formatted(texts.PeriodRange, PeriodText(period, texts),
                         IsoDate(summary.First).c_str(), IsoDate(summary.Last).c_str()) +
               "\n";
        const bool byDay = summary.By == Step::Day;
        std::vector<std::vector<std::string>> steps;
        steps.push_back({byDay ? texts.Date : texts.From});
        if (!byDay) steps.back().push_back(texts.To);
        for (const char* header : {texts.DaysPlayed, texts.BoardsPlayed, texts.BoardsCleared,
                                   texts.PercentAxis, texts.TimePerBoard, texts.TimePlayed}) {
            steps.back().push_back(header);
        }
        for (const TSpanTotals& span : summary.Spans) {
            steps.push_back({IsoDate(span.First)});
            if (!byDay) steps.back().push_back(IsoDate(span.Last));
            for (const std::string& cell :
                 {std::to_string(span.DaysPlayed), std::to_string(span.Boards),
                  std::to_string(span.Cleared), PercentText(span.PercentCleared(), texts),
                  span.Boards > 0 ? MinutesText(span.SecondsPerBoard) : texts.NoFigure,
                  FormatPlayed(span.PlayedSeconds)}) {
                steps.back().push_back(cell);
            }
        }
        out += Columns(steps);

        out += "\n" + std::string(texts.Latest) + "\n";
        std::vector<std::vector<std::string>> boards = {
            {texts.Date, texts.Time, texts.Minutes, texts.AtStart, texts.Random, texts.Taken,
             texts.Result, texts.Outcome, texts.HowEnded, texts.PlayedBy}};
        for (const TBoardLine& board : summary.Boards) {
            boards.push_back(
                {DateText(board.Began), ClockText(board.Began), MinutesText(board.PlayedSeconds),
                 std::to_string(board.NumbersAtStart), board.Random ? texts.Yes : texts.No,
                 std::to_string(board.Taken), std::to_string(board.Result),
                 OutcomeText(board, texts), EndText(board, texts), PathsText(board, texts)});
        }
        out += Columns(boards);
    }
    if (record.Skipped > 0) out += "\n" + SkippedText(record.Skipped, texts) + "\n";
    return out;
}

// --- The class view ------------------------------------------------------------------------------

const TClassViewTexts EnglishClassViewTexts = {
    {
        "Sorimba — class",
        "Class folder",
        "The last 14 days: %s to %s",
        "Name",
        "Last played",
        "Days played\n(7)",
        "Days played\n(14)",
        "Boards",
        "Numbers\ntaken",
        "Cleared",
        "Each day",
        "never",
        "There is no child's practice record in this folder yet.",
        "The class folder could not be read: %s.",
        "Notes on the folder's files:",
        "%s: %s",
        "a symbolic link, not followed",
        "a symbolic link that loops back on itself, not followed",
        "a folder, not a record",
        "not an ordinary file (a pipe, a device or a socket)",
        "not a practice record: its name does not end in .csv",
        "not a practice record: none of its lines reads as a board",
        "larger than %d MB, too large for a practice record: not read",
        "cannot be opened (%s)",
        "cannot be read (%s)",
        "lines that could not be read and were skipped: %d",
        "%s: %d played, %d cleared",
        "no board in these 14 days",
    },
    "The class",
    "Double-click a child, or press Enter on the row, to open the child's page.",
    "Refresh",
    "Open a class folder…",
    "&Class",
    "Save as PDF…",
    "Choose a class folder",
    "PDF files (*.pdf)",
    "The PDF could not be saved: %s.",
    "Page %d of %d",
    "%s — practice record",
    "no class folder to show: give one with --class FOLDER, or set ClassFolder in sorimba.conf",
    "--csv prints a class's table: give the class folder with --class FOLDER",
};

const TClassViewTexts JapaneseClassViewTexts = {
    {
        "Sorimba — クラス",
        "クラスのフォルダー",
        "最近14日間：%s〜%s",
        "名前",
        "最後に\n遊んだ日時",
        "遊んだ日\n（7日中）",
        "遊んだ日\n（14日中）",
        "遊んだ盤",
        "取った数",
        "クリア\nした盤",
        "毎日の盤",
        "まだ遊んでいません",
        "このフォルダーには、まだ子どもの練習の記録がありません。",
        "クラスのフォルダーを読めませんでした（%s）。",
        "フォルダーのファイルについて：",
        "%s：%s",
        "シンボリックリンクなので、たどりません",
        "自分に戻るシンボリックリンク（ループ）なので、たどりません",
        "フォルダーなので、記録ではありません",
        "普通のファイルではありません（パイプ、デバイス、ソケットなど）",
        "名前が .csv で終わらないので、練習の記録ではありません",
        "どの行も盤として読めないので、練習の記録ではありません",
        "%d MBより大きいので、練習の記録として読みません",
        "開けません（%s）",
        "読めません（%s）",
        "読めなかったため飛ばした行：%d",
        "%s：%d盤、クリア%d",
        "この14日間に遊んだ盤はありません",
    },
    "クラス",
    "子どもの行をダブルクリックするか、Enterキーを押すと、その子のページを開きます。",
    "最新の状態にする",
    "クラスのフォルダーを開く…",
    "クラス(&C)",
    "PDFとして保存…",
    "クラスのフォルダーを選ぶ",
    "PDFファイル (*.pdf)",
    "PDFを保存できませんでした（%s）。",
    "%d / %dページ",
    "%s — 練習の記録",
    "表示するクラスのフォルダーがありません。--class FOLDER で指定するか、sorimba.conf の "
    "ClassFolder で設定してください",
    "--csv はクラスの表を出力します。--class FOLDER でクラスのフォルダーを指定してください",
};

const TClassViewTexts& ClassViewTexts(const Environment& environment) {
    return JapaneseLocale(environment) ? JapaneseClassViewTexts : EnglishClassViewTexts;
}
