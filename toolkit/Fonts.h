// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QFont>
#include <thread>

// The layouts name the Windows fonts; on Linux the IPA fonts stand in for them. The mapping
// must be installed before the first window is built.
void InstallFontSubstitutes();

// Fontconfig's own set-up, reading its configuration and the font cache of every font
// directory, is most of what the first text of any window costs, and it needs nothing from the
// toolkit. Started before the application object, it runs on a thread of its own while the
// toolkit connects to the display. Waited for before the first font is asked for, and at the
// latest when it goes.
class TFontConfigurationLoad {
public:
    TFontConfigurationLoad();
    ~TFontConfigurationLoad();
    TFontConfigurationLoad(const TFontConfigurationLoad&) = delete;
    TFontConfigurationLoad& operator=(const TFontConfigurationLoad&) = delete;

    void Wait();

private:
    std::thread thread_;
};

// One line on stderr for each stand-in font that is not installed, naming the Debian package
// that brings it: without them every Japanese caption is drawn as empty boxes. The program runs
// on regardless. Asks fontconfig, so it is quickest once TFontConfigurationLoad is done.
void WarnOfMissingFonts();

// "ＭＳ Ｐゴシック" and "ＭＳ 明朝" at a character height in pixels.
QFont PGothicFont(int pixels);
QFont MinchoFont(int pixels);
