#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace heronfarm {

// Looks up an environment variable; empty when it is unset or empty.
using EnvironmentLookup = std::function<std::optional<std::string>(const char* name)>;

EnvironmentLookup ProcessEnvironment();

// $APPDATA/HeronFarm when APPDATA is set, else $XDG_CONFIG_HOME/HeronFarm, else
// ~/.config/HeronFarm.
std::filesystem::path DataDirectoryPath(const EnvironmentLookup& environment);

// Where the Flash player keeps its local storage: $APPDATA/Macromedia/Flash Player when APPDATA is
// set, else ~/.macromedia/Flash_Player.
std::filesystem::path FlashPlayerDirectoryPath(const EnvironmentLookup& environment);

// Creates the directory with all missing parents; false when that fails (nothing is reported:
// later reads find no files and later writes report their own errors).
bool EnsureDirectory(const std::filesystem::path& directory);

}  // namespace heronfarm
