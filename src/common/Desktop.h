#pragma once

#include <string>

namespace heronfarm {

struct ScreenRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    int Right() const { return left + width; }
    int Bottom() const { return top + height; }
    bool operator==(const ScreenRect&) const = default;
};

class Desktop {
  public:
    virtual ~Desktop() = default;
    // The whole primary screen.
    virtual ScreenRect Screen() = 0;
    // The primary screen without the taskbars and panels.
    virtual ScreenRect WorkArea() = 0;
    // Opens a web address in the user's browser; false when nothing could open it.
    virtual bool OpenAddress(const std::string& address) = 0;
    // Gives unused heap memory back to the system.
    virtual void TrimMemory() = 0;
};

}  // namespace heronfarm
