#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "common/Clock.h"
#include "common/Dialogs.h"
#include "common/InstanceLock.h"
#include "reminders/ReminderList.h"

namespace heronfarm {

// The notification popup as the watch sees it.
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
    // Moves the keyboard focus to the main window's focus sink (Edit1).
    virtual void FocusSink() = 0;
};

// Who holds the reminder table that the settings dialog copies and hands back.
class ReminderListOwner {
  public:
    virtual ~ReminderListOwner() = default;
    virtual const ReminderList& TimerSets() const = 0;
    // Replaces the table, refreshes the bar and saves. Throws AppError when saving fails (the
    // table in memory keeps its new content).
    virtual void AcceptTimerSets(const ReminderList& table) = 0;
};

enum class MouseButton { Left, Right, Middle };

inline constexpr const char* kEmptyBarItem = "(无)";
inline constexpr const char* kLabelHint = "消息提示区:";
inline constexpr const char* kBarHint = "报时项目，鼠标左右键分别向前和向后切换显示条目";
inline constexpr const char* kSecondInstanceRefusal =
    "由于您已经打开多个程序实例(窗口)，请在最早打开的实例上设置报时。";

// "【h:mm:ss】" CR LF message: the popup's text for a fired reminder.
std::string FiredMessageText(const Reminder& record);

void FillTimerBar(const ReminderList& table, ReminderBar& bar);
void SelectFiredTimer(const ReminderList& table, int index, ReminderBar& bar);

// The main window's reminder table, its once-a-second watch and the reminder bar. Only the first
// running instance (the holder of the instance lock) fires reminders.
class ReminderWatch final : public ReminderListOwner {
  public:
    // Runs the instance check at once.
    ReminderWatch(Clock& clock, InstanceLock& lock, ReminderNotifier& popup, ReminderBar& bar,
                  std::filesystem::path timerSetCfgPath);

    // Start-up: fills the empty table from the file. Throws FileError when it cannot be read.
    void LoadTimerSets();
    void FillTimerBar();
    void RefreshTimerBar() { FillTimerBar(); }

    // One tick, after the clock text. Fires at most one due reminder. Throws AppError when the
    // file cannot be saved; the popup is shown before that.
    void Timer1Timer();

    void ListBox1MouseUp(MouseButton button);
    void ListBox1Exit();

    // True when the settings dialog may open; a later instance gets the refusal instead.
    bool T1Click(Dialogs& dialogs);

    bool SecondInstance() const { return secondInstance_; }
    const std::filesystem::path& TimerSetCfgPath() const { return path_; }

    const ReminderList& TimerSets() const override { return timerSets_; }
    void AcceptTimerSets(const ReminderList& table) override;

  private:
    Clock& clock_;
    InstanceLock& lock_;
    ReminderNotifier& popup_;
    ReminderBar& bar_;
    std::filesystem::path path_;
    ReminderList timerSets_;
    bool secondInstance_;
};

}  // namespace heronfarm
