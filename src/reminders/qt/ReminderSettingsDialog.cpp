/*
 * Builds and runs the non-modal reminder settings dialog, which edits a private copy of the
 * reminder table. Each show not caused by the window system copies the owner's table into
 * reminders_, refills the time list and empties the time fields. Adding, modifying, deleting and
 * clearing change only that copy; only the OK button sorts it and passes it back through the
 * owner's AcceptTimerSets. On every text change the TimeEditRules functions keep the time and
 * countdown edits in range, and they reformat the text when the focus moves on. The message box is
 * trimmed to the GBK byte limit after each edit, using the last fitted text to find what the edit
 * inserted.
 */
#include "reminders/qt/ReminderSettingsDialog.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QShowEvent>
#include <QTextCursor>
#include <vector>

#include "common/CommandErrors.h"
#include "common/Errors.h"
#include "common/SplitLine.h"
#include "popup/qt/PopupPictures.h"
#include "reminders/ReminderWatch.h"
#include "reminders/TimeEditRules.h"

namespace heronfarm {
namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }
std::string S(const QString& text) { return text.toStdString(); }

// These are the tops passed to the edit rules: hours wrap within 0..23, and minutes and seconds
// within 0..59.
constexpr int kHourTop = 23;
constexpr int kMinuteTop = 59;

const char* const kPhrases[] = {
    "老大，收菜啦！",     "老大，有菜偷啊！",         "老大，看看有没有虫吧！",
    "老大，打卡下班吧！", "老大，别玩了，该睡觉啦！", "神仙？妖怪？谢谢！",
};
// These are object names for the menu actions, paired by index with kPhrases; the loop indexes
// both arrays by the phrase count.
const char* const kPhraseNames[] = {"N1", "N2", "N3", "N4", "N6", "N5"};

QLineEdit* MakeEdit(const char* name, const QString& spokenName, QWidget* parent, int x, int y) {
    // Every edit starts as "0", so each field holds a value before its first change.
    auto* edit = new QLineEdit(QStringLiteral("0"), parent);
    edit->setObjectName(name);
    edit->setAccessibleName(spokenName);
    edit->setGeometry(x, y, 25, 20);
    return edit;
}

QLabel* MakeLabel(const char* name, const QString& text, QWidget* parent, int x, int y) {
    auto* label = new QLabel(text, parent);
    if (name != nullptr) label->setObjectName(name);
    label->move(x, y);
    // The label takes its size from its text, so only its position is given.
    label->adjustSize();
    return label;
}

QPushButton* MakeButton(const char* name, const QString& text, QWidget* parent, int x, int y) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setGeometry(x, y, 65, 25);
    // The button does not become the dialog's default just by taking the focus.
    button->setAutoDefault(false);
    return button;
}

UpDown* MakeArrows(const char* name, QLineEdit* buddy, int minimum, int maximum, QWidget* parent) {
    auto* arrows = new UpDown(buddy, minimum, maximum, 0, parent);
    arrows->setObjectName(name);
    arrows->PlaceBesideBuddy();
    return arrows;
}

}  // namespace

// The dialog has a fixed size and shows only a title and a close button.
ReminderSettingsDialog::ReminderSettingsDialog(Clock& clock, Dialogs& dialogs, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      clock_(clock),
      dialogs_(dialogs) {
    setObjectName("TForm4");
    setWindowTitle(QStringLiteral("报时设置"));
    setFixedSize(377, 298);
    setFont(SongFont());
    // The dialog is non-modal, so the main window stays usable while it is open.
    setModal(false);

    listCaption_ = MakeLabel("Label1", QStringLiteral("已设置的报时:"), this, 8, 8);
    timeList_ = new QListWidget(this);
    timeList_->setObjectName("ListBox1");
    timeList_->setGeometry(8, 28, 113, 225);
    timeList_->setSelectionMode(QAbstractItemView::SingleSelection);
    timeList_->setAccessibleName(QStringLiteral("已设置的报时"));

    editorGroup_ = new QGroupBox(this);
    editorGroup_->setObjectName("GroupBox1");
    editorGroup_->setGeometry(128, 24, 241, 229);
    clockCaption_ = MakeLabel("Label4", QStringLiteral("当前时间:"), editorGroup_, 16, 24);
    // The placeholder text only gives the label its size; the last step of the constructor writes
    // the real time.
    clockLabel_ = MakeLabel("Label5", QStringLiteral("23:59:59"), editorGroup_, 72, 24);
    timeCaption_ = MakeLabel("Label2", QStringLiteral("预定时间:"), editorGroup_, 16, 48);
    hourEdit_ = MakeEdit("LabeledEdit1", QStringLiteral("预定时间 时"), editorGroup_, 16, 64);
    minuteEdit_ = MakeEdit("LabeledEdit2", QStringLiteral("预定时间 分"), editorGroup_, 72, 64);
    secondEdit_ = MakeEdit("LabeledEdit3", QStringLiteral("预定时间 秒"), editorGroup_, 128, 64);
    // The ranges run one past each end of the field. The change check turns hour 24 into "0" and
    // -1 into "23", and does the same for minute and second values of 60 and -1, so stepping past
    // an end wraps.
    hourArrows_ = MakeArrows("UpDown1", hourEdit_, -1, 24, editorGroup_);
    minuteArrows_ = MakeArrows("UpDown2", minuteEdit_, -1, 60, editorGroup_);
    secondArrows_ = MakeArrows("UpDown3", secondEdit_, -1, 60, editorGroup_);
    MakeLabel(nullptr, QStringLiteral(":"), editorGroup_, 62, 67);
    MakeLabel(nullptr, QStringLiteral(":"), editorGroup_, 118, 67);
    MakeLabel(nullptr, QStringLiteral("  "), editorGroup_, 174, 67);
    countdownButton_ = new QToolButton(editorGroup_);
    countdownButton_->setObjectName("RzButton1");
    countdownButton_->setText(QStringLiteral(".."));
    countdownButton_->setGeometry(172, 64, 20, 20);
    countdownButton_->setToolTip(QStringLiteral("设置倒计时"));
    countdownButton_->setAccessibleName(QStringLiteral("设置倒计时"));
    countdownButton_->setStyleSheet(
        "QToolButton { background: rgb(192, 234, 250); border: 1px solid #7aa7c7; }");

    soundCheck_ = new QCheckBox(QStringLiteral("声音提示"), editorGroup_);
    soundCheck_->setObjectName("CheckBox1");
    soundCheck_->move(16, 96);
    soundCheck_->setChecked(true);
    textCheck_ = new QCheckBox(QStringLiteral("文字提示"), editorGroup_);
    textCheck_->setObjectName("CheckBox2");
    textCheck_->move(104, 96);
    textCheck_->setChecked(true);
    dailyCheck_ = new QCheckBox(QStringLiteral("每天重复"), editorGroup_);
    dailyCheck_->setObjectName("CheckBox3");
    // Beside the add and delete buttons: the row of the other two tick boxes is full.
    // Two rows of 20 pixels beside them: the daily switch and its skip.
    dailyCheck_->setGeometry(160, 187, 80, 20);
    dailyCheck_->setToolTip(QStringLiteral("每天到时都提醒，提醒后不删除"));
    skipNextCheck_ = new QCheckBox(QStringLiteral("跳过下次"), editorGroup_);
    skipNextCheck_->setObjectName("CheckBox4");
    skipNextCheck_->setGeometry(160, 208, 80, 20);
    skipNextCheck_->setToolTip(QStringLiteral("每天重复的提醒下一次到时不提醒，之后照常每天提醒"));
    // The box stays disabled until the daily box is ticked (see the toggled handler below).
    skipNextCheck_->setEnabled(false);
    messageCaption_ = MakeLabel("Label3", QStringLiteral("提醒内容:"), editorGroup_, 16, 120);
    messageEdit_ = new QPlainTextEdit(editorGroup_);
    messageEdit_->setObjectName("Memo1");
    messageEdit_->setGeometry(16, 136, 185, 49);
    // Tab moves to the next control instead of being typed into the message.
    messageEdit_->setTabChangesFocus(true);
    messageCaption_->setBuddy(messageEdit_);  // its name for screen readers
    phraseButton_ = new QToolButton(editorGroup_);
    phraseButton_->setObjectName("Button1");
    phraseButton_->setText(QStringLiteral(".."));
    phraseButton_->setGeometry(204, 166, 20, 20);
    phraseButton_->setToolTip(QStringLiteral("点击选择常用短语"));
    phraseButton_->setAccessibleName(QStringLiteral("选择常用短语"));
    addOrModifyButton_ = MakeButton("BitBtn1", QStringLiteral("添加"), editorGroup_, 16, 192);
    deleteButton_ = MakeButton("BitBtn2", QStringLiteral("删除"), editorGroup_, 88, 192);
    // The delete button is enabled only while the fields name a time already in the working table.
    deleteButton_->setEnabled(false);

    clearAllButton_ = MakeButton("BitBtn5", QStringLiteral("清空"), this, 8, 264);
    okButton_ = MakeButton("BitBtn3", QStringLiteral("确定"), this, 232, 264);
    cancelButton_ = MakeButton("BitBtn4", QStringLiteral("取消"), this, 304, 264);

    countdownPanel_ = new QFrame(this);
    countdownPanel_->setObjectName("Panel1");
    countdownPanel_->setGeometry(126, 102, 196, 85);
    countdownPanel_->setFrameStyle(QFrame::Panel | QFrame::Raised);
    countdownPanel_->setLineWidth(2);
    countdownPanel_->setAutoFillBackground(true);
    QPalette panelColours = countdownPanel_->palette();
    panelColours.setColor(QPalette::Window, QColor(216, 228, 248));
    countdownPanel_->setPalette(panelColours);
    countdownHoursEdit_ = MakeEdit("Edit1", QStringLiteral("倒计时 小时"), countdownPanel_, 16, 16);
    // Hours run 0..100, matching the CountdownHoursEdit cap. Minutes run -1..60, so
    // CountdownMinutesEdit turns -1 into "59" and 60 into "0".
    countdownHoursArrows_ = MakeArrows("UpDown4", countdownHoursEdit_, 0, 100, countdownPanel_);
    hoursCaption_ = MakeLabel("Label6", QStringLiteral("小时"), countdownPanel_, 60, 20);
    countdownMinutesEdit_ =
        MakeEdit("Edit2", QStringLiteral("倒计时 分钟"), countdownPanel_, 88, 16);
    countdownMinutesArrows_ = MakeArrows("UpDown5", countdownMinutesEdit_, -1, 60, countdownPanel_);
    minutesCaption_ = MakeLabel("Label7", QStringLiteral("分钟之后"), countdownPanel_, 132, 20);
    countdownOkButton_ = MakeButton("Button3", QStringLiteral("确定"), countdownPanel_, 112, 48);
    // The panel is hidden until the countdown button toggles it; it lies over part of the editor
    // group.
    countdownPanel_->hide();

    phraseMenu_ = new QMenu(this);
    phraseMenu_->setObjectName("PopupMenu1");
    for (std::size_t i = 0; i < std::size(kPhrases); ++i) {
        QAction* item = phraseMenu_->addAction(QString::fromUtf8(kPhrases[i]));
        item->setObjectName(kPhraseNames[i]);
        // The chosen phrase replaces the whole message; the resulting change is then fitted like
        // typed text.
        connect(item, &QAction::triggered, this,
                [this, i] { messageEdit_->setPlainText(QString::fromUtf8(kPhrases[i])); });
    }

    clockTimer_ = new QTimer(this);
    clockTimer_->setObjectName("Timer1");
    // One tick a second refreshes the current-time label.
    clockTimer_->setInterval(1000);
    connect(clockTimer_, &QTimer::timeout, this, &ReminderSettingsDialog::showCurrentTime);

    const std::pair<QLineEdit*, int> timeEdits[] = {
        {hourEdit_, kHourTop}, {minuteEdit_, kMinuteTop}, {secondEdit_, kMinuteTop}};
    for (const auto& [field, top] : timeEdits) {
        // The field and its top are captured by value for each edit, so each handler checks
        // against its own top.
        connect(field, &QLineEdit::textChanged, this,
                [this, field = field, top = top] { onTimeFieldChanged(field, top); });
    }
    for (QLineEdit* field : {countdownHoursEdit_, countdownMinutesEdit_}) {
        connect(field, &QLineEdit::textChanged, this,
                [this, field] { onCountdownFieldChanged(field); });
    }
    for (QLineEdit* field :
         {hourEdit_, minuteEdit_, secondEdit_, countdownHoursEdit_, countdownMinutesEdit_}) {
        // The filter restricts typing and reformats these five edits when they lose the focus.
        field->installEventFilter(this);
    }
    // Unticking text disables the message box and the phrase button; the message text itself is
    // kept.
    connect(textCheck_, &QCheckBox::toggled, this, &ReminderSettingsDialog::enableMessageEditing);
    // Only a daily reminder has a next time to skip.
    connect(dailyCheck_, &QCheckBox::toggled, this, [this](bool daily) {
        skipNextCheck_->setEnabled(daily);
        if (!daily) skipNextCheck_->setChecked(false);
    });
    connect(phraseButton_, &QToolButton::clicked, this, &ReminderSettingsDialog::showPhraseMenu);
    connect(messageEdit_, &QPlainTextEdit::textChanged, this,
            &ReminderSettingsDialog::fitMessageText);
    // A click on a row that is already selected changes no selection, so the click is handled here
    // to reload the fields.
    connect(timeList_, &QListWidget::itemClicked, this,
            &ReminderSettingsDialog::showSelectedReminder);
    // Selection, not the current row: the list makes its first row current on focus alone.
    connect(timeList_, &QListWidget::itemSelectionChanged, this, [this] {
        // fillTimeList clears and refills the list, which changes the selection; the flag keeps
        // those changes from loading a reminder into the fields.
        if (!fillingList_) showSelectedReminder();
    });
    connect(addOrModifyButton_, &QPushButton::clicked, this,
            &ReminderSettingsDialog::addOrModifyReminder);
    connect(deleteButton_, &QPushButton::clicked, this,
            &ReminderSettingsDialog::deleteSelectedReminder);
    connect(clearAllButton_, &QPushButton::clicked, this,
            &ReminderSettingsDialog::clearAllReminders);
    connect(okButton_, &QPushButton::clicked, this, &ReminderSettingsDialog::acceptReminders);
    connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);
    connect(countdownButton_, &QToolButton::clicked, this,
            &ReminderSettingsDialog::toggleCountdownPanel);
    connect(countdownOkButton_, &QPushButton::clicked, this,
            &ReminderSettingsDialog::applyCountdown);
    // This sets the clock label before the first show.
    showCurrentTime();
}

void ReminderSettingsDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The clock is current whenever it can be seen, and costs nothing while the dialog is hidden.
    showCurrentTime();
    clockTimer_->start();
    // Only a show requested by the program reloads the table. A spontaneous show from the window
    // system, such as a restore, keeps edits that have not been accepted.
    if (!event->spontaneous()) startEditing();
}

void ReminderSettingsDialog::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    clockTimer_->stop();
}

void ReminderSettingsDialog::startEditing() {
    // This is a copy, so edits stay local until acceptReminders hands it back; with no owner the
    // table starts empty.
    reminders_ = owner_ != nullptr ? owner_->TimerSets() : ReminderList{};
    fillTimeList();
    // The emptied fields are rewritten to "0" by their change handlers, which then update the add
    // and delete buttons.
    clearTimeFields();
}

bool ReminderSettingsDialog::eventFilter(QObject* watched, QEvent* event) {
    auto* field = qobject_cast<QLineEdit*>(watched);
    // Objects that are not line edits get only the base class filtering.
    if (field == nullptr) return QDialog::eventFilter(watched, event);
    const bool countdown = field == countdownHoursEdit_ || field == countdownMinutesEdit_;
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (countdown && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            // Enter in a countdown field applies the countdown and is consumed.
            RunCommand(dialogs_, [this] { applyCountdown(); });
            return true;
        }
        // Of the typed characters only digits, the space and backspace get through; a paste
        // would bring in anything, so it is dropped too.
        if (key->matches(QKeySequence::Paste)) return true;
        for (const QChar c : key->text()) {
            if (c.unicode() < 0x20 || c.unicode() == 0x7F) continue;  // Tab, Enter, Backspace
            if (!(c >= QLatin1Char('0') && c <= QLatin1Char('9')) && c != QLatin1Char(' ')) {
                // Any other printable character drops the whole key press, for example "a" or "-";
                // negative values can only come from the arrows.
                return true;
            }
        }
    } else if (event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // When the focus goes to another window or a popup menu, the text stays as it is. A move
        // within the dialog formats it: minute "5" becomes "05", while hour "5" stays "5".
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            if (countdown) {
                field->setText(Q(ValueText(S(field->text()))));
            } else {
                formatTimeField(field, field == hourEdit_ ? kHourTop : kMinuteTop);
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void ReminderSettingsDialog::onTimeFieldChanged(QLineEdit* field, int top) {
    // The check runs through RunCommand, so an error it raises is shown through dialogs_.
    RunCommand(dialogs_, [&] { checkTimeField(field, top); });
}

void ReminderSettingsDialog::checkTimeField(QLineEdit* field, int top) {
    const std::string text = S(field->text());
    // Example with top 59: "" becomes "0", "60" becomes "0", and "75" becomes "59".
    const std::string corrected = heronfarm::CheckTimeEdit(text, top);
    // The change handler runs again for the corrected text and ends in the same state.
    if (corrected != text) {
        field->setText(Q(corrected));
        return;
    }
    // Only a text that needs no correction reaches the button update.
    updateTimeButtons();
}

void ReminderSettingsDialog::formatTimeField(QLineEdit* field, int top) {
    field->setText(Q(heronfarm::FormatTimeEdit(S(field->text()), top)));
}

TimeValue ReminderSettingsDialog::fieldsTime() const {
    // The three texts are joined with colons, for example "7:05:00", and parsed as a time of day.
    return StrToTime(S(hourEdit_->text() + ':' + minuteEdit_->text() + ':' + secondEdit_->text()));
}

void ReminderSettingsDialog::updateTimeButtons() {
    // The button reads modify, and delete is enabled, when the fields name a time already in the
    // working table.
    const bool exists = FindTimerSet(reminders_, fieldsTime()) >= 0;
    addOrModifyButton_->setText(exists ? QStringLiteral("修改") : QStringLiteral("添加"));
    deleteButton_->setEnabled(exists);
}

void ReminderSettingsDialog::setTimeFields(TimeValue time) {
    // The parts of TimeText fill hours, minutes and seconds in order, and each setText runs that
    // field's change check.
    const std::vector<std::string> parts = SplitLine(TimeText(time), ':');
    QLineEdit* const fields[] = {hourEdit_, minuteEdit_, secondEdit_};
    for (std::size_t i = 0; i < parts.size() && i < 3; ++i) fields[i]->setText(Q(parts[i]));
}

void ReminderSettingsDialog::onCountdownFieldChanged(QLineEdit* field) {
    const std::string text = S(field->text());
    const std::string corrected =
        field == countdownHoursEdit_ ? CountdownHoursEdit(text) : CountdownMinutesEdit(text);
    // Setting the corrected text fires this handler again, and the second pass finds nothing to
    // change.
    if (corrected != text) field->setText(Q(corrected));
}

void ReminderSettingsDialog::fillTimeList() {
    fillingList_ = true;
    timeList_->clear();
    for (int i = 0; i < reminders_.Count; ++i)
        timeList_->addItem(Q(TimeText(reminders_.Items[i].Time)));
    // No row is left current or selected, so nothing loads into the fields until the user picks a
    // row.
    timeList_->setCurrentRow(-1);
    timeList_->clearSelection();
    fillingList_ = false;
}

void ReminderSettingsDialog::clearTimeFields() {
    for (QLineEdit* field : {hourEdit_, minuteEdit_, secondEdit_}) field->setText(QString());
}

void ReminderSettingsDialog::loadSelectedReminder() {
    const int p = selectedRow();
    // A row beyond the table's count loads nothing.
    if (p < 0 || p > reminders_.Count - 1) return;
    const auto time = TryStrToTime(S(timeList_->item(p)->text()));
    // The row's text must parse and equal the table's time at that index; otherwise the fields
    // stay as they are.
    if (!time || reminders_.Items[p].Time != *time) return;
    const Reminder record = reminders_.Items[p];
    setTimeFields(record.Time);
    soundCheck_->setChecked(record.Sound);
    textCheck_->setChecked(record.ShowText);
    dailyCheck_->setChecked(record.Daily);
    // Skip is shown ticked only for a daily reminder.
    skipNextCheck_->setChecked(record.Daily && record.SkipNext);
    // With text display off, the message box keeps its previous content.
    if (textCheck_->isChecked()) messageEdit_->setPlainText(Q(record.Message));
}

void ReminderSettingsDialog::showCurrentTime() {
    clockLabel_->setText(Q(TimeText(clock_.TimeOfDay())));
}

void ReminderSettingsDialog::enableMessageEditing() {
    messageEdit_->setEnabled(textCheck_->isChecked());
    phraseButton_->setEnabled(textCheck_->isChecked());
}

void ReminderSettingsDialog::showPhraseMenu() {
    phraseMenu_->popup(phraseButton_->mapToGlobal(QPoint(0, phraseButton_->height())));
}

void ReminderSettingsDialog::fitMessageText() {
    // The flag is set while the fitted text is written back, so the change that this write causes
    // is not fitted again.
    if (fittingMessage_) return;
    RunCommand(dialogs_, [this] {
        const std::string current = S(messageEdit_->toPlainText());
        // messageText_ holds the last fitted text; comparing the current text with it lets
        // FitMessageText find what the edit inserted.
        const MessageEdit fitted = FitMessageText(messageText_, current);
        messageText_ = fitted.text;
        // When nothing was cut, the text and the cursor stay as the user left them.
        if (fitted.text == current) return;
        fittingMessage_ = true;
        messageEdit_->setPlainText(Q(fitted.text));
        QTextCursor cursor = messageEdit_->textCursor();
        // fitted.cursor is a UTF-8 byte offset. Converting that prefix to a QString gives the
        // UTF-16 position the cursor needs: two Chinese characters are 6 bytes but position 2.
        cursor.setPosition(static_cast<int>(Q(fitted.text.substr(0, fitted.cursor)).size()));
        messageEdit_->setTextCursor(cursor);
        fittingMessage_ = false;
    });
}

int ReminderSettingsDialog::selectedRow() const {
    const auto selected = timeList_->selectedItems();
    return selected.isEmpty() ? -1 : timeList_->row(selected.front());
}

void ReminderSettingsDialog::showSelectedReminder() {
    // Clicks and selection changes both arrive here; with no selection nothing loads.
    if (selectedRow() >= 0) RunCommand(dialogs_, [this] { loadSelectedReminder(); });
}

void ReminderSettingsDialog::addOrModifyReminder() {
    RunCommand(dialogs_, [this] {
        // The checks first turn an empty or out-of-range field into its in-range text, and the
        // formatting pads minutes and seconds. fieldsTime then parses exactly what is shown.
        checkTimeField(hourEdit_, kHourTop);
        checkTimeField(minuteEdit_, kMinuteTop);
        checkTimeField(secondEdit_, kMinuteTop);
        formatTimeField(hourEdit_, kHourTop);
        formatTimeField(minuteEdit_, kMinuteTop);
        formatTimeField(secondEdit_, kMinuteTop);
        // Skip next is stored only for a daily reminder, matching the enabled state of its check
        // box.
        const Reminder record{0,
                              fieldsTime(),
                              soundCheck_->isChecked(),
                              textCheck_->isChecked(),
                              S(messageEdit_->toPlainText()),
                              dailyCheck_->isChecked(),
                              dailyCheck_->isChecked() && skipNextCheck_->isChecked()};
        const ReminderChange change = AddOrModifyReminder(reminders_, record);
        // A refused change has already been shown to the user, and the list and fields stay as
        // they were.
        if (RefuseReminderChange(change, dialogs_)) return;
        fillTimeList();
        // An added time is in the list now: the buttons turn to modify and delete.
        if (change == ReminderChange::Added) checkTimeField(hourEdit_, kHourTop);
    });
}

void ReminderSettingsDialog::deleteSelectedReminder() {
    const int selected = selectedRow();
    if (selected < 0) return;
    // The question quotes the row's time text, for example "确认要删除 [7:05:00] 吗？".
    const std::string question = "确认要删除 [" + S(timeList_->item(selected)->text()) + "] 吗？";
    if (dialogs_.ShowMessage(question, "提示", DialogIcon::Information, DialogButtons::OkCancel) !=
        DialogAnswer::Ok) {
        return;
    }
    // The bound check keeps a row with no entry in the table from deleting anything; the list is
    // refilled either way.
    if (selected < reminders_.Count) DeleteTimerSet(reminders_, selected);
    fillTimeList();
    // The fields end up as "0" again through their change handlers.
    clearTimeFields();
}

void ReminderSettingsDialog::clearAllReminders() {
    // With nothing to clear, no question is asked.
    if (reminders_.Count == 0) return;
    if (dialogs_.ShowMessage("确认要清空所有报时记录吗？", "提示", DialogIcon::Information,
                             DialogButtons::OkCancel) != DialogAnswer::Ok) {
        return;
    }
    // Only the working copy is emptied; the owner's table changes only when OK is pressed.
    reminders_ = ReminderList{};
    fillTimeList();
    clearTimeFields();
}

void ReminderSettingsDialog::acceptReminders() {
    RunCommand(dialogs_, [this] {
        // The sort takes the current time of day, and a table of 0 or 1 reminders is left as it
        // is.
        if (reminders_.Count > 1) SortTimerSets(reminders_, clock_.TimeOfDay());
        // If handing back throws, RunCommand reports the error, and the success message and
        // accept() are skipped, so the dialog stays open with the edits.
        if (owner_ != nullptr) owner_->AcceptTimerSets(reminders_);
        dialogs_.ShowMessage("报时设置成功.", "提示", DialogIcon::Information, DialogButtons::Ok);
        accept();
    });
}

void ReminderSettingsDialog::toggleCountdownPanel() {
    countdownPanel_->setVisible(!countdownPanel_->isVisible());
    // The panel is raised so that it is drawn over the editor group controls it overlaps.
    if (countdownPanel_->isVisible()) countdownPanel_->raise();
}

void ReminderSettingsDialog::applyCountdown() {
    // Example: 1 hour and 30 minutes give 90 minutes. AddMinutes adds them to now in whole seconds
    // and passes midnight, so 23:00:00 becomes 0:30:00 in the fields.
    const int total = FieldValue(S(countdownHoursEdit_->text())) * 60 +
                      FieldValue(S(countdownMinutesEdit_->text()));
    // A zero countdown leaves the time fields unchanged; the panel closes in either case.
    if (total != 0)
        setTimeFields(AddMinutes(static_cast<std::uint32_t>(total), clock_.TimeOfDay()));
    countdownPanel_->hide();
}

}  // namespace heronfarm
