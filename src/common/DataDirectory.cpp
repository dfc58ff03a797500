#include "common/DataDirectory.h"

#include <cstdlib>

namespace heronfarm {

EnvironmentLookup ProcessEnvironment() {
    return [](const char* name) -> std::optional<std::string> {
        const char* value = std::getenv(name);
        if (value == nullptr || *value == '\0') return std::nullopt;
        return std::string(value);
    };
}

namespace {

std::filesystem::path HomeDirectory(const EnvironmentLookup& environment) {
    if (auto home = environment("HOME")) return *home;
    return std::filesystem::current_path();
}

}  // namespace

std::filesystem::path DataDirectoryPath(const EnvironmentLookup& environment) {
    if (auto appData = environment("APPDATA")) return std::filesystem::path(*appData) / "HeronFarm";
    if (auto config = environment("XDG_CONFIG_HOME"))
        return std::filesystem::path(*config) / "HeronFarm";
    return HomeDirectory(environment) / ".config" / "HeronFarm";
}

std::filesystem::path FlashPlayerDirectoryPath(const EnvironmentLookup& environment) {
    if (auto appData = environment("APPDATA")) {
        return std::filesystem::path(*appData) / "Macromedia" / "Flash Player";
    }
    return HomeDirectory(environment) / ".macromedia" / "Flash_Player";
}

bool EnsureDirectory(const std::filesystem::path& directory) {
    std::error_code error;
    std::filesystem::create_directories(directory, error);
    return std::filesystem::is_directory(directory, error);
}

}  // namespace heronfarm
