/*
 * Answers the Desktop requests with Qt's view of the primary screen, Qt's URL opener and the C
 * library's heap trimming.
 */
#include "common/qt/QtDesktop.h"

#include <malloc.h>

#include <QDesktopServices>
#include <QGuiApplication>
#include <QScreen>
#include <QUrl>

namespace heronfarm {
namespace {

ScreenRect FromQRect(const QRect& rect) {
    return {rect.left(), rect.top(), rect.width(), rect.height()};
}

}  // namespace

ScreenRect QtDesktop::Screen() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // With no primary screen the answer is a fixed 1024 by 768 rectangle at the origin.
    return screen ? FromQRect(screen->geometry()) : ScreenRect{0, 0, 1024, 768};
}

ScreenRect QtDesktop::WorkArea() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // With no primary screen the work area is the same fixed rectangle that Screen() gives.
    return screen ? FromQRect(screen->availableGeometry()) : Screen();
}

bool QtDesktop::OpenAddress(const std::string& address) {
    return QDesktopServices::openUrl(QUrl(QString::fromStdString(address)));
}

// A pad of 0 asks glibc to hand every freeable byte at the heap's top back to the system, keeping
// none in reserve.
void QtDesktop::TrimMemory() { malloc_trim(0); }

}  // namespace heronfarm
