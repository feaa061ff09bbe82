// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "BoardState.h"
#include "Cp932.h"
#include "Texts.h"

namespace {

enum class Way { Both, DecodeOnly, EncodeOnly };

// Code page 932 bytes and the text they stand for, both ways or one.
struct Cp932Case {
    const char* name;
    const char* bytes;
    const char* utf8;
    Way way = Way::Both;
};

void PrintTo(const Cp932Case& c, std::ostream* os) { *os << c.name; }

std::string CaseName(const testing::TestParamInfo<Cp932Case>& info) { return info.param.name; }

const Cp932Case Cases[] = {
    {"Empty", "", ""},
    {"Ascii", "Magnify", "Magnify"},
    {"Hiragana", "\x82\xE6\x82\xAD\x82\xC5\x82\xAB\x82\xDC\x82\xB5\x82\xBD\x81\x49",
     "よくできました！"},
    {"FullWidthExclamationAfterAscii", "Well done\x81\x49", "Well done！"},
    {"KatakanaWithLongVowel", "\x8D\xC4\x83\x58\x83\x5E\x81\x5B\x83\x67", "再スタート"},
    // Where code page 932 and strict Shift JIS part ways.
    {"BackslashAndTildeStayAscii", "\x5C\x7E", "\\~"},
    {"WaveDashIsFullWidthTilde", "\x81\x60", "～"},
    {"NecCircledDigit", "\x87\x40", "①"},
    {"HalfWidthKatakana", "\xB1\xB2", "ｱｲ"},
    // Bytes that do not decode: each offending byte shows as U+FFFD, the rest still reads.
    {"UnusedLeadByte", "\x85\x40", "\xEF\xBF\xBD@", Way::DecodeOnly},
    {"SingleByteOutsideTheTable", "a\x80z", "a\xEF\xBF\xBDz", Way::DecodeOnly},
    {"ByteFF", "\xFF", "\xEF\xBF\xBD", Way::DecodeOnly},
    {"LeadByteWithBadTrail", "\x82\x20\x82\xA0", "\xEF\xBF\xBD \xE3\x81\x82", Way::DecodeOnly},
    {"LoneLeadByteAtTheEnd", "A\x82", "A\xEF\xBF\xBD", Way::DecodeOnly},
    {"OnlyALeadByte", "\x8A", "\xEF\xBF\xBD", Way::DecodeOnly},
    {"GoodTextAroundBadBytes", "\x82\xA0\x85\x40\x82\xA0", "あ\xEF\xBF\xBD@あ", Way::DecodeOnly},
    // Text with anything code page 932 lacks encodes to nothing at all, not to the part before
    // it: "Magnify" and a stray character must not pass for the zoom-in caption.
    {"EmojiAfterTheZoomInText", "", "Magnify😀", Way::EncodeOnly},
    {"AccentedLetter", "", "é", Way::EncodeOnly},
    {"Hangul", "", "한", Way::EncodeOnly},
    {"EuroSignBetweenKanji", "", "拡€大", Way::EncodeOnly},
};

std::vector<Cp932Case> CasesExcept(Way leftOut) {
    std::vector<Cp932Case> cases;
    for (const Cp932Case& c : Cases) {
        if (c.way != leftOut) cases.push_back(c);
    }
    return cases;
}

class Decoding : public testing::TestWithParam<Cp932Case> {};

TEST_P(Decoding, GivesTheExpectedText) {
    EXPECT_EQ(FromCp932(GetParam().bytes), QString::fromUtf8(GetParam().utf8));
}

INSTANTIATE_TEST_SUITE_P(Cp932, Decoding, testing::ValuesIn(CasesExcept(Way::EncodeOnly)),
                         CaseName);

class Encoding : public testing::TestWithParam<Cp932Case> {};

TEST_P(Encoding, GivesTheExpectedBytes) {
    EXPECT_EQ(ToCp932(QString::fromUtf8(GetParam().utf8)), std::string(GetParam().bytes));
}

INSTANTIATE_TEST_SUITE_P(Cp932, Encoding, testing::ValuesIn(CasesExcept(Way::DecodeOnly)),
                         CaseName);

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

}  // namespace
