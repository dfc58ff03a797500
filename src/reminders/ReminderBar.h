#pragma once

#include <string>
#include <vector>

namespace heronfarm {

// The main window's one-line reminder bar with its label and focus sink.
class ReminderBar {
  public:
    virtual ~ReminderBar() = default;
    virtual void SetItems(const std::vector<std::string>& items) = 0;
    virtual int ItemCount() = 0;
    virtual std::string ItemText(int index) = 0;
    // -1 when nothing is selected.
    virtual int SelectedIndex() = 0;
    virtual void SelectIndex(int index) = 0;
    virtual void SetBarHint(const std::string& hint) = 0;
    virtual void SetLabelHint(const std::string& hint) = 0;
    // Moves the keyboard focus to the main window's focus sink, away from the bar.
    virtual void FocusSink() = 0;
};

}  // namespace heronfarm
