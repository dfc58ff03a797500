#pragma once

#include <QIcon>

namespace heronfarm {

enum class ButtonPicture { Friends, School, Login, FillForm, Settings, About };

// The small pictures of the main window's buttons, drawn at 16 × 16.
QIcon ButtonIcon(ButtonPicture picture);

// The tray's picture while the game is muted: `base` with a struck-through speaker over its
// lower right corner, so the state shows without opening a menu.
QIcon MutedTrayIcon(const QIcon& base);

}  // namespace heronfarm
