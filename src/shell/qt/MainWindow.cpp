/*
 * Builds the main window's tool-button row, reminder bar, clock label, three stacked game panels,
 * timers, menus and tray icon, then leaves all work to signals: buttons, menu items and hotkeys
 * emit commands that other objects carry out. Hotkeys follow window activation through changeEvent
 * and followActiveState, with a retry timer for keys not yet registered. The first show defers
 * startAfterFirstShow, which starts the one-second clock and keeps its ticks aligned to whole
 * seconds. Closing saves the placement through placer_, closes the windows given to
 * setClosedWithMainWindow and ends the event loop. Minimizing hides the window to the tray when a
 * tray exists.
 */
#include "shell/qt/MainWindow.h"

#include <algorithm>

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/DataDirectory.h"
#include "common/TimeValue.h"
#include "common/qt/Fonts.h"
#include "common/qt/OwnedWindows.h"
#include "masking/SharedObjects.h"
#include "reminders/qt/ReminderBarWidget.h"
#include "shell/PaneOptions.h"
#include "shell/WindowTitle.h"
#include "shell/qt/ButtonPictures.h"
#include "shell/qt/QtHotkeyRegistrar.h"
#include "shell/qt/WindowPlacer.h"

namespace heronfarm {

namespace {

// The tray hint until the About box or a filled account sets its own.
constexpr const char* kStartTrayHint = "Lumo悦禾田园\r\n云杉全屏工具V1.4";
// Buttons sit 4 px from the top and are 25 px high (rows 4 to 28), so panels start lower, at 32.
constexpr int kButtonRowTop = 4;
constexpr int kPanelTop = 32;
// Panel inset on the left, right and bottom; layOutPanels and showNotice both use it.
constexpr int kPanelMargin = 4;

// Converts a std::string with fromStdString, which reads it as UTF-8, for the text helpers'
// results.
QString Q(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

// The hand cursor and the blue text make the label look like a link.
ClockLabel::ClockLabel(QWidget* parent) : QLabel(parent) {
    setCursor(Qt::PointingHandCursor);
    setStyleSheet(QStringLiteral("color: #1a4f8b;"));
}

// The base handler runs first; the signal carries the button, but countClockRelease counts every
// release whatever the button.
void ClockLabel::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    emit released(event->button());
}

// Order matters: buildMenus creates muteAction_ and trayMenu_, which buildTray then uses for the
// tray menu and tray tooltip.
MainWindow::MainWindow(MainWindowPorts ports, const std::filesystem::path& dataDir, QWidget* parent)
    : QWidget(parent), ports_(ports), paths_(DataPaths::In(dataDir)) {
    setObjectName(QStringLiteral("TForm1"));
    setWindowTitle(QString::fromUtf8(kStartCaption));
    setFont(SongFont());
    buildControls();
    buildMenus();
    buildTray();
    // The callback uses hotKeys_, which exists only after the next line.
    registrar_ =
        std::make_unique<QtHotkeyRegistrar>(this, [this](int id) { hotKeys_->RunCommandOf(id); });
    hotKeys_ = std::make_unique<HotKeys>(*registrar_);
    // Seven commands in a fixed order. The mute entry triggers the action itself, so its check
    // mark, tray picture and muteToggled signal change just as for a menu click.
    hotKeys_->SetCommands(
        {[this] { emit friendsFarmRequested(); }, [this] { emit schoolFarmRequested(); },
         [this] { emit nextAccountRequested(); }, [this] { emit refreshRequested(); },
         [this] { emit reloginRequested(); }, [this] { muteAction_->trigger(); },
         [this] { emit screenshotRequested(); }});
    setWindowIcon(QApplication::windowIcon());
    // The tray gets its picture and tooltip before it is shown.
    showMuteInTray();
    trayIcon_->show();
    placer_ = new WindowPlacer(*this, ports_.desktop, ports_.dialogs, paths_.setupIni);
    // Empty nickname and farm word give the starting caption its normal form through
    // UpdatedCaption.
    UpdateTitle({}, {});
}

MainWindow::~MainWindow() = default;

void MainWindow::buildControls() {
    // Each entry names the member slot to fill, the object name, the x position, the width, the
    // caption, the hint and the picture.
    struct ButtonLook {
        QToolButton** button;
        const char* name;
        int left;
        int width;
        const char* caption;
        const char* hint;
        ButtonPicture picture;
    };
    // The x positions follow the widths, for example 4 + 75 = 79 for the second button.
    const ButtonLook looks[] = {
        {&friendsFarmButton_, "Button1", 4, 75, "好友 F1", "切换到Lumo空间农场",
         ButtonPicture::Friends},
        {&schoolFarmButton_, "Button2", 79, 75, "校友 F2", "切换到校友农场", ButtonPicture::School},
        {&loginMenuButton_, "BtnLogin", 160, 57, "登录", "刷新农场/登录农场/切换账号",
         ButtonPicture::Login},
        {&fillButton_, "Button3", 217, 80, "填表 F3", "登录农场时自动填入保存的账号",
         ButtonPicture::FillForm},
        {&settingsButton_, "SpeedButton2", 304, 57, "设置", "账号管理、报时设置",
         ButtonPicture::Settings},
        {&aboutButton_, "SpeedButton1", 361, 57, "关于", "", ButtonPicture::About},
    };
    // NoFocus keeps a click on a button from taking the keyboard away from the pane view.
    for (const auto& look : looks) {
        auto* button = new QToolButton(this);
        button->setObjectName(QString::fromLatin1(look.name));
        button->setText(QString::fromUtf8(look.caption));
        button->setToolTip(QString::fromUtf8(look.hint));
        button->setIcon(ButtonIcon(look.picture));
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setAutoRaise(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setGeometry(look.left, kButtonRowTop, look.width, 25);
        *look.button = button;
    }
    // The farm buttons forward straight to signals; the login and settings buttons pop up their
    // menus under themselves.
    connect(friendsFarmButton_, &QToolButton::clicked, this, &MainWindow::friendsFarmRequested);
    connect(schoolFarmButton_, &QToolButton::clicked, this, &MainWindow::schoolFarmRequested);
    connect(loginMenuButton_, &QToolButton::clicked, this, [this] { showLoginMenu(); });
    connect(fillButton_, &QToolButton::clicked, this, [this] { emit fillButtonClicked(); });
    connect(settingsButton_, &QToolButton::clicked, this, [this] { showSettingsMenu(); });
    connect(aboutButton_, &QToolButton::clicked, this, [this] { showAboutBox(); });

    // The bar sits to the right of the about button, which ends at 361 + 57 = 418. inPanel is its
    // test for focus that moves into a game panel.
    reminderBar_ = new ReminderBarWidget(this);
    reminderBar_->setGeometry(428, 5, 357, 22);
    reminderBar_->setFocusElsewhereIgnored(
        [this](const QWidget* widget) { return inPanel(widget); });

    clockLabel_ = new ClockLabel(this);
    clockLabel_->setObjectName(QStringLiteral("AALinkLabel1"));
    clockLabel_->setGeometry(792, 10, 132, 16);

    // All three panels get one shared rectangle from layOutPanels, so they stack and only
    // visibility decides which shows; the first is visible at start.
    for (int i = 0; i < 3; ++i) {
        auto* panel = new QWidget(this);
        panel->setObjectName(QStringLiteral("Panel%1").arg(i + 1));
        panel->setVisible(i == 0);
        panels_[i] = panel;
    }

    // Each timeout ticks, then checks whether the tick still falls just after a whole second.
    clockTimer_ = new QTimer(this);
    clockTimer_->setObjectName(QStringLiteral("Timer1"));
    clockTimer_->setInterval(1000);
    clockTimer_->setTimerType(Qt::PreciseTimer);
    connect(clockTimer_, &QTimer::timeout, this, [this] {
        tickClock();
        keepClockOnTheSecond();
    });
    // Started only in attachPanes, so minutePassed never fires before the panes exist.
    minuteTimer_ = new QTimer(this);
    minuteTimer_->setObjectName(QStringLiteral("Timer2"));
    minuteTimer_->setInterval(60000);
    connect(minuteTimer_, &QTimer::timeout, this, &MainWindow::minutePassed);
    // Activation changes drive the hotkeys; this only retries keys that could not be had.
    hotKeyRetryTimer_ = new QTimer(this);
    hotKeyRetryTimer_->setObjectName(QStringLiteral("Timer3"));
    hotKeyRetryTimer_->setInterval(1000);
    connect(hotKeyRetryTimer_, &QTimer::timeout, this, [this] { followActiveState(); });
    // ClockClickCounter decides which release runs maskPlayerName.
    connect(clockLabel_, &ClockLabel::released, this, [this] { countClockRelease(); });

    // Hidden until showNotice. The single-shot timer hides it 8 s later, and each new notice
    // restarts that timer.
    noticeLabel_ = new QLabel(this);
    noticeLabel_->setObjectName(QStringLiteral("NoticeLabel"));
    noticeLabel_->setAccessibleName(QStringLiteral("提示"));
    noticeLabel_->setWordWrap(true);
    noticeLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    noticeLabel_->setStyleSheet(QStringLiteral(
        "QLabel { background: #ffffe1; color: black; border: 1px solid #767676; padding: 3px; }"));
    noticeLabel_->hide();
    noticeTimer_ = new QTimer(this);
    noticeTimer_->setObjectName(QStringLiteral("NoticeTimer"));
    noticeTimer_->setSingleShot(true);
    noticeTimer_->setInterval(8000);
    connect(noticeTimer_, &QTimer::timeout, noticeLabel_, &QWidget::hide);
}

void MainWindow::buildMenus() {
    // Every action gets an object name, so it can be found later with findChild, as the tray's N3
    // separator is.
    auto item = [](QMenu* menu, const char* name, const char* caption) {
        QAction* action = menu->addAction(QString::fromUtf8(caption));
        action->setObjectName(QString::fromLatin1(name));
        return action;
    };
    auto separator = [](QMenu* menu, const char* name) {
        menu->addSeparator()->setObjectName(QString::fromLatin1(name));
    };
    // Connects an action's triggered signal to one of the window's own signals.
    auto announce = [this](QAction* action, void (MainWindow::*signal)()) {
        connect(action, &QAction::triggered, this, signal);
    };

    // Tray order: show window, reminder settings, reset placement, N3, about, exit. The mute and
    // screenshot items are inserted before N3 further down.
    trayMenu_ = new QMenu(this);
    trayMenu_->setObjectName(QStringLiteral("PopupMenu2"));
    connect(item(trayMenu_, "R1", "显示窗口 (&R)"), &QAction::triggered, this,
            &MainWindow::restoreFromTray);
    announce(item(trayMenu_, "S1", "报时设置 (&S)"), &MainWindow::reminderSettingsRequested);
    connect(item(trayMenu_, "N6", "重置窗体位置 (&T)"), &QAction::triggered, this,
            &MainWindow::resetWindowPlacement);
    separator(trayMenu_, "N3");
    connect(item(trayMenu_, "A1", "关于 (&A)"), &QAction::triggered, this,
            &MainWindow::showAboutBox);
    // Exit uses quitWithoutSaving, so it skips the placement save that closeEvent does.
    connect(item(trayMenu_, "MenuItem1", "退出 (&X)"), &QAction::triggered, this,
            &MainWindow::quitWithoutSaving);

    settingsMenu_ = new QMenu(this);
    settingsMenu_->setObjectName(QStringLiteral("PopupMenu3"));
    announce(item(settingsMenu_, "LumoA1", "账号管理 (&A)"), &MainWindow::accountManagerRequested);
    announce(item(settingsMenu_, "T1", "报时设置 (&T)"), &MainWindow::reminderSettingsRequested);
    // The item stays hidden; counted clock releases reach the same maskPlayerName.
    QAction* maskName = item(settingsMenu_, "H1", "偷菜隐身术 (&H)");
    maskName->setVisible(false);
    connect(maskName, &QAction::triggered, this, &MainWindow::maskPlayerName);
    separator(settingsMenu_, "N7");
    connect(item(settingsMenu_, "N8", "作物成熟时间表 (&G)"), &QAction::triggered, this,
            &MainWindow::showTimetable);

    // The pane commands: one action each, in the settings menu and in the tray menu.
    // The keys are the main window's own (see HotKeys); the menus show them after a tab.
    muteAction_ = new QAction(
        QString::fromUtf8(kMuteCaption) + QLatin1Char('\t') + QString::fromUtf8(kMuteKeyText),
        this);
    muteAction_->setObjectName(QStringLiteral("MuteItem"));
    muteAction_->setCheckable(true);
    // toggled also fires for setMuteChecked, so the tray follows stored values too; muteToggled
    // below is tied to triggered, which only user or hotkey triggers emit.
    connect(muteAction_, &QAction::toggled, this, [this] { showMuteInTray(); });
    auto* screenshotAction = new QAction(QString::fromUtf8(kScreenshotCaption) + QLatin1Char('\t') +
                                             QString::fromUtf8(kScreenshotKeyText),
                                         this);
    screenshotAction->setObjectName(QStringLiteral("ScreenshotItem"));
    separator(settingsMenu_, "PaneCommandsSeparator");
    settingsMenu_->addActions({muteAction_, screenshotAction});
    // QMenu is the parent of its separators, so findChild finds N3; inserting before it puts the
    // pane commands above the about item.
    QAction* trayAboutSeparator = trayMenu_->findChild<QAction*>(QStringLiteral("N3"));
    trayMenu_->insertActions(trayAboutSeparator, {muteAction_, screenshotAction});
    connect(muteAction_, &QAction::triggered, this, &MainWindow::muteToggled);
    announce(screenshotAction, &MainWindow::screenshotRequested);

    loginMenu_ = new QMenu(this);
    loginMenu_->setObjectName(QStringLiteral("PopupMenu4"));
    // Needed so the tooltip of the old-school item shows.
    loginMenu_->setToolTipsVisible(true);
    announce(item(loginMenu_, "MenuItem2", "刷新页面 (&F5)"), &MainWindow::refreshRequested);
    separator(loginMenu_, "N2");
    QAction* oldSchoolGame = item(loginMenu_, "O1", "旧版校友农场 (&O)");
    oldSchoolGame->setToolTip(QStringLiteral("发现可快速种草^_^"));
    oldSchoolGame->setStatusTip(oldSchoolGame->toolTip());
    announce(oldSchoolGame, &MainWindow::oldSchoolGameRequested);
    separator(loginMenu_, "N5");
    announce(item(loginMenu_, "N4", "打开空间首页 (&K)"), &MainWindow::friendsHomePageRequested);
    announce(item(loginMenu_, "X1", "打开校友首页 (&X)"), &MainWindow::schoolHomePageRequested);
    separator(loginMenu_, "N1");
    announce(item(loginMenu_, "MenuItem3", "重新登录 (F&10)"), &MainWindow::reloginRequested);
}

// setTrayHint needs muteAction_ from buildMenus; while it is null the tray shows the unmuted
// state.
void MainWindow::buildTray() {
    trayIcon_ = new QSystemTrayIcon(this);
    trayIcon_->setObjectName(QStringLiteral("RzTrayIcon1"));
    trayIcon_->setContextMenu(trayMenu_);
    setTrayHint(QString::fromUtf8(kStartTrayHint));
    connect(trayIcon_, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                // Only a double-click restores; a single click does nothing, and the context menu
                // comes from a right-click.
                if (reason == QSystemTrayIcon::DoubleClick) restoreFromTray();
            });
}

void MainWindow::setMuteChecked(bool muted) { muteAction_->setChecked(muted); }

// isVisibleTo checks against this window, so it works while the window itself is hidden. Before
// attachPanes the views are null and so is the result.
QWidget* MainWindow::visiblePaneView() const {
    for (int i = 0; i < 3; ++i) {
        if (panels_[i]->isVisibleTo(this)) return views_[i];
    }
    return nullptr;
}

// lastNotice_ is kept on both paths. The tray is used only when a tray exists, can show messages
// and the icon is visible.
void MainWindow::showNotice(const QString& text) {
    lastNotice_ = text;
    if (QSystemTrayIcon::isSystemTrayAvailable() && QSystemTrayIcon::supportsMessages() &&
        trayIcon_->isVisible()) {
        trayIcon_->showMessage(QString::fromUtf8(kApplicationTitle), text);
        return;
    }
    // Without a tray the notice shows under the settings button for a few seconds. A label of
    // the window rather than a tool tip: it shows whatever has the mouse, and reaches screen
    // readers by its name and description.
    noticeLabel_->setText(text);
    noticeLabel_->setAccessibleDescription(text);
    // Worked example: a 500 px window gives a maximum width of 492. A 492 px label is then clamped
    // from x 304 to max(0, 500 - 492 - 4) = 4. In a 1000 px window a 300 px label stays at 304.
    noticeLabel_->setMaximumWidth(std::max(120, width() - 2 * kPanelMargin));
    noticeLabel_->adjustSize();
    const int left = std::clamp(settingsButton_->x(), 0,
                                std::max(0, width() - noticeLabel_->width() - kPanelMargin));
    // The settings button's bottom is 4 + 25 - 1 = 28, so the label's top is at 30.
    noticeLabel_->move(left, settingsButton_->geometry().bottom() + 2);
    noticeLabel_->show();
    noticeLabel_->raise();
    noticeTimer_->start();
    // The alert event makes screen readers read the notice at once.
    QAccessibleEvent alert(noticeLabel_, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
}

// The tooltip combines the hint and the mute state, so it is rebuilt each time.
void MainWindow::setTrayHint(const QString& hint) {
    trayHint_ = hint;
    showMuteInTray();
}

// The muted state picks the MutedTrayIcon version of the application icon and the tooltip text
// given by TrayToolTip.
void MainWindow::showMuteInTray() {
    const bool muted = muteAction_ != nullptr && muteAction_->isChecked();
    trayIcon_->setToolTip(Q(TrayToolTip(trayHint_.toStdString(), muted)));
    const QIcon icon = QApplication::windowIcon();
    trayIcon_->setIcon(muted ? MutedTrayIcon(icon) : icon);
}

// Each view fills its panel with no margins. The window filters each view's events for key
// routing, and the minute timer starts once the panes are in.
void MainWindow::attachPanes(const std::array<PaneParts, 3>& panes) {
    for (int i = 0; i < 3; ++i) {
        browsers_[i] = panes[i].browser;
        views_[i] = panes[i].view;
        auto* layout = new QVBoxLayout(panels_[i]);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(panes[i].view);
        panes[i].view->installEventFilter(this);
    }
    minuteTimer_->start();
}

void MainWindow::SetPanelVisible(int panel, bool visible) {
    panels_[panel]->setVisible(visible);
    // The pane shown takes the keyboard from the one hidden, so that the keys typed after a switch
    // reach it.
    if (visible && views_[panel]) views_[panel]->setFocus(Qt::OtherFocusReason);
}

// A null widget gives false. isAncestorOf walks the parent chain of the widget.
bool MainWindow::inPanel(const QWidget* widget) const {
    return widget && std::any_of(panels_.begin(), panels_.end(), [widget](const QWidget* panel) {
               return panel->isAncestorOf(widget);
           });
}

// Panel 0 is checked first. When only the home-page panel shows, the result is -1, so routeViewKey
// leaves its keys alone.
int MainWindow::visibleFarmPane() const {
    if (PanelVisible(0)) return 0;
    if (PanelVisible(1)) return 1;
    return -1;
}

// Every filtered object is a pane view; returning true drops the event.
bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    return routeViewKey(watched, event);
}

// Only key events for the visible farm pane's own view are routed. The Ctrl state and the key
// become a KeyMessage, and RouteBrowserKey decides from the pane index and whether its browser is
// busy. The event is dropped only when the answer is PageOnly.
bool MainWindow::routeViewKey(QObject* watched, QEvent* event) {
    // Keys the page left unhandled come back to the view, where the browser's own shortcuts
    // (back a page on Alt+Left, paste again) would act on them.
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) return false;
    const int pane = visibleFarmPane();
    if (pane < 0 || watched != views_[pane]) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    KeyMessage message;
    message.ctrlHeld = key->modifiers() & Qt::ControlModifier;
    switch (key->key()) {
        case Qt::Key_Backspace:
            message.key = RoutedKey::Backspace;
            break;
        case Qt::Key_Left:
            message.key = RoutedKey::Left;
            break;
        case Qt::Key_Right:
            message.key = RoutedKey::Right;
            break;
        case Qt::Key_V:
            message.key = RoutedKey::V;
            break;
        default:
            message.key = RoutedKey::Other;
            break;
    }
    return RouteBrowserKey(pane, browsers_[pane]->Busy(), message) == KeyRoute::PageOnly;
}

// Key registration follows activation. The retry timer runs only while the window is active and
// some key is still unregistered, and each tick calls this again until all keys are registered or
// the window loses focus.
void MainWindow::followActiveState() {
    const bool active = isActiveWindow();
    hotKeys_->FollowActiveState(active);
    if (active && !hotKeys_->AllRegistered()) {
        hotKeyRetryTimer_->start();
    } else {
        hotKeyRetryTimer_->stop();
    }
}

void MainWindow::countClockRelease() {
    if (clockClicks_.CountRelease()) maskPlayerName();
}

// The dialogs and a directory taken from the process environment go to MaskPlayerName.
void MainWindow::maskPlayerName() {
    MaskPlayerName(ports_.dialogs, FlashPlayerDirectoryPath(ProcessEnvironment()));
}

// The placement methods below all hand their work to placer_.
void MainWindow::showAsPlaced(bool minimized) { placer_->showAsPlaced(minimized); }

WindowGeometry MainWindow::outerGeometry() const { return placer_->outerGeometry(); }

void MainWindow::setOuterGeometry(const WindowGeometry& geometry) {
    placer_->setOuterGeometry(geometry);
}

bool MainWindow::savePlacement() { return placer_->savePlacement(); }

void MainWindow::resetWindowPlacement() { placer_->resetPlacement(); }

// The new caption is built from the current title, so the parts UpdatedCaption leaves alone are
// kept.
void MainWindow::UpdateTitle(const std::string& nickname, const std::string& farmWord) {
    const QString caption = Q(UpdatedCaption(windowTitle().toStdString(), nickname, farmWord));
    setWindowTitle(caption);
}

namespace {

// The menu's top-left corner goes to the button's bottom-left corner, in screen coordinates.
void PopUpUnder(QMenu* menu, const QWidget* button) {
    menu->popup(button->mapToGlobal(QPoint(0, button->height())));
}

}  // namespace

void MainWindow::popUpUnderFillButton(QMenu* menu) { PopUpUnder(menu, fillButton_); }

// Only the first show counts. The zero-delay timer runs the start-up after the show event has
// finished, from the event loop.
void MainWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (shown_) return;
    shown_ = true;
    QTimer::singleShot(0, this, [this] { startAfterFirstShow(); });
}

// firstShown comes before the friends-farm request. One tick right away fills the label before the
// timer's first second passes.
void MainWindow::startAfterFirstShow() {
    emit firstShown();
    emit friendsFarmRequested();
    tickClock();
    clockTimer_->start();
    keepClockOnTheSecond();
}

// Worked example: 300 ms into a second, the timer stops and a single shot fires after 1000 - 300 +
// 5 = 705 ms. That is 5 ms into the next second, where it ticks and restarts the one-second timer.
// Anything from 5 to 40 ms is left alone.
void MainWindow::keepClockOnTheSecond() {
    // The ticks come just after each whole second of the time of day, so that the clock text and
    // a due reminder change with the second itself rather than up to a second later.
    constexpr std::int64_t kAfterSecondMs = 5;
    constexpr std::int64_t kLateMs = 40;  // later than this into the second, the timer is moved
    const std::int64_t intoSecond = TimeOfDayMs(ports_.clock.TimeOfDay()) % 1000;
    if (intoSecond >= kAfterSecondMs && intoSecond <= kLateMs) return;
    clockTimer_->stop();
    QTimer::singleShot(std::chrono::milliseconds(1000 - intoSecond + kAfterSecondMs),
                       Qt::PreciseTimer, this, [this] {
                           tickClock();
                           clockTimer_->start();
                       });
}

// The signal comes after the text, so listeners see the label already updated.
void MainWindow::tickClock() {
    showClockText();
    emit clockTicked();
}

void MainWindow::showClockText() {
    // A hidden or minimized window is not repainted for the clock; it catches up when restored.
    if (isMinimized() || !isVisible()) return;
    clockLabel_->setText(QStringLiteral("青岚客作品 ") + Q(TimeText(ports_.clock.TimeOfDay())));
}

// A failed save ignores the close and keeps the window open. Otherwise the other windows close and
// the event loop ends.
void MainWindow::closeEvent(QCloseEvent* event) {
    if (!savePlacement()) {
        event->ignore();
        return;
    }
    event->accept();
    closeWithOthers();
}

// Null entries and hidden windows are skipped. The tray icon is hidden before exit so it does not
// stay in the tray.
void MainWindow::closeWithOthers() {
    for (QWidget* window : closedWithMainWindow_) {
        if (window && window->isVisible()) window->close();
    }
    trayIcon_->hide();
    QCoreApplication::exit(0);
}

// The minimized bit is cleared first, because show() alone would leave the window minimized. raise
// and activateWindow bring it to the front.
void MainWindow::restoreFromTray() {
    if (isMinimized()) setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
    minimizedToTray_ = false;
}

void MainWindow::quitWithoutSaving() {
    // Ends at once without saving the placement, but through the event loop so that the browser
    // profile still writes its cookies.
    trayIcon_->hide();
    QCoreApplication::exit(0);
}

// Runs modally; nothing happens before setAboutBox.
void MainWindow::showAboutBox() {
    if (aboutBox_) aboutBox_->exec();
}

// Nothing happens before setTimetableWindow.
void MainWindow::showTimetable() {
    if (timetableWindow_) BringUp(timetableWindow_);
}

void MainWindow::showSettingsMenu() { PopUpUnder(settingsMenu_, settingsButton_); }

void MainWindow::showLoginMenu() { PopUpUnder(loginMenu_, loginMenuButton_); }

// Activation changes only re-check the hotkeys. Of the other events, only window-state changes
// matter.
void MainWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange) {
        followActiveState();
        return;
    }
    if (event->type() != QEvent::WindowStateChange) return;
    if (isMinimized()) {
        minimizedToTray_ = true;
        // Without a tray the taskbar button is the only way back, so the window stays there.
        if (QSystemTrayIcon::isSystemTrayAvailable())
            QTimer::singleShot(0, this, [this] { hide(); });
        return;
    }
    minimizedToTray_ = false;
    // Leaving the minimized state refreshes the clock, which showClockText skipped while the
    // window was minimized.
    showClockText();
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layOutPanels();
}

// Worked example: a 1000x700 window gives every panel the rectangle (4, 32, 992, 664).
void MainWindow::layOutPanels() {
    const QRect area(kPanelMargin, kPanelTop, width() - 2 * kPanelMargin,
                     height() - kPanelTop - kPanelMargin);
    for (QWidget* panel : panels_) panel->setGeometry(area);
}

}  // namespace heronfarm
