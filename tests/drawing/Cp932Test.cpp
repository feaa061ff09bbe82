// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "BoardState.h"
#include "Cp932.h"
#include "Texts.h"

namespace {

struct DecodeCase {
    const char* name;
    const char* bytes;
    const char* utf8;
};

void PrintTo(const DecodeCase& c, std::ostream* os) { *os << c.name; }

class Decoding : public testing::TestWithParam<DecodeCase> {};

TEST_P(Decoding, GivesTheExpectedText) {
    EXPECT_EQ(FromCp932(GetParam().bytes), QString::fromUtf8(GetParam().utf8));
}

INSTANTIATE_TEST_SUITE_P(
    Cp932, Decoding,
    testing::Values(
        DecodeCase{"Empty", "", ""}, DecodeCase{"Ascii", "Magnify", "Magnify"},
        DecodeCase{"Hiragana", "\x82\xE6\x82\xAD\x82\xC5\x82\xAB\x82\xDC\x82\xB5\x82\xBD\x81\x49",
                   "よくできました！"},
        DecodeCase{"FullWidthExclamationAfterAscii", "Well done\x81\x49", "Well done！"},
        DecodeCase{"KatakanaWithLongVowel", "\x8D\xC4\x83\x58\x83\x5E\x81\x5B\x83\x67",
                   "再スタート"},
        // Where code page 932 and strict Shift JIS part ways.
        DecodeCase{"BackslashAndTildeStayAscii", "\x5C\x7E", "\\~"},
        DecodeCase{"WaveDashIsFullWidthTilde", "\x81\x60", "～"},
        DecodeCase{"NecCircledDigit", "\x87\x40", "①"},
        DecodeCase{"HalfWidthKatakana", "\xB1\xB2", "ｱｲ"},
        // Bytes that do not decode: each offending byte shows as U+FFFD, the rest still reads.
        DecodeCase{"UnusedLeadByte", "\x85\x40", "\xEF\xBF\xBD@"},
        DecodeCase{"SingleByteOutsideTheTable", "a\x80z", "a\xEF\xBF\xBDz"},
        DecodeCase{"ByteFF", "\xFF", "\xEF\xBF\xBD"},
        DecodeCase{"LeadByteWithBadTrail", "\x82\x20\x82\xA0", "\xEF\xBF\xBD \xE3\x81\x82"},
        DecodeCase{"LoneLeadByteAtTheEnd", "A\x82", "A\xEF\xBF\xBD"},
        DecodeCase{"OnlyALeadByte", "\x8A", "\xEF\xBF\xBD"},
        DecodeCase{"GoodTextAroundBadBytes", "\x82\xA0\x85\x40\x82\xA0", "あ\xEF\xBF\xBD@あ"}),
    [](const testing::TestParamInfo<DecodeCase>& info) { return info.param.name; });

TEST(Cp932, NullGivesEmptyText) { EXPECT_TRUE(FromCp932(nullptr).isEmpty()); }

TEST(Cp932, StateDoesNotLeakFromABrokenTextIntoTheNext) {
    EXPECT_EQ(FromCp932("\x82"), QString::fromUtf8("\xEF\xBF\xBD"));
    EXPECT_EQ(FromCp932("\xA0"), QString::fromUtf8("\xEF\xBF\xBD"));
    EXPECT_EQ(FromCp932("\x82\xA0"), QString::fromUtf8("あ"));
}

struct TableCase {
    int slot;
    const char* japanese;
    const char* english;
};

void PrintTo(const TableCase& c, std::ostream* os) { *os << "slot " << c.slot; }

class InterfaceTexts : public testing::TestWithParam<TableCase> {};

TEST_P(InterfaceTexts, ReadAsThePlayerSeesThem) {
    const TableCase& c = GetParam();
    EXPECT_EQ(FromCp932(JapaneseTexts[c.slot]), QString::fromUtf8(c.japanese));
    EXPECT_EQ(FromCp932(EnglishTexts[c.slot]), QString::fromUtf8(c.english));
}

INSTANTIATE_TEST_SUITE_P(
    Cp932, InterfaceTexts,
    testing::Values(TableCase{0, "計算結果", "Results"}, TableCase{1, "拡大", "Magnify"},
                    TableCase{2, "縮小", "Reduce"}, TableCase{3, "再スタート", "Restart"},
                    TableCase{4, "閉じる", "Close"}, TableCase{5, "問題表示数", "Question figurus"},
                    TableCase{6, "ランダム", "Random"},
                    TableCase{7, "よくできました！", "Well done！"},
                    TableCase{8, "パホォーマンス", "Present"}, TableCase{9, "戻る", "Return"},
                    TableCase{10, "終了", "Close"}, TableCase{11, "1個削除", "Remove"},
                    TableCase{12, "表示数選択", "Select"}));

TEST(Cp932, ZoomInTextsReadAsMagnify) {
    EXPECT_EQ(FromCp932(ZoomInTexts[0]), QString::fromUtf8("拡大"));
    EXPECT_EQ(FromCp932(ZoomInTexts[1]), QString::fromUtf8("Magnify"));
}

// A caption read back from a control is compared with the slots byte for byte: every text the
// program shows must come back as the very bytes it was shown from.
TEST(Cp932, EveryInterfaceTextEncodesBackToItsOwnBytes) {
    for (const auto* table : {JapaneseTexts, EnglishTexts}) {
        for (int slot = 0; slot < TextSlotCount; ++slot) {
            EXPECT_EQ(ToCp932(FromCp932(table[slot])), std::string(table[slot]))
                << "slot " << slot << (table == JapaneseTexts ? " (Japanese)" : " (English)");
        }
    }
    for (const char* text : ZoomInTexts) {
        EXPECT_EQ(ToCp932(FromCp932(text)), std::string(text)) << text;
    }
}

struct EncodeCase {
    const char* name;
    const char* utf8;
    const char* bytes;
};

void PrintTo(const EncodeCase& c, std::ostream* os) { *os << c.name; }

class Encoding : public testing::TestWithParam<EncodeCase> {};

TEST_P(Encoding, GivesTheExpectedBytes) {
    EXPECT_EQ(ToCp932(QString::fromUtf8(GetParam().utf8)), std::string(GetParam().bytes));
}

INSTANTIATE_TEST_SUITE_P(
    Cp932, Encoding,
    testing::Values(
        EncodeCase{"Empty", "", ""}, EncodeCase{"Ascii", "Reduce", "Reduce"},
        EncodeCase{"Kanji", "縮小", "\x8F\x6B\x8F\xAC"},
        EncodeCase{"FullWidthExclamationAfterAscii", "Well done！", "Well done\x81\x49"},
        // Where code page 932 and strict Shift JIS part ways.
        EncodeCase{"BackslashAndTildeStayAscii", "\\~", "\x5C\x7E"},
        EncodeCase{"FullWidthTildeIsTheWaveDash", "～", "\x81\x60"},
        EncodeCase{"NecCircledDigit", "①", "\x87\x40"},
        EncodeCase{"HalfWidthKatakana", "ｱｲ", "\xB1\xB2"},
        // A text with anything code page 932 lacks is no text at all, not the part before it:
        // "Magnify" and a stray character must not pass for the zoom-in caption.
        EncodeCase{"EmojiAfterTheZoomInText", "Magnify😀", ""},
        EncodeCase{"AccentedLetter", "é", ""}, EncodeCase{"Hangul", "한", ""},
        EncodeCase{"EuroSignBetweenKanji", "拡€大", ""}),
    [](const testing::TestParamInfo<EncodeCase>& info) { return info.param.name; });

}  // namespace
