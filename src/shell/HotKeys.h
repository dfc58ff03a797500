#pragma once

#include <array>
#include <functional>
#include <mutex>

namespace heronfarm {

// Holds function keys for the main window while it is active.
class HotkeyRegistrar {
  public:
    virtual ~HotkeyRegistrar() = default;
    // False when the key cannot be had (another program holds it).
    virtual bool Register(int id, int virtualKey) = 0;
    virtual bool Unregister(int id) = 0;
};

struct HotKeyEntry {
    int Id;
    int VirtualKey;
    bool Registered;
};

inline constexpr int kVirtualKeyF1 = 0x70;
inline constexpr int kVirtualKeyF2 = 0x71;
inline constexpr int kVirtualKeyF3 = 0x72;
inline constexpr int kVirtualKeyF5 = 0x74;
inline constexpr int kVirtualKeyF10 = 0x79;

// The five function keys: F1 and F2 switch farms, F3 fills the next account, F5 refreshes and
// F10 logs in again.
class HotKeys {
  public:
    struct Commands {
        std::function<void()> friendsFarm;  // F1
        std::function<void()> schoolFarm;   // F2
        std::function<void()> nextAccount;  // F3
        std::function<void()> refresh;      // F5
        std::function<void()> relogin;      // F10
    };

    explicit HotKeys(HotkeyRegistrar& registrar) : registrar_(registrar) {}

    void SetCommands(Commands commands) { commands_ = std::move(commands); }

    // Tries every key not yet held; a key that cannot be had stays unregistered for the next try.
    void RegisterHotKeys();
    // Gives back every held key; one that cannot be given back stays registered for the next try.
    void UnregisterHotKeys();
    // Follows the main window's active state.
    void Timer3Timer(bool mainWindowActive) {
        mainWindowActive ? RegisterHotKeys() : UnregisterHotKeys();
    }
    void WMHotKey(int id);

    bool AllRegistered() const;
    const std::array<HotKeyEntry, 5>& Table() const { return table_; }

  private:
    HotkeyRegistrar& registrar_;
    Commands commands_;
    std::mutex HotKeyLock;
    std::array<HotKeyEntry, 5> table_{{{1, kVirtualKeyF1, false},
                                       {2, kVirtualKeyF2, false},
                                       {3, kVirtualKeyF3, false},
                                       {5, kVirtualKeyF5, false},
                                       {10, kVirtualKeyF10, false}}};
};

// Where a key message for the game goes.
enum class KeyRoute {
    Unhandled,  // no game pane is showing: the message goes its usual way
    PageOnly,   // the page gets it, the browser's own shortcuts never see it
    PageAndBrowser,
};

enum class RoutedKey { Backspace, Left, Right, V, Other };

struct KeyMessage {
    bool isKeyDownOrUp = true;
    RoutedKey key = RoutedKey::Other;
    bool ctrlHeld = false;
};

// Keys for the visible game pane reach the page once. Backspace, the arrows and Ctrl+V never
// reach the browser's shortcuts (which would go back a page or paste twice). The page object is
// looked up once per farm switch and only while the pane is not loading.
class BrowserKeyRouter {
  public:
    // visiblePane: 0 or 1 for a farm pane, -1 when the home page pane shows.
    KeyRoute BrowserKeyHook(int visiblePane, bool paneBusy, const KeyMessage& message);
    // Forgets the cached page object; run at each farm switch.
    void InstallKeyHook() { InPlaceObject = -1; }

    // The pane whose page object is cached, -1 for none.
    int InPlaceObject = -1;
};

}  // namespace heronfarm
