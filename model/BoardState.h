// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>

// The one game record. Plain integers and fixed arrays on purpose: the windows and the rules
// read and write the fields directly, and nothing here notifies anybody.

inline constexpr int BoardSide = 10;
inline constexpr int CellCount = BoardSide * BoardSide;
inline constexpr int PlaySlotCount = 16;
inline constexpr int TextSlotCount = 13;
inline constexpr int TextSlotSize = 20;  // 19 CP932 bytes and the terminating zero

// Slots of TBoardState::Play. Slots 5 to 12 carry nothing.
namespace Slot {
enum : int {
    PressedCell = 0,
    PressedRow = 1,
    PressedCol = 2,
    ButtonDown = 3,
    PressCounted = 4,
    Total = 13,
    MarkRow = 14,
    MarkCol = 15,
};
}

struct TBoardState {
    int32_t Scale;
    int32_t ZoomStep;
    int32_t BoardLeft;
    int32_t BoardWidth;
    int32_t BoardTop;
    int32_t BoardHeight;
    int32_t CellSize;
    int32_t Reserved;
    int32_t RandomRemoval;
    int32_t CountChosen;
    int32_t CellX[BoardSide][BoardSide];
    int32_t CellY[BoardSide][BoardSide];
    int32_t Numbers[BoardSide][BoardSide];
    int32_t Play[PlaySlotCount];
    // The constructor does not write the texts; the global starts zero-filled, and a local record
    // starts with the same empty slots thanks to this initialiser.
    char Texts[TextSlotCount][TextSlotSize]{};

    explicit TBoardState(int32_t playInit);

    void SetCellOrigins(int32_t first, int32_t step);
    void NumberCells(int32_t first);
    // Multiplies the layout by the Scale the caller has already stored.
    void ScaleUp();
    // Divides the layout by ZoomStep.
    void ScaleDown();
};

extern TBoardState BoardState;
