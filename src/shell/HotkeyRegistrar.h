#pragma once

namespace heronfarm {

// Holds function keys for the main window while it is active.
class HotkeyRegistrar {
  public:
    virtual ~HotkeyRegistrar() = default;
    // False when the key cannot be had (another program holds it).
    virtual bool Register(int id, int virtualKey) = 0;
    virtual bool Unregister(int id) = 0;
};

}  // namespace heronfarm
