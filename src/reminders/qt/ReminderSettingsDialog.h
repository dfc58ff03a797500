#pragma once

#include <QCheckBox>
#include <QDialog>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <string>

#include "common/Clock.h"
#include "common/Dialogs.h"
#include "common/qt/UpDown.h"
#include "reminders/ReminderList.h"
#include "reminders/ReminderListOwner.h"

namespace heronfarm {

// The reminder settings dialog "报时设置". Works on a copy of the main table taken at each
// showing; "确定" sorts it and hands it back through the ReminderListOwner. Its controls carry
// their design identifiers as object names (see docs/WIDGETS.md).
class ReminderSettingsDialog final : public QDialog {
    Q_OBJECT
  public:
    ReminderSettingsDialog(Clock& clock, Dialogs& dialogs, QWidget* owner);

    // Who holds the main table (the reminder watch); set once by the reminder controller.
    void setReminderListOwner(ReminderListOwner* owner) { owner_ = owner; }

    // The working copy being edited.
    const ReminderList& reminders() const { return reminders_; }

  public slots:
    // Puts the time of day into the clock label.
    void showCurrentTime();
    // Adds the record of the time fields, or changes the one already at that time.
    void addOrModifyReminder();
    // Deletes the record selected in the list, after asking.
    void deleteSelectedReminder();
    // Empties the working copy, after asking.
    void clearAllReminders();
    // "确定": sorts the working copy, hands it back and closes; a failed save keeps it open.
    void acceptReminders();

  protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void startEditing();
    void fillTimeList();
    void clearTimeFields();
    void showSelectedReminder();
    void loadSelectedReminder();
    void enableMessageEditing();
    void showPhraseMenu();
    void fitMessageText();
    void toggleCountdownPanel();
    void applyCountdown();
    int selectedRow() const;
    // Throws ConversionError when the three fields do not make a time.
    void checkTimeField(QLineEdit* field, int top);
    void formatTimeField(QLineEdit* field, int top);
    void updateTimeButtons();
    TimeValue fieldsTime() const;
    void setTimeFields(TimeValue time);
    void onTimeFieldChanged(QLineEdit* field, int top);
    void onCountdownFieldChanged(QLineEdit* field);

    Clock& clock_;
    Dialogs& dialogs_;
    ReminderListOwner* owner_ = nullptr;
    ReminderList reminders_;
    std::string messageText_;
    bool fittingMessage_ = false;
    bool fillingList_ = false;

    QLabel* listCaption_;
    QListWidget* timeList_;
    QGroupBox* editorGroup_;
    QLabel* clockCaption_;
    QLabel* clockLabel_;
    QLabel* timeCaption_;
    QLineEdit* hourEdit_;
    QLineEdit* minuteEdit_;
    QLineEdit* secondEdit_;
    UpDown* hourArrows_;
    UpDown* minuteArrows_;
    UpDown* secondArrows_;
    QToolButton* countdownButton_;
    QCheckBox* soundCheck_;
    QCheckBox* textCheck_;
    QCheckBox* dailyCheck_;
    QCheckBox* skipNextCheck_;
    QLabel* messageCaption_;
    QPlainTextEdit* messageEdit_;
    QToolButton* phraseButton_;
    QPushButton* addOrModifyButton_;
    QPushButton* deleteButton_;
    QPushButton* clearAllButton_;
    QPushButton* okButton_;
    QPushButton* cancelButton_;
    QFrame* countdownPanel_;
    QLineEdit* countdownHoursEdit_;
    UpDown* countdownHoursArrows_;
    QLabel* hoursCaption_;
    QLineEdit* countdownMinutesEdit_;
    UpDown* countdownMinutesArrows_;
    QLabel* minutesCaption_;
    QPushButton* countdownOkButton_;
    QTimer* clockTimer_;
    QMenu* phraseMenu_;
};

}  // namespace heronfarm
