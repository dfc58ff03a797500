#pragma once

#include <exception>

#include "common/Dialogs.h"

namespace heronfarm {

// The caption of the program's general error display and the taskbar text.
inline constexpr const char* kApplicationTitle = "LumoFarm";

// Shows an error that ended a command: its own text under the application title, error icon, OK.
void ShowCommandError(Dialogs& dialogs, const std::exception& error);

// Runs a user command; an error that escapes it is shown and goes no further, so no exception
// crosses into the event loop.
template <typename Command>
void RunCommand(Dialogs& dialogs, Command&& command) {
    try {
        command();
    } catch (const std::exception& error) {
        ShowCommandError(dialogs, error);
    }
}

}  // namespace heronfarm
