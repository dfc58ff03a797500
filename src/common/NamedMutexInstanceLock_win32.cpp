/*
 * Holds the instance lock as an open handle to a named mutex that this process created. TryAcquire
 * opens the handle, Release closes it, and the destructor releases.
 */
#include <windows.h>

#include "common/InstanceLock.h"

namespace heronfarm {

NamedMutexInstanceLock::NamedMutexInstanceLock(std::wstring name) : name_(std::move(name)) {}

NamedMutexInstanceLock::~NamedMutexInstanceLock() { Release(); }

bool NamedMutexInstanceLock::TryAcquire() {
    if (handle_ != nullptr) return true;
    // FALSE: the lock is holding the handle open, not owning the mutex.
    HANDLE mutex = CreateMutexW(nullptr, FALSE, name_.c_str());
    if (mutex == nullptr) return false;
    // The name already existed, so another process holds the lock; closing the handle at once
    // keeps this process from keeping that mutex alive.
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
        CloseHandle(mutex);
        return false;
    }
    handle_ = mutex;
    return true;
}

void NamedMutexInstanceLock::Release() {
    if (handle_ == nullptr) return;
    // Closing the holder's handle ends the mutex, so the next creation elsewhere succeeds. A
    // second Release does nothing.
    CloseHandle(handle_);
    handle_ = nullptr;
}

}  // namespace heronfarm
