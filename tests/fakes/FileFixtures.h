#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "common/TextFile.h"

namespace heronfarm::testing {

// A file's bytes, or "<missing>" so that a failed comparison says what happened.
inline std::string Slurp(const std::filesystem::path& path) {
    return ReadWholeFile(path).value_or("<missing>");
}

inline void Spill(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace heronfarm::testing
