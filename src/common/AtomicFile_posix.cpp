#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "common/Errors.h"
#include "common/TemporaryNames.h"
#include "common/TextFile.h"

namespace heronfarm {
namespace {

[[noreturn]] void Fail(const std::filesystem::path& path, int error) {
    throw FileError("Cannot create file \"" + path.string() + "\". " + std::strerror(error),
                    std::strerror(error));
}

std::filesystem::path FolderOf(const std::filesystem::path& path) {
    auto folder = path.parent_path();
    return folder.empty() ? std::filesystem::path(".") : folder;
}

// Makes the rename itself durable. Best effort: the file is already in place, and some file
// systems refuse to sync a folder.
void SyncFolder(const std::filesystem::path& folder) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

// Removes a temporary file that no save holds any more. A save holds the lock on its file until
// it has renamed it (CreateLockedTemporary); the kernel drops the lock of a killed process.
bool RemoveIfAbandoned(const std::filesystem::path& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    bool removed = false;
    struct stat opened {};
    struct stat named {};
    if (fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        lstat(path.c_str(), &named) == 0 && named.st_dev == opened.st_dev &&
        named.st_ino == opened.st_ino) {
        removed = unlink(path.c_str()) == 0;
    }
    close(fd);
    return removed;
}

// Creates the temporary file of a save with the lock on it. The cleanup of another instance may
// meet the file between its creation and its lock and take it for a leftover: the name is
// checked to be still this file's once the lock is held, else another name is tried.
int CreateLockedTemporary(const std::filesystem::path& path, std::string& temporary) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary =
            path.string() + std::string(kTemporaryInfix) + std::string(kTemporaryRandomLength, 'X');
        const int fd = mkostemp(temporary.data(), O_CLOEXEC);
        if (fd < 0) Fail(path, errno);
        // Held until the rename, so that the start-up cleanup of another instance leaves this
        // file alone (RemoveStaleTemporaryFiles).
        if (flock(fd, LOCK_EX) != 0) {
            const int error = errno;
            unlink(temporary.c_str());
            close(fd);
            Fail(path, error);
        }
        struct stat opened {};
        struct stat named {};
        if (fstat(fd, &opened) == 0 && lstat(temporary.c_str(), &named) == 0 &&
            named.st_dev == opened.st_dev && named.st_ino == opened.st_ino) {
            return fd;
        }
        close(fd);
    }
    Fail(path, EEXIST);
}

}  // namespace

int RemoveStaleTemporaryFiles(const std::vector<std::filesystem::path>& files) {
    int removed = 0;
    for (const auto& file : files) {
        const std::string name = file.filename().string();
        std::error_code error;
        std::filesystem::directory_iterator entries(FolderOf(file), error);
        if (error) continue;
        for (const auto& entry : entries) {
            if (IsTemporaryNameOf(entry.path().filename().string(), name) &&
                RemoveIfAbandoned(entry.path())) {
                ++removed;
            }
        }
    }
    return removed;
}

void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                         FileAccess access) {
    std::string temporary;
    const int fd = CreateLockedTemporary(path, temporary);

    auto abandon = [&](int error) {
        unlink(temporary.c_str());
        close(fd);
        Fail(path, error);
    };

    // mkstemp makes the file owner-only; widen it to what the user's umask allows otherwise.
    mode_t mode = S_IRUSR | S_IWUSR;
    if (access == FileAccess::Normal) {
        const mode_t mask = umask(0);
        umask(mask);
        mode = (S_IRUSR | S_IWUSR | S_IRGRP | S_IWGRP | S_IROTH | S_IWOTH) & ~mask;
    }
    if (fchmod(fd, mode) != 0) abandon(errno);

    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            abandon(errno);
        }
        written += static_cast<std::size_t>(n);
    }
    if (fsync(fd) != 0) abandon(errno);
    if (rename(temporary.c_str(), path.c_str()) != 0) abandon(errno);
    // The data was synced above: closing cannot lose it any more.
    close(fd);
    SyncFolder(FolderOf(path));
}

}  // namespace heronfarm
