// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

#include "RecordingView.h"
#include "Rules.h"
#include "TestSupport.h"

namespace {

constexpr int Huge = std::numeric_limits<int>::max();
constexpr int Tiny = std::numeric_limits<int>::min();
constexpr int Ignored = NoCell;

struct HitCase {
    int scale;
    int x;
    int y;
    int cell;  // Ignored when the press must be ignored
};

std::ostream& operator<<(std::ostream& out, const HitCase& c) {
    return out << "scale " << c.scale << " (" << c.x << ", " << c.y << ")";
}

TBoardState RecordAtScale(int scale) {
    TBoardState state = SetUpRecord();
    if (scale == 2) ZoomInLayout(state);
    return state;
}

class HitTestTable : public testing::TestWithParam<HitCase> {};

}  // namespace

TEST_P(HitTestTable, MapsPositionToCellOrIgnoresIt) {
    const HitCase& c = GetParam();
    TBoardState state = RecordAtScale(c.scale);
    const int cell = CellAt(state, c.x, c.y);
    EXPECT_EQ(cell, c.cell);
    // The pointer's left press there: it takes the number on its cell, or changes nothing.
    state.Play[Slot::PressedCell] = 55;
    const TBoardState before = state;
    RecordingView view;
    PressCell(state, cell, MouseButton::Left, view);
    if (c.cell == Ignored) {
        EXPECT_EQ(std::memcmp(&state, &before, sizeof state), 0)
            << "an ignored press changed the record";
        EXPECT_TRUE(view.calls.empty());
    } else {
        EXPECT_EQ(state.Play[Slot::PressedCell], c.cell);
        EXPECT_EQ(state.Play[Slot::ButtonDown], 1);
        EXPECT_EQ(state.Numbers[c.cell / 10][c.cell % 10], 0);
        EXPECT_EQ(view.TotalsShown().size(), 1u);
    }
}

INSTANTIATE_TEST_SUITE_P(
    NormalSize, HitTestTable,
    testing::Values(
        HitCase{1, 20, 20, 0}, HitCase{1, 39, 39, 0}, HitCase{1, 40, 20, 1}, HitCase{1, 20, 40, 10},
        HitCase{1, 219, 219, 99}, HitCase{1, 219, 20, 9}, HitCase{1, 20, 219, 90},
        HitCase{1, 139, 160, 75}, HitCase{1, 19, 100, Ignored}, HitCase{1, 100, 19, Ignored},
        HitCase{1, 220, 100, Ignored}, HitCase{1, 100, 220, Ignored}, HitCase{1, 220, 220, Ignored},
        HitCase{1, 19, 19, Ignored}, HitCase{1, 0, 0, Ignored}, HitCase{1, -1, 100, Ignored},
        HitCase{1, 100, -1, Ignored}, HitCase{1, -20, -20, Ignored}, HitCase{1, 239, 239, Ignored},
        HitCase{1, 500, 300, Ignored}, HitCase{1, 999, 749, Ignored}, HitCase{1, 100, 439, Ignored},
        HitCase{1, Huge, 100, Ignored}, HitCase{1, 100, Huge, Ignored},
        HitCase{1, Tiny, 100, Ignored}, HitCase{1, 100, Tiny, Ignored},
        HitCase{1, Huge, Huge, Ignored}, HitCase{1, Tiny, Tiny, Ignored}));

INSTANTIATE_TEST_SUITE_P(
    Magnified, HitTestTable,
    testing::Values(HitCase{2, 40, 40, 0}, HitCase{2, 79, 79, 0}, HitCase{2, 80, 40, 1},
                    HitCase{2, 40, 80, 10}, HitCase{2, 439, 439, 99}, HitCase{2, 439, 40, 9},
                    HitCase{2, 40, 439, 90}, HitCase{2, 20, 20, Ignored}, HitCase{2, 219, 219, 44},
                    HitCase{2, 230, 100, 14}, HitCase{2, 39, 100, Ignored},
                    HitCase{2, 100, 39, Ignored}, HitCase{2, 440, 40, Ignored},
                    HitCase{2, 40, 440, Ignored}, HitCase{2, 440, 440, Ignored},
                    HitCase{2, 479, 479, Ignored}, HitCase{2, -40, 100, Ignored},
                    HitCase{2, 100, -40, Ignored}, HitCase{2, 500, 300, Ignored},
                    HitCase{2, Huge, Huge, Ignored}, HitCase{2, Tiny, Tiny, Ignored},
                    HitCase{2, Tiny, 100, Ignored}, HitCase{2, 100, Huge, Ignored}));

TEST(CellAt, EveryAcceptedPixelNamesTheCellItLiesIn) {
    for (int scale : {1, 2}) {
        TBoardState state = RecordAtScale(scale);
        const int cellSize = 20 * scale;
        for (int y = -5; y < 250 * scale; ++y) {
            for (int x = -5; x < 250 * scale; x += 3) {
                const bool inside =
                    x >= cellSize && x < 11 * cellSize && y >= cellSize && y < 11 * cellSize;
                const int expected = inside ? 10 * (y / cellSize - 1) + (x / cellSize - 1) : NoCell;
                ASSERT_EQ(CellAt(state, x, y), expected)
                    << "scale " << scale << " at " << x << "," << y;
            }
        }
    }
}

namespace {

void ExpectLayout(const TBoardState& state, int scale) {
    EXPECT_EQ(state.Scale, scale);
    EXPECT_EQ(state.ZoomStep, 2);
    EXPECT_EQ(state.BoardLeft, 20 * scale);
    EXPECT_EQ(state.BoardTop, 20 * scale);
    EXPECT_EQ(state.CellSize, 20 * scale);
    EXPECT_EQ(state.BoardWidth, 240 * scale);
    EXPECT_EQ(state.BoardHeight, 240 * scale);
    for (int r = 0; r < BoardSide; ++r) {
        for (int c = 0; c < BoardSide; ++c) {
            ASSERT_EQ(state.CellX[r][c], 20 * scale - 1 + 20 * scale * c) << r << "," << c;
            ASSERT_EQ(state.CellY[r][c], 20 * scale - 1 + 20 * scale * r) << r << "," << c;
        }
    }
}

// What the zoom button does to the model, around the window's own resizing.
void ToggleZoom(TBoardState& state, BoardView& view) {
    if (state.Scale < 2) {
        ZoomInLayout(state);
    } else {
        ZoomOutLayout(state);
    }
    RedrawAfterZoom(state, view);
}

}  // namespace

TEST(Zoom, InAndOutAgainRestoresEveryLayoutValue) {
    TBoardState state = SetUpRecord();
    RecordingView view;
    ExpectLayout(state, 1);
    ToggleZoom(state, view);
    ExpectLayout(state, 2);
    ToggleZoom(state, view);
    ExpectLayout(state, 1);
    for (int c = 0; c < BoardSide; ++c) EXPECT_EQ(state.CellX[4][c], 19 + 20 * c);
    ToggleZoom(state, view);
    ExpectLayout(state, 2);
}

TEST(Zoom, MarkRectanglesSitOnePixelAboveAndLeftOfTheCell) {
    TBoardState state = SetUpRecord();
    RecordingView view;
    struct Rect {
        int left, top, right, bottom;
    };
    auto markOf = [&](int r, int c) {
        return Rect{state.CellX[r][c], state.CellY[r][c], state.CellX[r][c] + state.CellSize,
                    state.CellY[r][c] + state.CellSize};
    };
    auto expectRect = [](Rect got, Rect want) {
        EXPECT_EQ(got.left, want.left);
        EXPECT_EQ(got.top, want.top);
        EXPECT_EQ(got.right, want.right);
        EXPECT_EQ(got.bottom, want.bottom);
    };
    expectRect(markOf(0, 0), {19, 19, 39, 39});
    expectRect(markOf(9, 9), {199, 199, 219, 219});
    ToggleZoom(state, view);
    expectRect(markOf(0, 0), {39, 39, 79, 79});
    expectRect(markOf(9, 9), {399, 399, 439, 439});
}

TEST(Zoom, BareBoardGetsNoMark) {
    TBoardState state(0);
    state.NumberCells(1);
    state.Play[Slot::MarkRow] = 6;
    state.Play[Slot::MarkCol] = 2;
    RecordingView view;
    ToggleZoom(state, view);
    EXPECT_EQ(view.calls, std::vector<ViewCall>{DrawnBoard()});
    EXPECT_EQ(state.Play[Slot::MarkRow], 6);
    EXPECT_EQ(state.Play[Slot::MarkCol], 2);
}

TEST(Zoom, EmptiedBoardGetsAllHundredMarksRowByRow) {
    TBoardState state(0);
    state.NumberCells(0);  // cell 0 holds 0 as well, so every cell reads taken
    for (auto& row : state.Numbers) {
        for (int32_t& number : row) number = 0;
    }
    RecordingView view;
    ToggleZoom(state, view);
    std::vector<ViewCall> expected{DrawnBoard()};
    for (int r = 0; r < BoardSide; ++r) {
        for (int c = 0; c < BoardSide; ++c) expected.push_back(MarkOn(r, c));
    }
    EXPECT_EQ(view.calls, expected);
}

TEST(Zoom, RemarksExactlyTheTakenCellsAndKeepsThePlay) {
    TBoardState state = SetUpRecord();  // number 1 is already gone
    RecordingView view;
    for (int number : {57, 13, 100, 4}) {
        const Point p = CentreOfNumber(state, number);
        PressCell(state, CellAt(state, p.x, p.y), MouseButton::Left, view);
        ReleaseRule(state, view);
    }
    // A press still held across the zoom.
    const Point held = CentreOfNumber(state, 31);
    PressCell(state, CellAt(state, held.x, held.y), MouseButton::Left, view);
    state.RandomRemoval = 0;
    state.CountChosen = 1;
    const TBoardState before = state;

    for (int scale : {2, 1}) {
        view.calls.clear();
        ToggleZoom(state, view);
        ASSERT_EQ(state.Scale, scale);
        EXPECT_EQ(view.calls,
                  (std::vector<ViewCall>{DrawnBoard(), MarkOn(0, 0), MarkOn(0, 3), MarkOn(1, 2),
                                         MarkOn(3, 0), MarkOn(5, 6), MarkOn(9, 9)}));
        EXPECT_EQ(std::memcmp(state.Numbers, before.Numbers, sizeof state.Numbers), 0);
        for (int slot = 0; slot < PlaySlotCount; ++slot) {
            if (slot == Slot::MarkRow || slot == Slot::MarkCol) continue;
            EXPECT_EQ(state.Play[slot], before.Play[slot]) << "play slot " << slot;
        }
        EXPECT_EQ(state.Play[Slot::MarkRow], 9);
        EXPECT_EQ(state.Play[Slot::MarkCol], 9);
        EXPECT_EQ(state.RandomRemoval, 0);
        EXPECT_EQ(state.CountChosen, 1);
    }
}

TEST(Zoom, ChangesNoResultOfThePresses) {
    // 7, 100, 50 with a zoom before each press gives the same totals as without.
    TBoardState state = SetUpRecord();
    RecordingView view;
    for (int number : {7, 100, 50}) {
        ToggleZoom(state, view);
        const Point p = CentreOfNumber(state, number);
        PressCell(state, CellAt(state, p.x, p.y), MouseButton::Left, view);
        ReleaseRule(state, view);
    }
    EXPECT_EQ(view.TotalsShown(), (std::vector<int32_t>{7, 107, 57}));
    EXPECT_EQ(state.Scale, 2);
}
