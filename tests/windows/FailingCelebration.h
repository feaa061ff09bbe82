// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <stdexcept>

#include "Form4.h"

// A celebration window whose drawing fails on every flower, with the text of that failure; it
// counts the flowers it was asked for.
class FailingCelebration : public TForm4 {
public:
    static constexpr char Message[] = "The flower could not be drawn.";
    int Attempts = 0;
    void StampFlower(int, int, int) override {
        ++Attempts;
        throw std::runtime_error(Message);
    }
};
