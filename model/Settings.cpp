// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Settings.h"

#include <cstddef>

void TSettings::SetUp() {
    language_.Set(false);
    showCount_ = CellCount;
}

void TSettings::SetRandomMode(bool on) {
    state_.RandomRemoval = on ? 1 : 0;
    if (on) showCount_ = CellCount;
}

void TSettings::ChooseCount(int index) {
    // Read first: a bad index throws before anything is written.
    const int32_t count = Counts.at(static_cast<size_t>(index));
    state_.CountChosen = 1;
    showCount_ = count;
}

void TSettings::SetEnglish(bool english) { language_.Set(english); }
