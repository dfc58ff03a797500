#pragma once

#include <array>
#include <functional>

#include "shell/HotkeyRegistrar.h"

namespace heronfarm {

struct HotKeyEntry {
    int Id;
    int VirtualKey;
    bool Registered;
};

inline constexpr int kVirtualKeyF1 = 0x70;
inline constexpr int kVirtualKeyF2 = 0x71;
inline constexpr int kVirtualKeyF3 = 0x72;
inline constexpr int kVirtualKeyF5 = 0x74;
inline constexpr int kVirtualKeyF8 = 0x77;
inline constexpr int kVirtualKeyF9 = 0x78;
inline constexpr int kVirtualKeyF10 = 0x79;

// The function keys: F1 and F2 switch farms, F3 fills the next account, F5 refreshes, F8 mutes
// the game or lets it sound again, F9 saves a screenshot and F10 logs in again.
class HotKeys {
  public:
    struct Commands {
        std::function<void()> friendsFarm;  // F1
        std::function<void()> schoolFarm;   // F2
        std::function<void()> nextAccount;  // F3
        std::function<void()> refresh;      // F5
        std::function<void()> relogin;      // F10
        std::function<void()> mute;         // F8
        std::function<void()> screenshot;   // F9
    };

    explicit HotKeys(HotkeyRegistrar& registrar) : registrar_(registrar) {}

    void SetCommands(Commands commands) { commands_ = std::move(commands); }

    // Tries every key not yet held; a key that cannot be had stays unregistered for the next try.
    void RegisterHotKeys();
    // Gives back every held key; one that cannot be given back stays registered for the next try.
    void UnregisterHotKeys();
    // Follows the main window's active state.
    void FollowActiveState(bool mainWindowActive) {
        mainWindowActive ? RegisterHotKeys() : UnregisterHotKeys();
    }
    // A held key was pressed: runs its command.
    void RunCommandOf(int id);

    bool AllRegistered() const;
    const std::array<HotKeyEntry, 7>& Table() const { return table_; }

  private:
    HotkeyRegistrar& registrar_;
    Commands commands_;
    std::array<HotKeyEntry, 7> table_{{{1, kVirtualKeyF1, false},
                                       {2, kVirtualKeyF2, false},
                                       {3, kVirtualKeyF3, false},
                                       {5, kVirtualKeyF5, false},
                                       {8, kVirtualKeyF8, false},
                                       {9, kVirtualKeyF9, false},
                                       {10, kVirtualKeyF10, false}}};
};

// Where a key message for the game goes.
enum class KeyRoute {
    Unhandled,  // no game pane is showing: the message goes its usual way
    PageOnly,   // the page gets it, the browser's own shortcuts never see it
    PageAndBrowser,
};

enum class RoutedKey { Backspace, Left, Right, V, Other };

// A key press or release.
struct KeyMessage {
    RoutedKey key = RoutedKey::Other;
    bool ctrlHeld = false;
};

// Keys for the visible game pane reach the page once. Backspace, the arrows and Ctrl+V never
// reach the browser's shortcuts (which would go back a page or paste twice); while the pane
// loads, no key does.
// visiblePane: 0 or 1 for a farm pane, -1 when the home page pane shows.
KeyRoute RouteBrowserKey(int visiblePane, bool paneBusy, const KeyMessage& message);

}  // namespace heronfarm
