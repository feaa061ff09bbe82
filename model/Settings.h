// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <array>
#include <cstdint>

#include "BoardState.h"
#include "InterfaceLanguage.h"

// The player's four settings and the one place that writes them. They are kept where the rest
// of the program reads them: how many numbers a restart leaves (ShowCount) by the main window,
// the language flag (English) by the interface language, which tells its listeners, random mode
// (RandomRemoval) and whether a count was ever chosen (CountChosen) in the record. The windows say
// what the player did; a feature that keeps the settings from one run to the next starts here.
class TSettings {
public:
    // The counts the player picks from, in the order they are offered.
    static constexpr std::array<int32_t, 10> Counts = {10, 20, 30, 40, 50, 60, 70, 80, 90, 100};

    TSettings(int32_t& showCount, TInterfaceLanguage& language, TBoardState& state)
        : showCount_(showCount), language_(language), state_(state) {}

    // The main window's set-up: every number on the board, Japanese. Random mode and the chosen
    // count belong to the record and are left as they are.
    void SetUp();
    // Switched on, a restart keeps every number again, so that it can take one at random.
    // Switched off, the count stays as it is.
    void SetRandomMode(bool on);
    // The count at `index` of Counts; from then on a count has been chosen, for the whole run.
    // An index outside Counts is an error and writes nothing.
    void ChooseCount(int index);
    void SetEnglish(bool english);

private:
    int32_t& showCount_;
    TInterfaceLanguage& language_;
    TBoardState& state_;
};
