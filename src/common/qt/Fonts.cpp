/*
 * Builds the windows' 12-pixel font from an ordered family list, so the first installed family is
 * the one used.
 */
#include "common/qt/Fonts.h"

#include <QStringList>

namespace heronfarm {

QFont SongFont() {
    QFont font;
    font.setFamilies({QStringLiteral("SimSun"), QStringLiteral("宋体"), QStringLiteral("NSimSun"),
                      QStringLiteral("Noto Sans CJK SC"), QStringLiteral("WenQuanYi Micro Hei")});
    font.setPixelSize(12);
    return font;
}

}  // namespace heronfarm
