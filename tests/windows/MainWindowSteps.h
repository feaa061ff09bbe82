// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <gtest/gtest.h>

#include <QPoint>
#include <functional>
#include <set>

#include "BoardState.h"
#include "Form1.h"
#include "Form2.h"
#include "WindowDriver.h"

// Steps on the main window that more than one suite takes.

// A point of the window's own background: left of the result box, above the play surface.
inline const QPoint Background(10, 30);

// Opens the settings dialog from the background and runs `inDialog` on it before closing it
// with "Ok".
inline void WithSettings(const std::function<void(TForm2*)>& inDialog) {
    ModalScript script;
    script.Then([&](QWidget* modal) {
        auto* dialog = qobject_cast<TForm2*>(modal);
        if (dialog == nullptr) return false;
        // The player lets go of the button that opened the dialog before using it.
        ReleaseAt(Form1->Client(), Background, Qt::RightButton);
        inDialog(dialog);
        Click(dialog->Button1);
        return true;
    });
    PressAt(Form1->Client(), Background, Qt::RightButton);
    EXPECT_TRUE(script.Done());
    EXPECT_TRUE(script.Unexpected().isEmpty()) << script.Unexpected().join(", ").toStdString();
}

// Numbers 7, 100 and 50 taken one after the other, and the result each leaves.
struct Move {
    int cell;
    const char* result;
};
inline constexpr Move SevenHundredAndFifty[] = {{6, "7"}, {99, "107"}, {49, "57"}};

inline std::set<int> TakenCells() {
    std::set<int> taken;
    for (int cell = 0; cell < CellCount; ++cell) {
        if (BoardState.Numbers[cell / 10][cell % 10] == 0) taken.insert(cell);
    }
    return taken;
}

// A cleared board: every number taken, result 0, no press in progress.
inline void ClearBoard() {
    for (auto& row : BoardState.Numbers) {
        for (int32_t& number : row) number = 0;
    }
    BoardState.Play[Slot::Total] = 0;
}
