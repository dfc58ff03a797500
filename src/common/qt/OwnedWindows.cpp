/*
 * Restores a minimized window by clearing only its minimized flag, then shows, raises and
 * activates it.
 */
#include "common/qt/OwnedWindows.h"

namespace heronfarm {

void BringUp(QWidget* window) {
    if (window->isMinimized()) {
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    }
    window->show();
    window->raise();
    window->activateWindow();
}

}  // namespace heronfarm
