#pragma once

#include <filesystem>
#include <memory>

#include "common/InstanceLock.h"

namespace heronfarm {

// The browser's storage folder of one running instance. Chromium keeps a folder's cookies and
// local storage for one process only: two instances on the same data directory each need one.
struct WebProfileFolder {
    std::filesystem::path folder;        // empty: none could be had, the browser stores nothing
    std::unique_ptr<InstanceLock> lock;  // held for the life of the process
};

// The first free of "WebProfile", "WebProfile-2", ... up to `most` in the data directory: the
// first instance keeps using WebProfile, a second one finds what it stored as a second instance
// last time. A folder is taken by a lock on its "HeronFarm.lock", which the system frees when
// the process ends, however it ends.
WebProfileFolder ClaimWebProfileFolder(const std::filesystem::path& dataDirectory, int most = 9);

}  // namespace heronfarm
