/*
 * A successful TryAcquire sets `held`; `attempts` counts every try and `releases` counts only
 * releases of a held lock.
 */
#pragma once

#include "common/InstanceLock.h"

namespace heronfarm::testing {

// `heldElsewhere` plays another process holding the lock.
class FakeInstanceLock final : public InstanceLock {
  public:
    bool TryAcquire() override {
        ++attempts;
        // Acquiring again while already held still returns true.
        if (!held && !heldElsewhere) held = true;
        return held;
    }
    void Release() override {
        if (held) ++releases;
        held = false;
    }

    bool held = false;
    bool heldElsewhere = false;
    int attempts = 0;
    int releases = 0;
};

}  // namespace heronfarm::testing
