#include "shell/qt/WindowPlacer.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include "common/CommandErrors.h"
#include "common/Errors.h"
#include "common/IniFile.h"

namespace heronfarm {

WindowPlacer::WindowPlacer(QWidget& window, Desktop& desktop, Dialogs& dialogs,
                           std::filesystem::path setupIni)
    : QObject(&window),
      window_(window),
      desktop_(desktop),
      dialogs_(dialogs),
      setupIni_(std::move(setupIni)) {
    const ScreenRect workArea = desktop_.WorkArea();
    if (std::filesystem::exists(setupIni_)) {
        startPlacement_ = LoadWindowPlacement(IniFile(setupIni_), workArea);
    } else {
        startPlacement_ = {false, DefaultPlacement(workArea)};
    }
    setOuterGeometry(startPlacement_.geometry);
    window_.installEventFilter(this);
}

void WindowPlacer::showAsPlaced(bool minimized) {
    Qt::WindowStates state = Qt::WindowNoState;
    if (startPlacement_.maximized) {
        // Restoring it later gives the standard size at the restored place.
        pendingNormalGeometry_ = startPlacement_.geometry;
        state |= Qt::WindowMaximized;
    }
    if (minimized) state |= Qt::WindowMinimized;
    window_.show();
    if (state != Qt::WindowNoState) {
        // A window manager may ignore the state a window asks for before it is mapped: the state
        // is set once the window manager has shown the window.
        stateWhenExposed_ = state;
        window_.windowHandle()->installEventFilter(this);
    }
}

bool WindowPlacer::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_.windowHandle()) {
        setStateOnceExposed(event);
        return false;
    }
    if (watched != &window_) return false;
    switch (event->type()) {
        case QEvent::Resize:
        case QEvent::Move:
            // Framing the window moves and resizes its inside.
            followFrame();
            break;
        case QEvent::WindowStateChange:
            followStateChange();
            break;
        default:
            break;
    }
    return false;
}

WindowGeometry WindowPlacer::outerGeometry() const {
    // The native window knows the frame the window manager has last told; the widget may not yet.
    const QWindow* native = window_.windowHandle();
    const QRect frame = native ? native->frameGeometry() : window_.frameGeometry();
    return {frame.left(), frame.top(), frame.width(), frame.height()};
}

void WindowPlacer::setStateOnceExposed(QEvent* event) {
    if (!stateWhenExposed_ || event->type() != QEvent::Expose ||
        !window_.windowHandle()->isExposed())
        return;
    const Qt::WindowStates state = *stateWhenExposed_;
    stateWhenExposed_.reset();
    QTimer::singleShot(0, this, [this, state] { askForStartState(state, 5); });
}

// A window manager still taking the window on may drop a state asked for at its first showing
// (openbox does now and then when busy): the state is asked for again until it holds. Once it
// has held, a change is the user's (a restore at once after the start) and stays.
void WindowPlacer::askForStartState(Qt::WindowStates state, int triesLeft) {
    startStateAsked_ = state;
    window_.setWindowState(state);
    if (triesLeft <= 1) {
        startStateAsked_.reset();
        return;
    }
    QTimer::singleShot(300, this, [this, state, triesLeft] {
        if (!startStateAsked_) return;
        const bool minimizedAsAsked =
            !(state & Qt::WindowMinimized) ||
            (window_.isMinimized() && !window_.windowHandle()->isExposed());
        if (window_.windowState() != state || !minimizedAsAsked) {
            askForStartState(state, triesLeft - 1);
        } else {
            startStateAsked_.reset();
        }
    });
}

QSize WindowPlacer::frameExtra() const {
    const QWindow* native = window_.windowHandle();
    if (!native) return window_.frameGeometry().size() - window_.size();
    const QMargins margins = native->frameMargins();
    return {margins.left() + margins.right(), margins.top() + margins.bottom()};
}

bool WindowPlacer::frameKnown() const { return !frameExtra().isNull(); }

void WindowPlacer::setOuterGeometry(const WindowGeometry& geometry) {
    applyOuterGeometry(geometry);
    // The window manager may not have framed the window yet (its frame then counts as nothing),
    // or may still have the frame of another state: set the geometry again when the frame
    // changes, until the whole window has it.
    placing_ = geometry;
}

void WindowPlacer::applyOuterGeometry(const WindowGeometry& geometry) {
    placedFrameExtra_ = frameExtra();
    window_.resize(geometry.width - placedFrameExtra_.width(),
                   geometry.height - placedFrameExtra_.height());
    window_.move(geometry.left, geometry.top);
}

void WindowPlacer::followFrame() {
    if (!placing_) return;
    // A maximized window gets its normal geometry when it is restored.
    if (window_.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) {
        placing_.reset();
        return;
    }
    if (frameKnown() && outerGeometry() == *placing_) {
        placing_.reset();
        return;
    }
    if (frameExtra() != placedFrameExtra_) applyOuterGeometry(*placing_);
}

void WindowPlacer::followStateChange() {
    // A minimized state counts only once the window is hidden as well (see askForStartState).
    if (startStateAsked_ && window_.windowState() == *startStateAsked_ &&
        !(*startStateAsked_ & Qt::WindowMinimized)) {
        startStateAsked_.reset();
    }
    if (window_.isMinimized() || window_.isMaximized() || !pendingNormalGeometry_) return;
    QTimer::singleShot(0, this, [this] {
        if (!pendingNormalGeometry_) return;
        setOuterGeometry(*pendingNormalGeometry_);
        pendingNormalGeometry_.reset();
    });
}

void WindowPlacer::resetPlacement() {
    const WindowGeometry reset = DefaultPlacement(desktop_.WorkArea());
    if (window_.isMaximized()) {
        // Stays maximized; the reset size and place apply when it is restored.
        pendingNormalGeometry_ = reset;
        return;
    }
    setOuterGeometry(reset);
}

bool WindowPlacer::savePlacement() {
    IniFile ini(setupIni_);
    try {
        SaveWindowPlacement(ini, window_.isMaximized(), outerGeometry(), desktop_.Screen());
    } catch (const FileError& error) {
        ShowCommandError(dialogs_, error);
        return false;
    }
    return true;
}

}  // namespace heronfarm
