/*
 * Tests ReminderPopup's Qt form against fake desktop, dialogs and sound output. The tests cover
 * its shape and controls as created, where it shows, dragging it, the close button's restore
 * callback, snoozing, the life of its sound worker, keeping the keyboard elsewhere, and whether
 * the longest messages fit. Controls are found by object name, and the sound output records its
 * plays so tests can wait on the worker's thread.
 */
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QTimer>
#include <fstream>
#include <stdexcept>
#include <string>

#include <vector>

#include <gtest/gtest.h>

#include "RecordingSoundOutput.h"
#include "common/TextFile.h"
#include "fakes/FakeDesktop.h"
#include "fakes/FakeDialogs.h"
#include "fakes/TempDir.h"
#include "popup/AlertSound.h"
#include "popup/qt/ReminderPopup.h"

namespace heronfarm {
namespace {

using testing::FakeDesktop;
using testing::FakeDialogs;
using testing::LivePlayingThreads;
using testing::RecordingSoundOutput;
using testing::TempDir;

class ReminderPopupTest : public ::testing::Test {
  protected:
    // dir.path() is the folder where the popup writes bugu.wav if it is missing. The callback
    // counts each restore of the main window.
    std::unique_ptr<ReminderPopup> Make() {
        return std::make_unique<ReminderPopup>(desktop, output, dialogs, dir.path(),
                                               [this] { ++restores; });
    }
    // The text and the sound flag are set before show, because showing with sound is what starts a
    // worker.
    void ShowFor(ReminderPopup& form, const std::string& text, bool withSound) {
        form.setMessageText(text);
        form.setWithSound(withSound);
        form.show();
    }
    // A control by its object name; a missing one fails the test.
    template <typename Widget>
    static Widget* Find(const QWidget& form, const char* name) {
        // findChild searches all descendants by objectName. The throw is reported by gtest as a
        // test failure instead of a null dereference.
        auto* widget = form.findChild<Widget*>(QString::fromLatin1(name));
        if (widget == nullptr) throw std::runtime_error(std::string("no control ") + name);
        return widget;
    }

    TempDir dir;
    FakeDesktop desktop;
    FakeDialogs dialogs;
    RecordingSoundOutput output;
    int restores = 0;
};

TEST_F(ReminderPopupTest, CreatedHiddenShapedAndWithItsSound) {
    auto form = Make();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->objectName(), "TForm5");
    // 209 by 187 is the size that the corner position tests subtract from the work area.
    EXPECT_EQ(form->size(), QSize(209, 187));
    EXPECT_TRUE(form->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(form->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(Find<QCheckBox>(*form, "RzCheckBox1")->isChecked());
    EXPECT_EQ(Find<QCheckBox>(*form, "RzCheckBox1")->text(), QStringLiteral("马上去看"));
    EXPECT_EQ(Find<QAbstractButton>(*form, "RzBmpButton1")->toolTip(), QStringLiteral("点击关闭"));
    EXPECT_EQ(Find<QLabel>(*form, "Image1")->toolTip(),
              QStringLiteral("可以按住Ctrl键的同时用鼠标拖动我^_^"));
    EXPECT_EQ(Find<QTimer>(*form, "Timer1")->interval(), 300);
    EXPECT_FALSE(Find<QTimer>(*form, "Timer1")->isActive());

    // White is see-through: the rounded corners and the strip below the picture are holes.
    const QRegion shape = form->mask();
    // (100,60) lies on the picture, (0,0) is a rounded corner, and (205,184) falls in the corner
    // at the bottom right.
    EXPECT_TRUE(shape.contains(QPoint(100, 60)));
    EXPECT_TRUE(shape.contains(QPoint(140, 112)));  // under the close button
    EXPECT_FALSE(shape.contains(QPoint(0, 0)));
    EXPECT_FALSE(shape.contains(QPoint(205, 184)));

    // Creating the form writes the built-in sound into the folder when no file is there.
    EXPECT_EQ(form->soundFile(), dir / "bugu.wav");
    EXPECT_EQ(ReadWholeFile(dir / "bugu.wav").value(), BuguWaveBytes());
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(ReminderPopupTest, KeepsAUsersOwnSoundAndReportsAnUnwritableFolder) {
    // A file that already exists must survive creation unchanged.
    std::ofstream(dir / "bugu.wav", std::ios::binary) << "mine";
    Make();
    EXPECT_EQ(ReadWholeFile(dir / "bugu.wav").value(), "mine");

    // A plain file used as the folder makes the sound unwritable. That gives exactly one error
    // dialog, and the form still shows.
    std::ofstream(dir / "blocker") << "x";
    ReminderPopup form(desktop, output, dialogs, dir / "blocker", {});
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].icon, DialogIcon::Error);
    ShowFor(form, "still works", false);
    EXPECT_TRUE(form.isVisible());
}

TEST_F(ReminderPopupTest, ShowsAtTheBottomRightOfTheWorkAreaWithTheMessage) {
    desktop.workArea = {0, 0, 1600, 860};
    auto form = Make();
    ShowFor(*form, "【8:05:00】\r\n老大，收菜啦！", false);
    // With a 1600 by 860 work area, the form goes to (1391, 673).
    EXPECT_EQ(form->pos(), QPoint(1600 - 209, 860 - 187));
    // The CRLF of the message becomes a single newline in the label.
    EXPECT_EQ(Find<QLabel>(*form, "Label1")->text(), QStringLiteral("【8:05:00】\n老大，收菜啦！"));
    EXPECT_TRUE(Find<QTimer>(*form, "Timer1")->isActive());
    // Showing without sound starts no worker.
    EXPECT_EQ(form->soundWorker(), nullptr);

    // Dragged away with Ctrl held (on the label: the drag works from any visible point) ...
    const QPoint start = Find<QLabel>(*form, "Label1")->mapToGlobal(QPoint(10, 10));
    // The global position moves by (-300,-200) between press and release, so the form ends at
    // (1091, 473).
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(10, 10), QPointF(start), Qt::LeftButton,
                      Qt::LeftButton, Qt::ControlModifier);
    QApplication::sendEvent(Find<QLabel>(*form, "Label1"), &press);
    QMouseEvent move(QEvent::MouseMove, QPointF(10, 10), QPointF(start - QPoint(300, 200)),
                     Qt::NoButton, Qt::LeftButton, Qt::ControlModifier);
    QApplication::sendEvent(Find<QLabel>(*form, "Label1"), &move);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(10, 10),
                        QPointF(start - QPoint(300, 200)), Qt::LeftButton, Qt::NoButton,
                        Qt::ControlModifier);
    QApplication::sendEvent(Find<QLabel>(*form, "Label1"), &release);
    EXPECT_EQ(form->pos(), QPoint(1600 - 209 - 300, 860 - 187 - 200));
    // ... but not without Ctrl.
    QMouseEvent plainPress(QEvent::MouseButtonPress, QPointF(10, 10), QPointF(start),
                           Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    // A press without Ctrl starts no drag, so replaying the same move leaves the form where it
    // was.
    QApplication::sendEvent(Find<QLabel>(*form, "Label1"), &plainPress);
    QApplication::sendEvent(Find<QLabel>(*form, "Label1"), &move);
    EXPECT_EQ(form->pos(), QPoint(1600 - 209 - 300, 860 - 187 - 200));

    // The next showing returns to the corner.
    form->close();
    // Closing and showing again puts the form back in the corner, whatever drag happened before.
    ShowFor(*form, "again", false);
    EXPECT_EQ(form->pos(), QPoint(1600 - 209, 860 - 187));
}

TEST_F(ReminderPopupTest, MessageIsPlainText) {
    auto form = Make();
    ShowFor(*form, "<b>bold?</b>", false);
    // PlainText shows markup literally instead of rendering it.
    EXPECT_EQ(Find<QLabel>(*form, "Label1")->textFormat(), Qt::PlainText);
    EXPECT_EQ(Find<QLabel>(*form, "Label1")->text(), QStringLiteral("<b>bold?</b>"));
}

TEST_F(ReminderPopupTest, CloseButtonRestoresTheMainWindowOnlyWhenTicked) {
    auto form = Make();
    ShowFor(*form, "a", false);
    // The box is ticked by default, so closing calls restore once. Closing also stops the timer.
    QTest::mouseClick(Find<QAbstractButton>(*form, "RzBmpButton1"), Qt::LeftButton);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(restores, 1);
    EXPECT_FALSE(Find<QTimer>(*form, "Timer1")->isActive());

    ShowFor(*form, "b", false);
    // Clicking unticks the box, so the next close leaves restores at 1.
    QTest::mouseClick(Find<QCheckBox>(*form, "RzCheckBox1"), Qt::LeftButton);
    EXPECT_FALSE(Find<QCheckBox>(*form, "RzCheckBox1")->isChecked());
    QTest::mouseClick(Find<QAbstractButton>(*form, "RzBmpButton1"), Qt::LeftButton);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(restores, 1);
}

TEST_F(ReminderPopupTest, RightClickMenuSnoozesAndClosesKeepingTheShape) {
    auto form = Make();
    std::vector<int> snoozes;
    ShowFor(*form, "with sound", true);
    const QRegion shape = form->mask();
    auto* menu = Find<QMenu>(*form, "PopupMenu1");
    auto* label = Find<QLabel>(*form, "Label1");
    // The context menu event goes straight to the label at local point (5,5).
    auto rightClick = [label] {
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5),
                                label->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(label, &event);
    };

    // Until setSnooze is called, a right click shows no menu.
    rightClick();  // no snooze wired: no menu
    EXPECT_FALSE(menu->isVisible());

    form->setSnooze([&snoozes](int minutes) { snoozes.push_back(minutes); });
    rightClick();
    ASSERT_TRUE(menu->isVisible());
    QStringList captions;
    for (const QAction* action : menu->actions()) captions << action->text();
    EXPECT_EQ(captions, (QStringList{"5分钟后再提醒", "10分钟后再提醒", "30分钟后再提醒"}));
    EXPECT_EQ(form->mask(), shape);
    EXPECT_TRUE(form->isVisible());

    // The second action gives 10 minutes. Snoozing hides the form without a restore, and it
    // requests a stop of the worker that the sounding show started.
    menu->actions()[1]->trigger();
    menu->hide();
    EXPECT_EQ(snoozes, std::vector<int>{10});
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(restores, 0);  // not the close button: the main window stays as it was
    ASSERT_NE(form->soundWorker(), nullptr);
    EXPECT_TRUE(form->soundWorker()->StopRequested());
}

TEST_F(ReminderPopupTest, SnoozeChoicesShowOnTheNoticeInsideItsShape) {
    auto form = Make();
    std::vector<int> snoozes;
    const char* names[] = {"SnoozeButton5", "SnoozeButton10", "SnoozeButton30"};
    ShowFor(*form, "a", false);
    // The snooze buttons stay hidden until a snooze callback is wired.
    for (const char* name : names) EXPECT_FALSE(Find<QAbstractButton>(*form, name)->isVisible());
    form->close();

    form->setSnooze([&snoozes](int minutes) { snoozes.push_back(minutes); });
    for (const char* name : names) {
        ShowFor(*form, "a", false);
        auto* button = Find<QAbstractButton>(*form, name);
        ASSERT_TRUE(button->isVisible()) << name;
        // Wholly on the picture, clear of the message and the close button.
        EXPECT_TRUE((QRegion(button->geometry()) - form->mask()).isEmpty()) << name;
        EXPECT_FALSE(button->geometry().intersects(Find<QLabel>(*form, "Label1")->geometry()));
        EXPECT_FALSE(button->geometry().intersects(
            Find<QAbstractButton>(*form, "RzBmpButton1")->geometry()));
        EXPECT_FALSE(button->toolTip().isEmpty());
        // Each click closes the form, so the loop shows it again for the next button.
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_FALSE(form->isVisible()) << name;
    }
    EXPECT_EQ(snoozes, (std::vector<int>{5, 10, 30}));
    EXPECT_EQ(restores, 0);
}

TEST_F(ReminderPopupTest, SoundRepeatsUntilCloseWithOneWorkerAtATime) {
    auto form = Make();
    ShowFor(*form, "with sound", true);
    ASSERT_NE(form->soundWorker(), nullptr);
    // This blocks until the worker has made its first play.
    output.WaitForPlays(1);
    EXPECT_EQ(output.files.front(), dir / "bugu.wav");

    // Another reminder while showing only relabels: no second worker.
    AlertSoundWorker* const first = form->soundWorker();
    // showMessageText on a visible form only replaces the label, even with the sound flag now off.
    form->setWithSound(false);
    form->setMessageText("second");
    form->showMessageText();
    EXPECT_EQ(form->soundWorker(), first);
    EXPECT_EQ(Find<QLabel>(*form, "Label1")->text(), QStringLiteral("second"));

    QTest::mouseClick(Find<QAbstractButton>(*form, "RzBmpButton1"), Qt::LeftButton);
    // Closing requests a stop but keeps the worker object, so it can still be queried.
    EXPECT_TRUE(form->soundWorker()->StopRequested());

    // A new showing with sound replaces the stopped worker with a fresh one.
    ShowFor(*form, "third", true);
    EXPECT_NE(form->soundWorker(), nullptr);
    EXPECT_FALSE(form->soundWorker()->StopRequested());
    const std::size_t before = output.Plays();
    output.WaitForPlays(before + 1);
    form->close();
    // After the thread is joined, every recorded count of 1 shows that no two playing threads
    // overlapped. A live count of 0 shows that the thread_local mark of each thread was destroyed.
    form->soundWorker()->Wait();
    for (const int running : output.running) EXPECT_EQ(running, 1);
    EXPECT_EQ(LivePlayingThreads(), 0);

    // A showing without sound starts none; the stopped worker stays until replaced.
    ShowFor(*form, "quiet", false);
    const std::size_t plays = output.Plays();
    form->close();
    EXPECT_EQ(output.Plays(), plays);
}

TEST_F(ReminderPopupTest, KeeperDoesNotTakeTheKeyboard) {
    auto form = Make();
    EXPECT_EQ(form->focusPolicy(), Qt::NoFocus);
    EXPECT_TRUE(form->testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_TRUE(form->windowFlags() & Qt::WindowDoesNotAcceptFocus);
    EXPECT_EQ(Find<QCheckBox>(*form, "RzCheckBox1")->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(Find<QAbstractButton>(*form, "RzBmpButton1")->focusPolicy(), Qt::NoFocus);
    ShowFor(*form, "a", false);

    // The user works in another window while the notice stays up.
    QLineEdit work;
    work.show();
    QApplication::setActiveWindow(&work);
    work.setFocus();
    QApplication::processEvents();
    // Repeated keepOnTop calls must leave both focus and activation with the other window.
    for (int i = 0; i < 3; ++i) form->keepOnTop();
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), &work);
    EXPECT_EQ(QApplication::activeWindow(), &work);
    EXPECT_TRUE(form->isVisible());
}

// The settings dialog takes messages of up to 80 bytes, after the time line: 40 wide characters
// fill a line soonest among Chinese text, 80 "W" among Latin.
TEST_F(ReminderPopupTest, TheLongestMessagesFitTheLabel) {
    QString fortyWide;
    // i % 8 cycles through the eight characters, so the 40 characters are that string five times.
    for (int i = 0; i < 40; ++i) fortyWide += QStringLiteral("收菜浇水除草杀虫")[i % 8];
    const struct {
        const char* name;
        QString message;
        // atNinePoints is whether the whole message fits the label's height at the popup's own
        // font. Only the Chinese case expects true.
        bool atNinePoints;
    } cases[] = {
        {"40 Chinese characters", fortyWide, true},
        {"80 W", QString(80, QLatin1Char('W')), false},
        {"80 m", QString(80, QLatin1Char('m')), false},
        {"words of W", QString(QStringLiteral("WWWWWWW ")).repeated(10), false},
    };
    auto form = Make();
    // The MessageLabel type is needed for shownLines, which reports each laid-out line with its
    // box.
    auto* label = form->findChild<MessageLabel*>(QStringLiteral("Label1"));
    ASSERT_NE(label, nullptr);
    // 9 points times 96/72 gives 12 pixels.
    EXPECT_EQ(QFontInfo(label->font()).pixelSize(), 12);  // 9 points at 96 dots an inch
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ShowFor(*form, ("【23:59:59】\r\n" + c.message).toStdString(), false);
        const std::vector<MessageLine> lines = label->shownLines();
        QString shown;
        // Every line's box must lie inside the label, and the lines together must equal the text
        // without its line break.
        for (const auto& line : lines) {
            shown += line.text;
            EXPECT_TRUE(QRectF(label->rect()).contains(line.box))
                << line.text.toStdString() << " at " << line.box.x() << "," << line.box.y() << " "
                << line.box.width() << "x" << line.box.height();
        }
        EXPECT_EQ(shown, QStringLiteral("【23:59:59】") + c.message) << "text left out";
        // Chinese text keeps the popup's font; the measure is not blind: more than fits at it
        // needs more than the label's height there.
        EXPECT_EQ(label->heightForWidth(label->width()) <= label->height(), c.atNinePoints);
        // Each case is closed so that the next one starts from a fresh showing.
        form->close();
    }
}

// The indicator's dark pixels: its border, and a tick mark when ticked.
int DarkPixelsOfIndicator(QCheckBox& box) {
    // The style gives the indicator's rectangle in the box's coordinates, and grab renders the box
    // to an image. Pixels inside that rectangle with a gray value under 100 are counted.
    QStyleOptionButton option;
    option.initFrom(&box);
    const QRect indicator =
        box.style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, &box);
    const QImage image = box.grab().toImage();
    int dark = 0;
    for (int y = indicator.top(); y <= indicator.bottom(); ++y) {
        for (int x = indicator.left(); x <= indicator.right(); ++x) {
            if (qGray(image.pixel(x, y)) < 100) ++dark;
        }
    }
    return dark;
}

TEST_F(ReminderPopupTest, GoLookBoxShowsATickMarkWhenTicked) {
    auto form = Make();
    ShowFor(*form, "x", false);
    auto* box = Find<QCheckBox>(*form, "RzCheckBox1");
    box->setChecked(false);
    const int unticked = DarkPixelsOfIndicator(*box);
    ASSERT_GT(unticked, 0);  // the border is seen
    box->setChecked(true);
    // A tick needs more than a few stray pixels: at least a stroke across the indicator.
    EXPECT_GE(DarkPixelsOfIndicator(*box), unticked + 6);
}

}  // namespace
}  // namespace heronfarm
