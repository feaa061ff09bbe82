// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "Image.h"

// The "photographs": the celebration's background, its flower cut-out with the mask that goes
// with it, and the close-up that marks a taken cell.
IndexedImage DrawBackgroundPhoto();
IndexedImage DrawFlowerPicture();
IndexedImage DrawFlowerMask();  // 1 bit: 0 black inside the flower, 1 white
IndexedImage DrawMarkPicture();
IndexedImage DrawMarkMask();
