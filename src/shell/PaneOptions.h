#pragma once

#include <string>

#include "common/IniFile.h"

namespace heronfarm {

// Setup.ini keeps the game panes' mute switch beside the window placement, in a section of its
// own, so the placement's keys stay as they are.
inline constexpr const char* kOptionsSection = "Options";
inline constexpr const char* kMuteGameKey = "MuteGame";

// Off when the key is missing or not a number.
bool LoadMuteGame(const IniFile& ini);
// Throws FileError when Setup.ini cannot be written.
void SaveMuteGame(IniFile& ini, bool muted);

// A local date and time, as a screenshot is named by it.
struct LocalDateTime {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

// "HeronFarm-YYYYMMDD-HHMMSS.png"; a later attempt in the same second (2, 3, ...) adds "-2",
// "-3", ... before the extension so that no screenshot replaces another.
std::string ScreenshotFileName(const LocalDateTime& at, int attempt = 1);

inline constexpr const char* kScreenshotFolder = "HeronFarm";
inline constexpr const char* kMuteCaption = "游戏静音 (&M)";
inline constexpr const char* kScreenshotCaption = "截图保存 (&P)";
// The keys of the two commands, shown beside their menu items.
inline constexpr const char* kMuteKeyText = "F8";
inline constexpr const char* kScreenshotKeyText = "F9";

// The tray icon's hover text: the hint (its CR LF breaks as plain line breaks), and a line saying
// the game is muted while it is.
inline constexpr const char* kMutedTrayLine = "游戏已静音 (F8)";
std::string TrayToolTip(std::string hint, bool muted);
// What the program says after a screenshot: where it went.
inline constexpr const char* kScreenshotSavedPrefix = "截图已保存到: ";
// The error text of a screenshot that could not be written, before the file and the reason.
inline constexpr const char* kScreenshotFailedPrefix = "截图保存失败: ";

}  // namespace heronfarm
