// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "InterfaceLanguage.h"

#include <utility>

#include "Texts.h"

TInterfaceLanguage InterfaceLanguage;

void TInterfaceLanguage::Set(bool english) {
    English = english ? 1 : 0;
    for (const auto& listener : listeners_) listener(English);
}

void TInterfaceLanguage::LoadTexts(TBoardState& state) const { LoadTextsFor(English, state); }

void TInterfaceLanguage::Listen(std::function<void(int32_t english)> listener) {
    listeners_.push_back(std::move(listener));
}
