#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QObject>
#include <QPointer>
#include <filesystem>
#include <functional>
#include <memory>

#include "common/Clock.h"
#include "common/Dialogs.h"
#include "common/InstanceLock.h"
#include "reminders/ReminderWatch.h"

namespace heronfarm {

class ReminderSettingsDialog;
class ReminderPopup;

// The reminder bar as the main window's list box, message label and focus sink.
class QtReminderBar final : public ReminderBar {
  public:
    QtReminderBar(QLabel* label1, QListWidget* listBox1, QLineEdit* edit1);
    void SetItems(const std::vector<std::string>& items) override;
    int ItemCount() override;
    std::string ItemText(int index) override;
    int SelectedIndex() override;
    void SelectIndex(int index) override;
    void SetBarHint(const std::string& hint) override;
    void SetLabelHint(const std::string& hint) override;
    void FocusSink() override;

  private:
    QPointer<QLabel> label1_;
    QPointer<QListWidget> listBox1_;
    QPointer<QLineEdit> edit1_;
};

// The popup window as the watch sees it.
class PopupNotifier final : public ReminderNotifier {
  public:
    explicit PopupNotifier(ReminderPopup* form5) : form5_(form5) {}
    void SetWithSound(bool withSound) override;
    void SetMessageText(const std::string& text) override;
    bool IsShowing() override;
    void ShowMessageText() override;
    void ShowPopup() override;

  private:
    ReminderPopup* form5_;
};

// Wires the reminders into the main window: owns the reminder table and its watch, drives the
// reminder bar (ListBox1, Label1, Edit1) and the dialogs ReminderSettingsDialog and ReminderPopup. Errors of its
// handlers are shown through `dialogs`, never thrown into the caller.
class ReminderController final : public QObject {
    Q_OBJECT
  public:
    // Runs the instance check at once (SecondInstance()). Hooks ListBox1's mouse release and
    // focus loss; sets the hints of Label1 and ListBox1.
    ReminderController(Clock& clock, Dialogs& dialogs, InstanceLock& lock, QLabel* label1,
                       QListWidget* listBox1, QLineEdit* edit1, ReminderSettingsDialog* form4, ReminderPopup* form5,
                       std::filesystem::path timerSetCfgPath,
                       std::function<void()> restoreMainWindow, QObject* parent = nullptr);
    ~ReminderController() override;

    // Start-up, in this order. A file that cannot be read is reported; start-up goes on.
    void LoadTimerSets();
    void FillTimerBar();
    // After the clock text, every second, and once from the main window's first show.
    void Timer1Timer();
    // The two "报时设置" menu entries.
    void T1Click();
    void RefreshTimerBar();

    bool SecondInstance() const { return watch_->SecondInstance(); }
    ReminderWatch& Watch() { return *watch_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    template <typename Handler>
    void Guarded(Handler handler);

    Dialogs& dialogs_;
    QPointer<QListWidget> listBox1_;
    QPointer<ReminderSettingsDialog> form4_;
    QtReminderBar bar_;
    PopupNotifier popup_;
    std::unique_ptr<ReminderWatch> watch_;
};

}  // namespace heronfarm
