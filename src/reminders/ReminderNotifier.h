#pragma once

#include <string>

namespace heronfarm {

// The notification popup as the reminder watch sees it.
class ReminderNotifier {
  public:
    virtual ~ReminderNotifier() = default;
    virtual void SetWithSound(bool withSound) = 0;
    virtual void SetMessageText(const std::string& text) = 0;
    virtual bool IsShowing() = 0;
    // Puts the message text into the visible popup's label.
    virtual void ShowMessageText() = 0;
    // Shows the hidden popup (placed, kept on top, sound started when wanted).
    virtual void ShowPopup() = 0;
};

}  // namespace heronfarm
