#pragma once

#include <QStringList>

class QCoreApplication;

namespace heronfarm {

// Installs Qt's own Chinese catalogues (standard buttons, edit and page context menus) from Qt's
// translations directory, whatever the system's language. Returns the catalogues installed.
QStringList InstallChineseTranslations(QCoreApplication& app);

}  // namespace heronfarm
