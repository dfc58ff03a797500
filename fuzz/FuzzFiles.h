/*
 * Helpers shared by the fuzz targets. ScratchFolder gives each process a folder of its own,
 * created on first use. Spill writes an input's bytes to a file there, so code that reads files
 * can load it. AsText views the fuzzer's raw bytes as characters without copying them.
 */
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace heronfarm::fuzz {

// A private folder for the files a target writes, in memory where the system offers it, removed
// when the fuzzer exits.
inline const std::filesystem::path& ScratchFolder() {
    // Built once, on the first call. The process id in the name keeps parallel fuzzer processes
    // from sharing files.
    static const std::filesystem::path folder = [] {
        const std::filesystem::path base = std::filesystem::exists("/dev/shm")
                                               ? "/dev/shm"
                                               : std::filesystem::temp_directory_path();
        std::filesystem::path made =
            base / ("heronfarm-fuzz-" + std::to_string(static_cast<long>(getpid())));
        std::filesystem::create_directories(made);
        // Registered inside the one-time initializer, so the folder is removed by a single exit
        // handler.
        std::atexit([] { std::filesystem::remove_all(ScratchFolder()); });
        return made;
    }();
    return folder;
}

// Truncating replaces the previous run's input. A failed write is not reported.
inline void Spill(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace heronfarm::fuzz
