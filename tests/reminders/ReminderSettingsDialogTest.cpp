/*
 * Tests the reminder settings dialog by finding its child controls by object name and driving them
 * with QTest clicks and keystrokes, so validators, focus handling and signals run as they would
 * for a user. FakeClock supplies the time of day, FakeDialogs records each message box and returns
 * scripted answers, and FakeOwner supplies the table and records what OK hands back. The dialog
 * edits a copy of the owner's table taken when it is shown. Add, modify, delete and clear act only
 * on that copy. Only OK sorts the copy by distance from the clock's time and passes it to
 * AcceptTimerSets; if that throws, the error is shown and the dialog stays open.
 */
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "common/Errors.h"
#include "fakes/FakeClock.h"
#include "fakes/FakeDialogs.h"
#include "reminders/qt/ReminderSettingsDialog.h"

namespace heronfarm {
namespace {

using testing::FakeClock;
using testing::FakeDialogs;

// Builds a time of day from clock parts, with milliseconds optional.
TimeValue At(int h, int m, int s, int ms = 0) { return TimeFromParts(h, m, s, ms); }
// Makes the UTF-8 conversion of literals explicit, so Chinese expected texts compare exactly with
// the dialog's QStrings.
QString Q(const char* text) { return QString::fromUtf8(text); }

// Stands in for the table owner. AcceptTimerSets stores the table and counts the call before it
// may throw, so a failed save still shows up in table and accepts.
class FakeOwner final : public ReminderListOwner {
  public:
    const ReminderList& TimerSets() const override { return table; }
    // The thrown text is what the dialog is expected to show word for word.
    void AcceptTimerSets(const ReminderList& accepted) override {
        table = accepted;
        ++accepts;
        if (failSave) throw FileError("Cannot create file \"TimerSet.cfg\". Permission denied");
    }
    // The table the dialog copies when it is shown.
    ReminderList table;
    // How many times OK handed a table back.
    int accepts = 0;
    // When set, every accept throws FileError.
    bool failSave = false;
};

// Members are built in declaration order, so clock, dialogs, owner and mainWindow exist before
// form takes references to them. form is declared last, so it is destroyed first and mainWindow
// never deletes it a second time.
class ReminderSettingsDialogTest : public ::testing::Test {
  protected:
    // Starts the clock at noon and attaches the owner before any test shows the form.
    ReminderSettingsDialogTest() {
        clock.timeOfDay = At(12, 0, 0);
        form.setReminderListOwner(&owner);
    }
    // Making the form the active window lets setFocus and key clicks reach its fields, which
    // focus-out formatting needs.
    void Open() {
        form.show();
        QApplication::setActiveWindow(&form);
    }
    // Selecting all first makes the typed keys replace the text, and typing sends each character
    // through the field's filtering, which setText would skip.
    void Type(QLineEdit* field, const char* text) {
        field->selectAll();
        QTest::keyClicks(field, Q(text));
    }
    // Writes hour, minute and second directly with setText, skipping keystroke filtering and
    // focus-out formatting.
    void SetTime(const char* h, const char* m, const char* s) {
        Find<QLineEdit>("LabeledEdit1")->setText(Q(h));
        Find<QLineEdit>("LabeledEdit2")->setText(Q(m));
        Find<QLineEdit>("LabeledEdit3")->setText(Q(s));
    }
    // A control by its object name; a missing one fails the test.
    template <typename Widget>
    Widget* Find(const char* name) {
        // findChild searches the whole tree under the form, so controls nested in the group box or
        // the countdown panel are found too.
        auto* widget = form.findChild<Widget*>(QString::fromLatin1(name));
        if (widget == nullptr) throw std::runtime_error(std::string("no control ") + name);
        return widget;
    }
    // The three time fields in hour, minute, second order.
    QStringList Fields() {
        return {Find<QLineEdit>("LabeledEdit1")->text(), Find<QLineEdit>("LabeledEdit2")->text(),
                Find<QLineEdit>("LabeledEdit3")->text()};
    }
    // The list's texts in display order.
    QStringList ListItems() {
        QStringList items;
        for (int i = 0; i < Find<QListWidget>("ListBox1")->count(); ++i)
            items << Find<QListWidget>("ListBox1")->item(i)->text();
        return items;
    }
    // Clicks the centre of the item's rectangle on the viewport, so selection goes through the
    // same mouse events as a user click.
    void ClickListItem(int row) {
        const QRect rect =
            Find<QListWidget>("ListBox1")->visualItemRect(Find<QListWidget>("ListBox1")->item(row));
        QTest::mouseClick(Find<QListWidget>("ListBox1")->viewport(), Qt::LeftButton, {},
                          rect.center());
    }

    // The tick box lies whole inside the editor's group box, clear of its other controls.
    bool editorGroupHolds(QCheckBox* box) {
        auto* group = Find<QGroupBox>("GroupBox1");
        const QRect area = box->geometry();
        bool clear = true;
        for (const char* other : {"CheckBox1", "CheckBox2", "Memo1", "BitBtn1", "BitBtn2"}) {
            clear = clear && !area.intersects(Find<QWidget>(other)->geometry());
        }
        // The box's geometry is in its parent's coordinates, so comparing it with the group's own
        // rect is valid only once the parent check holds.
        return box->parentWidget() == group && group->rect().contains(area) && clear;
    }

    // Tests move the time of day by assigning timeOfDay.
    FakeClock clock;
    FakeDialogs dialogs;
    FakeOwner owner;
    QWidget mainWindow;
    // The dialog gets the fakes and mainWindow as its parent; it starts hidden.
    ReminderSettingsDialog form{clock, dialogs, &mainWindow};
};

// Checks names, captions, size, parent and defaults (both flags ticked, delete disabled, countdown
// panel hidden, a one-second timer), then the phrase menu's six entries in order.
TEST_F(ReminderSettingsDialogTest, ControlsAndTexts) {
    EXPECT_EQ(form.objectName(), "TForm4");
    EXPECT_EQ(form.windowTitle(), Q("报时设置"));
    EXPECT_EQ(form.size(), QSize(377, 298));
    EXPECT_EQ(form.parentWidget(), &mainWindow);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(Find<QLabel>("Label1")->text(), Q("已设置的报时:"));
    EXPECT_TRUE(Find<QCheckBox>("CheckBox1")->isChecked());
    EXPECT_TRUE(Find<QCheckBox>("CheckBox2")->isChecked());
    EXPECT_EQ(Find<QCheckBox>("CheckBox1")->text(), Q("声音提示"));
    EXPECT_EQ(Find<QCheckBox>("CheckBox2")->text(), Q("文字提示"));
    EXPECT_EQ(Find<QLabel>("Label3")->text(), Q("提醒内容:"));
    EXPECT_EQ(Find<QPushButton>("BitBtn1")->text(), Q("添加"));
    EXPECT_FALSE(Find<QPushButton>("BitBtn2")->isEnabled());
    EXPECT_EQ(Find<QPushButton>("BitBtn5")->text(), Q("清空"));
    EXPECT_EQ(Find<QPushButton>("BitBtn3")->text(), Q("确定"));
    EXPECT_EQ(Find<QPushButton>("BitBtn4")->text(), Q("取消"));
    EXPECT_EQ(Find<QToolButton>("RzButton1")->toolTip(), Q("设置倒计时"));
    EXPECT_EQ(Find<QToolButton>("Button1")->toolTip(), Q("点击选择常用短语"));
    EXPECT_FALSE(Find<QFrame>("Panel1")->isVisible());
    EXPECT_EQ(Find<QLabel>("Label6")->text(), Q("小时"));
    EXPECT_EQ(Find<QLabel>("Label7")->text(), Q("分钟之后"));
    EXPECT_EQ(Find<QPushButton>("Button3")->text(), Q("确定"));
    EXPECT_EQ(Find<QTimer>("Timer1")->interval(), 1000);

    // Listed in menu order. The object names run N1 to N4, then N6, then N5, so position, not the
    // number in the name, decides the order.
    const char* const phrases[][2] = {
        {"N1", "老大，收菜啦！"},           {"N2", "老大，有菜偷啊！"},
        {"N3", "老大，看看有没有虫吧！"},   {"N4", "老大，打卡下班吧！"},
        {"N6", "老大，别玩了，该睡觉啦！"}, {"N5", "神仙？妖怪？谢谢！"},
    };
    const auto items = Find<QMenu>("PopupMenu1")->actions();
    ASSERT_EQ(items.size(), 6);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(items[i]->objectName(), Q(phrases[i][0]));
        EXPECT_EQ(items[i]->text(), Q(phrases[i][1]));
    }
    // Triggering a phrase action replaces the memo text with that phrase.
    items[2]->trigger();
    EXPECT_EQ(Find<QPlainTextEdit>("Memo1")->toPlainText(), Q("老大，看看有没有虫吧！"));
}

// The timer stays idle until the dialog is shown. Showing sets the clock label at once, dropping
// milliseconds (9:07:05.600 shows as 9:07:05), and starts the timer. Hiding stops it.
TEST_F(ReminderSettingsDialogTest, ClockLabelIsCurrentWheneverShownAndIdleWhileHidden) {
    EXPECT_FALSE(Find<QTimer>("Timer1")->isActive());
    clock.timeOfDay = At(9, 7, 5, 600);
    Open();
    EXPECT_EQ(Find<QLabel>("Label5")->text(), Q("9:07:05"));
    EXPECT_TRUE(Find<QTimer>("Timer1")->isActive());
    clock.timeOfDay = At(9, 7, 6);
    // Called directly in place of a timer tick.
    form.showCurrentTime();
    EXPECT_EQ(Find<QLabel>("Label5")->text(), Q("9:07:06"));
    form.hide();
    EXPECT_FALSE(Find<QTimer>("Timer1")->isActive());
}

// Showing resets the fields to 0, 0, 0 whatever they held before. Because 0:00:00 matches a stored
// reminder, the add button shows the modify caption and delete is enabled, so the button state
// follows whether the field time is in the table.
TEST_F(ReminderSettingsDialogTest, OpeningShowsZeroAndTheButtonStateForMidnight) {
    AppendTimerSet(owner.table, {0, At(0, 0, 0), true, true, "midnight"});
    // This stale minute must not survive the reset on showing.
    Find<QLineEdit>("LabeledEdit2")->setText("7");
    Open();
    EXPECT_EQ(Fields(), (QStringList{"0", "0", "0"}));
    EXPECT_EQ(ListItems(), QStringList{"0:00:00"});
    EXPECT_EQ(Find<QPushButton>("BitBtn1")->text(), Q("修改"));
    EXPECT_TRUE(Find<QPushButton>("BitBtn2")->isEnabled());
}

// The arrow buttons and the Down key step a field and wrap at either end (hour 23 up to 0, second
// 0 down to 59). A typed value one past the top wraps to 0 (60 minutes, 24 hours), and anything
// further clamps to the top (75 becomes 59, 25 becomes 23). None of this raises a message box.
TEST_F(ReminderSettingsDialogTest, ArrowsWrapAndTypedValuesClamp) {
    Open();
    Find<QLineEdit>("LabeledEdit1")->setText("23");
    QTest::mouseClick(Find<UpDown>("UpDown1")->UpButton, Qt::LeftButton);
    EXPECT_EQ(Find<QLineEdit>("LabeledEdit1")->text(), "0");
    QTest::mouseClick(Find<UpDown>("UpDown1")->DownButton, Qt::LeftButton);
    EXPECT_EQ(Find<QLineEdit>("LabeledEdit1")->text(), "23");
    QTest::mouseClick(Find<UpDown>("UpDown3")->DownButton, Qt::LeftButton);
    EXPECT_EQ(Find<QLineEdit>("LabeledEdit3")->text(), "59");
    QTest::mouseClick(Find<UpDown>("UpDown3")->UpButton, Qt::LeftButton);
    EXPECT_EQ(Find<QLineEdit>("LabeledEdit3")->text(), "0");
    QTest::keyClick(Find<QLineEdit>("LabeledEdit2"), Qt::Key_Down);
    EXPECT_EQ(Find<QLineEdit>("LabeledEdit2")->text(), "59");

    struct Case {
        QLineEdit* field;
        const char* typed;
        const char* result;
    };
    // The cases run in order on live fields, and Type replaces the whole text each time, so
    // earlier cases leave nothing behind.
    const Case cases[] = {
        {Find<QLineEdit>("LabeledEdit2"), "75", "59"},
        {Find<QLineEdit>("LabeledEdit2"), "60", "0"},
        {Find<QLineEdit>("LabeledEdit1"), "24", "0"},
        {Find<QLineEdit>("LabeledEdit1"), "25", "23"},
        {Find<QLineEdit>("LabeledEdit3"), "x4-2", "42"},  // only digits get through
    };
    for (const auto& c : cases) {
        Type(c.field, c.typed);
        EXPECT_EQ(c.field->text(), Q(c.result)) << c.typed;
    }
    // Backspacing the only digit leaves the field at 0 rather than empty.
    Find<QLineEdit>("LabeledEdit3")->setText("5");
    Find<QLineEdit>("LabeledEdit3")->setCursorPosition(1);
    QTest::keyClick(Find<QLineEdit>("LabeledEdit3"), Qt::Key_Backspace);
    EXPECT_EQ(Find<QLineEdit>("LabeledEdit3")->text(), "0");
    EXPECT_TRUE(dialogs.shown.empty());
}

// Leaving minutes or seconds pads them to two digits ("5" becomes "05"), while leaving hours
// strips a leading zero ("08" becomes "8").
TEST_F(ReminderSettingsDialogTest, LeavingAFieldFormatsIt) {
    Open();
    Find<QLineEdit>("LabeledEdit2")->setFocus();
    Type(Find<QLineEdit>("LabeledEdit2"), "5");
    // Tab moves focus away, and that focus loss triggers the formatting.
    QTest::keyClick(Find<QLineEdit>("LabeledEdit2"), Qt::Key_Tab);
    EXPECT_EQ(Find<QLineEdit>("LabeledEdit2")->text(), "05");
    Find<QLineEdit>("LabeledEdit1")->setFocus();
    Type(Find<QLineEdit>("LabeledEdit1"), "08");
    Find<QLineEdit>("LabeledEdit3")->setFocus();
    EXPECT_EQ(Find<QLineEdit>("LabeledEdit1")->text(), "8");
}

// A blank inside the hour makes the joined text fail to convert. This is reported once, as an
// error that shows the joined hour:minute:second text, and a valid value afterwards adds no
// further message.
TEST_F(ReminderSettingsDialogTest, ATimeThatDoesNotConvertIsReportedOnce) {
    Open();
    // Typing through Type lets the space pass, unlike the digit filtering seen in the other
    // fields.
    Type(Find<QLineEdit>("LabeledEdit1"), "1 2");
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, "'1 2:0:0' is not a valid time");
    EXPECT_EQ(dialogs.shown[0].icon, DialogIcon::Error);
    Find<QLineEdit>("LabeledEdit1")->setText("12");
    EXPECT_EQ(dialogs.shown.size(), 1u);
}

// Adding shows the time in the list, formats the fields and switches the button to modify. A
// second click with the same time changes that record in place, so Count stays 1 and it takes the
// new sound flag and message.
TEST_F(ReminderSettingsDialogTest, AddThenModifyByTime) {
    Open();
    SetTime("8", "5", "0");
    Find<QPlainTextEdit>("Memo1")->setPlainText(Q("老大，收菜啦！"));
    QTest::mouseClick(Find<QPushButton>("BitBtn1"), Qt::LeftButton);
    EXPECT_EQ(ListItems(), QStringList{"8:05:00"});
    EXPECT_EQ(Fields(), (QStringList{"8", "05", "00"}));
    EXPECT_EQ(Find<QPushButton>("BitBtn1")->text(), Q("修改"));
    EXPECT_TRUE(Find<QPushButton>("BitBtn2")->isEnabled());
    ASSERT_EQ(form.reminders().Count, 1);
    EXPECT_EQ(form.reminders().Items[0].Message, "老大，收菜啦！");
    EXPECT_TRUE(form.reminders().Items[0].Sound);

    // A real click toggles the sound flag off before the second click of BitBtn1.
    QTest::mouseClick(Find<QCheckBox>("CheckBox1"), Qt::LeftButton);
    Find<QPlainTextEdit>("Memo1")->setPlainText("changed");
    QTest::mouseClick(Find<QPushButton>("BitBtn1"), Qt::LeftButton);
    ASSERT_EQ(form.reminders().Count, 1);
    EXPECT_FALSE(form.reminders().Items[0].Sound);
    EXPECT_EQ(form.reminders().Items[0].Message, "changed");
    EXPECT_EQ(owner.accepts, 0);  // nothing leaves the dialog before OK
}

// Starts with 49 records at 1:00 to 1:48. An empty memo with text ticked is refused with a hint.
// With a message the fiftieth record goes in silently, and a further new time is then refused with
// an error, leaving Count at 50.
TEST_F(ReminderSettingsDialogTest, RefusesAnEmptyMessageAndTheFiftyFirstRecord) {
    for (int i = 0; i < kMaxTimerSets - 1; ++i)
        AppendTimerSet(owner.table, {0, At(1, i, 0), false, false, ""});
    Open();
    Find<QPlainTextEdit>("Memo1")->clear();
    SetTime("8", "0", "0");
    QTest::mouseClick(Find<QPushButton>("BitBtn1"), Qt::LeftButton);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, "选择了文字提示，必须输入提醒内容.");
    EXPECT_EQ(dialogs.shown[0].caption, "提示");
    EXPECT_EQ(form.reminders().Count, kMaxTimerSets - 1);

    Find<QPlainTextEdit>("Memo1")->setPlainText("x");
    QTest::mouseClick(Find<QPushButton>("BitBtn1"), Qt::LeftButton);  // the fiftieth
    EXPECT_EQ(dialogs.shown.size(), 1u);
    // 9:00:00 is not in the table, so this is an add, and it meets the cap.
    SetTime("9", "0", "0");
    QTest::mouseClick(Find<QPushButton>("BitBtn1"), Qt::LeftButton);
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.shown[1].text, "最多只能添加50条报时记录).");
    EXPECT_EQ(dialogs.shown[1].icon, DialogIcon::Error);
    EXPECT_EQ(form.reminders().Count, kMaxTimerSets);
}

// Unticking text disables the memo and the phrase button, but the record still stores the typed
// message with ShowText false.
TEST_F(ReminderSettingsDialogTest, AddWithoutTextKeepsTheMessageInTheRecord) {
    Open();
    Find<QPlainTextEdit>("Memo1")->setPlainText("typed");
    QTest::mouseClick(Find<QCheckBox>("CheckBox2"), Qt::LeftButton);
    EXPECT_FALSE(Find<QPlainTextEdit>("Memo1")->isEnabled());
    EXPECT_FALSE(Find<QToolButton>("Button1")->isEnabled());
    SetTime("8", "5", "0");
    QTest::mouseClick(Find<QPushButton>("BitBtn1"), Qt::LeftButton);
    ASSERT_EQ(form.reminders().Count, 1);
    EXPECT_FALSE(form.reminders().Items[0].ShowText);
    EXPECT_EQ(form.reminders().Items[0].Message, "typed");
}

// Clicking a row loads its time into the fields (formatted), its message and flags, and switches
// the button to modify.
TEST_F(ReminderSettingsDialogTest, ClickingAnItemLoadsItsRecord) {
    AppendTimerSet(owner.table, {0, At(7, 30, 5), true, true, "seven"});
    AppendTimerSet(owner.table, {0, At(21, 0, 0), false, false, "hidden"});
    Open();
    Find<QPlainTextEdit>("Memo1")->setPlainText("before");
    ClickListItem(0);
    EXPECT_EQ(Fields(), (QStringList{"7", "30", "05"}));
    EXPECT_EQ(Find<QPlainTextEdit>("Memo1")->toPlainText(), "seven");
    EXPECT_EQ(Find<QPushButton>("BitBtn1")->text(), Q("修改"));

    // The second record has text off, so the memo is disabled and keeps the previous record's
    // message instead of loading "hidden".
    ClickListItem(1);
    EXPECT_EQ(Fields(), (QStringList{"21", "00", "00"}));
    EXPECT_FALSE(Find<QCheckBox>("CheckBox1")->isChecked());
    EXPECT_FALSE(Find<QCheckBox>("CheckBox2")->isChecked());
    EXPECT_FALSE(Find<QPlainTextEdit>("Memo1")->isEnabled());
    EXPECT_EQ(Find<QPlainTextEdit>("Memo1")->toPlainText(), "seven");  // kept: no text to load
}

// The daily box starts unticked even though a daily record exists, because the fields start at
// 0:00:00. Ticking it and adding appends a daily record last. Unticking it and clicking again with
// the same time modifies that record back to one-shot. Clicking rows loads the box.
TEST_F(ReminderSettingsDialogTest, DailyTickBoxIsAddedModifiedAndLoaded) {
    AppendTimerSet(owner.table, {0, At(7, 0, 0), true, true, "seven", true});
    Open();
    auto* daily = Find<QCheckBox>("CheckBox3");
    EXPECT_EQ(daily->text(), Q("每天重复"));
    EXPECT_FALSE(daily->isChecked());
    EXPECT_TRUE(editorGroupHolds(daily));

    SetTime("8", "5", "0");
    Find<QPlainTextEdit>("Memo1")->setPlainText("eight");
    // The fields hold 8:05:00, a new time, so the click on BitBtn1 that follows adds a second
    // record.
    QTest::mouseClick(daily, Qt::LeftButton);
    QTest::mouseClick(Find<QPushButton>("BitBtn1"), Qt::LeftButton);
    ASSERT_EQ(form.reminders().Count, 2);
    EXPECT_TRUE(form.reminders().Items[1].Daily);

    // Same fields, so this click on BitBtn1 modifies Items[1] rather than adding.
    QTest::mouseClick(daily, Qt::LeftButton);
    QTest::mouseClick(Find<QPushButton>("BitBtn1"), Qt::LeftButton);
    EXPECT_FALSE(form.reminders().Items[1].Daily);

    ClickListItem(0);
    EXPECT_TRUE(daily->isChecked());
    ClickListItem(1);
    EXPECT_FALSE(daily->isChecked());
}

// The skip box is disabled until a daily record is loaded. Clearing it and modifying keeps the
// record daily. Unticking daily disables and clears the skip box, and the next modify stores both
// flags as false.
TEST_F(ReminderSettingsDialogTest, SkipNextIsOnlyForADailyReminderAndIsLoaded) {
    AppendTimerSet(owner.table, {0, At(7, 0, 0), true, true, "seven", true, true});
    Open();
    auto* daily = Find<QCheckBox>("CheckBox3");
    auto* skip = Find<QCheckBox>("CheckBox4");
    EXPECT_EQ(skip->text(), Q("跳过下次"));
    EXPECT_FALSE(skip->toolTip().isEmpty());
    EXPECT_TRUE(editorGroupHolds(skip));
    EXPECT_FALSE(skip->geometry().intersects(daily->geometry()));
    EXPECT_FALSE(skip->isEnabled());

    ClickListItem(0);
    EXPECT_TRUE(daily->isChecked());
    EXPECT_TRUE(skip->isEnabled());
    EXPECT_TRUE(skip->isChecked());
    // Clearing the skip and modifying keeps the reminder daily.
    QTest::mouseClick(skip, Qt::LeftButton);
    QTest::mouseClick(Find<QPushButton>("BitBtn1"), Qt::LeftButton);
    ASSERT_EQ(form.reminders().Count, 1);
    EXPECT_TRUE(form.reminders().Items[0].Daily);
    EXPECT_FALSE(form.reminders().Items[0].SkipNext);

    // Re-ticks skip first, so the clearing that follows comes from unticking daily.
    QTest::mouseClick(skip, Qt::LeftButton);
    QTest::mouseClick(daily, Qt::LeftButton);  // no longer daily: nothing to skip
    EXPECT_FALSE(skip->isEnabled());
    EXPECT_FALSE(skip->isChecked());
    QTest::mouseClick(Find<QPushButton>("BitBtn1"), Qt::LeftButton);
    EXPECT_FALSE(form.reminders().Items[0].Daily);
    EXPECT_FALSE(form.reminders().Items[0].SkipNext);
}

// With no row selected, delete asks nothing. The scripted answers are used in order: Cancel keeps
// both records, then Ok removes the selected one. After the delete the fields reset to 0, 0, 0 and
// the button reads add again.
TEST_F(ReminderSettingsDialogTest, DeleteAsksFirst) {
    AppendTimerSet(owner.table, {0, At(8, 5, 0), true, true, "a"});
    AppendTimerSet(owner.table, {0, At(9, 0, 0), true, true, "b"});
    Open();
    QTest::mouseClick(Find<QPushButton>("BitBtn2"),
                      Qt::LeftButton);  // nothing selected: nothing asked
    EXPECT_TRUE(dialogs.shown.empty());

    ClickListItem(0);
    // The selection survives the cancelled delete, so the second click on BitBtn2 asks again and
    // gets Ok.
    dialogs.answers = {DialogAnswer::Cancel, DialogAnswer::Ok};
    QTest::mouseClick(Find<QPushButton>("BitBtn2"), Qt::LeftButton);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, "确认要删除 [8:05:00] 吗？");
    EXPECT_EQ(dialogs.shown[0].icon, DialogIcon::Information);
    EXPECT_EQ(dialogs.shown[0].buttons, DialogButtons::OkCancel);
    EXPECT_EQ(form.reminders().Count, 2);

    QTest::mouseClick(Find<QPushButton>("BitBtn2"), Qt::LeftButton);
    EXPECT_EQ(ListItems(), QStringList{"9:00:00"});
    EXPECT_EQ(Fields(), (QStringList{"0", "0", "0"}));
    EXPECT_EQ(Find<QPushButton>("BitBtn1")->text(), Q("添加"));
}

// An empty table asks nothing. With one record and an Ok answer, both the copy and the list are
// emptied.
TEST_F(ReminderSettingsDialogTest, ClearAllAsksFirst) {
    Open();
    QTest::mouseClick(Find<QPushButton>("BitBtn5"), Qt::LeftButton);  // empty: nothing asked
    EXPECT_TRUE(dialogs.shown.empty());
    SetTime("8", "5", "0");
    Find<QPlainTextEdit>("Memo1")->setPlainText("a");
    QTest::mouseClick(Find<QPushButton>("BitBtn1"), Qt::LeftButton);
    ASSERT_EQ(Find<QListWidget>("ListBox1")->count(), 1);
    dialogs.answers = {DialogAnswer::Ok};
    QTest::mouseClick(Find<QPushButton>("BitBtn5"), Qt::LeftButton);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, "确认要清空所有报时记录吗？");
    EXPECT_EQ(form.reminders().Count, 0);
    EXPECT_EQ(Find<QListWidget>("ListBox1")->count(), 0);
}

// At noon, 11:59 is 60 s away, 12:02 is 120 s away and 13:00 is 3600 s away, so OK hands back a,
// b, c. It accepts once, shows the success message and hides the dialog.
TEST_F(ReminderSettingsDialogTest, OkSortsHandsBackAndConfirms) {
    AppendTimerSet(owner.table, {0, At(13, 0, 0), false, true, "c"});
    AppendTimerSet(owner.table, {0, At(12, 2, 0), false, true, "b"});
    AppendTimerSet(owner.table, {0, At(11, 59, 0), false, true, "a"});
    clock.timeOfDay = At(12, 0, 0);
    Open();
    QTest::mouseClick(Find<QPushButton>("BitBtn3"), Qt::LeftButton);
    EXPECT_EQ(owner.accepts, 1);
    ASSERT_EQ(owner.table.Count, 3);
    EXPECT_EQ(owner.table.Items[0].Message, "a");
    EXPECT_EQ(owner.table.Items[1].Message, "b");
    EXPECT_EQ(owner.table.Items[2].Message, "c");
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, "报时设置成功.");
    EXPECT_EQ(dialogs.shown[0].icon, DialogIcon::Information);
    EXPECT_FALSE(form.isVisible());
}

// 12:01 is 60 s from noon and 13:00 is 3600 s away, so OK puts the record appended second in first
// place.
TEST_F(ReminderSettingsDialogTest, ARecordAddedToAOneRecordTableIsSortedOnOk) {
    AppendTimerSet(owner.table, {0, At(13, 0, 0), false, true, "later"});
    clock.timeOfDay = At(12, 0, 0);
    Open();
    SetTime("12", "1", "0");
    Find<QPlainTextEdit>("Memo1")->setPlainText(Q("sooner"));
    QTest::mouseClick(Find<QPushButton>("BitBtn1"), Qt::LeftButton);
    // The streamed text is evaluated only when the assertion fails, which is exactly when shown
    // has an entry.
    ASSERT_TRUE(dialogs.shown.empty()) << dialogs.shown[0].text;
    QTest::mouseClick(Find<QPushButton>("BitBtn3"), Qt::LeftButton);
    ASSERT_EQ(owner.table.Count, 2);
    EXPECT_EQ(owner.table.Items[0].Message, "sooner");
    EXPECT_EQ(owner.table.Items[1].Message, "later");
}

// The FileError text is shown unchanged as an error, and the dialog stays visible for another try.
TEST_F(ReminderSettingsDialogTest, FailedSaveIsReportedAndTheDialogStays) {
    owner.failSave = true;
    Open();
    QTest::mouseClick(Find<QPushButton>("BitBtn3"), Qt::LeftButton);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, "Cannot create file \"TimerSet.cfg\". Permission denied");
    EXPECT_EQ(dialogs.shown[0].icon, DialogIcon::Error);
    EXPECT_TRUE(form.isVisible());
}

// Cancel hides the dialog without handing anything back. The cleared copy is dropped, and the next
// showing copies the owner's single record again.
TEST_F(ReminderSettingsDialogTest, CancelDropsTheCopy) {
    AppendTimerSet(owner.table, {0, At(8, 5, 0), true, true, "a"});
    Open();
    form.clearAllReminders();  // default answer: not OK
    dialogs.answers = {DialogAnswer::Ok};
    form.clearAllReminders();
    EXPECT_EQ(form.reminders().Count, 0);
    QTest::mouseClick(Find<QPushButton>("BitBtn4"), Qt::LeftButton);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(owner.accepts, 0);
    Open();
    EXPECT_EQ(form.reminders().Count, 1);  // a fresh copy at the next showing
}

// A countdown adds the typed hours and minutes to the clock's time, keeps its seconds, drops
// milliseconds and wraps past midnight: 23:50:20.500 plus 20 minutes gives 0:10:20, and 10:00:00
// plus 1 hour gives 11:00:00. Confirming hides the panel.
TEST_F(ReminderSettingsDialogTest, CountdownFillsTheTimeFields) {
    struct Case {
        TimeValue now;
        const char* hours;
        const char* minutes;
        QStringList fields;
    };
    // Each case reopens the panel with its own clock time, so the cases do not depend on each
    // other.
    const Case cases[] = {
        {At(23, 50, 20, 500), "0", "20", {"0", "10", "20"}},
        {At(10, 0, 0), "1", "0", {"11", "00", "00"}},
    };
    Open();
    for (const auto& c : cases) {
        clock.timeOfDay = c.now;
        QTest::mouseClick(Find<QToolButton>("RzButton1"), Qt::LeftButton);
        ASSERT_TRUE(Find<QFrame>("Panel1")->isVisible());
        Type(Find<QLineEdit>("Edit1"), c.hours);
        Type(Find<QLineEdit>("Edit2"), c.minutes);
        QTest::mouseClick(Find<QPushButton>("Button3"), Qt::LeftButton);
        EXPECT_EQ(Fields(), c.fields);
        EXPECT_FALSE(Find<QFrame>("Panel1")->isVisible());
    }

    // Zero only hides the panel; Enter computes like the button.
    SetTime("1", "2", "3");
    QTest::mouseClick(Find<QToolButton>("RzButton1"), Qt::LeftButton);
    Type(Find<QLineEdit>("Edit1"), "0");
    Type(Find<QLineEdit>("Edit2"), "0");
    QTest::keyClick(Find<QLineEdit>("Edit2"), Qt::Key_Return);
    EXPECT_FALSE(Find<QFrame>("Panel1")->isVisible());
    EXPECT_EQ(Fields(), (QStringList{"1", "2", "3"}));

    // The countdown hour field caps at 100, and the minute field follows the same rule as the time
    // fields: 60 wraps to 0 and 61 clamps to 59.
    Type(Find<QLineEdit>("Edit1"), "150");
    EXPECT_EQ(Find<QLineEdit>("Edit1")->text(), "100");
    Type(Find<QLineEdit>("Edit2"), "60");
    EXPECT_EQ(Find<QLineEdit>("Edit2")->text(), "0");
    Type(Find<QLineEdit>("Edit2"), "61");
    EXPECT_EQ(Find<QLineEdit>("Edit2")->text(), "59");
    // The up arrow on the countdown minutes wraps from 59 to 0.
    QTest::mouseClick(Find<UpDown>("UpDown5")->UpButton, Qt::LeftButton);
    EXPECT_EQ(Find<QLineEdit>("Edit2")->text(), "0");
}

// Tabs are removed and a line break becomes a space even through setPlainText. The length limit
// counts bytes, not characters: typing 85 letters keeps 80, and pasting 41 two-byte characters
// keeps 40, which is 80 bytes.
TEST_F(ReminderSettingsDialogTest, MessageBoxDropsTabsAndStopsAtEightyBytes) {
    Open();
    Find<QPlainTextEdit>("Memo1")->setPlainText("a\tb");
    EXPECT_EQ(Find<QPlainTextEdit>("Memo1")->toPlainText(), "ab");
    Find<QPlainTextEdit>("Memo1")->setPlainText("one\ntwo");
    EXPECT_EQ(Find<QPlainTextEdit>("Memo1")->toPlainText(), "one two");

    Find<QPlainTextEdit>("Memo1")->clear();
    Find<QPlainTextEdit>("Memo1")->setFocus();
    // Typed key by key, so the limit stops input as it arrives.
    QTest::keyClicks(Find<QPlainTextEdit>("Memo1"), QString(85, QLatin1Char('x')));
    EXPECT_EQ(Find<QPlainTextEdit>("Memo1")->toPlainText(), QString(80, QLatin1Char('x')));
    Find<QPlainTextEdit>("Memo1")->clear();
    // insertPlainText acts as a paste, so the cut is applied to inserted text as well as to
    // keystrokes.
    Find<QPlainTextEdit>("Memo1")->insertPlainText(
        QString(41, QChar(0x83DC)));  // a paste of 菜: two bytes each
    EXPECT_EQ(Find<QPlainTextEdit>("Memo1")->toPlainText(), QString(40, QChar(0x83DC)));
}

}  // namespace
}  // namespace heronfarm
