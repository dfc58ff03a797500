#pragma once

#include <filesystem>

#include "shell/DataPaths.h"

namespace heronfarm {

// An older installation kept TimerSet.cfg and User.cfg beside the program. Each one is copied
// into the data directory when the data directory has none, then renamed to "<name>~" where it
// was. Failures are silent: the loads that follow see whatever the data directory holds.
void MoveLegacyFiles(const std::filesystem::path& programDirectory,
                     const std::filesystem::path& timerSetCfgPath,
                     const std::filesystem::path& userCfgPath);

// Start-up: creates the data directory when missing, then moves an older installation's files
// into it.
void PrepareDataDirectory(const DataPaths& paths, const std::filesystem::path& programDirectory);

}  // namespace heronfarm
