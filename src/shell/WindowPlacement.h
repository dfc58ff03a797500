#pragma once

#include "common/Desktop.h"
#include "common/IniFile.h"

namespace heronfarm {

// Sizes and positions are of the whole window, frame included.
struct WindowGeometry {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const WindowGeometry&) const = default;
};

// The standard size: a new window's, and the least one stored.
inline constexpr int kStandardWidth = 936;
inline constexpr int kStandardHeight = 708;
// Where a window that starts maximized goes when it is restored.
inline constexpr int kRestoredLeft = 256;
inline constexpr int kRestoredTop = 170;
inline constexpr const char* kPlacementSection = "MainformParam";

// A window of the given size at the bottom-right of the work area, its bottom edge on the
// taskbar's top edge; a panel at the side or top of the screen no longer pushes it off screen.
WindowGeometry BottomRightPlacement(const ScreenRect& workArea, int width, int height);

struct StartPlacement {
    bool maximized = false;
    // The normal geometry; while maximized it is the standard size at the restored place (the
    // stored one is not read).
    WindowGeometry geometry;
};

// Reads Setup.ini's placement; values are taken as they are, not clamped to the screen.
StartPlacement LoadWindowPlacement(const IniFile& ini, const ScreenRect& workArea);

// The placement to use when there is no Setup.ini, and for the reset command.
WindowGeometry DefaultPlacement(const ScreenRect& workArea);

// Writes the placement on close: a maximized window stores only "Maximized"=1; otherwise the size
// is at least the standard size and a top or left outside the screen is stored as 0.
// Throws FileError when Setup.ini cannot be written.
void SaveWindowPlacement(IniFile& ini, bool maximized, const WindowGeometry& window,
                         const ScreenRect& screen);

}  // namespace heronfarm
