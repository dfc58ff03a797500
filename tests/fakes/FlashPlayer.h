#pragma once

#include <QColor>
#include <QImage>
#include <QString>
#include <QWebEngineProfile>
#include <QWidget>
#include <cstdlib>

#include "panes/qt/FlashEmulation.h"

namespace heronfarm::testing {

// Lets the pages of `profile` play Flash with the player files of this build.
inline void InstallTestFlashPlayer(QWebEngineProfile* profile) {
    InstallFlashEmulation(profile, QStringLiteral(HERONFARM_RUFFLE_BUILD_DIR));
}

// Colours the stand-in's movies draw (sky and beds); no page of the service shows them otherwise
// in a game pane.
constexpr const char* kFriendsSky = "#78c6f4";
constexpr const char* kFriendsSoil = "#a86f3a";
constexpr const char* kSchoolSky = "#93cdf7";
constexpr const char* kSchoolSoil = "#a56c38";
constexpr const char* kOldSchoolSky = "#f3c283";
constexpr const char* kOldSchoolSoil = "#8f5e32";

// The Flash player compiles megabytes of WebAssembly first: on a busy machine that takes a while.
constexpr int kMovieWaitMs = 90000;

// Pixels of `picture` in exactly the colour `hex` ("#rrggbb"); a solid fill that the player drew
// keeps its colour exactly, unlike the edges of shapes.
inline int PixelsOfColour(const QImage& picture, const char* hex) {
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    const QRgb wanted = QColor(QString::fromLatin1(hex)).rgb();
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) count += (line[x] | 0xFF000000) == wanted ? 1 : 0;
    }
    return count;
}

inline int PixelsOfColour(QWidget* view, const char* hex) {
    return PixelsOfColour(view->grab().toImage(), hex);
}

// Pixels of `view` within `tolerance` of the colour `hex` in each channel: the player draws text
// a step off its colour (#c2255c as #c1245b), and only glyph edges stray further.
inline int PixelsNearColour(QWidget* view, const char* hex, int tolerance) {
    const QImage image = view->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QColor wanted(QString::fromLatin1(hex));
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            count += std::abs(qRed(line[x]) - wanted.red()) <= tolerance &&
                             std::abs(qGreen(line[x]) - wanted.green()) <= tolerance &&
                             std::abs(qBlue(line[x]) - wanted.blue()) <= tolerance
                         ? 1
                         : 0;
        }
    }
    return count;
}

}  // namespace heronfarm::testing
