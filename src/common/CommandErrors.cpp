/*
 * Shows an error that ended a user command in an error message box.
 */
#include "common/CommandErrors.h"

namespace heronfarm {

void ShowCommandError(Dialogs& dialogs, const std::exception& error) {
    dialogs.ShowMessage(error.what(), kApplicationTitle, DialogIcon::Error, DialogButtons::Ok);
}

}  // namespace heronfarm
