/*
 * Walks WebProfile, WebProfile-2, and so on, creating each folder and returning the first whose
 * lock file it can take, together with its lock.
 */
#include <string>
#include <system_error>

#include "shell/WebProfileFolder.h"

namespace heronfarm {

WebProfileFolder ClaimWebProfileFolder(const std::filesystem::path& dataDirectory, int most) {
    for (int number = 1; number <= most; ++number) {
        std::filesystem::path folder = dataDirectory / "WebProfile";
        if (number > 1) folder += "-" + std::to_string(number);
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        // A folder that cannot be created is skipped, and the next number is tried.
        if (error) continue;
        auto lock = std::make_unique<FileInstanceLock>(folder / "HeronFarm.lock");
        if (lock->TryAcquire()) return {folder, std::move(lock)};
    }
    return {};
}

}  // namespace heronfarm
