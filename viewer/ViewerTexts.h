// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "ClassSettings.h"
#include "ClassTable.h"
#include "RecordFile.h"
#include "RecordPaths.h"
#include "RecordSummary.h"

// The viewer's words, in UTF-8, in the language of the user's locale. The patterns take their
// values with printf's %d and %s, in the order their comments give.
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
    const char* Minutes;  // the time a board was played, shown as m:ss
    const char* AtStart;
    const char* Random;
    const char* Taken;
    const char* Result;
    const char* Outcome;
    const char* Yes;
    const char* No;
    const char* Cleared;
    const char* NotCleared;
    const char* CouldNotBeCleared;  // no order of taking its numbers ends at 0
    const char* Skipped;            // %d lines, more than one
    const char* Unreadable;         // %s: why the file could not be read
    const char* OpenFile;
    const char* Keep;

    // How a board ended, and the line of an older version that did not say.
    const char* HowEnded;
    const char* EndedCleared;
    const char* EndedRestarted;
    const char* EndedClosed;
    const char* EndedWithSession;
    const char* EndedUnsaid;
    // How its numbers were taken.
    const char* PlayedBy;
    const char* ByMouse;
    const char* ByKeyboard;
    const char* ByScreenReader;

    // The choice of period, and the steps its chart counts by.
    const char* PeriodLabel;
    const char* PeriodFortnight;
    const char* PeriodWeeks;
    const char* PeriodMonths;
    const char* PeriodAll;
    const char* StepDay;
    const char* StepWeek;
    const char* StepMonth;

    // The two charts, their axes, and the figures behind them.
    const char* BoardsTab;
    const char* ProgressTab;
    const char* FiguresTab;
    const char* EachBoardTab;
    const char* BoardsAxis;
    const char* ProgressTitle;
    const char* PercentCleared;  // legend and axis: of the boards that could be cleared
    const char* PercentAxis;
    const char* MinutesPerBoard;  // the median, in minutes
    const char* MinutesPerBoardAxis;
    const char* From;
    const char* To;
    const char* DaysPlayed;
    const char* TimePerBoard;  // the median, as m:ss
    const char* TimePlayed;    // h:mm:ss
    const char* NoFigure;      // a share with no board to take it of
    // %d, %d, %s: the boards played and cleared in the period, the tab with the figures
    const char* ChartAlternative;

    // Saving the page as PDF.
    const char* SavePdf;
    const char* PdfFiles;
    const char* PdfNotWritten;  // %s: the file
    const char* PageHeader;     // %s: the child's name
    const char* PageHeaderNoName;
    const char* PeriodRange;  // %s, %s, %s: the period, its first and its last day
    const char* PageNumber;   // %d, %d: this page, of how many

    const char* SkippedOne;

    // When no program opens files on this desktop: %s the file.
    const char* NoOpener;

    // The sentence at the top of a child's page about the last 7 days; `name` may be empty.
    std::string (*WeekSentence)(const TWeekFigures& week, std::string_view name);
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

// The period a command line names: "days", "weeks", "months" or "all".
std::optional<Period> PeriodNamed(std::string_view name);
const char* PeriodText(Period period, const TViewerTexts& texts);

// Texts for one board in the table and in the text summary.
std::string DateText(TLocalTime time);
std::string ClockText(TLocalTime time);
std::string MinutesText(int64_t seconds);
std::string OutcomeText(const TBoardLine& board, const TViewerTexts& texts);
std::string EndText(const TBoardLine& board, const TViewerTexts& texts);
// The ways its numbers were taken, with how many each when more than one was used.
std::string PathsText(const TBoardLine& board, const TViewerTexts& texts);
// A share of 100, whole, with its percent sign; NoFigure when there is none.
std::string PercentText(std::optional<double> percent, const TViewerTexts& texts);

// How many lines of the record were skipped.
std::string SkippedText(int lines, const TViewerTexts& texts);

// printf for one pattern of the texts.
std::string Formatted(const char* pattern, ...);

// The sentence said in place of the record when its file could not be read.
std::string UnreadableText(const TRecordFileRead& read, const TViewerTexts& texts);

// The sentence beside the check box when the boards also go to a class folder; empty when they
// do not.
std::string ClassFolderText(const TClassSettings& settings, const TViewerTexts& texts);

// The summary printed by `sorimba --record --text`: the sentence, the period's steps and every
// board of the period.
std::string SummaryText(const TRecordFileRead& read, TCivilDate today, const std::string& path,
                        const TViewerTexts& texts, Period period = Period::Fortnight,
                        std::string_view name = {});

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
