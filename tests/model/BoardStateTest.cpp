// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include "BoardState.h"

namespace {

// Checks the board record as it is built, then the two methods that refill its tables: the cell
// numbers and the cell origins. The helper here compares everything the constructor argument must
// not influence; the Play slots are left to the callers, because that argument fills them.
void ExpectFreshFields(const TBoardState& state) {
    EXPECT_EQ(state.Scale, 1);
    EXPECT_EQ(state.ZoomStep, 2);
    EXPECT_EQ(state.BoardLeft, 20);
    EXPECT_EQ(state.BoardWidth, 240);
    EXPECT_EQ(state.BoardTop, 20);
    EXPECT_EQ(state.BoardHeight, 240);
    EXPECT_EQ(state.CellSize, 20);
    EXPECT_EQ(state.Reserved, 0);
    EXPECT_EQ(state.RandomRemoval, 1);
    EXPECT_EQ(state.CountChosen, 0);
    for (int r = 0; r < BoardSide; ++r) {
        for (int c = 0; c < BoardSide; ++c) {
            // Fresh numbers run from 0 to 99, row by row. A board counted from 1 needs a
            // NumberCells(1) call.
            EXPECT_EQ(state.Numbers[r][c], 10 * r + c) << r << "," << c;
            EXPECT_EQ(state.CellX[r][c], 0) << r << "," << c;
            EXPECT_EQ(state.CellY[r][c], 0) << r << "," << c;
        }
    }
    // The texts are C strings, so their contents are compared and not their addresses.
    for (const char* slot : state.Texts) EXPECT_STREQ(slot, "");
}

}  // namespace

TEST(BoardStateRecord, FreshRecordHoldsTheBuiltInValues) {
    TBoardState state(0);
    ExpectFreshFields(state);
    EXPECT_EQ(state.Numbers[0][0], 0);
    EXPECT_EQ(state.Numbers[0][9], 9);
    EXPECT_EQ(state.Numbers[9][9], 99);
    for (int32_t slot : state.Play) EXPECT_EQ(slot, 0);
}

TEST(BoardStateRecord, ArgumentFillsEveryPlaySlotAndNothingElse) {
    // A value other than 0 shows that the slots are filled from the argument and not merely
    // zeroed.
    TBoardState state(7);
    ExpectFreshFields(state);
    for (int32_t slot : state.Play) EXPECT_EQ(slot, 7);
}

// No model test touches the global, so it still reads as the program's start left it.
TEST(BoardStateRecord, GlobalIsBuiltWithZeroAndEmptyTexts) {
    ExpectFreshFields(BoardState);
    for (int32_t slot : BoardState.Play) EXPECT_EQ(slot, 0);
}

// The argument is the number of the first cell; the last one gets 1 + 99 = 100.
TEST(BoardStateRecord, NumberCellsCountsRowByRow) {
    TBoardState state(0);
    state.NumberCells(1);
    EXPECT_EQ(state.Numbers[0][0], 1);
    EXPECT_EQ(state.Numbers[0][9], 10);
    EXPECT_EQ(state.Numbers[1][0], 11);
    EXPECT_EQ(state.Numbers[9][9], 100);
    int expected = 1;
    for (const auto& row : state.Numbers) {
        for (int32_t number : row) EXPECT_EQ(number, expected++);
    }
}

// The first two fields are the arguments of SetCellOrigins; the rest name one cell and the origin
// it must get.
struct OriginsCase {
    int first;
    int step;
    int row;
    int col;
    int x;
    int y;
};

std::ostream& operator<<(std::ostream& out, const OriginsCase& c) {
    return out << "origins(" << c.first << "," << c.step << ") cell " << c.row << "," << c.col;
}

class CellOrigins : public testing::TestWithParam<OriginsCase> {};

// A column moves x and a row moves y: with origins (19, 20), row 3, column 7 lies at 19 + 7 × 20 =
// 159 and 19 + 3 × 20 = 79. Cases with different row and column catch swapped axes.
TEST_P(CellOrigins, PutsColumnsOnXAndRowsOnY) {
    const OriginsCase& c = GetParam();
    TBoardState state(0);
    state.SetCellOrigins(c.first, c.step);
    EXPECT_EQ(state.CellX[c.row][c.col], c.x);
    EXPECT_EQ(state.CellY[c.row][c.col], c.y);
}

INSTANTIATE_TEST_SUITE_P(
    Tables, CellOrigins,
    testing::Values(OriginsCase{19, 20, 3, 7, 159, 79}, OriginsCase{19, 20, 0, 0, 19, 19},
                    OriginsCase{19, 20, 9, 0, 19, 199}, OriginsCase{19, 20, 0, 9, 199, 19},
                    OriginsCase{39, 40, 9, 9, 399, 399}, OriginsCase{39, 40, 2, 5, 239, 119},
                    OriginsCase{0, 0, 9, 9, 0, 0}));

TEST(BoardStateRecord, OriginsShareXPerColumnAndYPerRow) {
    TBoardState state(0);
    state.SetCellOrigins(19, 20);
    for (int r = 0; r < BoardSide; ++r) {
        for (int c = 0; c < BoardSide; ++c) {
            EXPECT_EQ(state.CellX[r][c], 19 + 20 * c);
            EXPECT_EQ(state.CellY[r][c], 19 + 20 * r);
        }
    }
    // A second call must overwrite every entry, so zeros bring both tables back to their fresh
    // state.
    state.SetCellOrigins(0, 0);
    for (int r = 0; r < BoardSide; ++r) {
        for (int c = 0; c < BoardSide; ++c) {
            EXPECT_EQ(state.CellX[r][c], 0);
            EXPECT_EQ(state.CellY[r][c], 0);
        }
    }
}
