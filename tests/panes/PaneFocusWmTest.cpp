// Keyboard focus in the game panes as a user meets it: the whole program against the local Lumo
// service on a display with a window manager, driven by real pointer and key events (XTEST,
// through xdotool), with the page's fields read back by script.
#include <QAction>
#include <QApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QTest>
#include <QToolButton>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include <gtest/gtest.h>

#include "accounts/qt/QtAccountMenu.h"
#include "fakes/LocalServiceOnce.h"
#include "fakes/PageScripts.h"
#include "fakes/WholeProgram.h"
#include "localservice/qt/LocalLumoService.h"
#include "panes/qt/GamePaneController.h"
#include "panes/qt/QtWebBrowser.h"
#include "reminders/qt/ReminderBarWidget.h"
#include "shell/qt/MainWindow.h"

namespace heronfarm {
namespace {

using namespace heronfarm::testing;

constexpr const char* kTyped = "k7m2";
constexpr int kKeysWaitMs = 10000;

// Input from the X server's test extension, as from a real keyboard and mouse: it goes to the
// window that has the X input focus and to the widget Qt gives the keyboard to.
bool XInput(const QStringList& arguments) {
    return QProcess::execute(QStringLiteral("xdotool"), arguments) == 0;
}

class PaneFocusTest : public WholeProgramTest {
  protected:
    PaneFocusTest() : WholeProgramTest(HostSet::BuiltIn(), false) {}

    QString Js(int i, const QString& script) {
        return RunScript(pane(i).Page(), script, kKeysWaitMs);
    }
    QString Value(int i, const char* id) {
        return Js(i, QStringLiteral("document.getElementById('%1').value").arg(QLatin1String(id)));
    }
    // The sample account's fill has run to its last step, which names the account in the title
    // after the number, the password and the captcha field's focus.
    bool FillFinished(int i) {
        return Value(i, "u") == QLatin1String("200900809") &&
               form().windowTitle().contains(QStringLiteral("小禾"));
    }

    // Waits until pane i shows the login page at `address` with its normal form.
    void WaitForNormalLogin(int i, const std::string& address) {
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return pane(i).LocationURL() == address && !pane(i).Busy() &&
                       program->gamePanes().panes().SwitchedToNormalLogin;
            },
            kPageWaitMs));
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return Js(i, QStringLiteral("getComputedStyle(document.getElementById('web_login'))"
                                            ".display")) != QLatin1String("none");
            },
            kPageWaitMs));
    }

    // Clicks with the mouse into the middle of the page element `id` of pane i.
    void ClickIntoField(int i, const char* id) {
        const QJsonObject box =
            QJsonDocument::fromJson(
                Js(i,
                   QStringLiteral("(function(){var r=document.getElementById('%1')"
                                  ".getBoundingClientRect();return JSON.stringify({x:r.x+r.width/"
                                  "2,y:r.y+r.height/2});})()")
                       .arg(QLatin1String(id)))
                    .toUtf8())
                .object();
        const QPoint inView(static_cast<int>(box.value(QLatin1String("x")).toDouble()),
                            static_cast<int>(box.value(QLatin1String("y")).toDouble()));
        ClickAt(pane(i).View()->mapToGlobal(inView));
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return Js(i, QStringLiteral("document.activeElement.id")) == QLatin1String(id); },
            kKeysWaitMs))
            << "the click did not reach the field " << id;
    }
    void ClickAt(const QPoint& global) {
        ASSERT_TRUE(XInput({QStringLiteral("mousemove"), QStringLiteral("--sync"),
                            QString::number(global.x()), QString::number(global.y())}));
        ASSERT_TRUE(XInput({QStringLiteral("click"), QStringLiteral("1")}));
    }
    // Pane i, and not the other farm pane, has the keyboard, in the window and in the page.
    void ExpectKeyboardIn(int i) {
        const auto hasKeyboard = [this](int p) {
            const QWidget* focus = QApplication::focusWidget();
            return focus && (focus == pane(p).View() || pane(p).View()->isAncestorOf(focus));
        };
        EXPECT_TRUE(QTest::qWaitFor([&] { return hasKeyboard(i); }, kKeysWaitMs));
        EXPECT_FALSE(hasKeyboard(1 - i));
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return Js(i, QStringLiteral("document.hasFocus()")) == QLatin1String("true"); },
            kKeysWaitMs));
        EXPECT_EQ(Js(1 - i, QStringLiteral("document.hasFocus()")), QStringLiteral("false"));
    }
    // Gives the keyboard to the reminder bar the way a user does, by clicking it.
    void ClickReminderBar() {
        auto* bar = form().findChild<QWidget*>(QStringLiteral("ListBox1"));
        ASSERT_NE(bar, nullptr);
        ClickAt(bar->mapToGlobal(bar->rect().center()));
        ASSERT_TRUE(QTest::qWaitFor([&] { return bar->hasFocus(); }, kKeysWaitMs));
    }
    void PressKey(const char* key) {
        ASSERT_TRUE(XInput({QStringLiteral("key"), QLatin1String(key)}));
    }
    // Types `text` on the keyboard and waits until the field `id` of pane i holds it.
    void TypeInto(int i, const char* id, const char* text) {
        ASSERT_TRUE(XInput({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"),
                            QLatin1String(text)}));
        const bool arrived =
            QTest::qWaitFor([&] { return Value(i, id) == QLatin1String(text); }, kKeysWaitMs);
        const QWidget* focus = QApplication::focusWidget();
        EXPECT_TRUE(arrived) << "the field " << id << " holds \"" << Value(i, id).toStdString()
                             << "\"; the keyboard is with "
                             << (focus ? focus->metaObject()->className() : "nobody") << " "
                             << (focus ? focus->objectName().toStdString() : std::string());
    }
};

TEST_F(PaneFocusTest, TheFirstClickIntoTheLoginPageTakesTheTypedKeys) {
    WaitForNormalLogin(0, addresses().loginUrlFriends);
    ClickIntoField(0, "verifycode");
    TypeInto(0, "verifycode", kTyped);
}

TEST_F(PaneFocusTest, TheFirstClickAfterTheReminderBarTakesTheTypedKeys) {
    WaitForNormalLogin(0, addresses().loginUrlFriends);
    ClickReminderBar();
    ClickIntoField(0, "verifycode");
    TypeInto(0, "verifycode", kTyped);
}

TEST_F(PaneFocusTest, TheFirstClickIntoAnInactiveWindowTakesTheTypedKeys) {
    WaitForNormalLogin(0, addresses().loginUrlFriends);
    QLineEdit other;
    other.setWindowTitle(QStringLiteral("other"));
    other.setGeometry(1200, 800, 200, 30);
    other.show();
    bool otherActive = false;
    for (int attempt = 0; attempt < 10 && !otherActive; ++attempt) {
        other.activateWindow();
        otherActive = QTest::qWaitForWindowActive(&other, 1000);
    }
    ASSERT_TRUE(otherActive);
    ClickIntoField(0, "verifycode");
    TypeInto(0, "verifycode", kTyped);
    EXPECT_TRUE(other.text().isEmpty());
}

TEST_F(PaneFocusTest, AfterSwitchingFarmsTheFirstClickTakesTheTypedKeys) {
    WaitForNormalLogin(0, addresses().loginUrlFriends);
    PressKey("F2");
    WaitForNormalLogin(1, addresses().loginUrlSchool);
    ExpectKeyboardIn(1);
    ClickIntoField(1, "u");
    TypeInto(1, "u", kTyped);
    PressKey("F1");
    WaitForNormalLogin(0, addresses().loginUrlFriends);
    ExpectKeyboardIn(0);
    ClickIntoField(0, "verifycode");
    TypeInto(0, "verifycode", kTyped);
}

// Where the keyboard is before a fill: the pane, the reminder bar (clicked), the focus sink (a
// reminder fired).
enum class KeyboardBefore { Pane, ReminderBar, FocusSink };

struct MenuFillCase {
    KeyboardBefore before;
    bool chooseByKey;  // the item's accelerator "1" instead of a click on the item
};

class MenuFillTest : public PaneFocusTest, public ::testing::WithParamInterface<MenuFillCase> {
  protected:
    void PutKeyboard(KeyboardBefore before) {
        if (before == KeyboardBefore::ReminderBar) ClickReminderBar();
        if (before == KeyboardBefore::FocusSink) {
            form().reminderBar().FocusSink();
            ASSERT_TRUE(QTest::qWaitFor(
                [&] {
                    const QWidget* focus = QApplication::focusWidget();
                    return focus && focus->objectName() == QLatin1String("Edit1");
                },
                kKeysWaitMs));
        }
    }
};

TEST_P(MenuFillTest, FillingFromTheMenuLeavesTheKeyboardInTheCaptchaField) {
    program->accounts().ensureAccountFile();
    WaitForNormalLogin(0, addresses().loginUrlFriends);
    PutKeyboard(GetParam().before);
    auto* button = form().findChild<QToolButton*>(QStringLiteral("Button3"));
    ASSERT_NE(button, nullptr);
    ClickAt(button->mapToGlobal(button->rect().center()));
    QMenu* menu = program->accounts().menu();
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }, kKeysWaitMs));
    if (GetParam().chooseByKey) {
        PressKey("1");
    } else {
        QAction* first = program->accounts().menuItems().at(0);
        ClickAt(menu->mapToGlobal(menu->actionGeometry(first).center()));
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return !menu->isVisible(); }, kKeysWaitMs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return FillFinished(0); }, kKeysWaitMs));
    TypeInto(0, "verifycode", kTyped);
    EXPECT_EQ(Value(0, "p"), QStringLiteral("580297"));
    EXPECT_TRUE(dialogs.shown.empty());
}

std::string MenuFillCaseName(const ::testing::TestParamInfo<MenuFillCase>& info) {
    static const char* const kBefore[] = {"Pane", "ReminderBar", "FocusSink"};
    return std::string(kBefore[static_cast<int>(info.param.before)]) +
           (info.param.chooseByKey ? "ChosenByKey" : "ChosenByClick");
}

INSTANTIATE_TEST_SUITE_P(KeyboardBeforeAndChoice, MenuFillTest,
                         ::testing::Values(MenuFillCase{KeyboardBefore::Pane, false},
                                           MenuFillCase{KeyboardBefore::ReminderBar, false},
                                           MenuFillCase{KeyboardBefore::FocusSink, false},
                                           MenuFillCase{KeyboardBefore::FocusSink, true}),
                         MenuFillCaseName);

TEST_F(PaneFocusTest, F3LeavesTheKeyboardInTheCaptchaField) {
    program->accounts().ensureAccountFile();
    WaitForNormalLogin(0, addresses().loginUrlFriends);
    ClickReminderBar();
    PressKey("F3");
    ASSERT_TRUE(QTest::qWaitFor([&] { return FillFinished(0); }, kKeysWaitMs));
    TypeInto(0, "verifycode", kTyped);
    EXPECT_TRUE(dialogs.shown.empty());
}

}  // namespace
}  // namespace heronfarm
