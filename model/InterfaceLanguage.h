// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "BoardState.h"

// The language the interface speaks, kept in this one place: the main window's language flag.
// The player's settings (TSettings) write it, at the set-up and from the settings dialog's
// language box, and it tells those who listen at once. Windows read it when they decide to
// caption their controls, loading the text slots of that language through it; the words only
// assistive tools hear (a taken cell, a radio item's place, the board's name) follow it whenever
// they are asked.
class TInterfaceLanguage {
public:
    // 1 while the interface is English, any other value while it is Japanese.
    int32_t English = 0;

    bool IsEnglish() const { return English == 1; }
    // The flag, told to everyone listening.
    void Set(bool english);
    // Loads the texts of the active language into the slots of `state`.
    void LoadTexts(TBoardState& state) const;
    // Called with the new flag on every Set, from now on.
    void Listen(std::function<void(int32_t english)> listener);

private:
    std::vector<std::function<void(int32_t)>> listeners_;
};

extern TInterfaceLanguage InterfaceLanguage;
