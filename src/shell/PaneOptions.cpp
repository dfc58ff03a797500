/*
 * Reads and writes the mute switch in Setup.ini, builds the tray hover text and names screenshot
 * files.
 */
#include "shell/PaneOptions.h"

#include <cstdio>

namespace heronfarm {

bool LoadMuteGame(const IniFile& ini) { return ini.ReadBool(kOptionsSection, kMuteGameKey, false); }

void SaveMuteGame(IniFile& ini, bool muted) { ini.WriteBool(kOptionsSection, kMuteGameKey, muted); }

std::string TrayToolTip(std::string hint, bool muted) {
    // Each pass erases only the CR of a CR LF pair, so "a\r\nb" becomes "a\nb"; the search resumes
    // at that index, which now holds the LF.
    for (std::size_t at = 0; (at = hint.find("\r\n", at)) != std::string::npos;) hint.erase(at, 1);
    if (muted) hint += std::string("\n") + kMutedTrayLine;
    return hint;
}

std::string ScreenshotFileName(const LocalDateTime& at, int attempt) {
    char stamp[80];
    // Fields are zero-padded, so 9:05:07 gives "090507".
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d", at.year, at.month, at.day,
                  at.hour, at.minute, at.second);
    std::string name = std::string("HeronFarm-") + stamp;
    // An attempt of 1 or less adds nothing, and 3 adds "-3".
    if (attempt > 1) name += "-" + std::to_string(attempt);
    return name + ".png";
}

}  // namespace heronfarm
