#pragma once

#include "common/qt/Fonts.h"

#include <QColor>
#include <QFont>
#include <QImage>

namespace heronfarm {

// The popup's pictures, drawn in code. White in the popup picture and olive in the button
// pictures are their see-through colours.
inline const QColor kPopupKeyColour{255, 255, 255};
inline const QColor kButtonKeyColour{128, 128, 0};

QImage PopupPicture();                 // 208 x 180, 24 bits a pixel
QImage CloseButtonPicture(bool down);  // 65 x 21, 24 bits a pixel

}  // namespace heronfarm
