#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>
#include <condition_variable>
#include <fstream>
#include <mutex>

#include <gtest/gtest.h>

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
using testing::TempDir;

class RecordingOutput final : public SoundOutput {
  public:
    void PlayAsync(const std::filesystem::path& file) override {
        std::lock_guard lock(mutex_);
        files.push_back(file);
        running.push_back(AlertSoundWorker::RunningCount());
        played_.notify_all();
    }
    void WaitForPlays(std::size_t count) {
        std::unique_lock lock(mutex_);
        played_.wait(lock, [&] { return files.size() >= count; });
    }
    std::size_t Plays() {
        std::lock_guard lock(mutex_);
        return files.size();
    }

    std::vector<std::filesystem::path> files;
    std::vector<int> running;

  private:
    std::mutex mutex_;
    std::condition_variable played_;
};

class ReminderPopupTest : public ::testing::Test {
  protected:
    std::unique_ptr<ReminderPopup> Make() {
        return std::make_unique<ReminderPopup>(desktop, output, dialogs, dir.path(),
                                        [this] { ++restores; });
    }
    void ShowFor(ReminderPopup& form, const std::string& text, bool withSound) {
        form.SetMessageText(text);
        form.SetWithSound(withSound);
        form.show();
    }

    TempDir dir;
    FakeDesktop desktop;
    FakeDialogs dialogs;
    RecordingOutput output;
    int restores = 0;
};

TEST_F(ReminderPopupTest, CreatedHiddenShapedAndWithItsSound) {
    auto form = Make();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->size(), QSize(209, 187));
    EXPECT_TRUE(form->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(form->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(form->RzCheckBox1->isChecked());
    EXPECT_EQ(form->RzCheckBox1->text(), QStringLiteral("马上去看"));
    EXPECT_EQ(form->RzBmpButton1->geometry(), QRect(108, 102, 65, 21));
    EXPECT_EQ(form->RzBmpButton1->toolTip(), QStringLiteral("点击关闭"));
    EXPECT_EQ(form->Label1->geometry(), QRect(32, 32, 137, 69));
    EXPECT_EQ(form->Image1->toolTip(), QStringLiteral("可以按住Ctrl键的同时用鼠标拖动我^_^"));
    EXPECT_EQ(form->Timer1->interval(), 300);
    EXPECT_FALSE(form->Timer1->isActive());

    // White is see-through: the rounded corners and the strip below the picture are holes.
    const QRegion shape = form->mask();
    EXPECT_TRUE(shape.contains(QPoint(100, 60)));
    EXPECT_TRUE(shape.contains(QPoint(140, 112)));  // under the close button
    EXPECT_FALSE(shape.contains(QPoint(0, 0)));
    EXPECT_FALSE(shape.contains(QPoint(205, 184)));

    EXPECT_EQ(form->SoundFile(), dir / "bugu.wav");
    EXPECT_EQ(ReadWholeFile(dir / "bugu.wav").value(), BuguWaveBytes());
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(ReminderPopupTest, KeepsAUsersOwnSoundAndReportsAnUnwritableFolder) {
    std::ofstream(dir / "bugu.wav", std::ios::binary) << "mine";
    Make();
    EXPECT_EQ(ReadWholeFile(dir / "bugu.wav").value(), "mine");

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
    EXPECT_EQ(form->pos(), QPoint(1600 - 209, 860 - 187));
    EXPECT_EQ(form->Label1->text(), QStringLiteral("【8:05:00】\n老大，收菜啦！"));
    EXPECT_TRUE(form->Timer1->isActive());
    EXPECT_EQ(form->Player(), nullptr);

    // Dragged away with Ctrl held (on the label: the drag works from any visible point) ...
    const QPoint start = form->Label1->mapToGlobal(QPoint(10, 10));
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(10, 10), QPointF(start), Qt::LeftButton,
                      Qt::LeftButton, Qt::ControlModifier);
    QApplication::sendEvent(form->Label1, &press);
    QMouseEvent move(QEvent::MouseMove, QPointF(10, 10), QPointF(start - QPoint(300, 200)),
                     Qt::NoButton, Qt::LeftButton, Qt::ControlModifier);
    QApplication::sendEvent(form->Label1, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(10, 10),
                        QPointF(start - QPoint(300, 200)), Qt::LeftButton, Qt::NoButton,
                        Qt::ControlModifier);
    QApplication::sendEvent(form->Label1, &release);
    EXPECT_EQ(form->pos(), QPoint(1600 - 209 - 300, 860 - 187 - 200));
    // ... but not without Ctrl.
    QMouseEvent plainPress(QEvent::MouseButtonPress, QPointF(10, 10), QPointF(start),
                           Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(form->Label1, &plainPress);
    QApplication::sendEvent(form->Label1, &move);
    EXPECT_EQ(form->pos(), QPoint(1600 - 209 - 300, 860 - 187 - 200));

    // The next showing returns to the corner.
    form->close();
    ShowFor(*form, "again", false);
    EXPECT_EQ(form->pos(), QPoint(1600 - 209, 860 - 187));
}

TEST_F(ReminderPopupTest, MessageIsPlainText) {
    auto form = Make();
    ShowFor(*form, "<b>bold?</b>", false);
    EXPECT_EQ(form->Label1->textFormat(), Qt::PlainText);
    EXPECT_EQ(form->Label1->text(), QStringLiteral("<b>bold?</b>"));
}

TEST_F(ReminderPopupTest, CloseButtonRestoresTheMainWindowOnlyWhenTicked) {
    auto form = Make();
    ShowFor(*form, "a", false);
    QTest::mouseClick(form->RzBmpButton1, Qt::LeftButton);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(restores, 1);
    EXPECT_FALSE(form->Timer1->isActive());

    ShowFor(*form, "b", false);
    QTest::mouseClick(form->RzCheckBox1, Qt::LeftButton);
    EXPECT_FALSE(form->RzCheckBox1->isChecked());
    QTest::mouseClick(form->RzBmpButton1, Qt::LeftButton);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(restores, 1);
}

TEST_F(ReminderPopupTest, SoundRepeatsUntilCloseWithOneWorkerAtATime) {
    auto form = Make();
    ShowFor(*form, "with sound", true);
    ASSERT_NE(form->Player(), nullptr);
    output.WaitForPlays(1);
    EXPECT_EQ(output.files.front(), dir / "bugu.wav");

    // Another reminder while showing only relabels: no second worker.
    AlertSoundWorker* const first = form->Player();
    form->SetWithSound(false);
    form->SetMessageText("second");
    form->ShowMessageText();
    EXPECT_EQ(form->Player(), first);
    EXPECT_EQ(form->Label1->text(), QStringLiteral("second"));

    QTest::mouseClick(form->RzBmpButton1, Qt::LeftButton);
    EXPECT_TRUE(form->Player()->Stop);

    ShowFor(*form, "third", true);
    EXPECT_NE(form->Player(), nullptr);
    EXPECT_FALSE(form->Player()->Stop);
    const std::size_t before = output.Plays();
    output.WaitForPlays(before + 1);
    form->close();
    form->Player()->WaitFor();
    for (const int running : output.running) EXPECT_EQ(running, 1);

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
    EXPECT_EQ(form->RzCheckBox1->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(form->RzBmpButton1->focusPolicy(), Qt::NoFocus);
    ShowFor(*form, "a", false);

    // The user works in another window while the notice stays up.
    QLineEdit work;
    work.show();
    QApplication::setActiveWindow(&work);
    work.setFocus();
    QApplication::processEvents();
    for (int i = 0; i < 3; ++i) form->Timer1Timer();
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), &work);
    EXPECT_EQ(QApplication::activeWindow(), &work);
    EXPECT_TRUE(form->isVisible());
}

}  // namespace
}  // namespace heronfarm
