#pragma once

#include <QIcon>

namespace heronfarm {

enum class ButtonPicture { Friends, School, Login, FillForm, Settings, About };

// The small pictures of the main window's buttons, drawn at 16 × 16.
QIcon ButtonIcon(ButtonPicture picture);

}  // namespace heronfarm
