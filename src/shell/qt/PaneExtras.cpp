/*
 * Keeps a mute switch loaded from Setup.ini and applies it to the page of every added view, again
 * each time a view starts a load. setMuted changes the views, then writes the switch back.
 * saveScreenshot grabs a widget as PNG into a folder under the user's Pictures folder, picking a
 * file name not yet used and writing through QSaveFile.
 */
#include "shell/qt/PaneExtras.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPixmap>
#include <QSaveFile>
#include <QStandardPaths>
#include <QWebEnginePage>
#include <QWebEngineView>

#include "common/CommandErrors.h"
#include "common/Errors.h"
#include "common/IniFile.h"
#include "shell/PaneOptions.h"

namespace heronfarm {

PaneExtras::PaneExtras(Dialogs& dialogs, std::filesystem::path setupIni, QObject* parent)
    : QObject(parent),
      dialogs_(dialogs),
      setupIni_(std::move(setupIni)),
      muted_(LoadMuteGame(IniFile(setupIni_))) {}

void PaneExtras::addView(QWebEngineView* view) {
    views_.emplace_back(view);
    applyTo(view);
    // A page put into the view later starts with sound; each load puts the switch on it again.
    connect(view, &QWebEngineView::loadStarted, this, [this, view] { applyTo(view); });
}

// Skips a null view or a view without a page.
void PaneExtras::applyTo(QWebEngineView* view) const {
    if (view != nullptr && view->page() != nullptr) view->page()->setAudioMuted(muted_);
}

void PaneExtras::setMuted(bool muted) {
    muted_ = muted;
    for (const auto& view : views_) applyTo(view);
    // The ini is opened anew for each save, inside RunCommand with dialogs_.
    RunCommand(dialogs_, [this] {
        IniFile ini(setupIni_);
        SaveMuteGame(ini, muted_);
    });
}

QString PaneExtras::screenshotFolder() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::PicturesLocation))
        .filePath(QString::fromLatin1(kScreenshotFolder));
}

QString PaneExtras::saveScreenshot(QWidget* view) const {
    if (view == nullptr) throw AppError("没有可截图的页面。");
    const QImage picture = view->grab().toImage();
    const QString folder = screenshotFolder();
    auto failed = [](const QString& path, const QString& reason) {
        return FileError(kScreenshotFailedPrefix + QDir::toNativeSeparators(path).toStdString() +
                             "\n" + reason.toStdString(),
                         reason.toStdString());
    };
    if (!QDir().mkpath(folder)) throw failed(folder, QStringLiteral("无法创建文件夹"));
    const QDateTime now = QDateTime::currentDateTime();
    const LocalDateTime at{now.date().year(), now.date().month(),  now.date().day(),
                           now.time().hour(), now.time().minute(), now.time().second()};
    QString path;
    // Names for the same second differ by attempt, starting at 1, until one is not taken.
    for (int attempt = 1;; ++attempt) {
        path = QDir(folder).filePath(QString::fromStdString(ScreenshotFileName(at, attempt)));
        if (!QFileInfo::exists(path)) break;
    }
    // QSaveFile writes to a temporary file that commit moves into place; cancelWriting discards a
    // partial image.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) throw failed(path, file.errorString());
    if (!picture.save(&file, "PNG")) {
        file.cancelWriting();
        throw failed(path, QStringLiteral("无法写入图片"));
    }
    if (!file.commit()) throw failed(path, file.errorString());
    return path;
}

}  // namespace heronfarm
