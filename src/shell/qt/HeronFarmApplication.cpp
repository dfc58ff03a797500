/*
 * Overrides event delivery so that a std::exception thrown by any handler is caught and shown in a
 * critical box over the active window; the event is then reported as unhandled.
 */
#include "shell/qt/HeronFarmApplication.h"

#include <QMessageBox>
#include <exception>

#include "common/qt/QtDialogs.h"
#include "shell/WindowTitle.h"

namespace heronfarm {

HeronFarmApplication::HeronFarmApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool HeronFarmApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        QMessageBox::critical(activeWindow(), QString::fromUtf8(kApplicationTitle),
                              MessageText(error.what()));
    }
    return false;
}

}  // namespace heronfarm
