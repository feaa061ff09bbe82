// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ViewerTexts.h"

#include <cstdio>
#include <string_view>

const TViewerTexts EnglishViewerTexts = {
    "Sorimba — practice record",
    "No board has been played on this computer yet: each board played will show here.",
    "Record file",
    "The last 14 days",
    "Boards played",
    "Boards cleared",
    "Minutes played",
    "Latest boards, newest first",
    "Date",
    "Time",
    "Minutes",
    "Numbers at start",
    "Random",
    "Taken",
    "Result",
    "Cleared",
    "yes",
    "no",
    "cleared",
    "not cleared",
    "could not be cleared",
    "%d lines of the record could not be read and were skipped.",
    "The practice record could not be read: %s.",
    "Open the record file",
    "Keep a practice record on this computer",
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
    "遊んだ分",
    "最近の盤（新しい順）",
    "日付",
    "時刻",
    "分",
    "最初の数",
    "ランダム",
    "取った数",
    "結果",
    "クリア",
    "はい",
    "いいえ",
    "クリア",
    "未クリア",
    "クリアできない盤",
    "記録の%d行は読めなかったため、飛ばしました。",
    "練習の記録を読めませんでした（%s）。",
    "記録ファイルを開く",
    "このコンピューターに練習の記録を残す",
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

namespace {

// Pads to a width counted in characters, a full-width one counting two, as a terminal shows
// them.
std::string Padded(const std::string& text, size_t width) {
    size_t shown = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if ((c & 0xC0) == 0x80) continue;
        shown += c >= 0xE0 ? 2 : 1;
    }
    return shown >= width ? text + " " : text + std::string(width - shown, ' ');
}

}  // namespace

std::string UnreadableText(const TRecordFileRead& read, const TViewerTexts& texts) {
    std::string text = texts.Unreadable;
    text.replace(text.find("%s"), 2, read.Problem);
    return text;
}

std::string ClassFolderText(const TClassSettings& settings, const TViewerTexts& texts) {
    if (settings.ClassFolder.empty()) return {};
    std::string text = settings.SetBySchool ? texts.SchoolClassFolder : texts.OwnClassFolder;
    text.replace(text.find("%s"), 2, settings.ClassFolder);
    if (!settings.SetBySchool) text.replace(text.find("%s"), 2, settings.ClassFolderSetIn);
    return text;
}

std::string SummaryText(const TRecordFileRead& read, TCivilDate today, const std::string& path,
                        const TViewerTexts& texts) {
    const TRecordRead& record = read.Record;
    std::string out = std::string(texts.Title) + "\n" + texts.File + ": " + path + "\n\n";
    if (!read.Problem.empty()) {
        out += UnreadableText(read, texts) + "\n";
    } else if (record.Boards.empty()) {
        out += std::string(texts.Empty) + "\n";
    } else {
        out += std::string(texts.LastDays) + "\n";
        out += Padded(texts.Date, 12) + Padded(texts.BoardsPlayed, 16) +
               Padded(texts.BoardsCleared, 16) + texts.MinutesPlayed + "\n";
        for (const TDayTotals& day : LastDays(record.Boards, today)) {
            char date[16];
            std::snprintf(date, sizeof date, "%04d-%02d-%02d", day.Date.Year, day.Date.Month,
                          day.Date.Day);
            out += Padded(date, 12) + Padded(std::to_string(day.Boards), 16) +
                   Padded(std::to_string(day.Cleared), 16) +
                   std::to_string(day.PlayedSeconds / 60 + (day.PlayedSeconds % 60 >= 30)) + "\n";
        }
        out += "\n" + std::string(texts.Latest) + "\n";
        out += Padded(texts.Date, 12) + Padded(texts.Time, 7) + Padded(texts.Minutes, 9) +
               Padded(texts.AtStart, 18) + Padded(texts.Random, 10) + Padded(texts.Taken, 10) +
               Padded(texts.Result, 8) + texts.Outcome + "\n";
        for (const TBoardLine& board : LatestBoards(record.Boards, LatestBoardsInText)) {
            out += Padded(DateText(board.Began), 12) + Padded(ClockText(board.Began), 7) +
                   Padded(MinutesText(board.PlayedSeconds), 9) +
                   Padded(std::to_string(board.NumbersAtStart), 18) +
                   Padded(board.Random ? texts.Yes : texts.No, 10) +
                   Padded(std::to_string(board.Taken), 10) +
                   Padded(std::to_string(board.Result), 8) + OutcomeText(board, texts) + "\n";
        }
    }
    if (record.Skipped > 0) {
        char skipped[256];
        std::snprintf(skipped, sizeof skipped, texts.Skipped, record.Skipped);
        out += std::string("\n") + skipped + "\n";
    }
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
