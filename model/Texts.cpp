// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Texts.h"

#include <cstring>
#include <string_view>

// Code page 932 bytes; the readable text is beside each entry.
extern constexpr const char* const JapaneseTexts[TextSlotCount] = {
    "\x8C\x76\x8E\x5A\x8C\x8B\x89\xCA",                                  // 計算結果
    "\x8A\x67\x91\xE5",                                                  // 拡大
    "\x8F\x6B\x8F\xAC",                                                  // 縮小
    "\x8D\xC4\x83\x58\x83\x5E\x81\x5B\x83\x67",                          // 再スタート
    "\x95\xC2\x82\xB6\x82\xE9",                                          // 閉じる
    "\x96\xE2\x91\xE8\x95\x5C\x8E\xA6\x90\x94",                          // 問題表示数
    "\x83\x89\x83\x93\x83\x5F\x83\x80",                                  // ランダム
    "\x82\xE6\x82\xAD\x82\xC5\x82\xAB\x82\xDC\x82\xB5\x82\xBD\x81\x49",  // よくできました！
    "\x83\x70\x83\x7A\x83\x48\x81\x5B\x83\x7D\x83\x93\x83\x58",          // パホォーマンス
    "\x96\xDF\x82\xE9",                                                  // 戻る
    "\x8F\x49\x97\xB9",                                                  // 終了
    "1\x8C\xC2\x8D\xED\x8F\x9C",                                         // 1個削除
    "\x95\x5C\x8E\xA6\x90\x94\x91\x49\x91\xF0",                          // 表示数選択
};

extern constexpr const char* const EnglishTexts[TextSlotCount] = {
    "Results",            // result label
    "Magnify",            // zoom in
    "Reduce",             // zoom out
    "Restart",            // restart
    "Close",              // close the game
    "Question figurus",   // count label of the settings
    "Random",             // random check box
    "Well done\x81\x49",  // Well done！ with the full-width mark, as in Japanese
    "Present",            // open the celebration
    "Return",             // leave the completion dialog
    "Close",              // close the celebration
    "Remove",             // random check box once checked
    "Select",             // random check box once unchecked
};

extern constexpr const char* const ZoomInTexts[2] = {
    "\x8A\x67\x91\xE5",  // 拡大
    "Magnify",
};

namespace {

constexpr bool FitsSlots(const char* const (&table)[TextSlotCount]) {
    for (const char* text : table) {
        if (std::string_view(text).size() > TextSlotSize - 1) return false;
    }
    return true;
}
static_assert(FitsSlots(JapaneseTexts) && FitsSlots(EnglishTexts),
              "a text outgrows its 20-byte slot");

void Load(const char* const (&table)[TextSlotCount], TBoardState& state) {
    for (int slot = 0; slot < TextSlotCount; ++slot) {
        std::strcpy(state.Texts[slot], table[slot]);
    }
}

}  // namespace

void LoadJapaneseTexts(TBoardState& state) { Load(JapaneseTexts, state); }

void LoadEnglishTexts(TBoardState& state) { Load(EnglishTexts, state); }

void LoadTextsFor(int32_t english, TBoardState& state) {
    if (english == 1) {
        LoadEnglishTexts(state);
    } else {
        LoadJapaneseTexts(state);
    }
}

const char* TextSlot(const TBoardState& state, int slot) {
    if (slot < 0 || slot >= TextSlotCount) return "";
    return state.Texts[slot];
}

bool IsZoomInText(const char* caption) {
    if (!caption) return false;
    for (const char* zoomIn : ZoomInTexts) {
        if (std::strcmp(caption, zoomIn) == 0) return true;
    }
    return false;
}
