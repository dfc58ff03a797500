#include "shell/HotKeys.h"

namespace heronfarm {

void HotKeys::RegisterHotKeys() {
    std::lock_guard<std::mutex> hold(HotKeyLock);
    for (auto& entry : table_) {
        if (!entry.Registered) entry.Registered = registrar_.Register(entry.Id, entry.VirtualKey);
    }
}

void HotKeys::UnregisterHotKeys() {
    std::lock_guard<std::mutex> hold(HotKeyLock);
    for (auto& entry : table_) {
        if (entry.Registered && registrar_.Unregister(entry.Id)) entry.Registered = false;
    }
}

bool HotKeys::AllRegistered() const {
    for (const auto& entry : table_) {
        if (!entry.Registered) return false;
    }
    return true;
}

void HotKeys::WMHotKey(int id) {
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
        case 10:
            command = &commands_.relogin;
            break;
        default:
            return;
    }
    if (*command) (*command)();
}

KeyRoute BrowserKeyRouter::BrowserKeyHook(int visiblePane, bool paneBusy,
                                          const KeyMessage& message) {
    if (visiblePane < 0) return KeyRoute::Unhandled;
    if (paneBusy) return KeyRoute::PageOnly;
    if (InPlaceObject < 0) InPlaceObject = visiblePane;
    const bool heldBack = message.key == RoutedKey::Backspace || message.key == RoutedKey::Left ||
                          message.key == RoutedKey::Right ||
                          (message.key == RoutedKey::V && message.ctrlHeld);
    if (message.isKeyDownOrUp && heldBack) return KeyRoute::PageOnly;
    return KeyRoute::PageAndBrowser;
}

}  // namespace heronfarm
