// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "FileFormats.h"
#include "Image.h"

// The program's own picture: a pink flower on a green board cell in a blue frame (the main
// icon), or the flower alone with two leaves (the dialogs' icon). Drawn from shapes, so any
// size can be rendered.
enum class IconKind { Main, Dialog };

// A 16 x 16 icon in the 16 standard colours with its transparency mask.
IconImage DrawIcon(IconKind kind);

// The icon at any size in full colour with soft edges, for launchers.
RgbaImage DrawIconRgba(IconKind kind, int size);

// The about box's 55 x 55 logo, with a 256-colour palette of its own.
IndexedImage DrawAboutPicture();
