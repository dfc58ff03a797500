#pragma once

#ifdef _WIN32
#include <windows.h>
#endif

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

namespace heronfarm::testing {

// A fresh directory removed with everything in it when the test ends.
class TempDir {
  public:
    TempDir() {
#ifdef _WIN32
        // No mkdtemp: a random name, created only if it is not taken.
        std::random_device random;
        do {
            path_ = std::filesystem::temp_directory_path() /
                    ("heronfarm-test-" + std::to_string(random()));
        } while (!std::filesystem::create_directory(path_));
#else
        std::string pattern =
            (std::filesystem::temp_directory_path() / "heronfarm-test-XXXXXX").string();
        path_ = mkdtemp(pattern.data());
#endif
    }
    ~TempDir() {
#ifdef _WIN32
        RemoveTree(path_);
#else
        std::error_code error;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, error);
        std::filesystem::remove_all(path_, error);
#endif
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

  private:
#ifdef _WIN32
    // Removes links and junctions themselves, never what they point to, and read-only files too.
    static void RemoveTree(const std::filesystem::path& path) {
        const DWORD attributes = GetFileAttributesW(path.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES) {
            DeleteFileW(path.c_str());  // a link to something gone
            return;
        }
        const bool folder = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        if (folder && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
            std::error_code error;
            for (const auto& entry : std::filesystem::directory_iterator(path, error)) {
                RemoveTree(entry.path());
            }
        }
        SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        if (folder) {
            RemoveDirectoryW(path.c_str());
        } else {
            DeleteFileW(path.c_str());
        }
    }
#endif
    std::filesystem::path path_;
};

}  // namespace heronfarm::testing
