/*
 * Registers and releases the seven function keys through the registrar, keeping each key's held
 * flag in the table. It also runs the command bound to a pressed key's id and decides where a key
 * message for the game pane goes.
 */
#include "shell/HotKeys.h"

namespace heronfarm {

void HotKeys::RegisterHotKeys() {
    for (auto& entry : table_) {
        // Only keys not yet held are tried, so a repeat call after a partial failure asks just for
        // the missing ones.
        if (!entry.Registered) entry.Registered = registrar_.Register(entry.Id, entry.VirtualKey);
    }
}

void HotKeys::UnregisterHotKeys() {
    for (auto& entry : table_) {
        // The flag clears only when the registrar confirms the release.
        if (entry.Registered && registrar_.Unregister(entry.Id)) entry.Registered = false;
    }
}

bool HotKeys::AllRegistered() const {
    for (const auto& entry : table_) {
        if (!entry.Registered) return false;
    }
    return true;
}

// Ids equal the F-key numbers in the table; 4, 6, 7 and any other id return without running
// anything.
void HotKeys::RunCommandOf(int id) {
    const std::function<void()>* command = nullptr;
    switch (id) {
        case 1:
            command = &commands_.friendsFarm;
            break;
        case 2:
            command = &commands_.schoolFarm;
            break;
        case 3:
            command = &commands_.nextAccount;
            break;
        case 5:
            command = &commands_.refresh;
            break;
        case 8:
            command = &commands_.mute;
            break;
        case 9:
            command = &commands_.screenshot;
            break;
        case 10:
            command = &commands_.relogin;
            break;
        default:
            return;
    }
    // A command that was never set is an empty std::function, and it is skipped rather than
    // called.
    if (*command) (*command)();
}

KeyRoute RouteBrowserKey(int visiblePane, bool paneBusy, const KeyMessage& message) {
    // The checks run in order: no visible pane comes first, then busy, then the key. So with pane
    // 0 and not busy, Ctrl+V gives PageOnly while a plain V gives PageAndBrowser.
    if (visiblePane < 0) return KeyRoute::Unhandled;
    if (paneBusy) return KeyRoute::PageOnly;
    const bool heldBack = message.key == RoutedKey::Backspace || message.key == RoutedKey::Left ||
                          message.key == RoutedKey::Right ||
                          (message.key == RoutedKey::V && message.ctrlHeld);
    if (heldBack) return KeyRoute::PageOnly;
    return KeyRoute::PageAndBrowser;
}

}  // namespace heronfarm
