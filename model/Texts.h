// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "BoardState.h"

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
