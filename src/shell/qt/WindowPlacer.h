#pragma once

#include <QObject>
#include <QSize>
#include <filesystem>
#include <optional>

#include "common/Desktop.h"
#include "common/Dialogs.h"
#include "shell/WindowPlacement.h"

class QWidget;

namespace heronfarm {

// Puts a top-level window where Setup.ini says and keeps it there while the window manager
// frames it, maximizes, minimizes and restores it; stores the placement on request. It follows
// the window through an event filter, so the window itself needs no placement code.
class WindowPlacer final : public QObject {
  public:
    // Reads the placement (the default one when there is no Setup.ini) and gives the hidden
    // window its normal geometry.
    WindowPlacer(QWidget& window, Desktop& desktop, Dialogs& dialogs,
                 std::filesystem::path setupIni);

    // Shows the window as placed: maximized or at its stored geometry; minimized when asked.
    void showAsPlaced(bool minimized);

    // Whole-window geometry, frame included. Set before the window manager has framed the window
    // (or while it changes the frame), it is set again once the frame is known.
    WindowGeometry outerGeometry() const;
    void setOuterGeometry(const WindowGeometry& geometry);

    // The standard size at the bottom right; a maximized window gets it when restored.
    void resetPlacement();
    // Stores the placement in Setup.ini; false (the error shown) when it could not be written.
    bool savePlacement();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QSize frameExtra() const;
    bool frameKnown() const;
    void applyOuterGeometry(const WindowGeometry& geometry);
    void followFrame();
    void followStateChange();
    void setStateOnceExposed(QEvent* event);
    void askForStartState(Qt::WindowStates state, int triesLeft);

    QWidget& window_;
    Desktop& desktop_;
    Dialogs& dialogs_;
    std::filesystem::path setupIni_;
    StartPlacement startPlacement_;
    std::optional<Qt::WindowStates> stateWhenExposed_;  // a start maximized or minimized
    // The start state asked for, until the window manager has given it once.
    std::optional<Qt::WindowStates> startStateAsked_;
    // Applied when a maximized window is restored.
    std::optional<WindowGeometry> pendingNormalGeometry_;
    // The whole-window geometry being set, until the window manager's frame matches it.
    std::optional<WindowGeometry> placing_;
    QSize placedFrameExtra_;  // the frame's size when it was last set
};

}  // namespace heronfarm
