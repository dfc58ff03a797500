/*
 * Declares the Qt-backed Desktop: screen and work area, opening an address, and trimming memory.
 */
#pragma once

#include "common/Desktop.h"

namespace heronfarm {

class QtDesktop final : public Desktop {
  public:
    ScreenRect Screen() override;
    ScreenRect WorkArea() override;
    bool OpenAddress(const std::string& address) override;
    void TrimMemory() override;
};

}  // namespace heronfarm
