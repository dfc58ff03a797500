#pragma once

#include <filesystem>

namespace heronfarm {

struct DataPaths {
    std::filesystem::path dataDir;
    std::filesystem::path userCfg;      // the accounts
    std::filesystem::path timerSetCfg;  // the reminders
    std::filesystem::path setupIni;     // the window placement

    static DataPaths In(const std::filesystem::path& dataDir) {
        return {dataDir, dataDir / "User.cfg", dataDir / "TimerSet.cfg", dataDir / "Setup.ini"};
    }
};

}  // namespace heronfarm
