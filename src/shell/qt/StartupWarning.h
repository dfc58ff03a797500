#pragma once

#include <string>

#include "common/Dialogs.h"

namespace heronfarm {

class MainWindow;

// Shows `text` as a warning owned by the main window once it is first on screen: a player who
// starts the program from a menu never sees standard error.
void WarnOnceShown(MainWindow& window, Dialogs& dialogs, std::string text);

}  // namespace heronfarm
