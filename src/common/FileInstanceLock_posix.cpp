/*
 * Keeps one instance per data directory running by holding an exclusive flock on a lock file. The
 * lock lasts as long as the descriptor, and the kernel drops it when the process dies.
 */
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "common/InstanceLock.h"

namespace heronfarm {

FileInstanceLock::FileInstanceLock(std::filesystem::path path) : path_(std::move(path)) {}

FileInstanceLock::~FileInstanceLock() { Release(); }

bool FileInstanceLock::TryAcquire() {
    // When the lock is already held, this returns true without opening the file again.
    if (fd_ >= 0) return true;
    const int fd = open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    // Because of LOCK_NB, a lock held by another instance makes this fail at once instead of
    // waiting.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        close(fd);
        return false;
    }
    fd_ = fd;
    return true;
}

void FileInstanceLock::Release() {
    if (fd_ < 0) return;
    flock(fd_, LOCK_UN);
    close(fd_);
    fd_ = -1;
}

std::filesystem::path InstanceLockPath(const std::filesystem::path& dataDirectory) {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    // Without XDG_RUNTIME_DIR, the lock file goes in the data directory itself.
    if (runtime == nullptr || *runtime == '\0') return dataDirectory / "instance.lock";
    // One lock per data directory, so separate profiles do not block each other.
    char name[64];
    // The name carries a hash of the absolute, normalized path, zero-padded to 16 hex digits.
    std::snprintf(name, sizeof name, "heronfarm-%016zx.lock",
                  std::hash<std::string>{}(
                      std::filesystem::absolute(dataDirectory).lexically_normal().string()));
    return std::filesystem::path(runtime) / name;
}

}  // namespace heronfarm
