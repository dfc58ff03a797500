#pragma once

#include <QWidget>

namespace heronfarm {

// Window flags of a modeless window that the main window owns: a dialog window, so that with the
// main window as its parent it stays in front of it and has no taskbar button of its own, with
// the minimize and maximize buttons of an ordinary window.
constexpr Qt::WindowFlags kOwnedWindowFlags =
    Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
    Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint;

// Shows a modeless window, or brings it back from the minimized state, in front and active.
void BringUp(QWidget* window);

}  // namespace heronfarm
