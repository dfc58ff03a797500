#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <filesystem>
#include <vector>

#include "common/Dialogs.h"

class QWebEngineView;
class QWidget;

namespace heronfarm {

// The game panes' mute switch and screenshots. The switch lives in Setup.ini; it mutes the
// pages' own audio only, so the reminders' alert sound still plays.
class PaneExtras final : public QObject {
    Q_OBJECT
  public:
    // Reads the mute switch from `setupIni`.
    PaneExtras(Dialogs& dialogs, std::filesystem::path setupIni, QObject* parent = nullptr);

    // A pane view to keep muted or not with the others; its page is followed when replaced.
    void addView(QWebEngineView* view);
    bool muted() const { return muted_; }
    // Applies the switch to every pane and stores it; a failed store is reported and the panes
    // follow the switch all the same.
    void setMuted(bool muted);

    // Saves a picture of the view as a PNG under the Pictures folder's HeronFarm folder and gives
    // its path. Throws FileError (Chinese text naming the file) when it cannot be written.
    QString saveScreenshot(QWidget* view) const;
    // The folder the screenshots go to.
    static QString screenshotFolder();

  private:
    void applyTo(QWebEngineView* view) const;

    Dialogs& dialogs_;
    std::filesystem::path setupIni_;
    bool muted_;
    std::vector<QPointer<QWebEngineView>> views_;
};

}  // namespace heronfarm
