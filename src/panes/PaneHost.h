#pragma once

#include <string>

namespace heronfarm {

// What the panes need of the main window.
class PaneHost {
  public:
    virtual ~PaneHost() = default;
    // Panels 0, 1 and 2 hold panes 1, 2 and 3.
    virtual bool PanelVisible(int panel) const = 0;
    virtual void SetPanelVisible(int panel, bool visible) = 0;
    virtual void UpdateTitle(const std::string& nickname, const std::string& farmWord) = 0;
    virtual bool IsMinimizedToTray() const = 0;
};

}  // namespace heronfarm
