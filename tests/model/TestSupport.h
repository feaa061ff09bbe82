// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <vector>

#include "BoardState.h"
#include "Clock.h"
#include "Random.h"
#include "Rules.h"

// An independent copy of the generator's step, to count and predict draws.
inline uint64_t ReferenceStep(uint64_t state) { return state * 0x0000015A00004E35ULL + 1; }
inline int32_t ReferenceValue(uint64_t stateAfterStep) {
    return static_cast<int32_t>((stateAfterStep >> 32) & 0x7FFFFFFF);
}

// How many draws lead from one generator state to another; -1 if more than `limit`.
inline int DrawsBetween(uint64_t before, uint64_t after, int limit = 1000) {
    for (int n = 0; n <= limit; ++n) {
        if (before == after) return n;
        before = ReferenceStep(before);
    }
    return -1;
}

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
