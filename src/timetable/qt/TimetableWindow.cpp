#include "timetable/qt/TimetableWindow.h"

#include "common/qt/Fonts.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QShowEvent>
#include <QVBoxLayout>
#include <string>

#include "common/CommandErrors.h"
#include "common/Errors.h"
#include "timetable/CropTable.h"
#include "timetable/EditRules.h"

namespace heronfarm {
namespace {

QString Q(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A sowing field read as a whole number; anything else ends the command as a conversion error.
int ReadTimePart(const QLineEdit* edit, int highest) {
    const std::string text = edit->text().toStdString();
    const auto value = ReadWholeNumber(text);
    if (!value) throw ConversionError("'" + text + "' is not a valid integer value");
    if (*value < 0 || *value > highest) {
        throw ConversionError("'" + text + "' is not a valid time part (0 to " +
                              std::to_string(highest) + ")");
    }
    return static_cast<int>(*value);
}

// Query fields read as whole numbers; anything else counts as 0.
std::int64_t ReadOrZero(const QLineEdit* edit) {
    return ReadWholeNumber(edit->text().toStdString()).value_or(0);
}

}  // namespace

TimetableWindow::TimetableWindow(Clock& clock, Dialogs& dialogs, QWidget* owner)
    : QWidget(owner, Qt::Window), clock_(clock), dialogs_(dialogs), owner_(owner) {
    setObjectName(QStringLiteral("TForm6"));
    setWindowTitle(QStringLiteral("作物成熟时间表"));
    setFont(SongFont());
    resize(556, 379);

    PageControl1 = new QTabWidget(this);
    PageControl1->setFixedHeight(61);
    TabSheet1 = new QWidget;
    TabSheet2 = new QWidget;
    PageControl1->addTab(TabSheet1, QStringLiteral("所有作物 "));
    PageControl1->addTab(TabSheet2, QStringLiteral("条件查询 "));
    PageControl1->setCurrentIndex(0);
    BuildTabSheet1();
    BuildTabSheet2();
    BuildListView();

    Label4 = new QLabel(
        QStringLiteral(
            "注意: 作物第1季以后的成熟时间并未包含成熟后未收的空闲时间以及收获时所用的时间"),
        this);
    QPalette notePalette = Label4->palette();
    notePalette.setColor(QPalette::WindowText,
                         palette().color(QPalette::Active, QPalette::Highlight));
    Label4->setPalette(notePalette);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);
    layout->addWidget(PageControl1);
    layout->addWidget(ListView1, 1);
    layout->addWidget(Label4, 0, Qt::AlignLeft | Qt::AlignBottom);
}

QLineEdit* TimetableWindow::AddNumberEdit(QWidget* sheet, const QString& text, const QString& label,
                                          QLabel*& labelField, UpDown*& upDown, int maximum,
                                          int position) {
    auto* edit = new QLineEdit(text, sheet);
    edit->setFixedWidth(32);
    labelField = new QLabel(label, sheet);
    upDown = new UpDown(edit, -1, maximum, position, sheet);
    sheet->layout()->addWidget(edit);
    sheet->layout()->addWidget(upDown);
    sheet->layout()->addWidget(labelField);
    edit->installEventFilter(this);
    return edit;
}

void TimetableWindow::BuildTabSheet1() {
    auto* row = new QHBoxLayout(TabSheet1);
    row->setContentsMargins(6, 4, 6, 4);
    row->setSpacing(2);
    Label1 = new QLabel(QStringLiteral("播种时间:"), TabSheet1);
    row->addWidget(Label1);
    LabeledEdit1 = AddNumberEdit(TabSheet1, QStringLiteral("0"), QStringLiteral("   :"),
                                 LabeledEdit1Label, UpDown1, 24, 0);
    LabeledEdit2 = AddNumberEdit(TabSheet1, QStringLiteral("0"), QStringLiteral("   :"),
                                 LabeledEdit2Label, UpDown2, 60, 0);
    LabeledEdit3 = AddNumberEdit(TabSheet1, QStringLiteral("0"), QStringLiteral("  "),
                                 LabeledEdit3Label, UpDown3, 60, 0);
    Button1 = new QPushButton(QStringLiteral("确定"), TabSheet1);
    Button2 = new QPushButton(QStringLiteral("现在"), TabSheet1);
    Button2->setToolTip(QStringLiteral("系统当前时间"));
    row->addSpacing(8);
    row->addWidget(Button1);
    row->addWidget(Button2);
    row->addStretch(1);

    connect(LabeledEdit1, &QLineEdit::textChanged, this,
            [this] { LabeledEdit1Change(LabeledEdit1); });
    connect(LabeledEdit2, &QLineEdit::textChanged, this,
            [this] { LabeledEdit2Change(LabeledEdit2); });
    connect(LabeledEdit3, &QLineEdit::textChanged, this,
            [this] { LabeledEdit3Change(LabeledEdit3); });
    connect(Button1, &QPushButton::clicked, this, [this] {
        try {
            Button1Click();
        } catch (const AppError& error) {
            dialogs_.ShowMessage(error.what(), kApplicationTitle, DialogIcon::Error,
                                 DialogButtons::Ok);
        }
    });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
}

void TimetableWindow::BuildTabSheet2() {
    auto* row = new QHBoxLayout(TabSheet2);
    row->setContentsMargins(6, 4, 6, 4);
    row->setSpacing(2);
    ComboBox1 = new QComboBox(TabSheet2);
    ComboBox2 = new QComboBox(TabSheet2);
    ComboBox2->addItem(QStringLiteral("第1季"));
    ComboBox2->setCurrentIndex(0);
    Label2 = new QLabel(QStringLiteral("下一状态"), TabSheet2);
    ComboBox3 = new QComboBox(TabSheet2);
    Label3 = new QLabel(QStringLiteral("时间:"), TabSheet2);
    row->addWidget(ComboBox1);
    row->addWidget(ComboBox2);
    row->addSpacing(4);
    row->addWidget(Label2);
    row->addWidget(ComboBox3);
    row->addSpacing(4);
    row->addWidget(Label3);
    LabeledEdit4 = AddNumberEdit(TabSheet2, QStringLiteral("1"), QStringLiteral("   时"),
                                 LabeledEdit4Label, UpDown4, 240, 1);
    LabeledEdit5 = AddNumberEdit(TabSheet2, QStringLiteral("0"), QStringLiteral("分"),
                                 LabeledEdit5Label, UpDown5, 60, 0);
    Button3 = new QPushButton(QStringLiteral("确定"), TabSheet2);
    row->addSpacing(8);
    row->addWidget(Button3);
    row->addStretch(1);

    // Only the user's choice runs the handlers; the window's own changes call them directly.
    connect(ComboBox1, &QComboBox::activated, this, [this] { ComboBox1Change(); });
    connect(ComboBox2, &QComboBox::activated, this, [this] { ComboBox2Change(); });
    connect(LabeledEdit4, &QLineEdit::textChanged, this,
            [this] { LabeledEdit4Change(LabeledEdit4); });
    connect(LabeledEdit5, &QLineEdit::textChanged, this,
            [this] { LabeledEdit2Change(LabeledEdit5); });
    connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
}

void TimetableWindow::BuildListView() {
    struct Column {
        const char* caption;
        int width;
    };
    static constexpr Column kColumns[] = {
        {"ID", 30},
        {"作物名称", 65},
        {"季(成熟次数)", 25},
        {"成熟时间(小时)", 35},
        {"再成熟时间(小时)", 35},
        {"第一季", 65},
        {"第二季", 65},
        {"第三季", 65},
        {"第四季", 65},
        {"第五季", 65},
    };
    ListView1 = new QTableWidget(0, std::size(kColumns), this);
    QStringList captions;
    for (const auto& column : kColumns) captions << QString::fromUtf8(column.caption);
    ListView1->setHorizontalHeaderLabels(captions);
    ListView1->horizontalHeader()->setMinimumSectionSize(8);
    for (int i = 0; i < static_cast<int>(std::size(kColumns)); ++i) {
        ListView1->setColumnWidth(i, kColumns[i].width);
    }
    ListView1->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    ListView1->horizontalHeader()->setHighlightSections(false);
    ListView1->verticalHeader()->setVisible(false);
    ListView1->verticalHeader()->setDefaultSectionSize(18);
    ListView1->setShowGrid(true);
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListView1->setWordWrap(false);
}

void TimetableWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A restore from the minimized state is not a new showing.
    if (event->spontaneous()) return;
    CentreOnOwner();
    FormShow();
}

void TimetableWindow::CentreOnOwner() {
    if (owner_ == nullptr) return;
    const QRect ownerFrame = owner_->frameGeometry();
    QRect frame = frameGeometry();
    frame.moveCenter(ownerFrame.center());
    move(frame.topLeft());
}

void TimetableWindow::FormShow() {
    setWindowIcon(QApplication::windowIcon());
    Button2Click();
    ComboBox1->clear();
    for (const auto name : CropNames) ComboBox1->addItem(Q(name));
    ComboBox1->setCurrentIndex(0);
    ComboBox1Change();
}

void TimetableWindow::FillCropList(int filter, TimeValue sow) {
    ListView1->setRowCount(0);
    for (int p = 0; p < kCropCount; ++p) {
        if (filter != -1 && p != filter) continue;
        QStringList columns;
        columns << QString::number(p + 1) << Q(CropNames[p]) << QString::number(CropSeasons[p])
                << QString::number(CropMatureSecs[p] / 3600)
                << (CropRematureSecs[p] == 0 ? QStringLiteral("-")
                                             : QString::number(CropRematureSecs[p] / 3600));
        TimeValue ripe = TimeAfterSecs(CropMatureSecs[p], sow);
        columns << QString::fromStdString(TimeText(ripe));
        for (std::uint32_t season = 2; season <= 5; ++season) {
            if (season <= CropSeasons[p]) {
                // Each later season counts from the previous ripeness.
                ripe = TimeAfterSecs(CropRematureSecs[p], ripe);
                columns << QString::fromStdString(TimeText(ripe));
            } else {
                columns << QStringLiteral("-");
            }
        }
        const int row = ListView1->rowCount();
        ListView1->insertRow(row);
        for (int column = 0; column < columns.size(); ++column) {
            ListView1->setItem(row, column, new QTableWidgetItem(columns[column]));
        }
    }
}

void TimetableWindow::WriteSowingFields(TimeValue time) {
    const std::int64_t seconds = TimeOfDayMs(time) / 1000;
    LabeledEdit1->setText(QString::number(seconds / 3600));
    LabeledEdit2->setText(QString::number(seconds / 60 % 60));
    LabeledEdit3->setText(QString::number(seconds % 60));
}

void TimetableWindow::Button2Click() {
    const TimeValue now = clock_.TimeOfDay();
    WriteSowingFields(now);
    FillCropList(-1, now);
}

void TimetableWindow::Button1Click() {
    const int hours = ReadTimePart(LabeledEdit1, 23);
    const int minutes = ReadTimePart(LabeledEdit2, 59);
    const int seconds = ReadTimePart(LabeledEdit3, 59);
    FillCropList(-1, TimeFromParts(hours, minutes, seconds));
}

void TimetableWindow::ComboBox1Change() {
    ComboBox2->clear();
    const int p = ComboBox1->currentIndex();
    if (p < 0 || p >= kCropCount) return;
    const int seasons = static_cast<int>(CropSeasons[p]);
    if (seasons == 0) return;
    for (int season = 1; season <= seasons; ++season) {
        ComboBox2->addItem(QStringLiteral("第%1季").arg(season));
    }
    ComboBox2->setCurrentIndex(0);
    ComboBox2Change();
}

void TimetableWindow::ComboBox2Change() {
    ComboBox3->clear();
    const int firstStage = ComboBox2->currentIndex() == 0 ? 0 : 3;
    for (int stage = firstStage; stage < kStageCount; ++stage) {
        ComboBox3->addItem(Q(StageNames[stage]), stage);
    }
    ComboBox3->setCurrentIndex(0);
}

void TimetableWindow::Button3Click() {
    if (ComboBox3->currentIndex() < 0) return;
    const std::int64_t left = ReadOrZero(LabeledEdit4) * 3600 + ReadOrZero(LabeledEdit5) * 60;
    if (left <= 0) return;
    const TimeValue now = clock_.TimeOfDay();
    const int p = ComboBox1->currentIndex();
    const int k = ComboBox3->currentData().toInt();
    const int q = ComboBox2->currentIndex();
    if (p < 0 || p >= kCropCount || k < 0 || k >= kStageCount || q < 0) return;
    if (left > std::int64_t{CropStageHours[k][p]} * 3600) {
        dialogs_.ShowMessage("下一状态的剩余时间不能大于该状态总时间！", "出错提示",
                             DialogIcon::Error, DialogButtons::Ok);
        return;
    }
    const auto elapsed = static_cast<std::int32_t>(StageReachedSecs(p, k, q) - left);
    const TimeValue sow = TimeBeforeSecs(elapsed, now);
    WriteSowingFields(sow);
    FillCropList(p, sow);
}

void TimetableWindow::WrapEditValue(QLineEdit* edit, int highest) {
    const std::string text = edit->text().toStdString();
    const std::string wrapped = heronfarm::WrapEditValue(text, highest);
    // The rewrite changes the text again, which runs this rule once more with nothing to do.
    if (wrapped != text) edit->setText(QString::fromStdString(wrapped));
}

void TimetableWindow::FormatEditValue(QLineEdit* edit, int highest) {
    edit->setText(
        QString::fromStdString(heronfarm::FormatEditValue(edit->text().toStdString(), highest)));
}

void TimetableWindow::LabeledEdit1Change(QLineEdit* sender) { WrapEditValue(sender, 23); }
void TimetableWindow::LabeledEdit2Change(QLineEdit* sender) { WrapEditValue(sender, 59); }
void TimetableWindow::LabeledEdit3Change(QLineEdit* sender) { WrapEditValue(sender, 59); }
void TimetableWindow::LabeledEdit4Change(QLineEdit* sender) { WrapEditValue(sender, 239); }
void TimetableWindow::LabeledEdit1Exit(QLineEdit* sender) { FormatEditValue(sender, 23); }
void TimetableWindow::LabeledEdit2Exit(QLineEdit* sender) { FormatEditValue(sender, 59); }
void TimetableWindow::LabeledEdit3Exit(QLineEdit* sender) { FormatEditValue(sender, 59); }

bool TimetableWindow::LabeledEdit2KeyPress(QKeyEvent* event) {
    // Focus movement and delete are not typed characters.
    switch (event->key()) {
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Delete:
        case Qt::Key_Escape:
            return false;
        default:
            break;
    }
    const QString text = event->text();
    if (text.isEmpty()) return false;
    return !KeyPassesNumberFilter(text.toUcs4().value(0));
}

bool TimetableWindow::eventFilter(QObject* watched, QEvent* event) {
    auto* edit = qobject_cast<QLineEdit*>(watched);
    if (edit == nullptr) return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress) {
        return LabeledEdit2KeyPress(static_cast<QKeyEvent*>(event));
    }
    // Switching to another window or opening a popup is not leaving the field.
    if (event->type() == QEvent::FocusOut &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::ActiveWindowFocusReason &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
        if (edit == LabeledEdit1 || edit == LabeledEdit4) LabeledEdit1Exit(edit);
        if (edit == LabeledEdit2 || edit == LabeledEdit5) LabeledEdit2Exit(edit);
        if (edit == LabeledEdit3) LabeledEdit3Exit(edit);
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace heronfarm
