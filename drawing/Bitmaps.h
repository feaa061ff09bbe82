// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QImage>

// Windows bitmaps and icons of the layout the game's own pictures have, read here rather than by
// QImage: Qt's readers scan the image-format plugins, and load some of them, on first use, which
// start-up would pay for files whose layout is known. Every size and offset in a file is checked
// against its length; anything this does not read gives a null image.

// An uncompressed .bmp of 1, 4, 8, 24 or 32 bits per pixel, as opaque RGB32.
QImage DecodeBmp(const QByteArray& file);

// The first image of an .ico (a bitmap of 1, 4, 8, 24 or 32 bits per pixel, with its AND mask,
// at most 256 by 256), as ARGB32: transparent black where the mask is set, and for 32 bits per
// pixel the image's own alpha.
QImage DecodeIco(const QByteArray& file);
