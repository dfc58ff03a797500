#pragma once

#include "reminders/ReminderList.h"

namespace heronfarm {

// Who holds the reminder table that the settings dialog copies and hands back.
class ReminderListOwner {
  public:
    virtual ~ReminderListOwner() = default;
    virtual const ReminderList& TimerSets() const = 0;
    // Replaces the table, refreshes the bar and saves. Throws AppError when saving fails (the
    // table in memory keeps its new content).
    virtual void AcceptTimerSets(const ReminderList& table) = 0;
};

}  // namespace heronfarm
