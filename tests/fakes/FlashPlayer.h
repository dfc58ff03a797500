#pragma once

#include <QColor>
#include <QImage>
#include <QString>
#include <QWebEngineProfile>
#include <QWidget>

#include "panes/qt/FlashEmulation.h"

namespace heronfarm::testing {

// Lets the pages of `profile` play Flash with the player files of this build.
inline void InstallTestFlashPlayer(QWebEngineProfile* profile) {
    InstallFlashEmulation(profile, QStringLiteral(HERONFARM_RUFFLE_BUILD_DIR));
}

// Pixels of `view` in exactly the colour `hex` ("#rrggbb"); a solid fill that the player drew
// keeps its colour exactly, unlike the edges of shapes.
inline int PixelsOfColour(QWidget* view, const char* hex) {
    const QImage image = view->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRgb wanted = QColor(QString::fromLatin1(hex)).rgb();
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) count += (line[x] | 0xFF000000) == wanted ? 1 : 0;
    }
    return count;
}

}  // namespace heronfarm::testing
