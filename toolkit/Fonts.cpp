// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Fonts.h"

#include <fontconfig/fontconfig.h>

#include <cstdio>
#include <system_error>

#include "Messages.h"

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

namespace {

// Asked of fontconfig itself: a font has a family name in each language its makers gave, and
// the toolkit lists only the one that suits the desktop's language (IPA Pゴシック under a
// Japanese locale), so a list of its names would have to know them all. A family pattern
// matches any of them, and the search runs over the set fontconfig has already loaded.
bool FamilyInstalled(const char* family) {
    FcPattern* pattern = FcPatternCreate();
    if (pattern == nullptr) return true;  // nothing to ask with: no word rather than a false one
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcObjectSet* wanted = FcObjectSetBuild(FC_FAMILY, nullptr);
    FcFontSet* fonts = wanted == nullptr ? nullptr : FcFontList(nullptr, pattern, wanted);
    const bool found = fonts == nullptr || fonts->nfont > 0;
    if (fonts != nullptr) FcFontSetDestroy(fonts);
    if (wanted != nullptr) FcObjectSetDestroy(wanted);
    FcPatternDestroy(pattern);
    return found;
}

}  // namespace

void WarnOfMissingFonts() {
    struct StandIn {
        const char* family;
        const char* name;
        const char* package;
    };
    // By the fonts' own names: QFontDatabase::hasFamily would first have fontconfig resolve each
    // name as an alias, which costs every start-up about half a millisecond and finds nothing
    // more.
    for (const StandIn& font : {StandIn{"IPAPGothic", "IPA P Gothic", "fonts-ipafont-gothic"},
                                StandIn{"IPAMincho", "IPA Mincho", "fonts-ipafont-mincho"}}) {
        if (FamilyInstalled(font.family)) continue;
        std::fprintf(stderr, "%s\n", StartupMessage::MissingFont(font.name, font.package).c_str());
    }
}

QFont PGothicFont(int pixels) { return FontOf(PGothic, pixels); }

QFont MinchoFont(int pixels) { return FontOf(Mincho, pixels); }
