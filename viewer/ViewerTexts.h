// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>

#include "ClassSettings.h"
#include "ClassTable.h"
#include "RecordFile.h"
#include "RecordPaths.h"
#include "RecordSummary.h"

// The viewer's words, in UTF-8, in the language of the user's locale.
struct TViewerTexts {
    const char* Title;
    const char* Empty;
    const char* File;
    const char* LastDays;
    const char* BoardsPlayed;
    const char* BoardsCleared;
    const char* MinutesPlayed;
    const char* Latest;
    const char* Date;
    const char* Time;
    const char* Minutes;
    const char* AtStart;
    const char* Random;
    const char* Taken;
    const char* Result;
    const char* Outcome;
    const char* Yes;
    const char* No;
    const char* Cleared;
    const char* NotCleared;
    const char* CouldNotBeCleared;
    const char* Skipped;     // printf pattern with one %d
    const char* Unreadable;  // printf pattern with one %s: why the file could not be read
    const char* OpenFile;
    const char* Keep;
    // What the check box leaves alone: the class folder, the school's (one %s, the folder) or set
    // in the user's own settings (two, the folder and the file).
    const char* SchoolClassFolder;
    const char* OwnClassFolder;
};

extern const TViewerTexts EnglishViewerTexts;
extern const TViewerTexts JapaneseViewerTexts;

// Japanese when the locale the environment names for messages is Japanese.
bool JapaneseLocale(const Environment& environment);
const TViewerTexts& ViewerTexts(const Environment& environment);

// How many boards the table and the text list.
inline constexpr size_t LatestBoardCount = 200;
inline constexpr size_t LatestBoardsInText = 20;

// Texts for one board in the table and in the text summary.
std::string DateText(TLocalTime time);
std::string ClockText(TLocalTime time);
std::string MinutesText(int64_t seconds);
std::string OutcomeText(const TBoardLine& board, const TViewerTexts& texts);

// The sentence said in place of the record when its file could not be read.
std::string UnreadableText(const TRecordFileRead& read, const TViewerTexts& texts);

// The sentence beside the check box when the boards also go to a class folder; empty when they
// do not.
std::string ClassFolderText(const TClassSettings& settings, const TViewerTexts& texts);

// The summary printed by `sorimba --record --text`.
std::string SummaryText(const TRecordFileRead& read, TCivilDate today, const std::string& path,
                        const TViewerTexts& texts);

// --- The class view ------------------------------------------------------------------------------

// The words of the class view beside those of its table.
struct TClassViewTexts {
    TClassWords Table;
    const char* Heading;  // the table's name
    const char* Hint;
    const char* Refresh;
    const char* OpenClass;
    const char* ClassMenu;
    const char* SavePdf;
    const char* ChooseFolder;
    const char* PdfFiles;
    const char* PdfNotSaved;  // %s: why
    const char* Page;         // %d of %d
    const char* ChildTitle;   // %s: the child's name
    const char* NoClassFolder;
    const char* CsvNeedsClass;
};

extern const TClassViewTexts EnglishClassViewTexts;
extern const TClassViewTexts JapaneseClassViewTexts;

const TClassViewTexts& ClassViewTexts(const Environment& environment);
