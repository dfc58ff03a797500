/*
 * A Desktop fake whose screen and work area are fields a test sets; it records each opened address
 * and counts memory trims.
 */
#pragma once

#include <string>
#include <vector>

#include "common/Desktop.h"

namespace heronfarm::testing {

class FakeDesktop final : public Desktop {
  public:
    ScreenRect Screen() override { return screen; }
    ScreenRect WorkArea() override { return workArea; }
    bool OpenAddress(const std::string& address) override {
        opened.push_back(address);
        // Never reports failure.
        return true;
    }
    void TrimMemory() override { ++trims; }

    ScreenRect screen{0, 0, 1920, 1080};
    ScreenRect workArea{0, 0, 1920, 1040};  // a 40-pixel taskbar at the bottom
    std::vector<std::string> opened;
    int trims = 0;
};

}  // namespace heronfarm::testing
