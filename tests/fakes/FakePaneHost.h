#pragma once

#include <array>
#include <string>
#include <vector>

#include "panes/PaneHost.h"

namespace heronfarm::testing {

// The main window as the panes see it; titles are recorded as "nickname|farm".
class FakePaneHost final : public PaneHost {
  public:
    bool PanelVisible(int panel) const override { return visible[panel]; }
    void SetPanelVisible(int panel, bool shown) override { visible[panel] = shown; }
    void UpdateTitle(const std::string& nickname, const std::string& farmWord) override {
        titles.push_back(nickname + "|" + farmWord);
    }
    bool IsMinimizedToTray() const override { return minimized; }

    std::array<bool, 3> visible{true, false, false};
    std::vector<std::string> titles;
    bool minimized = false;
};

}  // namespace heronfarm::testing
