// Windows that belong to the main window, as a real window manager (openbox) stacks them.
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <functional>
#include <memory>
#include <stdexcept>

#include <gtest/gtest.h>

#include "about/qt/AboutBox.h"
#include "accounts/PasswordScrambler.h"
#include "accounts/qt/AccountManagerDialog.h"
#include "accounts/qt/QtAccountMenu.h"
#include "common/qt/OwnedWindows.h"
#include "common/qt/QtDialogs.h"
#include "fakes/FakeClock.h"
#include "fakes/FakeDeferrer.h"
#include "fakes/FakeDesktop.h"
#include "fakes/TempDir.h"
#include "reminders/qt/ReminderSettingsDialog.h"
#include "timetable/qt/TimetableWindow.h"

namespace heronfarm {
namespace {

using testing::FakeClock;
using testing::FakeDesktop;
using testing::TempDir;

constexpr int kWait = 10000;

QString Run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(kWait) || process.exitCode() != 0) {
        throw std::runtime_error((program + QLatin1Char(' ') + arguments.join(QLatin1Char(' ')) +
                                  QStringLiteral(" failed"))
                                     .toStdString());
    }
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

QString Property(WId window, const char* name) {
    return Run(QStringLiteral("xprop"),
               {QStringLiteral("-id"), QString::number(window), QString::fromLatin1(name)});
}

QList<WId> WindowIds(const QString& xpropLine) {
    QList<WId> ids;
    static const QRegularExpression kId(QStringLiteral("0x[0-9a-fA-F]+"));
    for (auto match = kId.globalMatch(xpropLine); match.hasNext();) {
        ids << match.next().captured().toULongLong(nullptr, 16);
    }
    return ids;
}

WId TransientFor(WId window) {
    const QList<WId> ids = WindowIds(Property(window, "WM_TRANSIENT_FOR"));
    return ids.isEmpty() ? 0 : ids.first();
}

// The managed windows, bottom to top.
QList<WId> Stacking() {
    return WindowIds(Run(QStringLiteral("xprop"),
                         {QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST_STACKING")}));
}

bool IsAbove(WId upper, WId lower) {
    const QList<WId> stack = Stacking();
    return stack.contains(upper) && stack.contains(lower) &&
           stack.indexOf(upper) > stack.indexOf(lower);
}

// Taskbars list a window unless it asks to be skipped or is a dialog that belongs to another.
bool HasOwnTaskbarEntry(WId window) {
    if (Property(window, "_NET_WM_STATE").contains(QStringLiteral("_NET_WM_STATE_SKIP_TASKBAR"))) {
        return false;
    }
    return !(TransientFor(window) != 0 &&
             Property(window, "_NET_WM_WINDOW_TYPE")
                 .contains(QStringLiteral("_NET_WM_WINDOW_TYPE_DIALOG")));
}

bool IsManaged(const QWidget& window) {
    return window.windowHandle() != nullptr && window.windowHandle()->isExposed() &&
           Stacking().contains(window.winId());
}

// A click of the real mouse, through the window manager.
void ClickAt(const QPoint& global) {
    Run(QStringLiteral("xdotool"),
        {QStringLiteral("mousemove"), QString::number(global.x()), QString::number(global.y()),
         QStringLiteral("click"), QStringLiteral("1")});
}

// Asks for the window to be made active until it is: a busy window manager may drop a request
// that comes while it is still taking the window on.
bool Activate(QWidget& window) {
    QElapsedTimer asked;
    asked.start();
    window.activateWindow();
    return QTest::qWaitFor(
        [&] {
            if (window.isActiveWindow()) return true;
            if (asked.elapsed() > 500) {
                window.activateWindow();
                asked.restart();
            }
            return false;
        },
        kWait);
}

class OwnedWindowsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The main window's size at its first start.
        mainWindow.setWindowTitle(QStringLiteral("main"));
        mainWindow.setGeometry(60, 40, 936, 708);
        mainWindow.show();
        ASSERT_TRUE(QTest::qWaitFor([this] { return IsManaged(mainWindow); }, kWait));
        ASSERT_TRUE(Activate(mainWindow));
    }

    void BringUpAndWait(QWidget& window) {
        BringUp(&window);
        ASSERT_TRUE(QTest::qWaitFor([&window] { return IsManaged(window); }, kWait));
        // A request made before the window was mapped may come too early for the window manager.
        ASSERT_TRUE(Activate(window));
    }

    // A click on a part of the main window that the owned window does not cover.
    void ClickMainWindowBeside(const QWidget& window) {
        const QRect covered = window.frameGeometry();
        QPoint point = mainWindow.mapToGlobal(QPoint(10, 10));
        for (int y = 10; covered.contains(point) && y < mainWindow.height(); y += 20) {
            point = mainWindow.mapToGlobal(QPoint(10, y));
        }
        ASSERT_FALSE(covered.contains(point));
        ClickAt(point);
        // The positive control: the click reached the main window.
        ASSERT_TRUE(QTest::qWaitFor([this] { return mainWindow.isActiveWindow(); }, kWait));
    }

    TempDir dir;
    FakeClock clock;
    testing::FakeDeferrer deferrer;
    FakeDesktop desktop;
    QWidget mainWindow;
    QtDialogs dialogs{&mainWindow};
};

TEST_F(OwnedWindowsTest, OwnedWindowsStayAboveTheMainWindowWithoutTaskbarEntries) {
    QtAccountMenu accounts{dir.path() / "User.cfg", deferrer, dialogs, nullptr, nullptr,
                           DefaultPasswordKey()};
    const std::unique_ptr<QWidget> windows[] = {
        std::make_unique<TimetableWindow>(clock, dialogs, &mainWindow),
        std::make_unique<AboutBox>(
            desktop, [](const QString&) {}, &mainWindow),
        std::make_unique<AccountManagerDialog>(accounts, dialogs, &mainWindow),
        std::make_unique<ReminderSettingsDialog>(clock, dialogs, &mainWindow),
    };
    for (const auto& window : windows) {
        SCOPED_TRACE(window->objectName().toStdString());
        BringUpAndWait(*window);
        EXPECT_EQ(TransientFor(window->winId()), mainWindow.winId());
        EXPECT_FALSE(HasOwnTaskbarEntry(window->winId()));
        EXPECT_TRUE(HasOwnTaskbarEntry(mainWindow.winId()));  // the rule tells them apart

        // A modal window takes no click on the main window at all.
        if (!window->isModal()) {
            ClickMainWindowBeside(*window);
            EXPECT_TRUE(IsAbove(window->winId(), mainWindow.winId()));
        }
        window->hide();
    }
}

TEST_F(OwnedWindowsTest, TimetableStaysAboveTheMainWindowAfterItsErrorBox) {
    TimetableWindow timetable(clock, dialogs, &mainWindow);
    BringUpAndWait(timetable);

    // A query whose time left is longer than the stage: the timetable's error box.
    auto* crops = timetable.findChild<QComboBox*>(QStringLiteral("ComboBox1"));
    auto* stages = timetable.findChild<QComboBox*>(QStringLiteral("ComboBox3"));
    auto* query = timetable.findChild<QAbstractButton*>(QStringLiteral("Button3"));
    ASSERT_TRUE(crops && stages && query);
    const int radish = crops->findText(QStringLiteral("白萝卜"));
    ASSERT_GE(radish, 0);
    crops->setCurrentIndex(radish);
    emit crops->activated(radish);
    stages->setCurrentIndex(stages->findText(QStringLiteral("开花/花蕾")));

    WId boxOwner = 0;
    bool boxSeen = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || !box->isActiveWindow() || !IsManaged(*box)) return;
        poll.stop();
        boxSeen = true;
        boxOwner = TransientFor(box->winId());
        box->button(QMessageBox::Ok)->click();
    });
    poll.start(50);
    query->click();
    ASSERT_TRUE(boxSeen);
    EXPECT_EQ(boxOwner, timetable.winId());

    ASSERT_TRUE(QTest::qWaitFor([&timetable] { return timetable.isActiveWindow(); }, kWait));
    EXPECT_TRUE(IsAbove(timetable.winId(), mainWindow.winId()));
}

TEST_F(OwnedWindowsTest, TimetableCommandBringsBackAMinimizedTimetable) {
    TimetableWindow timetable(clock, dialogs, &mainWindow);
    BringUpAndWait(timetable);

    timetable.showMinimized();
    ASSERT_TRUE(QTest::qWaitFor(
        [&timetable] {
            return Property(timetable.winId(), "WM_STATE").contains(QStringLiteral("Iconic"));
        },
        kWait));

    BringUp(&timetable);
    ASSERT_TRUE(QTest::qWaitFor(
        [&timetable] {
            return Property(timetable.winId(), "WM_STATE").contains(QStringLiteral("Normal"));
        },
        kWait));
    EXPECT_FALSE(timetable.isMinimized());
    EXPECT_TRUE(IsAbove(timetable.winId(), mainWindow.winId()));
}

}  // namespace
}  // namespace heronfarm
