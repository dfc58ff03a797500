/*
 * Loads Qt's own zh_CN catalogues for Qt's base widgets and for WebEngine from Qt's translations
 * directory, and installs each one that loads. The returned list names only the catalogues that
 * are now active.
 */
#include "common/qt/Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace heronfarm {

QStringList InstallChineseTranslations(QCoreApplication& app) {
    const QString directory = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    QStringList installed;
    // qtwebengine's catalogue exists only where Qt WebEngine's translations are installed.
    for (const QString& catalogue :
         {QStringLiteral("qtbase_zh_CN"), QStringLiteral("qtwebengine_zh_CN")}) {
        // Parented to app, so an installed translator lives as long as the application.
        auto* translator = new QTranslator(&app);
        if (translator->load(catalogue, directory) &&
            QCoreApplication::installTranslator(translator)) {
            installed << catalogue;
        } else {
            // A catalogue that did not load, or did not install, is freed at once rather than kept
            // until the application exits.
            delete translator;
        }
    }
    return installed;
}

}  // namespace heronfarm
