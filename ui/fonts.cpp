/*
 * Builds fonts from ordered lists of family names, which Qt tries from first to last, so text
 * still gets a Japanese font where the first names are not installed.
 */
#include "ui/fonts.h"

#include <QStringList>

namespace kestrow::ui {
namespace {

QFont font_of(const QStringList& families, int pixel_height) {
    QFont font;
    font.setFamilies(families);
    // A size in pixels, not points, keeps the text height independent of the screen's dpi, as the
    // fixed pixel layouts need.
    font.setPixelSize(pixel_height);
    return font;
}

}  // namespace

QFont proportional_gothic(int pixel_height) {
    return font_of({QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("MS PGothic"),
                    QStringLiteral("IPAPGothic"), QStringLiteral("IPAGothic"),
                    QStringLiteral("Noto Sans CJK JP")},
                   pixel_height);
}

QFont fixed_gothic(int pixel_height) {
    return font_of(
        {QStringLiteral("ＭＳ ゴシック"), QStringLiteral("MS Gothic"), QStringLiteral("IPAGothic"),
         QStringLiteral("Noto Sans Mono CJK JP"), QStringLiteral("Noto Sans CJK JP")},
        pixel_height);
}

}  // namespace kestrow::ui
