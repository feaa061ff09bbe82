// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "RecordingView.h"
#include "Settings.h"
#include "TestSupport.h"
#include "Texts.h"

namespace {

// The four settings, wherever they are kept.
struct Values {
    int32_t showCount;
    int32_t english;
    int32_t randomRemoval;
    int32_t countChosen;

    bool operator==(const Values&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Values& v) {
    return out << "{ShowCount " << v.showCount << ", English " << v.english << ", RandomRemoval "
               << v.randomRemoval << ", CountChosen " << v.countChosen << "}";
}

struct SettingsCase {
    std::string name;
    Values before;
    std::function<void(TSettings&)> act;
    Values after;
};

std::ostream& operator<<(std::ostream& out, const SettingsCase& c) { return out << c.name; }

void SetUp(TSettings& s) { s.SetUp(); }
void RandomOn(TSettings& s) { s.SetRandomMode(true); }
void RandomOff(TSettings& s) { s.SetRandomMode(false); }
void EnglishOn(TSettings& s) { s.SetEnglish(true); }
void EnglishOff(TSettings& s) { s.SetEnglish(false); }

std::vector<SettingsCase> SettingsCases() {
    std::vector<SettingsCase> cases = {
        {"SetUpShowsEveryNumberInJapanese", {40, 1, 0, 1}, SetUp, {100, 0, 0, 1}},
        {"SetUpLeavesRandomModeAndNoCount", {100, 1, 1, 0}, SetUp, {100, 0, 1, 0}},
        {"RandomOnShowsEveryNumberAgain", {30, 0, 0, 1}, RandomOn, {100, 0, 1, 1}},
        {"RandomOnBeforeAnyCountChoosesNone", {100, 1, 1, 0}, RandomOn, {100, 1, 1, 0}},
        {"RandomOffKeepsTheCount", {30, 0, 1, 1}, RandomOff, {30, 0, 0, 1}},
        {"RandomOffKeepsEveryNumber", {100, 1, 1, 0}, RandomOff, {100, 1, 0, 0}},
        {"EnglishOn", {50, 0, 1, 1}, EnglishOn, {50, 1, 1, 1}},
        {"EnglishOff", {50, 1, 0, 1}, EnglishOff, {50, 0, 0, 1}},
    };
    // Every offered count, in both random modes, which choosing a count leaves alone.
    for (int index = 0; index < 10; ++index) {
        const int32_t count = 10 * (index + 1);
        const int32_t random = index % 2;
        cases.push_back({"Choosing" + std::to_string(count) + (random ? "InRandomMode" : ""),
                         {100, 1, random, 0},
                         [index](TSettings& s) { s.ChooseCount(index); },
                         {count, 1, random, 1}});
    }
    return cases;
}

// A record in the middle of a game, its texts loaded: none of it but the two settings it keeps
// may change.
TBoardState PlayedRecord() {
    TBoardState state = SetUpRecord();
    LoadJapaneseTexts(state);
    RecordingView view;
    for (int cell : {6, 99, 49}) {
        PressCell(state, cell, MouseButton::Left, view);
        ReleaseRule(state, view);
    }
    return state;
}

class SettingsChange : public testing::TestWithParam<SettingsCase> {};

TEST_P(SettingsChange, WritesOnlyWhatThePlayerChanged) {
    const SettingsCase& c = GetParam();
    TBoardState state = PlayedRecord();
    int32_t showCount = c.before.showCount;
    TInterfaceLanguage language;
    language.English = c.before.english;
    state.RandomRemoval = c.before.randomRemoval;
    state.CountChosen = c.before.countChosen;
    TBoardState untouched = state;
    TSettings settings(showCount, language, state);

    c.act(settings);

    EXPECT_EQ((Values{showCount, language.English, state.RandomRemoval, state.CountChosen}),
              c.after);
    untouched.RandomRemoval = c.after.randomRemoval;
    untouched.CountChosen = c.after.countChosen;
    EXPECT_EQ(std::memcmp(&state, &untouched, sizeof state), 0) << "another field of the record";
}

INSTANTIATE_TEST_SUITE_P(Settings, SettingsChange, testing::ValuesIn(SettingsCases()),
                         [](const auto& info) { return info.param.name; });

TEST(Settings, ACountOutsideTheOfferedOnesIsAnErrorAndChangesNothing) {
    for (int index : {-1, 10}) {
        TBoardState state(0);
        int32_t showCount = 100;
        TInterfaceLanguage language;
        TSettings settings(showCount, language, state);
        EXPECT_THROW(settings.ChooseCount(index), std::out_of_range) << "index " << index;
        EXPECT_EQ(showCount, 100) << "index " << index;
        EXPECT_EQ(state.CountChosen, 0) << "index " << index;
    }
}

// Those who show the language's words hear of every switch the player makes, and of the set-up's
// return to Japanese, with the flag as it now is; the slots wait until a window loads them.
TEST(Settings, TheLanguageTellsItsListenersOfEverySwitch) {
    TBoardState state = PlayedRecord();
    const TBoardState untouched = state;
    int32_t showCount = 100;
    TInterfaceLanguage language;
    std::vector<int32_t> heard;
    language.Listen([&heard](int32_t english) { heard.push_back(english); });
    TSettings settings(showCount, language, state);

    settings.SetEnglish(true);
    settings.SetEnglish(true);
    settings.SetEnglish(false);
    settings.SetEnglish(true);
    settings.SetUp();

    EXPECT_EQ(heard, (std::vector<int32_t>{1, 1, 0, 1, 0}));
    EXPECT_EQ(std::memcmp(&state, &untouched, sizeof state), 0) << "the texts were loaded";
    language.LoadTexts(state);
    EXPECT_STREQ(TextSlot(state, 0), JapaneseTexts[0]);
    language.Set(true);
    language.LoadTexts(state);
    EXPECT_STREQ(TextSlot(state, 0), EnglishTexts[0]);
}

}  // namespace
