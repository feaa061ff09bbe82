// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "BoardState.h"

// Slots of TBoardState::Texts, named after the caption each one gives.
namespace Text {
enum : int {
    ResultCaption = 0,      // the main window's label beside the result box
    ZoomIn = 1,             // the zoom button while the board is at normal size
    ZoomOut = 2,            // the zoom button while the board is magnified
    Restart = 3,            // the main window's restart button
    Close = 4,              // the main window's close button
    CountCaption = 5,       // the settings dialog's label above the count choices
    RandomCaption = 6,      // the settings dialog's random check box, as first labelled
    WellDone = 7,           // the completion dialog's label
    Present = 8,            // the completion dialog's button that opens the celebration
    Return = 9,             // the completion dialog's button that leaves it
    CloseCelebration = 10,  // the celebration window's button
    RandomChecked = 11,     // the random check box once it has been checked
    RandomUnchecked = 12,   // the random check box once it has been unchecked
};
}

// Interface texts as code page 932 bytes, slot 0 first.
extern const char* const JapaneseTexts[TextSlotCount];
extern const char* const EnglishTexts[TextSlotCount];
// The zoom-in caption of each language: "拡大" and "Magnify".
extern const char* const ZoomInTexts[2];

void LoadJapaneseTexts(TBoardState& state);
void LoadEnglishTexts(TBoardState& state);
// Loads by the active language: English when english is 1, Japanese for any other value.
void LoadTextsFor(int32_t english, TBoardState& state);

// The zero-terminated CP932 bytes of one slot.
const char* TextSlot(const TBoardState& state, int slot);

// Byte-exact comparison of a caption with both zoom-in texts.
bool IsZoomInText(const char* caption);

// A text that follows the interface language but has no slot, in UTF-8: what only screen readers
// say, and the words the settings' language box names the languages by.
struct TLanguageText {
    const char* Japanese;
    const char* English;
};

namespace LanguageText {
// A board cell whose number has been taken.
inline constexpr TLanguageText Taken{"取った", "taken"};
// A radio item's place in its group: %1 is the place, %2 the number of items.
inline constexpr TLanguageText PlaceInGroup{"%2 個中 %1 番目", "%1 of %2"};
// The language box as the settings dialog is made, before it is ever switched: the same words
// in either language.
inline constexpr TLanguageText LanguageBoxAtStart{"日本語->English", "日本語->English"};
// The language box once it has been switched, naming the language the interface is now in.
inline constexpr TLanguageText LanguageBox{"日本語", "English"};
// The board, as a screen reader names the table of its cells.
inline constexpr TLanguageText BoardName{"盤面", "Board"};
}  // namespace LanguageText

// The text in the active language: English when english is 1, Japanese for any other value.
inline const char* InLanguage(const TLanguageText& text, int32_t english) {
    return english == 1 ? text.English : text.Japanese;
}
