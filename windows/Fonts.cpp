// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Fonts.h"

#include <fontconfig/fontconfig.h>

#include <QFontDatabase>
#include <QStringList>
#include <cstdio>
#include <system_error>

namespace {

const QString PGothic = QStringLiteral("ＭＳ Ｐゴシック");
const QString Mincho = QStringLiteral("ＭＳ 明朝");

QFont FontOf(const QString& family, int pixels) {
    // Asked for by the name of the font that stands in. The Windows name finds it through the
    // substitution too, but only after a fontconfig search for each script of each font: some
    // milliseconds of every start-up.
    QFont font(QFont::substitute(family));
    font.setPixelSize(pixels);
    return font;
}

}  // namespace

TFontConfigurationLoad::TFontConfigurationLoad() {
    try {
        thread_ = std::thread([] { FcInit(); });
    } catch (const std::system_error&) {
        // No thread to spare: the toolkit sets fontconfig up itself when it needs it.
    }
}

TFontConfigurationLoad::~TFontConfigurationLoad() { Wait(); }

void TFontConfigurationLoad::Wait() {
    if (thread_.joinable()) thread_.join();
}

void InstallFontSubstitutes() {
    // IPA P Gothic has the metrics of MS P Gothic; without the mapping fontconfig picks DejaVu.
    QFont::insertSubstitution(PGothic, QStringLiteral("IPAPGothic"));
    QFont::insertSubstitution(Mincho, QStringLiteral("IPAMincho"));
}

void WarnOfMissingFonts() {
    struct StandIn {
        const char* family;
        const char* name;
        const char* package;
    };
    // Looked for among the installed families by name. QFontDatabase::hasFamily would first have
    // fontconfig resolve each name as an alias, which costs every start-up about half a
    // millisecond and finds nothing more: the names are the fonts' own.
    const QStringList installed = QFontDatabase::families();
    for (const StandIn& font : {StandIn{"IPAPGothic", "IPA P Gothic", "fonts-ipafont-gothic"},
                                StandIn{"IPAMincho", "IPA Mincho", "fonts-ipafont-mincho"}}) {
        if (installed.contains(QLatin1String(font.family), Qt::CaseInsensitive)) continue;
        std::fprintf(stderr,
                     "Sorimba: the font %s is not installed, so Japanese captions may show as "
                     "empty boxes; install the Debian package %s.\n",
                     font.name, font.package);
    }
}

QFont PGothicFont(int pixels) { return FontOf(PGothic, pixels); }

QFont MinchoFont(int pixels) { return FontOf(Mincho, pixels); }
