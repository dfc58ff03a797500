#include "shell/qt/StartupWarning.h"

#include <QTimer>
#include <utility>

#include "common/CommandErrors.h"
#include "shell/qt/MainWindow.h"

namespace heronfarm {

void WarnOnceShown(MainWindow& window, Dialogs& dialogs, std::string text) {
    auto warn = [&dialogs, text = std::move(text)] {
        dialogs.ShowMessage(text, kApplicationTitle, DialogIcon::Warning, DialogButtons::Ok);
    };
    // Queued, so that the window is painted behind its box and the box's loop starts afresh.
    if (window.isVisible()) {
        QTimer::singleShot(0, &window, std::move(warn));
    } else {
        QObject::connect(
            &window, &MainWindow::firstShown, &window, std::move(warn),
            static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::SingleShotConnection));
    }
}

}  // namespace heronfarm
