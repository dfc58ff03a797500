/*
 * Turns hotkey registrations into QShortcuts on the main window, one per id, made on its first
 * Register and afterwards only enabled or disabled, so each id is connected once.
 */
#include "shell/qt/QtHotkeyRegistrar.h"

namespace heronfarm {

bool QtHotkeyRegistrar::Register(int id, int virtualKey) {
    // Function keys F1..F24 are consecutive in both numberings.
    if (virtualKey < kVirtualKeyF1 || virtualKey > kVirtualKeyF1 + 23) return false;
    QShortcut*& shortcut = shortcuts_[id];
    if (!shortcut) {
        // The offset from F1 carries over, so kVirtualKeyF1 + 2 becomes Qt::Key_F3.
        shortcut = new QShortcut(QKeySequence(Qt::Key_F1 + (virtualKey - kVirtualKeyF1)), window_);
        shortcut->setContext(Qt::WindowShortcut);
        shortcut->setAutoRepeat(false);
        QObject::connect(shortcut, &QShortcut::activated, window_, [this, id] { fired_(id); });
    }
    shortcut->setEnabled(true);
    return true;
}

bool QtHotkeyRegistrar::Unregister(int id) {
    if (auto it = shortcuts_.find(id); it != shortcuts_.end()) it->second->setEnabled(false);
    return true;
}

}  // namespace heronfarm
