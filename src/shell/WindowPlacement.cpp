/*
 * Computes and stores the main window's placement in the MainformParam section. Defaults sit at
 * the work area's bottom-right corner. Loading fills any missing Left or Top from that corner for
 * the stored size. Saving enforces a minimum size and resets off-screen coordinates before
 * writing.
 */
#include "shell/WindowPlacement.h"

namespace heronfarm {

WindowGeometry BottomRightPlacement(const ScreenRect& workArea, int width, int height) {
    // Example: with Right() 1920 and Bottom() 1040 and the standard 936 × 708, the window goes at
    // left 984, top 332.
    return {workArea.Right() - width, workArea.Bottom() - height, width, height};
}

WindowGeometry DefaultPlacement(const ScreenRect& workArea) {
    return BottomRightPlacement(workArea, kStandardWidth, kStandardHeight);
}

StartPlacement LoadWindowPlacement(const IniFile& ini, const ScreenRect& workArea) {
    if (ini.ReadBool(kPlacementSection, "Maximized", false)) {
        return {true, {kRestoredLeft, kRestoredTop, kStandardWidth, kStandardHeight}};
    }
    // A stored size is used as it is, even below the standard one; the fallback corner is computed
    // for that size, not the standard one.
    const int width = ini.ReadInteger(kPlacementSection, "Width", kStandardWidth);
    const int height = ini.ReadInteger(kPlacementSection, "Height", kStandardHeight);
    const WindowGeometry fallback = BottomRightPlacement(workArea, width, height);
    return {false,
            {ini.ReadInteger(kPlacementSection, "Left", fallback.left),
             ini.ReadInteger(kPlacementSection, "Top", fallback.top), width, height}};
}

void SaveWindowPlacement(IniFile& ini, bool maximized, const WindowGeometry& window,
                         const ScreenRect& screen) {
    if (maximized) {
        ini.WriteString(kPlacementSection, "Maximized", "1");
        return;
    }
    const int height = window.height < kStandardHeight ? kStandardHeight : window.height;
    const int width = window.width < kStandardWidth ? kStandardWidth : window.width;
    // With screen.height 1080, any top above 1050 or below 0 is stored as 0; left is checked
    // against the full width with no margin.
    const int top = window.top < 0 || window.top > screen.height - 30 ? 0 : window.top;
    const int left = window.left < 0 || window.left > screen.width ? 0 : window.left;
    ini.WriteString(kPlacementSection, "Maximized", "0");
    ini.WriteInteger(kPlacementSection, "Height", height);
    ini.WriteInteger(kPlacementSection, "Width", width);
    ini.WriteInteger(kPlacementSection, "Left", left);
    ini.WriteInteger(kPlacementSection, "Top", top);
}

}  // namespace heronfarm
