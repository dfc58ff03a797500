/*
 * Builds and drives the crop timetable window: two tabs of inputs above a table of crops, with a
 * note and the reminder controls below. The first tab lists every crop from a typed or current
 * sowing time. The second tab works a sowing time back from a crop, season, next stage and time
 * left, writes it into the first tab's fields and lists that crop alone. fillCropList records what
 * each list was worked out from, and the reminder menu and button reuse those values for the
 * selected row. Every showing that is not spontaneous recentres the window on its owner and
 * refills it from the clock. All number edits share one event filter, which drops non-number keys
 * and reformats a field when it loses focus.
 */
#include "timetable/qt/TimetableWindow.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <string>

#include "common/CommandErrors.h"
#include "common/NumberEditRules.h"
#include "common/qt/Fonts.h"
#include "common/qt/OwnedWindows.h"
#include "common/qt/UpDown.h"
#include "timetable/CropTable.h"
#include "timetable/TimetableRules.h"

namespace heronfarm {
namespace {

// Converts using the view's explicit length, so the view need not end in a null character.
QString Q(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Reads the edit's text through QString::toStdString, which encodes it as UTF-8 for the rule
// functions.
std::string S(const QLineEdit* edit) { return edit->text().toStdString(); }

// The timetable's fields read an overlong number as too big, so it wraps to the highest value.
constexpr OutOfRange kOverlong = OutOfRange::Saturates;

// Hands back the same pointer after naming it, so a widget can be created, named and stored in one
// expression, and lookups by object name find it.
template <typename Widget>
Widget* Named(Widget* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// A drop-down list that is never narrower than its longest item: a text under the arrow is cut.
class WholeItemsComboBox final : public QComboBox {
  public:
    explicit WholeItemsComboBox(QWidget* parent) : QComboBox(parent) {
        setSizeAdjustPolicy(QComboBox::AdjustToContents);
    }
    // AdjustToContents makes sizeHint follow the widest item; returning that hint as the minimum
    // stops a layout from squeezing the box below it.
    QSize minimumSizeHint() const override { return sizeHint(); }
};

}  // namespace

// The build order matters: buildReminderCommands connects to cropList_, so buildCropList must run
// before it.
TimetableWindow::TimetableWindow(Clock& clock, Dialogs& dialogs, QWidget* owner)
    : QWidget(owner, kOwnedWindowFlags), clock_(clock), dialogs_(dialogs), owner_(owner) {
    setObjectName(QStringLiteral("TForm6"));
    setWindowTitle(QStringLiteral("作物成熟时间表"));
    setFont(SongFont());
    resize(556, 379);

    tabs_ = Named(new QTabWidget(this), "PageControl1");
    // The fixed height leaves room for the tab bar and one row of inputs, so the table below takes
    // the rest of the window.
    tabs_->setFixedHeight(61);
    allCropsTab_ = Named(new QWidget, "TabSheet1");
    queryTab_ = Named(new QWidget, "TabSheet2");
    tabs_->addTab(allCropsTab_, QStringLiteral("所有作物 "));
    tabs_->addTab(queryTab_, QStringLiteral("条件查询 "));
    tabs_->setCurrentIndex(0);
    buildAllCropsTab();
    buildQueryTab();
    buildCropList();

    noteLabel_ = Named(
        new QLabel(
            QStringLiteral(
                "注意: 作物第1季以后的成熟时间并未包含成熟后未收的空闲时间以及收获时所用的时间"),
            this),
        "Label4");
    // The note takes the window's active Highlight colour as its text colour, so it stands out
    // under whatever palette is in use.
    QPalette notePalette = noteLabel_->palette();
    notePalette.setColor(QPalette::WindowText,
                         palette().color(QPalette::Active, QPalette::Highlight));
    noteLabel_->setPalette(notePalette);

    buildReminderCommands();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);
    layout->addWidget(tabs_);
    // Only the table has a stretch factor, so resizing the window grows the list while the tab
    // strip and the bottom row keep their heights.
    layout->addWidget(cropList_, 1);
    auto* bottomRow = new QHBoxLayout;
    // The note's stretch of 1 pushes the lead label, lead spin box and button against the right
    // edge.
    bottomRow->addWidget(noteLabel_, 1, Qt::AlignLeft | Qt::AlignBottom);
    bottomRow->addWidget(leadLabel_, 0, Qt::AlignRight | Qt::AlignBottom);
    bottomRow->addWidget(leadEdit_, 0, Qt::AlignRight | Qt::AlignBottom);
    bottomRow->addWidget(remindButton_, 0, Qt::AlignRight | Qt::AlignBottom);
    layout->addLayout(bottomRow);
}

// The remind button starts disabled and is enabled only while the table has a selected item. The
// menu is rebuilt on every right-click.
void TimetableWindow::buildReminderCommands() {
    remindButton_ = Named(new QPushButton(QStringLiteral("到时提醒"), this), "Button4");
    remindButton_->setToolTip(QStringLiteral("在所选作物下次成熟时提醒"));
    remindButton_->setEnabled(false);
    leadLabel_ = Named(new QLabel(QStringLiteral("提前"), this), "LeadLabel");
    leadEdit_ = Named(new QSpinBox(this), "LeadMinutes");
    leadEdit_->setRange(0, kMaxLeadMinutes);
    leadEdit_->setSuffix(QStringLiteral(" 分钟"));
    leadEdit_->setToolTip(QStringLiteral("提醒比成熟时间提前的分钟数"));
    leadEdit_->setAccessibleName(QStringLiteral("提前提醒分钟数"));
    leadLabel_->setBuddy(leadEdit_);
    // Each change of the lead is passed to the saver if one is set. setLeadMinutes blocks this
    // signal, so loading a stored value does not save it straight back.
    connect(leadEdit_, &QSpinBox::valueChanged, this, [this](int minutes) {
        if (saveLead_) saveLead_(minutes);
    });
    reminderMenu_ = Named(new QMenu(this), "PopupMenu1");
    // A custom policy makes the table emit customContextMenuRequested instead of showing a default
    // menu.
    cropList_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(cropList_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& position) { showReminderMenu(position); });
    connect(cropList_, &QTableWidget::itemSelectionChanged, this,
            [this] { remindButton_->setEnabled(!cropList_->selectedItems().isEmpty()); });
    connect(remindButton_, &QPushButton::clicked, this, [this] { remindOfNextRipening(); });
}

// Gives an empty list for a row without an item. The basis pairs the listing's time and elapsed
// seconds with SecondsSinceSowing from listedAt_ to the current time, and with the lead in
// seconds. The lead is widened to int64 before the multiply, so 5 minutes gives 300.
std::vector<CropReminder> TimetableWindow::remindersOfRow(int row) const {
    const QTableWidgetItem* idItem = cropList_->item(row, 0);
    if (idItem == nullptr) return {};
    const ReminderBasis basis{listedAt_, listElapsed_,
                              SecondsSinceSowing(listedAt_, clock_.TimeOfDay()),
                              std::int64_t{leadEdit_->value()} * 60};
    // The crop comes from the UserRole data fillCropList stores on column 0, not from the row
    // number, because a query lists its one crop in row 0.
    return CropReminders(idItem->data(Qt::UserRole).toInt(), basis, listStage_, listSeason_);
}

void TimetableWindow::setLeadMinutes(int minutes) {
    // The blocker keeps valueChanged from reaching the saver while the stored value is set.
    const QSignalBlocker quiet(leadEdit_);
    leadEdit_->setValue(minutes);
}

int TimetableWindow::leadMinutes() const { return leadEdit_->value(); }

void TimetableWindow::showReminderMenu(const QPoint& position) {
    // rowAt gives -1 below the last row, so a right-click on empty space shows no menu.
    const int row = cropList_->rowAt(position.y());
    if (row < 0) return;
    // Selecting the row keeps the remind button and the highlighted row in step with the menu that
    // is about to open.
    cropList_->selectRow(row);
    const auto choices = remindersOfRow(row);
    const int next = NextRipening(choices);
    // Clearing drops the previous popup's actions before this row's choices are added.
    reminderMenu_->clear();
    for (int i = 0; i < static_cast<int>(choices.size()); ++i) {
        const CropReminder& choice = choices[i];
        QAction* item = reminderMenu_->addAction(QStringLiteral("到时提醒: ") + Q(choice.label));
        item->setObjectName(QStringLiteral("RemindItem%1").arg(i + 1));
        // A choice that is not offered still appears, but greyed out. NextRipening's index, when
        // it matches an item, is made the menu's default action.
        item->setEnabled(choice.offered);
        if (i == next) reminderMenu_->setDefaultAction(item);
        // The choice is captured by value, so the action keeps its own copy after the choices
        // vector goes out of scope.
        connect(item, &QAction::triggered, this, [this, choice] { requestReminder(choice); });
    }
    // The request's position is in the viewport's coordinates, so it is mapped through the
    // viewport, not the table, to place the popup under the cursor.
    reminderMenu_->popup(cropList_->viewport()->mapToGlobal(position));
}

void TimetableWindow::remindOfNextRipening() {
    // currentRow is -1 when nothing is current, and the command then does nothing.
    const int row = cropList_->currentRow();
    if (row < 0) return;
    const auto choices = remindersOfRow(row);
    const int next = NextRipening(choices);
    // A negative index from NextRipening means there is no choice to take, which the user is told
    // in an information box.
    if (next < 0) {
        dialogs_.ShowMessage(kNoRipeningToRemind, "提示", DialogIcon::Information,
                             DialogButtons::Ok);
        return;
    }
    requestReminder(choices[next]);
}

// Does nothing until setReminderAdder has supplied a receiver.
void TimetableWindow::requestReminder(const CropReminder& choice) {
    if (addReminder_) addReminder_(choice.time, choice.message);
}

// Appends the edit, its arrows and its label to the tab's existing layout, in that order. The
// arrows range from -1 to maximum, one past each end of what highestOf allows (for hours, 24
// against 23), and the edit's change rule brings a stepped value back into range. The arrows are
// named by swapping "LabeledEdit" for "UpDown", so LabeledEdit1 gives UpDown1.
QLineEdit* TimetableWindow::addNumberEdit(QWidget* tab, const char* name, const QString& text,
                                          const QString& label, const QString& spokenName,
                                          UpDown*& upDown, int maximum, int position) {
    auto* edit = Named(new QLineEdit(text, tab), name);
    // Its label is only a separator: the name says what it holds.
    edit->setAccessibleName(spokenName);
    edit->setFixedWidth(32);
    auto* editLabel = Named(new QLabel(label, tab), (std::string(name) + ".EditLabel").c_str());
    upDown = new UpDown(edit, -1, maximum, position, tab);
    upDown->setObjectName(QString::fromLatin1(name).replace("LabeledEdit", "UpDown"));
    tab->layout()->addWidget(edit);
    tab->layout()->addWidget(upDown);
    tab->layout()->addWidget(editLabel);
    // Key presses and focus changes on the edit go through eventFilter first; each text change,
    // including setText, runs the wrap rule.
    edit->installEventFilter(this);
    connect(edit, &QLineEdit::textChanged, this, [this, edit] { wrapNumberEdit(edit); });
    return edit;
}

void TimetableWindow::buildAllCropsTab() {
    // The layout is set on the tab here because addNumberEdit adds its widgets through
    // tab->layout().
    auto* row = new QHBoxLayout(allCropsTab_);
    row->setContentsMargins(6, 4, 6, 4);
    row->setSpacing(2);
    sowingLabel_ = Named(new QLabel(QStringLiteral("播种时间:"), allCropsTab_), "Label1");
    row->addWidget(sowingLabel_);
    // Hours allow up to 24 and minutes and seconds up to 60 on the arrows, and all three start at
    // position 0.
    sowingHourEdit_ =
        addNumberEdit(allCropsTab_, "LabeledEdit1", QStringLiteral("0"), QStringLiteral("   :"),
                      QStringLiteral("播种时间 时"), sowingHourUpDown_, 24, 0);
    sowingMinuteEdit_ =
        addNumberEdit(allCropsTab_, "LabeledEdit2", QStringLiteral("0"), QStringLiteral("   :"),
                      QStringLiteral("播种时间 分"), sowingMinuteUpDown_, 60, 0);
    sowingSecondEdit_ =
        addNumberEdit(allCropsTab_, "LabeledEdit3", QStringLiteral("0"), QStringLiteral("  "),
                      QStringLiteral("播种时间 秒"), sowingSecondUpDown_, 60, 0);
    listFromSowingButton_ = Named(new QPushButton(QStringLiteral("确定"), allCropsTab_), "Button1");
    listFromNowButton_ = Named(new QPushButton(QStringLiteral("现在"), allCropsTab_), "Button2");
    listFromNowButton_->setToolTip(QStringLiteral("系统当前时间"));
    row->addSpacing(8);
    row->addWidget(listFromSowingButton_);
    row->addWidget(listFromNowButton_);
    row->addStretch(1);

    connect(listFromSowingButton_, &QPushButton::clicked, this,
            [this] { listFromTypedSowingTime(); });
    connect(listFromNowButton_, &QPushButton::clicked, this, [this] { listFromNow(); });
}

void TimetableWindow::buildQueryTab() {
    // As with the first tab, the layout must exist before addNumberEdit is called.
    auto* row = new QHBoxLayout(queryTab_);
    row->setContentsMargins(6, 4, 6, 4);
    row->setSpacing(2);
    cropChoice_ = Named(new WholeItemsComboBox(queryTab_), "ComboBox1");
    seasonChoice_ = Named(new WholeItemsComboBox(queryTab_), "ComboBox2");
    // This single item only fills the box until startAfresh calls offerSeasons, which replaces it.
    seasonChoice_->addItem(QStringLiteral("第1季"));
    seasonChoice_->setCurrentIndex(0);
    nextStageLabel_ = Named(new QLabel(QStringLiteral("下一状态"), queryTab_), "Label2");
    stageChoice_ = Named(new WholeItemsComboBox(queryTab_), "ComboBox3");
    // Named for screen readers by what they choose; the open list too.
    for (auto [choice, spoken] : {std::pair{cropChoice_, QStringLiteral("作物")},
                                  std::pair{seasonChoice_, QStringLiteral("季")},
                                  std::pair{stageChoice_, QStringLiteral("下一状态")}}) {
        choice->setAccessibleName(spoken);
        choice->view()->setAccessibleName(spoken);
    }
    timeLeftLabel_ = Named(new QLabel(QStringLiteral("时间:"), queryTab_), "Label3");
    row->addWidget(cropChoice_);
    row->addWidget(seasonChoice_);
    row->addSpacing(4);
    row->addWidget(nextStageLabel_);
    row->addWidget(stageChoice_);
    row->addSpacing(4);
    row->addWidget(timeLeftLabel_);
    // The hours-left field starts at "1" with its arrows at position 1 and a maximum of 240. The
    // minutes-left field starts at 0 with a maximum of 60.
    hoursLeftEdit_ =
        addNumberEdit(queryTab_, "LabeledEdit4", QStringLiteral("1"), QStringLiteral("   时"),
                      QStringLiteral("剩余时间 时"), hoursLeftUpDown_, 240, 1);
    minutesLeftEdit_ =
        addNumberEdit(queryTab_, "LabeledEdit5", QStringLiteral("0"), QStringLiteral("分"),
                      QStringLiteral("剩余时间 分"), minutesLeftUpDown_, 60, 0);
    queryButton_ = Named(new QPushButton(QStringLiteral("确定"), queryTab_), "Button3");
    // A button of the usual 75 pixels leaves the choices room for their longest items.
    queryButton_->setFixedWidth(75);
    row->addSpacing(8);
    row->addWidget(queryButton_);
    row->addStretch(1);

    // Only the user's choice rebuilds the lists below it; the window's own changes call directly.
    connect(cropChoice_, &QComboBox::activated, this, [this] { offerSeasons(); });
    connect(seasonChoice_, &QComboBox::activated, this, [this] { offerStages(); });
    connect(queryButton_, &QPushButton::clicked, this, [this] { workBackSowingTime(); });
}

// The static_assert ties the caption table to kCropRowColumns, the count fillCropList uses to
// index each row's texts. Widths are in pixels. The minimum section size of 8 keeps the 25-pixel
// column from being widened to the header's default minimum.
void TimetableWindow::buildCropList() {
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
    static_assert(std::size(kColumns) == kCropRowColumns);
    // The column count is passed as int to QTableWidget from std::size's size_t.
    cropList_ = Named(new QTableWidget(0, std::size(kColumns), this), "ListView1");
    cropList_->setAccessibleName(QStringLiteral("作物成熟时间表"));
    QStringList captions;
    for (const auto& column : kColumns) captions << QString::fromUtf8(column.caption);
    cropList_->setHorizontalHeaderLabels(captions);
    cropList_->horizontalHeader()->setMinimumSectionSize(8);
    for (int i = 0; i < static_cast<int>(std::size(kColumns)); ++i) {
        cropList_->setColumnWidth(i, kColumns[i].width);
        // The narrow columns cut their captions; hovering shows them whole.
        cropList_->horizontalHeaderItem(i)->setToolTip(captions[i]);
    }
    cropList_->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    cropList_->horizontalHeader()->setHighlightSections(false);
    cropList_->verticalHeader()->setVisible(false);
    cropList_->verticalHeader()->setDefaultSectionSize(18);
    cropList_->setShowGrid(true);
    // Cells cannot be edited. Selection is one whole row at a time, which remindersOfRow and
    // currentRow rely on.
    cropList_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cropList_->setSelectionBehavior(QAbstractItemView::SelectRows);
    cropList_->setSelectionMode(QAbstractItemView::SingleSelection);
    cropList_->setWordWrap(false);
}

void TimetableWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A restore from the minimized state is not a new showing.
    if (event->spontaneous()) return;
    // The window is centred before startAfresh so it appears in place with fresh contents.
    centreOnOwner();
    startAfresh();
}

void TimetableWindow::centreOnOwner() {
    // Without an owner the window stays where the window system puts it. Centring frame on frame
    // includes the title bars of both windows.
    if (owner_ == nullptr) return;
    const QRect ownerFrame = owner_->frameGeometry();
    QRect frame = frameGeometry();
    frame.moveCenter(ownerFrame.center());
    move(frame.topLeft());
}

// listFromNow resets the sowing fields and the list. Refilling the crop box and calling
// offerSeasons directly cascades to the stages, since activated fires only for the user's own
// choices.
void TimetableWindow::startAfresh() {
    setWindowIcon(QApplication::windowIcon());
    listFromNow();
    cropChoice_->clear();
    for (const auto name : CropNames) cropChoice_->addItem(Q(name));
    cropChoice_->setCurrentIndex(0);
    offerSeasons();
}

// Stores the basis the reminders use before clearing and refilling the rows. With onlyCrop set to
// -1 every crop is listed; with 3, only crop 3 appears, in row 0. Each row's crop index goes into
// column 0 as UserRole data, and the table takes ownership of the new items.
void TimetableWindow::fillCropList(int onlyCrop, TimeValue sow, TimeValue listed,
                                   std::int64_t elapsed, int stage, int season) {
    listedAt_ = listed;
    listElapsed_ = elapsed;
    listStage_ = stage;
    listSeason_ = season;
    cropList_->setRowCount(0);
    for (int crop = 0; crop < kCropCount; ++crop) {
        if (onlyCrop != -1 && crop != onlyCrop) continue;
        const auto texts = CropRowTexts(crop, sow);
        const int row = cropList_->rowCount();
        cropList_->insertRow(row);
        for (int column = 0; column < kCropRowColumns; ++column) {
            cropList_->setItem(row, column, new QTableWidgetItem(Q(texts[column])));
        }
        cropList_->item(row, 0)->setData(Qt::UserRole, crop);
    }
    // A query's one crop is ready for "到时提醒".
    if (onlyCrop != -1) cropList_->selectRow(0);
}

// Keeps only whole seconds of the day. For example, 49 530 000 ms gives 49 530 s, which shows as
// 13, 45 and 30.
void TimetableWindow::showSowingTime(TimeValue time) {
    const std::int64_t seconds = TimeOfDayMs(time) / 1000;
    sowingHourEdit_->setText(QString::number(seconds / 3600));
    sowingMinuteEdit_->setText(QString::number(seconds / 60 % 60));
    sowingSecondEdit_->setText(QString::number(seconds % 60));
}

void TimetableWindow::listFromNow() {
    // Sowing and listing are both now, so the elapsed time takes its default of 0, with no stage
    // and season 0.
    const TimeValue now = clock_.TimeOfDay();
    showSowingTime(now);
    fillCropList(-1, now, now);
}

void TimetableWindow::listFromTypedSowingTime() {
    // Inside RunCommand, a failing read stops before fillCropList; the elapsed time is the seconds
    // from the typed sowing time to now.
    RunCommand(dialogs_, [this] {
        const TimeValue sow =
            ReadSowingTime(S(sowingHourEdit_), S(sowingMinuteEdit_), S(sowingSecondEdit_));
        const TimeValue now = clock_.TimeOfDay();
        fillCropList(-1, sow, now, SecondsSinceSowing(sow, now));
    });
}

void TimetableWindow::offerSeasons() {
    // An empty answer leaves the season box empty and returns before offerStages, so the stage box
    // keeps its previous items.
    seasonChoice_->clear();
    const auto seasons = SeasonChoices(cropChoice_->currentIndex());
    if (seasons.empty()) return;
    for (const auto& season : seasons) seasonChoice_->addItem(Q(season));
    seasonChoice_->setCurrentIndex(0);
    offerStages();
}

void TimetableWindow::offerStages() {
    stageChoice_->clear();
    for (const int stage : NextStageChoices(seasonChoice_->currentIndex())) {
        // Each item carries its stage number as data, and workBackSowingTime reads that number,
        // not the item's index.
        stageChoice_->addItem(Q(StageNames[stage]), stage);
    }
    // With no choices, the index stays -1, which workBackSowingTime treats as nothing to ask.
    stageChoice_->setCurrentIndex(0);
}

void TimetableWindow::workBackSowingTime() {
    // A query needs a stage; an empty stage box ends it here.
    if (stageChoice_->currentIndex() < 0) return;
    const SowingQuery query{cropChoice_->currentIndex(), stageChoice_->currentData().toInt(),
                            seasonChoice_->currentIndex(),
                            ReadTimeLeft(S(hoursLeftEdit_), S(minutesLeftEdit_))};
    const TimeValue now = clock_.TimeOfDay();
    const SowingAnswer answer = WorkBackSowingTime(query, now);
    switch (answer.kind) {
        case SowingAnswer::Kind::NothingAsked:
            return;
        case SowingAnswer::Kind::LeftTooLong:
            dialogs_.ShowMessage(kLeftTooLongMessage, kLeftTooLongCaption, DialogIcon::Error,
                                 DialogButtons::Ok);
            return;
        case SowingAnswer::Kind::Found:
            showSowingTime(answer.sow);
            // The elapsed time is when the stage is reached minus the time left, widened before
            // subtracting. A stage reached at 36000 s with 1 hour left gives 32400 s.
            fillCropList(query.crop, answer.sow, now,
                         std::int64_t{StageReachedSecs(query.crop, query.stage, query.season)} -
                             query.secondsLeft,
                         query.stage, query.season);
            return;
    }
}

// Gives the highest value each field accepts: 23 for the sowing hour, 239 for hours left and 59
// for every minute and second field, one below each field's arrow maximum.
int TimetableWindow::highestOf(const QLineEdit* edit) const {
    if (edit == sowingHourEdit_) return 23;
    if (edit == hoursLeftEdit_) return 239;
    return 59;
}

void TimetableWindow::wrapNumberEdit(QLineEdit* edit) {
    const std::string text = S(edit);
    const std::string wrapped = WrapNumberEdit(text, highestOf(edit), kOverlong);
    // The rewrite changes the text again, which runs this rule once more with nothing to do.
    if (wrapped != text) edit->setText(Q(wrapped));
}

void TimetableWindow::formatNumberEdit(QLineEdit* edit) {
    // Runs only when focus leaves the field, so it may rewrite the text more firmly than the
    // wrapping done while typing.
    edit->setText(Q(FormatNumberEdit(S(edit), highestOf(edit), kOverlong)));
}

// Returning true means the key is discarded. Keys with no text, such as the arrows and modifiers,
// always pass, and only the first code point of a typed text is checked.
bool TimetableWindow::isFilteredKey(const QKeyEvent* event) {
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
    // Only the QLineEdits the filter is installed on are handled here; every other object goes to
    // the base filter.
    auto* edit = qobject_cast<QLineEdit*>(watched);
    if (edit == nullptr) return QWidget::eventFilter(watched, event);
    // Returning true stops a rejected key before it reaches the edit.
    if (event->type() == QEvent::KeyPress) return isFilteredKey(static_cast<QKeyEvent*>(event));
    // Switching to another window or opening a popup is not leaving the field.
    if (event->type() == QEvent::FocusOut &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::ActiveWindowFocusReason &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
        formatNumberEdit(edit);
    }
    // Other events, including a focus-out that was reformatted, still reach the edit.
    return QWidget::eventFilter(watched, event);
}

}  // namespace heronfarm
