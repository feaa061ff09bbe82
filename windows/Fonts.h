#pragma once

#include <QFont>

// The layouts name the Windows fonts; on Linux the IPA fonts stand in for them. The mapping
// must be installed before the first window is built.
void InstallFontSubstitutes();

// "ＭＳ Ｐゴシック" and "ＭＳ 明朝" at a character height in pixels.
QFont PGothicFont(int pixels);
QFont MinchoFont(int pixels);
