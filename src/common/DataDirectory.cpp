#include "common/DataDirectory.h"

namespace heronfarm {

namespace {

// Environment values are UTF-8 (ProcessEnvironment), which a path takes as such only from a
// UTF-8 string type (on Windows a plain string is read in another code page).
std::filesystem::path PathFromUtf8(const std::string& text) {
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

#ifndef _WIN32
std::filesystem::path HomeDirectory(const EnvironmentLookup& environment) {
    if (auto home = environment("HOME")) return PathFromUtf8(*home);
    return std::filesystem::current_path();
}
#endif

}  // namespace

std::filesystem::path DataDirectoryPath(const EnvironmentLookup& environment) {
    if (auto appData = environment("APPDATA")) return PathFromUtf8(*appData) / "HeronFarm";
#ifdef _WIN32
    // At the root of the current drive.
    return std::filesystem::path(L"\\HeronFarm");
#else
    if (auto config = environment("XDG_CONFIG_HOME")) return PathFromUtf8(*config) / "HeronFarm";
    return HomeDirectory(environment) / ".config" / "HeronFarm";
#endif
}

std::filesystem::path FlashPlayerDirectoryPath(const EnvironmentLookup& environment) {
    if (auto appData = environment("APPDATA")) {
        return PathFromUtf8(*appData) / "Macromedia" / "Flash Player";
    }
#ifdef _WIN32
    return std::filesystem::path(L"\\Macromedia\\Flash Player");
#else
    return HomeDirectory(environment) / ".macromedia" / "Flash_Player";
#endif
}

bool EnsureDirectory(const std::filesystem::path& directory) {
    std::error_code error;
    std::filesystem::create_directories(directory, error);
    return std::filesystem::is_directory(directory, error);
}

}  // namespace heronfarm
