// The whole program against the local Lumo service: reminders from the timetable, daily
// reminders, snooze, mute and screenshots.
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>
#include <atomic>
#include <fstream>

#include <gtest/gtest.h>

#include "common/TextFile.h"
#include "fakes/FakeClock.h"
#include "fakes/FakeDesktop.h"
#include "fakes/FakeDialogs.h"
#include "fakes/FakeInstanceLock.h"
#include "fakes/FileFixtures.h"
#include "fakes/FlashPlayer.h"
#include "fakes/LocalServiceOnce.h"
#include "fakes/PageScripts.h"
#include "fakes/TempDir.h"
#include "panes/qt/GamePaneController.h"
#include "panes/qt/QtWebBrowser.h"
#include "popup/SoundOutput.h"
#include "reminders/qt/ReminderController.h"
#include "shell/qt/HeronFarmProgram.h"
#include "shell/qt/MainWindow.h"
#include "shell/qt/PaneExtras.h"

namespace heronfarm {
namespace {

using namespace heronfarm::testing;

// The longest wait, in milliseconds, for a page to reach an address or state.
constexpr int kPageWaitMs = 30000;

TimeValue At(int h, int m, int s) { return TimeFromParts(h, m, s); }

// Counts the alert sound's plays; plays nothing.
class CountingSound final : public SoundOutput {
  public:
    // The counter is atomic, so the waiting loops can read it while plays are reported from the
    // asynchronous player.
    void PlayAsync(const std::filesystem::path&) override { ++plays; }
    std::atomic<int> plays{0};
};

class ExtrasEndToEndTest : public ::testing::Test {
  protected:
    ExtrasEndToEndTest() {
        // Screenshots go to a Pictures folder of the test's own, never the user's.
        savedConfigHome_ = qgetenv("XDG_CONFIG_HOME");
        // The previous value is kept and put back in the destructor. user-dirs.dirs under this
        // config home points the Pictures folder into the test's own home.
        qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString((home / "config").string()));
        std::filesystem::create_directories(home / "config");
        std::filesystem::create_directories(dataDir());
        std::ofstream(home / "config" / "user-dirs.dirs")
            << "XDG_PICTURES_DIR=\"" << (home / "Pictures").string() << "\"\n";
    }
    ~ExtrasEndToEndTest() override {
        // The program is destroyed before the environment is restored, so it never sees the
        // restored value while it is still running.
        program.reset();
        qputenv("XDG_CONFIG_HOME", savedConfigHome_);
    }

    // Starts the program on the data directory; the fake clock drives the reminders when asked.
    void Start(bool fakeClock) {
        // A fake clock leaves the reminders to TickAt. The system clock is used for tests that run
        // on real time.
        Clock& clock = fakeClock ? static_cast<Clock&>(fake) : static_cast<Clock&>(system);
        program =
            std::make_unique<HeronFarmProgram>(ProgramPorts{clock, dialogs, desktop, lock, sound},
                                               dataDir(), appData.path(), &profile);
        form().show();
    }
    std::filesystem::path dataDir() const { return appData / "HeronFarm"; }
    std::filesystem::path timerSetCfg() const { return dataDir() / "TimerSet.cfg"; }
    std::string TimerSetText() const { return ReadWholeFile(timerSetCfg()).value_or("<none>"); }

    MainWindow& form() { return program->mainWindow(); }
    QtWebBrowser& pane(int i) { return program->pane(i); }
    template <typename T>
    T* Child(const char* name) {
        // A missing child is reported as a non-fatal failure, and the null is still returned to
        // the caller.
        T* child = form().findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
    static QWidget* Popup() {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            // The popup is found by its object name among the top-level widgets. It gives null if
            // the popup has not been created.
            if (window->objectName() == QLatin1String("TForm5")) return window;
        }
        return nullptr;
    }
    static QString PopupText() { return Popup()->findChild<QLabel*>("Label1")->text(); }
    // One tick of the reminder watch at the given time of day.
    void TickAt(TimeValue now) {
        fake.timeOfDay = now;
        // Sets the fake time of day, then runs one check of the reminders due at that time.
        program->reminders().checkDue();
    }

    bool WaitForLocation(int i, const std::string& address) {
        return testing::WaitForLocation(pane(i), address, kPageWaitMs);
    }
    QString Js(int i, const QString& script) { return RunScript(pane(i).Page(), script); }
    void LogInToTheFriendsGame() {
        const AddressSet& addresses = program->gamePanes().panes().Addresses();
        ASSERT_TRUE(WaitForLocation(0, addresses.loginUrlFriends));
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return program->gamePanes().panes().SwitchedToNormalLogin; }, kPageWaitMs));
        Js(0, QStringLiteral("document.getElementById('u').value='886';"
                             "document.getElementById('p').value='secret';"
                             "document.getElementById('verifycode').value='%1';"
                             "document.getElementById('login_button').click(); 1")
                  .arg(QLatin1String(kServiceCaptcha)));
        ASSERT_TRUE(WaitForLocation(0, addresses.gamePageFriends));
    }

    // As the first member, this initializer starts the local service before any other member is
    // built, using the comma operator to yield true.
    bool serviceStarted = (StartServiceOnce(), true);
    TempDir appData;
    TempDir home;
    SystemClock system;
    FakeClock fake;
    FakeDialogs dialogs;
    FakeDesktop desktop;
    FakeInstanceLock lock;
    CountingSound sound;
    QWebEngineProfile profile;  // off the record; outlives the program's pages
    std::unique_ptr<HeronFarmProgram> program;

  private:
    QByteArray savedConfigHome_;
};

// Row 0 is selected and Button4 is clicked at 8:00:00. This must save a reminder due ten hours
// later, at 18:00:00, with both flags set to 1, and select it in ListBox1.
TEST_F(ExtrasEndToEndTest, OneClickInTheTimetableSetsARipeningReminderThatFires) {
    fake.timeOfDay = At(8, 0, 0);
    Start(true);
    form().showTimetable();
    auto* timetable = form().findChild<QWidget*>(QStringLiteral("TForm6"));
    ASSERT_NE(timetable, nullptr);
    auto* list = timetable->findChild<QTableWidget*>(QStringLiteral("ListView1"));
    list->selectRow(0);  // 白萝卜: ten hours
    QTest::mouseClick(timetable->findChild<QPushButton*>(QStringLiteral("Button4")),
                      Qt::LeftButton);

    EXPECT_TRUE(dialogs.shown.empty());
    // 白萝卜 第1季 成熟 in GBK.
    EXPECT_EQ(TimerSetText(),
              "18:00:00\t1\t1\t\xB0\xD7\xC2\xDC\xB2\xB7 \xB5\xDA"
              "1\xBC\xBE \xB3\xC9\xCA\xEC\r\n");
    auto* bar = Child<QListWidget>("ListBox1");
    EXPECT_EQ(bar->currentItem()->text(), QStringLiteral("白萝卜 第1季 成熟 (18:00:00)"));

    // One second early, nothing shows. At the due time, the popup shows the time and text and the
    // sound plays.
    TickAt(At(17, 59, 59));
    EXPECT_FALSE(Popup()->isVisible());
    TickAt(At(18, 0, 0));
    ASSERT_TRUE(Popup()->isVisible());
    EXPECT_EQ(PopupText(), QStringLiteral("【18:00:00】\n白萝卜 第1季 成熟"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return sound.plays > 0; }, 5000));
    // The one-time reminder is gone after it fires, and with no reminders left the file itself is
    // removed.
    EXPECT_FALSE(std::filesystem::exists(timerSetCfg()));
}

TEST_F(ExtrasEndToEndTest, ADailyReminderFiresOnTwoConsecutiveDaysAndStaysInTheFile) {
    // The fourth flag field is what the list shows as [每天] (daily).
    const std::string file = "8:05:00\t0\t1\tdaily\t1\r\n";
    Spill(timerSetCfg(), file);
    fake.timeOfDay = At(7, 0, 0);
    Start(true);
    EXPECT_EQ(Child<QListWidget>("ListBox1")->item(0)->text(),
              QStringLiteral("daily (8:05:00) [每天]"));
    int shown = 0;
    // On each day, the first tick must fire, the second is still inside the reminder's window and
    // must not fire again, and the third comes well after.
    const TimeValue days[][3] = {{At(8, 5, 0), At(8, 5, 30), At(8, 6, 1)},
                                 {At(8, 5, 10), At(8, 5, 59), At(12, 0, 0)}};
    for (const auto& day : days) {
        // The midnight tick starts a new day, which is what lets the second day's 8:05:10 fire
        // again.
        TickAt(At(0, 0, 0));  // midnight
        TickAt(day[0]);
        ASSERT_TRUE(Popup()->isVisible());
        ++shown;
        EXPECT_EQ(PopupText(), QStringLiteral("【8:05:00】\ndaily"));
        Popup()->close();
        TickAt(day[1]);  // still in its window: not again
        EXPECT_FALSE(Popup()->isVisible());
        TickAt(day[2]);
        EXPECT_FALSE(Popup()->isVisible());
        // Firing a daily reminder must leave the file byte for byte as it was.
        EXPECT_EQ(TimerSetText(), file);
    }
    EXPECT_EQ(shown, 2);
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(ExtrasEndToEndTest, SnoozeFromThePopupFiresFiveMinutesLater) {
    Spill(timerSetCfg(), "8:05:00\t1\t1\tharvest\r\n");
    fake.timeOfDay = At(7, 0, 0);
    Start(true);
    TickAt(At(8, 5, 20));
    ASSERT_TRUE(Popup()->isVisible());

    auto* label = Popup()->findChild<QLabel*>(QStringLiteral("Label1"));
    // A right-click sent to the label opens PopupMenu1, and its first action snoozes the reminder.
    QContextMenuEvent rightClick(QContextMenuEvent::Mouse, QPoint(5, 5),
                                 label->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(label, &rightClick);
    auto* menu = Popup()->findChild<QMenu*>(QStringLiteral("PopupMenu1"));
    ASSERT_TRUE(menu->isVisible());
    menu->actions().at(0)->trigger();
    menu->hide();
    EXPECT_FALSE(Popup()->isVisible());
    // The snoozed time is five minutes after the tick that showed the popup (8:05:20), not after
    // the reminder's own time (8:05:00).
    EXPECT_EQ(TimerSetText(), "8:10:20\t1\t1\tharvest\r\n");

    const int playsBefore = sound.plays;
    TickAt(At(8, 10, 19));
    EXPECT_FALSE(Popup()->isVisible());
    TickAt(At(8, 10, 20));
    ASSERT_TRUE(Popup()->isVisible());
    EXPECT_EQ(PopupText(), QStringLiteral("【8:10:20】\nharvest"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return sound.plays > playsBefore; }, 5000));
    EXPECT_FALSE(std::filesystem::exists(timerSetCfg()));
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(ExtrasEndToEndTest, MuteSilencesTheGamePanesAcrossARestartButNotTheAlert) {
    Start(false);
    LogInToTheFriendsGame();
    auto muted = [this] {
        return pane(0).Page()->isAudioMuted() && pane(1).Page()->isAudioMuted() &&
               pane(2).Page()->isAudioMuted();
    };
    EXPECT_FALSE(pane(0).Page()->isAudioMuted());
    Child<QAction>("MuteItem")->trigger();
    EXPECT_TRUE(muted());
    EXPECT_TRUE(Child<QAction>("MuteItem")->isChecked());
    // Muting is saved to Setup.ini as MuteGame=1, which is why it survives the restart below.
    EXPECT_NE(ReadWholeFile(dataDir() / "Setup.ini").value_or("").find("MuteGame=1"),
              std::string::npos);

    // The alert sound is the program's own and still plays.
    const TimeValue now =
        TimeFromParts(0, 0, static_cast<int>(TimeOfDayMs(system.TimeOfDay()) / 1000));
    ASSERT_TRUE(program->reminders().watch().AddReminder({0, now, true, true, "now"}, dialogs));
    program->reminders().checkDue();
    ASSERT_TRUE(Popup()->isVisible());
    EXPECT_TRUE(QTest::qWaitFor([&] { return sound.plays > 0; }, 5000));
    Popup()->close();

    // The program restarts on the same data directory, so it reads the saved mute setting back.
    program.reset();
    Start(false);
    EXPECT_TRUE(Child<QAction>("MuteItem")->isChecked());
    EXPECT_TRUE(muted());
    Child<QAction>("MuteItem")->trigger();
    EXPECT_FALSE(pane(0).Page()->isAudioMuted());
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(ExtrasEndToEndTest, MuteReachesPanesAndPagesMadeAfterIt) {
    PaneExtras extras(dialogs, dataDir() / "Setup.ini");
    // Muting comes before the view is added, so addView must apply it to the view's current page
    // at once.
    extras.setMuted(true);
    QWebEngineView view;
    view.setPage(new QWebEnginePage(&profile, &view));
    extras.addView(&view);
    EXPECT_TRUE(view.page()->isAudioMuted());

    // A page put into the view afterwards is muted once it loads.
    auto* later = new QWebEnginePage(&profile, &view);
    view.setPage(later);
    // A page swapped in later is not muted at once, only after it loads something.
    EXPECT_FALSE(later->isAudioMuted());
    view.setHtml(QStringLiteral("<p>later</p>"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return later->isAudioMuted(); }, kPageWaitMs));
    // A fresh PaneExtras on the same Setup.ini reads back as muted, so setMuted saved the setting.
    EXPECT_TRUE(PaneExtras(dialogs, dataDir() / "Setup.ini").muted());
}

TEST_F(ExtrasEndToEndTest, ScreenshotSavesTheGamePaneUnderPicturesOrSaysWhyNot) {
    InstallTestFlashPlayer(&profile);
    Start(false);
    LogInToTheFriendsGame();
    // The movie on screen first, so that the picture can be told from an empty page.
    ASSERT_TRUE(QTest::qWaitFor([&] { return PixelsOfColour(pane(0).View(), kFriendsSky) > 1000; },
                                kMovieWaitMs));
    Child<QAction>("ScreenshotItem")->trigger();
    EXPECT_TRUE(dialogs.shown.empty());
    const QDir folder(QString::fromStdString((home / "Pictures" / "HeronFarm").string()));
    // Only files named HeronFarm-*.png in the HeronFarm folder under the test's Pictures count.
    const QStringList files = folder.entryList({QStringLiteral("HeronFarm-*.png")}, QDir::Files);
    ASSERT_EQ(files.size(), 1);
    const QString path = folder.filePath(files[0]);
    EXPECT_EQ(form().lastNotice(), QStringLiteral("截图已保存到: ") + path);
    const QImage picture(path);
    ASSERT_FALSE(picture.isNull());
    // The picture is in device pixels: the view's size times its pixel ratio.
    EXPECT_EQ(picture.size(), pane(0).View()->size() * pane(0).View()->devicePixelRatio());
    EXPECT_GT(PixelsOfColour(picture, kFriendsSky), 1000);
    EXPECT_GT(PixelsOfColour(picture, kFriendsSoil), 1000);

    // A second one in the same second gets a name of its own.
    Child<QAction>("ScreenshotItem")->trigger();
    // A second screenshot in the same second must not overwrite the first, so two files are
    // expected.
    EXPECT_EQ(folder.entryList({QStringLiteral("HeronFarm-*.png")}, QDir::Files).size(), 2);

    // A folder that cannot be made is reported.
    std::filesystem::remove_all(home / "Pictures");
    // A plain file in place of Pictures makes the screenshot folder impossible to create.
    Spill(home / "Pictures", "not a folder");
    Child<QAction>("ScreenshotItem")->trigger();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    // rfind with position 0 equal to 0 means the dialog text starts with the failure prefix.
    EXPECT_EQ(dialogs.shown[0].text.rfind("截图保存失败: ", 0), 0u) << dialogs.shown[0].text;
    EXPECT_EQ(dialogs.shown[0].icon, DialogIcon::Error);
}

}  // namespace
}  // namespace heronfarm
