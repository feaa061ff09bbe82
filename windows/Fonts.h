// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QFont>

// The layouts name the Windows fonts; on Linux the IPA fonts stand in for them. The mapping
// must be installed before the first window is built.
void InstallFontSubstitutes();

// One line on stderr for each stand-in font that is not installed, naming the Debian package
// that brings it: without them every Japanese caption is drawn as empty boxes. The program runs
// on regardless. Needs the application object.
void WarnOfMissingFonts();

// "ＭＳ Ｐゴシック" and "ＭＳ 明朝" at a character height in pixels.
QFont PGothicFont(int pixels);
QFont MinchoFont(int pixels);
