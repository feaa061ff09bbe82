#include "Fonts.h"

namespace {

const QString PGothic = QStringLiteral("ＭＳ Ｐゴシック");
const QString Mincho = QStringLiteral("ＭＳ 明朝");

QFont FontOf(const QString& family, int pixels) {
    QFont font(family);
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
