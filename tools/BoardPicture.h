// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "Image.h"

// The 240 x 240 board: ten by ten green cells numbered 1 to 100 inside a two-band brick frame.
IndexedImage DrawBoardPicture();
