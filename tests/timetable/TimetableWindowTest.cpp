#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QTest>

#include "common/TimeValue.h"
#include "fakes/FakeClock.h"
#include "fakes/FakeDialogs.h"
#include "timetable/qt/TimetableWindow.h"

namespace heronfarm {
namespace {

using testing::FakeClock;
using testing::FakeDialogs;

class TimetableWindowTest : public ::testing::Test {
  protected:
    void Show(TimeValue now) {
        clock.timeOfDay = now;
        form.show();
    }

    QStringList Row(int row) const {
        QStringList cells;
        for (int column = 0; column < form.ListView1->columnCount(); ++column) {
            cells << form.ListView1->item(row, column)->text();
        }
        return cells;
    }

    int RowOf(const QString& crop) const {
        for (int row = 0; row < form.ListView1->rowCount(); ++row) {
            if (form.ListView1->item(row, 1)->text() == crop) return row;
        }
        return -1;
    }

    // Chooses an item the way the keyboard does, which runs the change handler.
    static void Choose(QComboBox* combo, int index) {
        QTest::keyClick(combo, Qt::Key_Home);
        for (int i = 0; i < index; ++i) QTest::keyClick(combo, Qt::Key_Down);
        ASSERT_EQ(combo->currentIndex(), index);
    }

    // Types over the whole text, as a user who selected it first.
    static void Retype(QLineEdit* edit, const char* text) {
        edit->selectAll();
        QTest::keyClicks(edit, QString::fromUtf8(text));
    }

    QStringList SowingFields() const {
        return {form.LabeledEdit1->text(), form.LabeledEdit2->text(), form.LabeledEdit3->text()};
    }

    static QStringList Items(const QComboBox* combo) {
        QStringList items;
        for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
        return items;
    }

    FakeClock clock;
    FakeDialogs dialogs;
    TimetableWindow form{clock, dialogs, nullptr};
};

TEST_F(TimetableWindowTest, HasTheDesignedColumnsTabsAndFields) {
    EXPECT_EQ(form.windowTitle(), "作物成熟时间表");
    const QStringList captions = {
        "ID",     "作物名称", "季(成熟次数)", "成熟时间(小时)", "再成熟时间(小时)",
        "第一季", "第二季",   "第三季",       "第四季",         "第五季"};
    const int widths[] = {30, 65, 25, 35, 35, 65, 65, 65, 65, 65};
    ASSERT_EQ(form.ListView1->columnCount(), captions.size());
    for (int i = 0; i < captions.size(); ++i) {
        EXPECT_EQ(form.ListView1->horizontalHeaderItem(i)->text(), captions[i]);
        EXPECT_EQ(form.ListView1->columnWidth(i), widths[i]) << i;
    }
    EXPECT_EQ(form.PageControl1->tabText(0), "所有作物 ");
    EXPECT_EQ(form.PageControl1->tabText(1), "条件查询 ");
    EXPECT_EQ(form.PageControl1->currentIndex(), 0);
    EXPECT_EQ(form.LabeledEdit4->text(), "1");
    EXPECT_EQ(Items(form.ComboBox2), QStringList{"第1季"});
    EXPECT_EQ(form.Button2->toolTip(), "系统当前时间");
    EXPECT_TRUE(form.isWindow());
}

TEST(TForm6Owner, IsAWindowOfItsOwnOwnedByTheMainWindow) {
    FakeClock clock;
    FakeDialogs dialogs;
    QWidget mainWindow;
    auto* form = new TimetableWindow(clock, dialogs, &mainWindow);
    EXPECT_TRUE(form->isWindow());
    EXPECT_EQ(form->parentWidget(), &mainWindow);
    EXPECT_FALSE(form->isVisible());
    form->show();
    form->close();  // closing only hides it
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(mainWindow.findChildren<TimetableWindow*>().size(), 1);
}

TEST_F(TimetableWindowTest, ShowingListsEveryCropFromTheCurrentTime) {
    Show(TimeFromParts(20, 30, 0, 999));
    EXPECT_EQ(SowingFields(), (QStringList{"20", "30", "0"}));
    ASSERT_EQ(form.ListView1->rowCount(), 28);
    EXPECT_EQ(Row(0), (QStringList{"1", "白萝卜", "1", "10", "-", "6:30:00", "-", "-", "-", "-"}));
    EXPECT_EQ(Row(27).at(1), "红玫瑰");
    // The query starts afresh: first crop, its first season, stage 发芽.
    EXPECT_EQ(form.ComboBox1->count(), 28);
    EXPECT_EQ(form.ComboBox1->currentText(), "白萝卜");
    EXPECT_EQ(Items(form.ComboBox2), QStringList{"第1季"});
    EXPECT_EQ(form.ComboBox3->currentText(), "发芽");
}

TEST_F(TimetableWindowTest, TypedSowingTimeListsAllSeasons) {
    Show(TimeFromParts(9, 0, 0));
    Retype(form.LabeledEdit1, "0");
    Retype(form.LabeledEdit2, "0");
    Retype(form.LabeledEdit3, "0");
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    EXPECT_TRUE(dialogs.shown.empty());
    ASSERT_EQ(form.ListView1->rowCount(), 28);
    EXPECT_EQ(Row(RowOf("木瓜")), (QStringList{"26", "木瓜", "5", "46", "20", "22:00:00",
                                               "18:00:00", "14:00:00", "10:00:00", "6:00:00"}));
    EXPECT_EQ(Row(RowOf("苹果")).mid(5), (QStringList{"21:00:00", "6:00:00", "-", "-", "-"}));
}

TEST_F(TimetableWindowTest, BadSowingFieldIsReportedAndKeepsTheList) {
    Show(TimeFromParts(20, 30, 0));
    Retype(form.LabeledEdit2, "1 2");
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_NE(dialogs.shown[0].text.find("1 2"), std::string::npos);
    EXPECT_EQ(dialogs.shown[0].icon, DialogIcon::Error);
    EXPECT_EQ(form.ListView1->item(0, 5)->text(), "6:30:00");
}

TEST_F(TimetableWindowTest, NowButtonTakesTheClock) {
    Show(TimeFromParts(1, 2, 3));
    clock.timeOfDay = TimeFromParts(20, 30, 0);
    QTest::mouseClick(form.Button2, Qt::LeftButton);
    EXPECT_EQ(SowingFields(), (QStringList{"20", "30", "0"}));
    EXPECT_EQ(form.ListView1->item(0, 5)->text(), "6:30:00");
}

TEST_F(TimetableWindowTest, QueryWorksBackToTheSowingTime) {
    Show(TimeFromParts(12, 0, 0));
    Choose(form.ComboBox1, 9);  // 苹果
    EXPECT_EQ(Items(form.ComboBox2), (QStringList{"第1季", "第2季"}));
    Choose(form.ComboBox2, 1);
    EXPECT_EQ(Items(form.ComboBox3), (QStringList{"开花/花蕾", "成熟/盛开"}));
    EXPECT_EQ(form.ComboBox3->itemData(1).toInt(), 4);
    Choose(form.ComboBox3, 1);
    Retype(form.LabeledEdit4, "1");
    Retype(form.LabeledEdit5, "0");
    QTest::mouseClick(form.Button3, Qt::LeftButton);

    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(SowingFields(), (QStringList{"7", "0", "0"}));
    ASSERT_EQ(form.ListView1->rowCount(), 1);
    EXPECT_EQ(Row(0),
              (QStringList{"10", "苹果", "2", "21", "9", "4:00:00", "13:00:00", "-", "-", "-"}));
    EXPECT_EQ(form.PageControl1->currentIndex(), 0);  // the active tab does not change
}

TEST_F(TimetableWindowTest, QueryRefusesTimeLongerThanTheStage) {
    struct Case {
        int crop;
        int stageItem;
        const char* stage;
    };
    const Case cases[] = {{0, 3, "开花/花蕾"}, {24, 4, "成熟/盛开"}};  // 白萝卜, 牧草: 0 hours
    for (const auto& c : cases) {
        Show(TimeFromParts(12, 0, 0));
        Choose(form.ComboBox1, c.crop);
        Choose(form.ComboBox3, c.stageItem);
        ASSERT_EQ(form.ComboBox3->currentText(), c.stage);
        Retype(form.LabeledEdit4, "0");
        Retype(form.LabeledEdit5, "1");
        dialogs.shown.clear();
        QTest::mouseClick(form.Button3, Qt::LeftButton);
        ASSERT_EQ(dialogs.shown.size(), 1u) << c.stage;
        EXPECT_EQ(dialogs.shown[0].text, "下一状态的剩余时间不能大于该状态总时间！");
        EXPECT_EQ(dialogs.shown[0].caption, "出错提示");
        EXPECT_EQ(dialogs.shown[0].icon, DialogIcon::Error);
        EXPECT_EQ(dialogs.shown[0].buttons, DialogButtons::Ok);
        EXPECT_EQ(SowingFields(), (QStringList{"12", "0", "0"}));
        EXPECT_EQ(form.ListView1->rowCount(), 28);
        form.hide();
    }
}

TEST_F(TimetableWindowTest, QueryWithNoTimeLeftDoesNothing) {
    Show(TimeFromParts(12, 0, 0));
    Retype(form.LabeledEdit4, "0");
    Retype(form.LabeledEdit5, "0");
    QTest::mouseClick(form.Button3, Qt::LeftButton);
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(form.ListView1->rowCount(), 28);
}

TEST_F(TimetableWindowTest, FieldsWrapWhileTypingAndStepping) {
    Show(TimeFromParts(12, 0, 0));
    struct Case {
        QLineEdit* edit;
        const char* typed;
        const char* expected;
    };
    const Case typing[] = {
        {form.LabeledEdit1, "24", "0"},     {form.LabeledEdit1, "25", "23"},
        {form.LabeledEdit1, "30", "23"},    {form.LabeledEdit2, "60", "0"},
        {form.LabeledEdit3, "61", "59"},    {form.LabeledEdit5, "75", "59"},
        {form.LabeledEdit4, "240", "0"},    {form.LabeledEdit4, "250", "239"},
        {form.LabeledEdit2, "1a:-5", "15"},  // the key filter drops everything but digits
    };
    for (const auto& c : typing) {
        Retype(c.edit, c.typed);
        EXPECT_EQ(c.edit->text(), c.expected) << c.typed;
    }

    form.LabeledEdit1->setText("23");
    QTest::mouseClick(form.UpDown1->UpButton, Qt::LeftButton);
    EXPECT_EQ(form.LabeledEdit1->text(), "0");
    QTest::mouseClick(form.UpDown1->DownButton, Qt::LeftButton);
    EXPECT_EQ(form.LabeledEdit1->text(), "23");
    form.LabeledEdit3->setText("0");
    QTest::keyClick(form.LabeledEdit3, Qt::Key_Down);
    EXPECT_EQ(form.LabeledEdit3->text(), "59");
    QTest::keyClick(form.LabeledEdit3, Qt::Key_Up);
    EXPECT_EQ(form.LabeledEdit3->text(), "0");
    form.LabeledEdit4->setText("239");
    QTest::mouseClick(form.UpDown4->UpButton, Qt::LeftButton);
    EXPECT_EQ(form.LabeledEdit4->text(), "0");
}

TEST_F(TimetableWindowTest, LeavingAFieldFormatsIt) {
    Show(TimeFromParts(12, 0, 0));
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    struct Case {
        QLineEdit* edit;
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {form.LabeledEdit2, "5", "05"},  {form.LabeledEdit1, "07", "7"},
        {form.LabeledEdit1, "1 2", "0"}, {form.LabeledEdit3, "1 2", "00"},
        {form.LabeledEdit4, "05", "5"},  {form.LabeledEdit5, "7", "07"},
    };
    for (const auto& c : cases) {
        c.edit->setFocus(Qt::OtherFocusReason);
        c.edit->setText(c.text);
        form.Button1->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(c.edit->text(), c.expected) << c.text;
    }
}

}  // namespace
}  // namespace heronfarm
