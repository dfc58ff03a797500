#pragma once

#include <QIcon>
#include <QImage>

namespace heronfarm {

// The program's icon, a green sprout on a mound of soil, drawn in several sizes. The main window,
// the tray and the About box all show it. Needs a running QGuiApplication.
QIcon ProgramIcon();

// The icon at one size, square; drawing it needs no application object.
QImage ProgramIconImage(int size);

}  // namespace heronfarm
