/*
 * Drives the timetable window through QTest with a fake clock and fake dialogs, finding widgets by
 * object name. It checks the crop list, the sowing and time-left fields, the query tab, the lead
 * spin box, and the reminder button and row menu. The fixture records each reminder the window
 * asks to add as "h:mm:ss message" and each dialog through FakeDialogs. Show sets the fake clock
 * before showing, because showing fills the sowing fields and relists every crop from the clock.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <vector>

#include "common/TimeValue.h"
#include "common/qt/UpDown.h"
#include "fakes/FakeClock.h"
#include "fakes/FakeDialogs.h"
#include "timetable/qt/TimetableWindow.h"

namespace heronfarm {
namespace {

using testing::FakeClock;
using testing::FakeDialogs;

// Members are built in declaration order: clock and dialogs must come before form, which takes
// them by reference, and the widget pointers after form, since Find searches its children.
class TimetableWindowTest : public ::testing::Test {
  protected:
    TimetableWindowTest() {
        // The window's reminder hook is replaced so the test can read back what would have been
        // scheduled.
        form.setReminderAdder([this](TimeValue time, const std::string& message) {
            asked << QString::fromStdString(TimeText(time) + " " + message);
        });
    }

    void Show(TimeValue now) {
        // The clock must be set before show(), since showing reads it.
        clock.timeOfDay = now;
        form.show();
    }

    // Every cell of the row is expected to have an item; an empty cell would be a null
    // dereference.
    QStringList Row(int row) const {
        QStringList cells;
        for (int column = 0; column < cropList->columnCount(); ++column) {
            cells << cropList->item(row, column)->text();
        }
        return cells;
    }

    int RowOf(const QString& crop) const {
        for (int row = 0; row < cropList->rowCount(); ++row) {
            // Rows are matched on the name column, and -1 means the crop is not listed.
            if (cropList->item(row, 1)->text() == crop) return row;
        }
        return -1;
    }

    // Chooses an item the way the keyboard does, which runs the change handler.
    static void Choose(QComboBox* combo, int index) {
        // Home first so the count of Down presses equals the target index. The ASSERT only leaves
        // this helper, not the calling test.
        QTest::keyClick(combo, Qt::Key_Home);
        for (int i = 0; i < index; ++i) QTest::keyClick(combo, Qt::Key_Down);
        ASSERT_EQ(combo->currentIndex(), index);
    }

    // Types over the whole text, as a user who selected it first.
    static void Retype(QLineEdit* edit, const char* text) {
        // Keystrokes go through the key filter and the wrap rule one character at a time, just as
        // typing does.
        edit->selectAll();
        QTest::keyClicks(edit, QString::fromUtf8(text));
    }

    QStringList SowingFields() const {
        return {hourEdit->text(), minuteEdit->text(), secondEdit->text()};
    }

    static QStringList Items(const QComboBox* combo) {
        QStringList items;
        for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
        return items;
    }

    template <typename Widget>
    Widget* Find(const char* name) {
        // A missing widget fails the test but still returns nullptr, which later use would
        // dereference.
        auto* widget = form.findChild<Widget*>(name);
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    FakeClock clock;
    FakeDialogs dialogs;
    // With no owner, the window under test is a top-level window of its own.
    TimetableWindow form{clock, dialogs, nullptr};
    // The reminders asked for: "h:mm:ss message".
    QStringList asked;

    // Opens the list's reminder menu on a row, as a right click does; gives its item texts.
    QMenu* OpenReminderMenu(int row) {
        // Emitting the signal directly runs the menu handler at the cell's centre without a real
        // right click. The menu is then found by its object name.
        const QRect cell = cropList->visualItemRect(cropList->item(row, 1));
        emit cropList->customContextMenuRequested(cell.center());
        return Find<QMenu>("PopupMenu1");
    }
    // These pointers are looked up once, when the fixture is built, after form exists.
    QTableWidget* cropList = Find<QTableWidget>("ListView1");
    QTabWidget* tabs = Find<QTabWidget>("PageControl1");
    QLineEdit* hourEdit = Find<QLineEdit>("LabeledEdit1");
    QLineEdit* minuteEdit = Find<QLineEdit>("LabeledEdit2");
    QLineEdit* secondEdit = Find<QLineEdit>("LabeledEdit3");
    QLineEdit* hoursLeftEdit = Find<QLineEdit>("LabeledEdit4");
    QLineEdit* minutesLeftEdit = Find<QLineEdit>("LabeledEdit5");
    QComboBox* cropChoice = Find<QComboBox>("ComboBox1");
    QComboBox* seasonChoice = Find<QComboBox>("ComboBox2");
    QComboBox* stageChoice = Find<QComboBox>("ComboBox3");
    QPushButton* listFromSowingButton = Find<QPushButton>("Button1");
    QPushButton* nowButton = Find<QPushButton>("Button2");
    QPushButton* queryButton = Find<QPushButton>("Button3");
    UpDown* hourUpDown = Find<UpDown>("UpDown1");
    UpDown* hoursLeftUpDown = Find<UpDown>("UpDown4");
};

TEST_F(TimetableWindowTest, HasItsColumnsTabsAndFields) {
    EXPECT_EQ(form.objectName(), "TForm6");
    EXPECT_EQ(form.windowTitle(), "作物成熟时间表");
    const QStringList captions = {
        "ID",     "作物名称", "季(成熟次数)", "成熟时间(小时)", "再成熟时间(小时)",
        "第一季", "第二季",   "第三季",       "第四季",         "第五季"};
    const int widths[] = {30, 65, 25, 35, 35, 65, 65, 65, 65, 65};
    ASSERT_EQ(cropList->columnCount(), captions.size());
    for (int i = 0; i < captions.size(); ++i) {
        EXPECT_EQ(cropList->horizontalHeaderItem(i)->text(), captions[i]);
        EXPECT_EQ(cropList->columnWidth(i), widths[i]) << i;
    }
    EXPECT_EQ(tabs->tabText(0), "所有作物 ");
    EXPECT_EQ(tabs->tabText(1), "条件查询 ");
    EXPECT_EQ(tabs->currentIndex(), 0);
    // The hours-left field starts at 1 rather than empty.
    EXPECT_EQ(hoursLeftEdit->text(), "1");
    EXPECT_EQ(Items(seasonChoice), QStringList{"第1季"});
    EXPECT_EQ(nowButton->toolTip(), "系统当前时间");
    EXPECT_TRUE(form.isWindow());
}

TEST(TimetableWindowOwner, IsAWindowOfItsOwnOwnedByTheMainWindow) {
    FakeClock clock;
    FakeDialogs dialogs;
    QWidget mainWindow;
    // With mainWindow as parent, the window is deleted with it, so the raw new is not leaked.
    auto* form = new TimetableWindow(clock, dialogs, &mainWindow);
    EXPECT_TRUE(form->isWindow());
    EXPECT_EQ(form->parentWidget(), &mainWindow);
    EXPECT_FALSE(form->isVisible());
    form->show();
    form->close();  // closing only hides it
    EXPECT_FALSE(form->isVisible());
    // After closing, the window is still a child of the main window, not destroyed.
    EXPECT_EQ(mainWindow.findChildren<TimetableWindow*>().size(), 1);
}

TEST_F(TimetableWindowTest, ShowingListsEveryCropFromTheCurrentTime) {
    // The 999 ms are dropped: the seconds field shows "0" and the first ripening shows 6:30:00.
    Show(TimeFromParts(20, 30, 0, 999));
    EXPECT_EQ(SowingFields(), (QStringList{"20", "30", "0"}));
    // One row per crop, 28 in all.
    ASSERT_EQ(cropList->rowCount(), 28);
    EXPECT_EQ(Row(0), (QStringList{"1", "白萝卜", "1", "10", "-", "6:30:00", "-", "-", "-", "-"}));
    EXPECT_EQ(Row(27).at(1), "红玫瑰");
    // The query starts afresh: first crop, its first season, stage 发芽.
    EXPECT_EQ(cropChoice->count(), 28);
    EXPECT_EQ(cropChoice->currentText(), "白萝卜");
    EXPECT_EQ(Items(seasonChoice), QStringList{"第1季"});
    EXPECT_EQ(stageChoice->currentText(), "发芽");
}

TEST_F(TimetableWindowTest, TypedSowingTimeListsAllSeasons) {
    Show(TimeFromParts(9, 0, 0));
    Retype(hourEdit, "0");
    Retype(minuteEdit, "0");
    Retype(secondEdit, "0");
    QTest::mouseClick(listFromSowingButton, Qt::LeftButton);
    EXPECT_TRUE(dialogs.shown.empty());
    ASSERT_EQ(cropList->rowCount(), 28);
    EXPECT_EQ(Row(RowOf("木瓜")), (QStringList{"26", "木瓜", "5", "46", "20", "22:00:00",
                                               "18:00:00", "14:00:00", "10:00:00", "6:00:00"}));
    // Apple sown at 0:00:00 ripens 21 hours later at 21:00:00, and again 9 hours after that at
    // 6:00:00.
    EXPECT_EQ(Row(RowOf("苹果")).mid(5), (QStringList{"21:00:00", "6:00:00", "-", "-", "-"}));
}

TEST_F(TimetableWindowTest, BadSowingFieldIsReportedAndKeepsTheList) {
    Show(TimeFromParts(20, 30, 0));
    // A bad minute field must raise an error dialog quoting the text and leave the list built at
    // 20:30:00 in place.
    Retype(minuteEdit, "1 2");
    QTest::mouseClick(listFromSowingButton, Qt::LeftButton);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_NE(dialogs.shown[0].text.find("1 2"), std::string::npos);
    EXPECT_EQ(dialogs.shown[0].icon, DialogIcon::Error);
    EXPECT_EQ(cropList->item(0, 5)->text(), "6:30:00");
}

TEST_F(TimetableWindowTest, NowButtonTakesTheClock) {
    Show(TimeFromParts(1, 2, 3));
    // The clock moves after showing; the Now button must reread it and relist from 20:30:00.
    clock.timeOfDay = TimeFromParts(20, 30, 0);
    QTest::mouseClick(nowButton, Qt::LeftButton);
    EXPECT_EQ(SowingFields(), (QStringList{"20", "30", "0"}));
    EXPECT_EQ(cropList->item(0, 5)->text(), "6:30:00");
}

TEST_F(TimetableWindowTest, QueryWorksBackToTheSowingTime) {
    Show(TimeFromParts(12, 0, 0));
    // Choosing a crop refills the season choices, and choosing a later season leaves only the last
    // two stages, whose item data holds the stage number.
    Choose(cropChoice, 9);  // 苹果
    EXPECT_EQ(Items(seasonChoice), (QStringList{"第1季", "第2季"}));
    Choose(seasonChoice, 1);
    EXPECT_EQ(Items(stageChoice), (QStringList{"开花/花蕾", "成熟/盛开"}));
    EXPECT_EQ(stageChoice->itemData(1).toInt(), 4);
    Choose(stageChoice, 1);
    Retype(hoursLeftEdit, "1");
    Retype(minutesLeftEdit, "0");
    QTest::mouseClick(queryButton, Qt::LeftButton);

    EXPECT_TRUE(dialogs.shown.empty());
    // The query writes the worked-back time into the sowing fields and narrows the list to the one
    // crop.
    EXPECT_EQ(SowingFields(), (QStringList{"7", "0", "0"}));
    ASSERT_EQ(cropList->rowCount(), 1);
    EXPECT_EQ(Row(0),
              (QStringList{"10", "苹果", "2", "21", "9", "4:00:00", "13:00:00", "-", "-", "-"}));
    EXPECT_EQ(tabs->currentIndex(), 0);  // the active tab does not change
}

TEST_F(TimetableWindowTest, QueryRefusesTimeLongerThanTheStage) {
    struct Case {
        int crop;
        int stageItem;
        const char* stage;
    };
    // Item 3 of the first season is a stage lasting 0 hours for radish, and item 4 is one lasting
    // 0 hours for grass, so one minute left is always too long.
    const Case cases[] = {{0, 3, "开花/花蕾"}, {24, 4, "成熟/盛开"}};  // 白萝卜, 牧草: 0 hours
    for (const auto& c : cases) {
        Show(TimeFromParts(12, 0, 0));
        Choose(cropChoice, c.crop);
        Choose(stageChoice, c.stageItem);
        ASSERT_EQ(stageChoice->currentText(), c.stage);
        Retype(hoursLeftEdit, "0");
        Retype(minutesLeftEdit, "1");
        // Dialogs are cleared on each pass, and the window is hidden at the end so the next Show
        // runs the show handling again.
        dialogs.shown.clear();
        QTest::mouseClick(queryButton, Qt::LeftButton);
        ASSERT_EQ(dialogs.shown.size(), 1u) << c.stage;
        EXPECT_EQ(dialogs.shown[0].text, "下一状态的剩余时间不能大于该状态总时间！");
        EXPECT_EQ(dialogs.shown[0].caption, "出错提示");
        EXPECT_EQ(dialogs.shown[0].icon, DialogIcon::Error);
        EXPECT_EQ(dialogs.shown[0].buttons, DialogButtons::Ok);
        EXPECT_EQ(SowingFields(), (QStringList{"12", "0", "0"}));
        EXPECT_EQ(cropList->rowCount(), 28);
        form.hide();
    }
}

TEST_F(TimetableWindowTest, QueryWithNoTimeLeftDoesNothing) {
    // Zero hours and zero minutes ask nothing, so there is no dialog and the full list stays.
    Show(TimeFromParts(12, 0, 0));
    Retype(hoursLeftEdit, "0");
    Retype(minutesLeftEdit, "0");
    QTest::mouseClick(queryButton, Qt::LeftButton);
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(cropList->rowCount(), 28);
}

TEST_F(TimetableWindowTest, FieldsWrapWhileTypingAndStepping) {
    Show(TimeFromParts(12, 0, 0));
    struct Case {
        QLineEdit* edit;
        const char* typed;
        const char* expected;
    };
    // Wrapping applies on every keystroke: "30" is "3" then "30", giving 23, and "250" passes "25"
    // before becoming 239. In "1a:-5" the filter keeps only "1" and "5".
    const Case typing[] = {
        {hourEdit, "24", "0"},       {hourEdit, "25", "23"},
        {hourEdit, "30", "23"},      {minuteEdit, "60", "0"},
        {secondEdit, "61", "59"},    {minutesLeftEdit, "75", "59"},
        {hoursLeftEdit, "240", "0"}, {hoursLeftEdit, "250", "239"},
        {minuteEdit, "1a:-5", "15"},  // the key filter drops everything but digits
    };
    for (const auto& c : typing) {
        Retype(c.edit, c.typed);
        EXPECT_EQ(c.edit->text(), c.expected) << c.typed;
    }

    // setText bypasses the keys. The up-down buttons then wrap both ways across the field's ends,
    // 23 up to 0 and back down to 23.
    hourEdit->setText("23");
    QTest::mouseClick(hourUpDown->UpButton, Qt::LeftButton);
    EXPECT_EQ(hourEdit->text(), "0");
    QTest::mouseClick(hourUpDown->DownButton, Qt::LeftButton);
    EXPECT_EQ(hourEdit->text(), "23");
    secondEdit->setText("0");
    // Arrow keys step the field with the same wrap as the up-down buttons.
    QTest::keyClick(secondEdit, Qt::Key_Down);
    EXPECT_EQ(secondEdit->text(), "59");
    QTest::keyClick(secondEdit, Qt::Key_Up);
    EXPECT_EQ(secondEdit->text(), "0");
    hoursLeftEdit->setText("239");
    QTest::mouseClick(hoursLeftUpDown->UpButton, Qt::LeftButton);
    EXPECT_EQ(hoursLeftEdit->text(), "0");
}

TEST_F(TimetableWindowTest, LeavingAFieldFormatsIt) {
    Show(TimeFromParts(12, 0, 0));
    // Focus-out handling needs the window to be active, or moving focus would not leave the field.
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    struct Case {
        QLineEdit* edit;
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {minuteEdit, "5", "05"},   {hourEdit, "07", "7"},      {hourEdit, "1 2", "0"},
        {secondEdit, "1 2", "00"}, {hoursLeftEdit, "05", "5"}, {minutesLeftEdit, "7", "07"},
    };
    for (const auto& c : cases) {
        // Text is set while the field has focus, and moving focus to the button is what formats
        // it.
        c.edit->setFocus(Qt::OtherFocusReason);
        c.edit->setText(c.text);
        listFromSowingButton->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(c.edit->text(), c.expected) << c.text;
    }
}

// Every item of the three choices shows whole, beside the arrow, not under it.
TEST_F(TimetableWindowTest, ChoicesAreWideEnoughForTheirLongestItem) {
    Show(TimeFromParts(12, 0, 0));
    // The query tab is shown and events are processed so its combo boxes get their real geometry.
    tabs->setCurrentIndex(1);
    QApplication::processEvents();
    // The longest stage label is expected to be the last item.
    ASSERT_EQ(stageChoice->findText(QStringLiteral("成熟/盛开")), stageChoice->count() - 1);
    for (QComboBox* combo : {cropChoice, seasonChoice, stageChoice}) {
        SCOPED_TRACE(combo->objectName().toStdString());
        // The option is built as for a non-editable combo so the style reports the text area
        // beside the arrow.
        QStyleOptionComboBox option;
        option.initFrom(combo);
        option.editable = false;
        option.subControls = QStyle::SC_All;
        const QRect field = combo->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                           QStyle::SC_ComboBoxEditField, combo);
        // The label is drawn one pixel in from each side of the field.
        for (const QString& item : Items(combo)) {
            EXPECT_GE(field.width() - 2, combo->fontMetrics().horizontalAdvance(item))
                << item.toStdString();
        }
    }
}

// Narrow columns cut their captions; hovering shows the whole caption.
TEST_F(TimetableWindowTest, CutColumnHeadersHaveTheWholeCaptionAsHoverText) {
    Show(TimeFromParts(12, 0, 0));
    const QFontMetrics metrics(cropList->horizontalHeader()->font());
    int cut = 0;
    for (int column = 0; column < cropList->columnCount(); ++column) {
        const QString caption = cropList->horizontalHeaderItem(column)->text();
        // Captions that fit their column are skipped; only cut ones must carry a tooltip.
        if (metrics.horizontalAdvance(caption) <= cropList->columnWidth(column)) continue;
        ++cut;
        EXPECT_EQ(cropList->model()->headerData(column, Qt::Horizontal, Qt::ToolTipRole).toString(),
                  caption);
    }
    EXPECT_GE(cut, 3);  // 季(成熟次数), 成熟时间(小时), 再成熟时间(小时) at least
}

TEST_F(TimetableWindowTest, RemindButtonAddsTheNextRipeningOfTheSelectedCrop) {
    // Radish listed at 8:00:00 ripens at 18:00:00, which is the reminder expected.
    Show(TimeFromParts(8, 0, 0));
    auto* remind = Find<QPushButton>("Button4");
    EXPECT_EQ(remind->text(), "到时提醒");
    EXPECT_FALSE(remind->isEnabled());  // no crop chosen yet
    cropList->selectRow(RowOf("白萝卜"));
    ASSERT_TRUE(remind->isEnabled());
    QTest::mouseClick(remind, Qt::LeftButton);
    EXPECT_EQ(asked, QStringList{"18:00:00 白萝卜 第1季 成熟"});

    // Sown yesterday evening: the one ripening has passed.
    Retype(hourEdit, "20");
    QTest::mouseClick(listFromSowingButton, Qt::LeftButton);
    cropList->selectRow(RowOf("白萝卜"));
    QTest::mouseClick(remind, Qt::LeftButton);
    // No reminder is added, and the information dialog appears instead.
    EXPECT_EQ(asked.size(), 1);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, "该作物一天之内没有成熟时间可提醒。");
    EXPECT_EQ(dialogs.shown[0].caption, "提示");
}

TEST_F(TimetableWindowTest, RowMenuOffersEachSeasonWithinADay) {
    // At 20:00:00 apple ripens 21 hours later at 17:00:00. Its second ripening, 9 hours after that
    // at 2:00:00, is more than a day ahead, so it is listed but disabled.
    Show(TimeFromParts(20, 0, 0));
    QMenu* menu = OpenReminderMenu(RowOf("苹果"));
    const auto items = menu->actions();
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0]->text(), "到时提醒: 第1季 成熟 (17:00:00)");
    EXPECT_EQ(items[1]->text(), "到时提醒: 第2季 成熟 (2:00:00) 一天以后");
    EXPECT_TRUE(items[0]->isEnabled());
    EXPECT_FALSE(items[1]->isEnabled());
    // The first offered item is the default, and opening the menu makes its row current.
    EXPECT_EQ(menu->defaultAction(), items[0]);
    EXPECT_EQ(cropList->currentRow(), RowOf("苹果"));
    items[0]->trigger();
    // The menu is hidden so it does not stay open over later steps.
    menu->hide();
    EXPECT_EQ(asked, QStringList{"17:00:00 苹果 第1季 成熟"});
}

TEST_F(TimetableWindowTest, QueryResultOffersItsStageAndTheNextRipening) {
    Show(TimeFromParts(12, 0, 0));
    Choose(cropChoice, 14);  // 橙子
    Choose(seasonChoice, 1);
    Choose(stageChoice, 0);  // 开花/花蕾
    Retype(hoursLeftEdit, "1");
    Retype(minutesLeftEdit, "0");
    QTest::mouseClick(queryButton, Qt::LeftButton);
    ASSERT_EQ(cropList->rowCount(), 1);

    // The button reminds of the next ripening, not of the queried stage.
    QTest::mouseClick(Find<QPushButton>("Button4"), Qt::LeftButton);
    EXPECT_EQ(asked, QStringList{"21:00:00 橙子 第2季 成熟"});

    QMenu* menu = OpenReminderMenu(0);
    QStringList texts;
    for (QAction* item : menu->actions()) texts << item->text();
    EXPECT_EQ(texts,
              (QStringList{"到时提醒: 第2季 开花/花蕾 (13:00:00)",
                           "到时提醒: 第1季 成熟 (5:00:00) 已过", "到时提醒: 第2季 成熟 (21:00:00)",
                           "到时提醒: 第3季 成熟 (13:00:00) 一天以后"}));
    // The first item is the queried stage, an hour ahead at 13:00:00.
    menu->actions()[0]->trigger();
    menu->hide();
    EXPECT_EQ(asked.last(), "13:00:00 橙子 第2季 开花/花蕾");
}

TEST_F(TimetableWindowTest, RemindersKeepTheListsTimesWhileTheWindowStaysOpen) {
    auto* remind = Find<QPushButton>("Button4");
    auto menuTexts = [this](int row) {
        QStringList texts;
        for (QAction* item : OpenReminderMenu(row)->actions()) texts << item->text();
        return texts;
    };

    // A typed sowing time: the row's time, however long after the list the button is pressed.
    Show(TimeFromParts(8, 0, 0));
    Retype(hourEdit, "0");
    Retype(minuteEdit, "0");
    Retype(secondEdit, "0");
    QTest::mouseClick(listFromSowingButton, Qt::LeftButton);
    ASSERT_EQ(Row(RowOf("白萝卜"))[5], "10:00:00");
    // Two seconds later, the reminder still uses the row's 10:00:00 rather than recomputing from
    // now.
    clock.timeOfDay = TimeFromParts(8, 0, 2);
    cropList->selectRow(RowOf("白萝卜"));
    QTest::mouseClick(remind, Qt::LeftButton);
    EXPECT_EQ(asked.last(), "10:00:00 白萝卜 第1季 成熟");

    // A list from now, left open for 75 seconds.
    QTest::mouseClick(nowButton, Qt::LeftButton);
    clock.timeOfDay = TimeFromParts(8, 1, 17);
    const int apple = RowOf("苹果");
    ASSERT_EQ(Row(apple)[5], "5:00:02");
    ASSERT_EQ(Row(apple)[6], "14:00:02");
    EXPECT_EQ(menuTexts(apple), (QStringList{"到时提醒: 第1季 成熟 (5:00:02)",
                                             "到时提醒: 第2季 成熟 (14:00:02) 一天以后"}));
    Find<QMenu>("PopupMenu1")->actions()[0]->trigger();
    EXPECT_EQ(asked.last(), "5:00:02 苹果 第1季 成熟");

    // A ripening that comes while the window is open is passed by then.
    Retype(hourEdit, "22");
    Retype(minuteEdit, "2");
    Retype(secondEdit, "0");
    QTest::mouseClick(listFromSowingButton, Qt::LeftButton);  // at 8:01:17: 白萝卜 at 8:02:00
    EXPECT_EQ(menuTexts(RowOf("白萝卜")), QStringList{"到时提醒: 第1季 成熟 (8:02:00)"});
    clock.timeOfDay = TimeFromParts(8, 2, 30);
    EXPECT_EQ(menuTexts(RowOf("白萝卜")), QStringList{"到时提醒: 第1季 成熟 (8:02:00) 已过"});
    Find<QMenu>("PopupMenu1")->hide();
}

TEST_F(TimetableWindowTest, ALeadTimeRemindsThatManyMinutesEarlierAndIsRemembered) {
    std::vector<int> saved;
    // The saver records each lead the window stores, so the test can tell storing from just
    // showing.
    form.setLeadSaver([&saved](int minutes) { saved.push_back(minutes); });
    auto* lead = Find<QSpinBox>("LeadMinutes");
    form.setLeadMinutes(10);  // the stored value: shown, not stored again
    EXPECT_EQ(lead->value(), 10);
    EXPECT_TRUE(saved.empty());
    Show(TimeFromParts(8, 0, 0));
    EXPECT_EQ(form.leadMinutes(), 10);

    lead->setFocus();
    lead->selectAll();
    // Typing 5 must store 5 exactly once.
    QTest::keyClicks(lead, "5");
    EXPECT_EQ(saved, std::vector<int>{5});
    QMenu* menu = OpenReminderMenu(RowOf("白萝卜"));
    ASSERT_EQ(menu->actions().size(), 1);
    // With a 5-minute lead, the 18:00:00 ripening is reminded at 17:55:00.
    EXPECT_EQ(menu->actions()[0]->text(), "到时提醒: 第1季 成熟 (18:00:00) 提前5分钟 17:55:00");
    menu->actions()[0]->trigger();
    menu->hide();
    EXPECT_EQ(asked.last(), "17:55:00 白萝卜 第1季 成熟 (还有5分钟)");

    // A lead that reaches back past now leaves nothing to remind of.
    Retype(hourEdit, "22");
    Retype(minuteEdit, "3");
    Retype(secondEdit, "0");
    QTest::mouseClick(listFromSowingButton, Qt::LeftButton);  // 白萝卜 at 8:03:00
    cropList->selectRow(RowOf("白萝卜"));
    const auto before = asked.size();
    QTest::mouseClick(Find<QPushButton>("Button4"), Qt::LeftButton);
    EXPECT_EQ(asked.size(), before);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, kNoRipeningToRemind);
}

}  // namespace
}  // namespace heronfarm
