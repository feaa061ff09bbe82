// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "BoardRecorder.h"

// Gives the recorder the record file of this user, written while the viewer's switch is on.
void KeepPracticeRecord(TBoardRecorder& recorder);
