#include "Fonts.h"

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

void InstallFontSubstitutes() {
    // IPA P Gothic has the metrics of MS P Gothic; without the mapping fontconfig picks DejaVu.
    QFont::insertSubstitution(PGothic, QStringLiteral("IPAPGothic"));
    QFont::insertSubstitution(Mincho, QStringLiteral("IPAMincho"));
}

QFont PGothicFont(int pixels) { return FontOf(PGothic, pixels); }

QFont MinchoFont(int pixels) { return FontOf(Mincho, pixels); }
