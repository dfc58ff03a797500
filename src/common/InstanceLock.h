#pragma once

#include <filesystem>
#include <string>

namespace heronfarm {

// Marks the one instance that owns the reminders. Exactly one process holds it at a time; the
// system frees it when the process ends, however it ends.
class InstanceLock {
  public:
    virtual ~InstanceLock() = default;
    // True when this process holds the lock afterwards (also when it held it already).
    virtual bool TryAcquire() = 0;
    virtual void Release() = 0;
};

// An exclusive flock on a file.
class FileInstanceLock final : public InstanceLock {
  public:
    explicit FileInstanceLock(std::filesystem::path path);
    ~FileInstanceLock() override;
    FileInstanceLock(const FileInstanceLock&) = delete;
    FileInstanceLock& operator=(const FileInstanceLock&) = delete;

    bool TryAcquire() override;
    void Release() override;

  private:
    std::filesystem::path path_;
    int fd_ = -1;
};

#ifdef _WIN32
// The named mutex of the session (by default "VEVodidiz"), created without taking ownership: the
// instance whose creation made it holds the lock. A later instance is told that it already
// exists and closes its handle at once, so that only the holder keeps the mutex alive; each
// retry creates it again, which succeeds once the holder has closed its handle or ended.
class NamedMutexInstanceLock final : public InstanceLock {
  public:
    explicit NamedMutexInstanceLock(std::wstring name = L"VEVodidiz");
    ~NamedMutexInstanceLock() override;
    NamedMutexInstanceLock(const NamedMutexInstanceLock&) = delete;
    NamedMutexInstanceLock& operator=(const NamedMutexInstanceLock&) = delete;

    bool TryAcquire() override;
    void Release() override;

  private:
    std::wstring name_;
    void* handle_ = nullptr;
};
#endif

// The lock file for instances sharing one data directory: in $XDG_RUNTIME_DIR when that is set,
// else in the data directory itself.
std::filesystem::path InstanceLockPath(const std::filesystem::path& dataDirectory);

}  // namespace heronfarm
