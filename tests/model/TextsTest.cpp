// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>
#include <iconv.h>

#include <cstring>
#include <string>

#include "Texts.h"

namespace {

// Decodes code page 932 bytes with the same converter the windows use.
std::string Cp932ToUtf8(const char* bytes) {
    iconv_t cd = iconv_open("UTF-8", "CP932");
    // iconv_open signals failure with the value -1, not with null. The marker returned here equals
    // no expected text, so a system without the converter fails the comparison with a readable
    // reason.
    if (cd == reinterpret_cast<iconv_t>(-1)) return "<no CP932 converter>";
    std::string in(bytes);
    // A UTF-8 character takes at most four bytes and comes from at least one input byte, so the
    // converter cannot run out of room; the extra 4 keeps the buffer non-empty for an empty text.
    std::string out(in.size() * 4 + 4, '\0');
    char* inPtr = in.data();
    size_t inLeft = in.size();
    char* outPtr = out.data();
    size_t outLeft = out.size();
    // iconv moves both pointers and lowers both counts as it works, which is why it gets copies of
    // the pointers and why outLeft can be used afterwards.
    const size_t result = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    // Closed before the result is examined, so that the failing path releases the converter too.
    iconv_close(cd);
    if (result == static_cast<size_t>(-1)) return "<invalid CP932>";
    // Cuts off the unused tail: "Close" has 5 bytes, gets a buffer of 24, leaves 19 unused and so
    // keeps 5.
    out.resize(out.size() - outLeft);
    return out;
}

// Byte counts are given apart from the texts because the two encodings differ in length: 拡大 takes
// 4 bytes in code page 932 but 6 in UTF-8.
struct TextRow {
    int slot;
    const char* japanese;  // UTF-8
    size_t japaneseBytes;  // in code page 932
    const char* english;
    size_t englishBytes;
};

std::ostream& operator<<(std::ostream& out, const TextRow& c) { return out << "slot " << c.slot; }

// Widths mix within one entry. Slot 11 has a one-byte digit and three two-byte characters, 7
// bytes; the English slot 7 has nine one-byte characters and a two-byte mark, 11 bytes.
const TextRow Rows[] = {
    {0, "計算結果", 8, "Results", 7},
    {1, "拡大", 4, "Magnify", 7},
    {2, "縮小", 4, "Reduce", 6},
    {3, "再スタート", 10, "Restart", 7},
    {4, "閉じる", 6, "Close", 5},
    {5, "問題表示数", 10, "Question figurus", 16},
    {6, "ランダム", 8, "Random", 6},
    {7, "よくできました！", 16, "Well done！", 11},
    {8, "パホォーマンス", 14, "Present", 7},
    {9, "戻る", 4, "Return", 6},
    {10, "終了", 4, "Close", 5},
    {11, "1個削除", 7, "Remove", 6},
    {12, "表示数選択", 10, "Select", 6},
};

class TextTable : public testing::TestWithParam<TextRow> {};

}  // namespace

TEST_P(TextTable, JapaneseEntryDecodesToItsTextAndLength) {
    const TextRow& row = GetParam();
    EXPECT_EQ(Cp932ToUtf8(JapaneseTexts[row.slot]), row.japanese);
    EXPECT_EQ(std::strlen(JapaneseTexts[row.slot]), row.japaneseBytes);
}

TEST_P(TextTable, EnglishEntryDecodesToItsTextAndLength) {
    const TextRow& row = GetParam();
    EXPECT_EQ(Cp932ToUtf8(EnglishTexts[row.slot]), row.english);
    EXPECT_EQ(std::strlen(EnglishTexts[row.slot]), row.englishBytes);
}

// Both languages go into the same record one after the other, so the second comparison also shows
// that a load replaces what was there.
TEST_P(TextTable, LoadersFillTheSlotWithTheirLanguage) {
    const TextRow& row = GetParam();
    TBoardState state(0);
    LoadEnglishTexts(state);
    EXPECT_EQ(Cp932ToUtf8(TextSlot(state, row.slot)), row.english);
    LoadJapaneseTexts(state);
    EXPECT_EQ(Cp932ToUtf8(TextSlot(state, row.slot)), row.japanese);
    // Compares addresses, not characters: TextSlot must hand out the record's own storage.
    EXPECT_EQ(TextSlot(state, row.slot), state.Texts[row.slot]);
}

// The slot number makes each test name unique, which GoogleTest requires of a name generator.
INSTANTIATE_TEST_SUITE_P(EverySlot, TextTable, testing::ValuesIn(Rows),
                         [](const auto& info) { return "Slot" + std::to_string(info.param.slot); });

TEST(Texts, BothExclamationMarksAreFullWidth) {
    // Seven two-byte characters precede the mark, hence 14; in the English text nine one-byte
    // characters do. Comparing to the end also proves that nothing follows the mark.
    EXPECT_STREQ(JapaneseTexts[7] + 14, "\x81\x49");
    EXPECT_STREQ(EnglishTexts[7] + 9, "\x81\x49");
}

TEST(Texts, JapaneseRemoveTextStartsWithAOneByteDigit) { EXPECT_EQ(JapaneseTexts[11][0], '1'); }

TEST(Texts, LoadsNeverLeaveTheOtherLanguageBehind) {
    TBoardState state(0);
    LoadJapaneseTexts(state);
    LoadEnglishTexts(state);
    for (int slot = 0; slot < TextSlotCount; ++slot) {
        EXPECT_STREQ(TextSlot(state, slot), EnglishTexts[slot]) << "slot " << slot;
    }
    // The repeated load checks that loading a language over itself changes nothing.
    LoadJapaneseTexts(state);
    LoadJapaneseTexts(state);
    for (int slot = 0; slot < TextSlotCount; ++slot) {
        EXPECT_STREQ(TextSlot(state, slot), JapaneseTexts[slot]) << "slot " << slot;
    }
}

TEST(Texts, LoadingTouchesOnlyTheTexts) {
    TBoardState state(3);
    const TBoardState before = state;
    LoadEnglishTexts(state);
    // Only the bytes in front of Texts are compared; members placed after it would not be covered.
    EXPECT_EQ(std::memcmp(&state, &before, offsetof(TBoardState, Texts)), 0);
}

TEST(Texts, EveryTextKeepsItsTerminatingZeroInsideTheSlot) {
    TBoardState state(0);
    // With the slots full of 'x', a zero found after the load must have been written by the
    // loader, not left over from a fresh record.
    std::memset(state.Texts, 'x', sizeof state.Texts);
    LoadEnglishTexts(state);
    for (int slot = 0; slot < TextSlotCount; ++slot) {
        EXPECT_EQ(state.Texts[slot][std::strlen(EnglishTexts[slot])], '\0') << "slot " << slot;
    }
}

struct LanguageCase {
    int32_t english;
    bool expectEnglish;
};

std::ostream& operator<<(std::ostream& out, const LanguageCase& c) {
    return out << "English flag " << c.english;
}

class LoadByLanguage : public testing::TestWithParam<LanguageCase> {};

// The values 2 and -1 tell a comparison with 1 apart from a mere test for non-zero: both must load
// Japanese.
TEST_P(LoadByLanguage, OnlyOneMeansEnglish) {
    TBoardState state(0);
    LoadTextsFor(GetParam().english, state);
    const char* const* table = GetParam().expectEnglish ? EnglishTexts : JapaneseTexts;
    for (int slot = 0; slot < TextSlotCount; ++slot)
        EXPECT_STREQ(TextSlot(state, slot), table[slot]);
}

INSTANTIATE_TEST_SUITE_P(Flags, LoadByLanguage,
                         testing::Values(LanguageCase{1, true}, LanguageCase{0, false},
                                         LanguageCase{2, false}, LanguageCase{-1, false}));

TEST(Texts, ZoomInTextsAreTheZoomInSlotOfEachLanguage) {
    EXPECT_STREQ(ZoomInTexts[0], JapaneseTexts[1]);
    EXPECT_STREQ(ZoomInTexts[1], EnglishTexts[1]);
    EXPECT_EQ(Cp932ToUtf8(ZoomInTexts[0]), "拡大");
}

struct CaptionCase {
    const char* caption;
    bool zoomIn;
};

std::ostream& operator<<(std::ostream& out, const CaptionCase& c) {
    // Streaming a null char pointer is undefined, so null gets a word of its own. The quotes make
    // the trailing space of "Magnify " visible in a failure.
    return out << (c.caption ? "\"" + std::string(c.caption) + "\"" : std::string("null"));
}

class ZoomInCaption : public testing::TestWithParam<CaptionCase> {};

TEST_P(ZoomInCaption, IsRecognisedByExactBytesOnly) {
    EXPECT_EQ(IsZoomInText(GetParam().caption), GetParam().zoomIn);
}

// The refused captions are near misses: another letter case, one character more, one fewer, empty
// and null.
INSTANTIATE_TEST_SUITE_P(
    Captions, ZoomInCaption,
    testing::Values(CaptionCase{"\x8A\x67\x91\xE5", true}, CaptionCase{"Magnify", true},
                    CaptionCase{"\x8F\x6B\x8F\xAC", false}, CaptionCase{"Reduce", false},
                    CaptionCase{"magnify", false}, CaptionCase{"Magnify ", false},
                    CaptionCase{"Magnif", false}, CaptionCase{"", false},
                    CaptionCase{"拡大", false},  // the UTF-8 bytes are not the caption's bytes
                    CaptionCase{nullptr, false}));

TEST(Texts, ZoomInCaptionCountsWhicheverLanguageIsLoaded) {
    TBoardState state(0);
    LoadJapaneseTexts(state);
    EXPECT_TRUE(IsZoomInText("Magnify"));
    EXPECT_TRUE(IsZoomInText(TextSlot(state, 1)));
    EXPECT_FALSE(IsZoomInText(TextSlot(state, 2)));
    LoadEnglishTexts(state);
    EXPECT_TRUE(IsZoomInText(JapaneseTexts[1]));
    EXPECT_TRUE(IsZoomInText(TextSlot(state, 1)));
    EXPECT_FALSE(IsZoomInText(TextSlot(state, 2)));
}

TEST(Texts, SlotOutsideTheTableReadsEmpty) {
    TBoardState state(0);
    LoadJapaneseTexts(state);
    // -1 and TextSlotCount are the first indices beyond either end of the table.
    EXPECT_STREQ(TextSlot(state, -1), "");
    EXPECT_STREQ(TextSlot(state, TextSlotCount), "");
}
