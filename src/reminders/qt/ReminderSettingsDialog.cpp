#include "reminders/qt/ReminderSettingsDialog.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QShowEvent>
#include <QTextCursor>
#include <vector>

#include "common/Errors.h"
#include "common/SplitLine.h"
#include "popup/qt/PopupPictures.h"
#include "reminders/TimeEditRules.h"

namespace heronfarm {
namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }
std::string S(const QString& text) { return text.toStdString(); }

constexpr int kHourTop = 23;
constexpr int kMinuteTop = 59;

const char* const kPhrases[] = {
    "老大，收菜啦！",     "老大，有菜偷啊！",         "老大，看看有没有虫吧！",
    "老大，打卡下班吧！", "老大，别玩了，该睡觉啦！", "神仙？妖怪？谢谢！",
};
const char* const kPhraseNames[] = {"N1", "N2", "N3", "N4", "N6", "N5"};

QLineEdit* MakeEdit(const char* name, QWidget* parent, int x, int y) {
    auto* edit = new QLineEdit(QStringLiteral("0"), parent);
    edit->setObjectName(name);
    edit->setGeometry(x, y, 25, 20);
    return edit;
}

QLabel* MakeLabel(const QString& text, QWidget* parent, int x, int y) {
    auto* label = new QLabel(text, parent);
    label->move(x, y);
    label->adjustSize();
    return label;
}

QPushButton* MakeButton(const char* name, const QString& text, QWidget* parent, int x, int y) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setGeometry(x, y, 65, 25);
    button->setAutoDefault(false);
    return button;
}

}  // namespace

template <typename Handler>
void ReminderSettingsDialog::Guarded(Handler handler) {
    try {
        handler();
    } catch (const AppError& error) {
        dialogs_.ShowMessage(error.what(), "LumoFarm", DialogIcon::Error, DialogButtons::Ok);
    }
}

ReminderSettingsDialog::ReminderSettingsDialog(Clock& clock, Dialogs& dialogs, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      clock_(clock),
      dialogs_(dialogs) {
    setWindowTitle(QStringLiteral("报时设置"));
    setFixedSize(377, 298);
    setFont(SongFont());
    setModal(false);

    Label1 = MakeLabel(QStringLiteral("已设置的报时:"), this, 8, 8);
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName("ListBox1");
    ListBox1->setGeometry(8, 28, 113, 225);
    ListBox1->setSelectionMode(QAbstractItemView::SingleSelection);

    GroupBox1 = new QGroupBox(this);
    GroupBox1->setGeometry(128, 24, 241, 229);
    Label4 = MakeLabel(QStringLiteral("当前时间:"), GroupBox1, 16, 24);
    Label5 = MakeLabel(QStringLiteral("23:59:59"), GroupBox1, 72, 24);
    Label5->setObjectName("Label5");
    Label2 = MakeLabel(QStringLiteral("预定时间:"), GroupBox1, 16, 48);
    LabeledEdit1 = MakeEdit("LabeledEdit1", GroupBox1, 16, 64);
    LabeledEdit2 = MakeEdit("LabeledEdit2", GroupBox1, 72, 64);
    LabeledEdit3 = MakeEdit("LabeledEdit3", GroupBox1, 128, 64);
    UpDown1 = new UpDown(LabeledEdit1, -1, 24, 0, GroupBox1);
    UpDown2 = new UpDown(LabeledEdit2, -1, 60, 0, GroupBox1);
    UpDown3 = new UpDown(LabeledEdit3, -1, 60, 0, GroupBox1);
    for (UpDown* upDown : {UpDown1, UpDown2, UpDown3}) upDown->PlaceBesideBuddy();
    MakeLabel(QStringLiteral(":"), GroupBox1, 62, 67);
    MakeLabel(QStringLiteral(":"), GroupBox1, 118, 67);
    MakeLabel(QStringLiteral("  "), GroupBox1, 174, 67);
    RzButton1 = new QToolButton(GroupBox1);
    RzButton1->setObjectName("RzButton1");
    RzButton1->setText(QStringLiteral(".."));
    RzButton1->setGeometry(172, 64, 20, 20);
    RzButton1->setToolTip(QStringLiteral("设置倒计时"));
    RzButton1->setStyleSheet(
        "QToolButton { background: rgb(192, 234, 250); border: 1px solid #7aa7c7; }");

    CheckBox1 = new QCheckBox(QStringLiteral("声音提示"), GroupBox1);
    CheckBox1->setObjectName("CheckBox1");
    CheckBox1->move(16, 96);
    CheckBox1->setChecked(true);
    CheckBox2 = new QCheckBox(QStringLiteral("文字提示"), GroupBox1);
    CheckBox2->setObjectName("CheckBox2");
    CheckBox2->move(104, 96);
    CheckBox2->setChecked(true);
    Label3 = MakeLabel(QStringLiteral("提醒内容:"), GroupBox1, 16, 120);
    Memo1 = new QPlainTextEdit(GroupBox1);
    Memo1->setObjectName("Memo1");
    Memo1->setGeometry(16, 136, 185, 49);
    Memo1->setTabChangesFocus(true);
    Button1 = new QToolButton(GroupBox1);
    Button1->setObjectName("Button1");
    Button1->setText(QStringLiteral(".."));
    Button1->setGeometry(204, 166, 20, 20);
    Button1->setToolTip(QStringLiteral("点击选择常用短语"));
    BitBtn1 = MakeButton("BitBtn1", QStringLiteral("添加"), GroupBox1, 16, 192);
    BitBtn2 = MakeButton("BitBtn2", QStringLiteral("删除"), GroupBox1, 88, 192);
    BitBtn2->setEnabled(false);

    BitBtn5 = MakeButton("BitBtn5", QStringLiteral("清空"), this, 8, 264);
    BitBtn3 = MakeButton("BitBtn3", QStringLiteral("确定"), this, 232, 264);
    BitBtn4 = MakeButton("BitBtn4", QStringLiteral("取消"), this, 304, 264);

    Panel1 = new QFrame(this);
    Panel1->setObjectName("Panel1");
    Panel1->setGeometry(126, 102, 196, 85);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel1->setLineWidth(2);
    Panel1->setAutoFillBackground(true);
    QPalette panelColours = Panel1->palette();
    panelColours.setColor(QPalette::Window, QColor(216, 228, 248));
    Panel1->setPalette(panelColours);
    Edit1 = MakeEdit("Edit1", Panel1, 16, 16);
    UpDown4 = new UpDown(Edit1, 0, 100, 0, Panel1);
    UpDown4->PlaceBesideBuddy();
    Label6 = MakeLabel(QStringLiteral("小时"), Panel1, 60, 20);
    Edit2 = MakeEdit("Edit2", Panel1, 88, 16);
    UpDown5 = new UpDown(Edit2, -1, 60, 0, Panel1);
    UpDown5->PlaceBesideBuddy();
    Label7 = MakeLabel(QStringLiteral("分钟之后"), Panel1, 132, 20);
    Button3 = MakeButton("Button3", QStringLiteral("确定"), Panel1, 112, 48);
    Panel1->hide();

    PopupMenu1 = new QMenu(this);
    for (std::size_t i = 0; i < std::size(kPhrases); ++i) {
        QAction* item = PopupMenu1->addAction(QString::fromUtf8(kPhrases[i]));
        item->setObjectName(kPhraseNames[i]);
        connect(item, &QAction::triggered, this,
                [this, i] { Memo1->setPlainText(QString::fromUtf8(kPhrases[i])); });
    }

    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &ReminderSettingsDialog::Timer1Timer);

    const std::pair<QLineEdit*, int> timeEdits[] = {
        {LabeledEdit1, kHourTop}, {LabeledEdit2, kMinuteTop}, {LabeledEdit3, kMinuteTop}};
    for (const auto& [field, top] : timeEdits) {
        connect(field, &QLineEdit::textChanged, this,
                [this, field, top] { OnTimeEditChange(field, top); });
    }
    for (QLineEdit* field : {Edit1, Edit2}) {
        connect(field, &QLineEdit::textChanged, this, [this, field] { OnCountdownChange(field); });
    }
    for (QLineEdit* field : {LabeledEdit1, LabeledEdit2, LabeledEdit3, Edit1, Edit2}) {
        field->installEventFilter(this);
    }
    connect(CheckBox2, &QCheckBox::toggled, this, &ReminderSettingsDialog::CheckBox2Click);
    connect(Button1, &QToolButton::clicked, this, &ReminderSettingsDialog::Button1Click);
    connect(Memo1, &QPlainTextEdit::textChanged, this, &ReminderSettingsDialog::Memo1Change);
    connect(ListBox1, &QListWidget::itemClicked, this, &ReminderSettingsDialog::ListBox1Click);
    // Selection, not the current row: the list makes its first row current on focus alone.
    connect(ListBox1, &QListWidget::itemSelectionChanged, this, [this] {
        if (!fillingList_) ListBox1Click();
    });
    connect(BitBtn1, &QPushButton::clicked, this, &ReminderSettingsDialog::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &ReminderSettingsDialog::BitBtn2Click);
    connect(BitBtn5, &QPushButton::clicked, this, &ReminderSettingsDialog::BitBtn5Click);
    connect(BitBtn3, &QPushButton::clicked, this, &ReminderSettingsDialog::BitBtn3Click);
    connect(BitBtn4, &QPushButton::clicked, this, &ReminderSettingsDialog::BitBtn4Click);
    connect(RzButton1, &QToolButton::clicked, this, &ReminderSettingsDialog::RzButton1Click);
    connect(Button3, &QPushButton::clicked, this, &ReminderSettingsDialog::Button3Click);
    Timer1Timer();
}

void ReminderSettingsDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The clock is current whenever it can be seen, and costs nothing while the dialog is hidden.
    Timer1Timer();
    Timer1->start();
    if (!event->spontaneous()) FormShow();
}

void ReminderSettingsDialog::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    Timer1->stop();
}

void ReminderSettingsDialog::FormShow() {
    TimerSets = owner_ != nullptr ? owner_->TimerSets() : ReminderList{};
    FillTimeList();
    ClearTimeEdits();
}

bool ReminderSettingsDialog::eventFilter(QObject* watched, QEvent* event) {
    auto* field = qobject_cast<QLineEdit*>(watched);
    if (field == nullptr) return QDialog::eventFilter(watched, event);
    const bool countdown = field == Edit1 || field == Edit2;
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (countdown && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            Guarded([this] { Button3Click(); });
            return true;
        }
        // LabeledEdit1KeyPress: of the typed characters only digits, the space and backspace
        // get through; a paste would bring in anything, so it is dropped too.
        if (key->matches(QKeySequence::Paste)) return true;
        for (const QChar c : key->text()) {
            if (c.unicode() < 0x20 || c.unicode() == 0x7F) continue;  // Tab, Enter, Backspace
            if (!(c >= QLatin1Char('0') && c <= QLatin1Char('9')) && c != QLatin1Char(' ')) {
                return true;
            }
        }
    } else if (event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            if (countdown) {
                field->setText(Q(ValueText(S(field->text()))));
            } else {
                FormatTimeEdit(field, field == LabeledEdit1 ? kHourTop : kMinuteTop);
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void ReminderSettingsDialog::OnTimeEditChange(QLineEdit* field, int top) {
    Guarded([&] { CheckTimeEdit(field, top); });
}

void ReminderSettingsDialog::CheckTimeEdit(QLineEdit* field, int top) {
    const std::string text = S(field->text());
    const std::string corrected = heronfarm::CheckTimeEdit(text, top);
    // The change handler runs again for the corrected text and ends in the same state.
    if (corrected != text) {
        field->setText(Q(corrected));
        return;
    }
    UpdateTimeButtons();
}

void ReminderSettingsDialog::FormatTimeEdit(QLineEdit* field, int top) {
    field->setText(Q(heronfarm::FormatTimeEdit(S(field->text()), top)));
}

TimeValue ReminderSettingsDialog::FieldsTime() const {
    return StrToTime(
        S(LabeledEdit1->text() + ':' + LabeledEdit2->text() + ':' + LabeledEdit3->text()));
}

void ReminderSettingsDialog::UpdateTimeButtons() {
    const bool exists = FindTimerSet(TimerSets, FieldsTime()) >= 0;
    BitBtn1->setText(exists ? QStringLiteral("修改") : QStringLiteral("添加"));
    BitBtn2->setEnabled(exists);
}

void ReminderSettingsDialog::SetTimeFields(TimeValue time) {
    const std::vector<std::string> parts = SplitLine(TimeText(time), ':');
    QLineEdit* const fields[] = {LabeledEdit1, LabeledEdit2, LabeledEdit3};
    for (std::size_t i = 0; i < parts.size() && i < 3; ++i) fields[i]->setText(Q(parts[i]));
}

void ReminderSettingsDialog::OnCountdownChange(QLineEdit* field) {
    const std::string text = S(field->text());
    const std::string corrected =
        field == Edit1 ? CountdownHoursEdit(text) : CountdownMinutesEdit(text);
    if (corrected != text) field->setText(Q(corrected));
}

void ReminderSettingsDialog::FillTimeList() {
    fillingList_ = true;
    ListBox1->clear();
    for (int i = 0; i < TimerSets.Count; ++i)
        ListBox1->addItem(Q(TimeText(TimerSets.Items[i].Time)));
    ListBox1->setCurrentRow(-1);
    ListBox1->clearSelection();
    fillingList_ = false;
}

void ReminderSettingsDialog::ClearTimeEdits() {
    for (QLineEdit* field : {LabeledEdit1, LabeledEdit2, LabeledEdit3}) field->setText(QString());
}

void ReminderSettingsDialog::LoadSelectedTimer() {
    const int p = SelectedRow();
    if (p < 0 || p > TimerSets.Count - 1) return;
    const auto time = TryStrToTime(S(ListBox1->item(p)->text()));
    if (!time || TimerSets.Items[p].Time != *time) return;
    const Reminder record = TimerSets.Items[p];
    SetTimeFields(record.Time);
    CheckBox1->setChecked(record.Sound);
    CheckBox2->setChecked(record.ShowText);
    if (CheckBox2->isChecked()) Memo1->setPlainText(Q(record.Message));
}

void ReminderSettingsDialog::Timer1Timer() { Label5->setText(Q(TimeText(clock_.TimeOfDay()))); }

void ReminderSettingsDialog::CheckBox2Click() {
    Memo1->setEnabled(CheckBox2->isChecked());
    Button1->setEnabled(CheckBox2->isChecked());
}

void ReminderSettingsDialog::Button1Click() {
    PopupMenu1->popup(Button1->mapToGlobal(QPoint(0, Button1->height())));
}

void ReminderSettingsDialog::Memo1Change() {
    if (fittingMemo_) return;
    const std::string current = S(Memo1->toPlainText());
    const MessageEdit fitted = FitMessageText(memoText_, current);
    memoText_ = fitted.text;
    if (fitted.text == current) return;
    fittingMemo_ = true;
    Memo1->setPlainText(Q(fitted.text));
    QTextCursor cursor = Memo1->textCursor();
    cursor.setPosition(static_cast<int>(Q(fitted.text.substr(0, fitted.cursor)).size()));
    Memo1->setTextCursor(cursor);
    fittingMemo_ = false;
}

int ReminderSettingsDialog::SelectedRow() const {
    const auto selected = ListBox1->selectedItems();
    return selected.isEmpty() ? -1 : ListBox1->row(selected.front());
}

void ReminderSettingsDialog::ListBox1Click() {
    if (SelectedRow() >= 0) Guarded([this] { LoadSelectedTimer(); });
}

void ReminderSettingsDialog::BitBtn1Click() {
    Guarded([this] {
        CheckTimeEdit(LabeledEdit1, kHourTop);
        CheckTimeEdit(LabeledEdit2, kMinuteTop);
        CheckTimeEdit(LabeledEdit3, kMinuteTop);
        FormatTimeEdit(LabeledEdit1, kHourTop);
        FormatTimeEdit(LabeledEdit2, kMinuteTop);
        FormatTimeEdit(LabeledEdit3, kMinuteTop);
        if (CheckBox2->isChecked() && Memo1->toPlainText().isEmpty()) {
            dialogs_.ShowMessage("选择了文字提示，必须输入提醒内容.", "提示", DialogIcon::Error,
                                 DialogButtons::Ok);
            return;
        }
        const TimeValue time = FieldsTime();
        const std::string message = S(Memo1->toPlainText());
        if (BitBtn1->text() == QStringLiteral("修改")) {
            const int index = FindTimerSet(TimerSets, time);
            if (index >= 0) {
                Reminder& record = TimerSets.Items[index];
                record.Sound = CheckBox1->isChecked();
                record.ShowText = CheckBox2->isChecked();
                record.Message = message;
            }
            FillTimeList();
            return;
        }
        if (TimerSets.Count >= kMaxTimerSets) {
            dialogs_.ShowMessage("最多只能添加50条报时记录).", "提示", DialogIcon::Error,
                                 DialogButtons::Ok);
            return;
        }
        AppendTimerSet(TimerSets,
                       Reminder{0, time, CheckBox1->isChecked(), CheckBox2->isChecked(), message});
        FillTimeList();
        CheckTimeEdit(LabeledEdit1, kHourTop);
    });
}

void ReminderSettingsDialog::BitBtn2Click() {
    const int selected = SelectedRow();
    if (selected < 0) return;
    const std::string question = "确认要删除 [" + S(ListBox1->item(selected)->text()) + "] 吗？";
    if (dialogs_.ShowMessage(question, "提示", DialogIcon::Information, DialogButtons::OkCancel) !=
        DialogAnswer::Ok) {
        return;
    }
    if (selected < TimerSets.Count) DeleteTimerSet(TimerSets, selected);
    FillTimeList();
    ClearTimeEdits();
}

void ReminderSettingsDialog::BitBtn5Click() {
    if (TimerSets.Count == 0) return;
    if (dialogs_.ShowMessage("确认要清空所有报时记录吗？", "提示", DialogIcon::Information,
                             DialogButtons::OkCancel) != DialogAnswer::Ok) {
        return;
    }
    TimerSets = ReminderList{};
    FillTimeList();
    ClearTimeEdits();
}

void ReminderSettingsDialog::BitBtn3Click() {
    Guarded([this] {
        if (TimerSets.Count > 1) SortTimerSets(TimerSets, clock_.TimeOfDay());
        if (owner_ != nullptr) owner_->AcceptTimerSets(TimerSets);
        dialogs_.ShowMessage("报时设置成功.", "提示", DialogIcon::Information, DialogButtons::Ok);
        accept();
    });
}

void ReminderSettingsDialog::BitBtn4Click() { reject(); }

void ReminderSettingsDialog::RzButton1Click() {
    Panel1->setVisible(!Panel1->isVisible());
    if (Panel1->isVisible()) Panel1->raise();
}

void ReminderSettingsDialog::Button3Click() {
    const int total = FieldValue(S(Edit1->text())) * 60 + FieldValue(S(Edit2->text()));
    if (total != 0)
        SetTimeFields(AddMinutes(static_cast<std::uint32_t>(total), clock_.TimeOfDay()));
    Panel1->hide();
}

}  // namespace heronfarm
