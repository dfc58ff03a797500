#pragma once

#include <filesystem>

#include "common/TextFile.h"

namespace heronfarm {

struct DataPaths {
    std::filesystem::path dataDir;
    std::filesystem::path userCfg;      // the accounts
    std::filesystem::path timerSetCfg;  // the reminders
    std::filesystem::path setupIni;     // the window placement

    std::filesystem::path alertSound;  // bugu.wav

    static DataPaths In(const std::filesystem::path& dataDir) {
        return {dataDir, dataDir / "User.cfg", dataDir / "TimerSet.cfg", dataDir / "Setup.ini",
                dataDir / "bugu.wav"};
    }
};

// Start-up: removes what saves of the data files that were killed half-way left behind; a save
// that another running instance has in progress keeps its file. Gives the number removed.
inline int RemoveLeftoversOfKilledSaves(const DataPaths& paths) {
    return RemoveStaleTemporaryFiles(
        {paths.userCfg, paths.timerSetCfg, paths.setupIni, paths.alertSound});
}

}  // namespace heronfarm
