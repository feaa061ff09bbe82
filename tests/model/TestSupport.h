// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <vector>

#include "BoardState.h"
#include "Clock.h"
#include "Random.h"
#include "ReferenceRandom.h"
#include "Rules.h"

// Clock readings handed out one per call; the last one repeats.
class ScriptedClock {
public:
    explicit ScriptedClock(std::vector<int> readings) {
        Readings() = std::move(readings);
        Calls() = 0;
        previous_ = SetSecondsSource(&Read);
    }
    ~ScriptedClock() { SetSecondsSource(previous_); }
    ScriptedClock(const ScriptedClock&) = delete;
    ScriptedClock& operator=(const ScriptedClock&) = delete;

    static void Set(std::vector<int> readings) {
        Readings() = std::move(readings);
        Calls() = 0;
    }
    static int CallCount() { return Calls(); }

private:
    static std::vector<int>& Readings() {
        static std::vector<int> readings;
        return readings;
    }
    static int& Calls() {
        static int calls = 0;
        return calls;
    }
    static int Read() {
        const auto& readings = Readings();
        const int index = Calls()++;
        if (readings.empty()) return 0;
        return index < static_cast<int>(readings.size()) ? readings[index] : readings.back();
    }

    SecondsSource previous_;
};

// The number on a cell of a freshly numbered board sits at this play-surface position, at the
// record's current magnification.
struct Point {
    int x;
    int y;
};
inline Point CentreOfNumber(const TBoardState& state, int number) {
    const int cell = number - 1;
    const int half = state.CellSize / 2;
    return {state.BoardLeft + (cell % BoardSide) * state.CellSize + half,
            state.BoardTop + (cell / BoardSide) * state.CellSize + half};
}

// A record as the main window leaves it after its set-up.
inline TBoardState SetUpRecord() {
    TBoardState state(0);
    struct : BoardView {
        void DrawBoard() override {}
        void StampMark(int32_t, int32_t) override {}
        void StampPressedCell(int32_t, int32_t) override {}
        void ShowTotal(int32_t) override {}
    } silent;
    SetUpBoard(state, silent);
    return state;
}
