// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <ostream>
#include <vector>

#include "Rules.h"

// One call the rules made on the window, with the cell they named for a stamp.
struct ViewCall {
    enum Kind { Board, Mark, Pressed, Total };
    Kind kind;
    int32_t a = 0;  // row of a stamp, or the total shown
    int32_t b = 0;  // column of a stamp

    friend bool operator==(const ViewCall&, const ViewCall&) = default;
    friend std::ostream& operator<<(std::ostream& out, const ViewCall& call) {
        switch (call.kind) {
            case Board:
                return out << "DrawBoard";
            case Mark:
                return out << "StampMark(" << call.a << "," << call.b << ")";
            case Pressed:
                return out << "StampPressedCell(" << call.a << "," << call.b << ")";
            case Total:
                return out << "ShowTotal(" << call.a << ")";
        }
        return out;
    }
};

inline ViewCall DrawnBoard() { return {ViewCall::Board}; }
inline ViewCall MarkOn(int row, int col) { return {ViewCall::Mark, row, col}; }
inline ViewCall PressedMarkOn(int row, int col) { return {ViewCall::Pressed, row, col}; }
inline ViewCall Shown(int total) { return {ViewCall::Total, total}; }

class RecordingView : public BoardView {
public:
    void DrawBoard() override { calls.push_back(DrawnBoard()); }
    void StampMark(int32_t row, int32_t col) override { calls.push_back(MarkOn(row, col)); }
    void StampPressedCell(int32_t row, int32_t col) override {
        calls.push_back(PressedMarkOn(row, col));
    }
    void ShowTotal(int32_t total) override { calls.push_back(Shown(total)); }

    std::vector<int32_t> TotalsShown() const {
        std::vector<int32_t> totals;
        for (const ViewCall& call : calls) {
            if (call.kind == ViewCall::Total) totals.push_back(call.a);
        }
        return totals;
    }

    std::vector<ViewCall> calls;
};
