#include "shell/qt/MainWindow.h"

#include <algorithm>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>
#include <QWindow>

#include "common/CommandErrors.h"
#include "common/DataDirectory.h"
#include "common/Errors.h"
#include "common/IniFile.h"
#include "common/TimeValue.h"
#include "common/qt/Fonts.h"
#include "common/qt/OwnedWindows.h"
#include "masking/SharedObjects.h"
#include "shell/LegacyFiles.h"
#include "shell/PaneOptions.h"
#include "shell/WindowTitle.h"
#include "shell/qt/ButtonPictures.h"
#include "shell/qt/QtHotkeyRegistrar.h"

namespace heronfarm {

namespace {

// The tray hint until the About box or a filled account sets its own.
constexpr const char* kStartTrayHint = "Lumo悦禾田园\r\n云杉全屏工具V1.4";
constexpr int kButtonRowTop = 4;
constexpr int kPanelTop = 32;
constexpr int kPanelMargin = 4;

QString Q(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

ClockLabel::ClockLabel(QWidget* parent) : QLabel(parent) {
    setCursor(Qt::PointingHandCursor);
    setStyleSheet(QStringLiteral("color: #1a4f8b;"));
}

void ClockLabel::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    emit released(event->button());
}

MainWindow::MainWindow(MainWindowPorts ports, const std::filesystem::path& dataDir,
                       const std::filesystem::path& programDir, QWidget* parent)
    : QWidget(parent), ports_(ports), paths_(DataPaths::In(dataDir)), programDir_(programDir) {
    setObjectName(QStringLiteral("TForm1"));
    setWindowTitle(QString::fromUtf8(kStartCaption));
    setFont(SongFont());
    buildControls();
    buildMenus();
    buildTray();
    registrar_ =
        std::make_unique<QtHotkeyRegistrar>(this, [this](int id) { hotKeys_->RunCommandOf(id); });
    hotKeys_ = std::make_unique<HotKeys>(*registrar_);
    setWindowIcon(QApplication::windowIcon());
    trayIcon_->setIcon(QApplication::windowIcon());
    trayIcon_->show();
    EnsureDirectory(paths_.dataDir);
    MoveLegacyFiles(programDir_, paths_.timerSetCfg, paths_.userCfg);
    loadPlacement();
    UpdateTitle({}, {});
}

MainWindow::~MainWindow() = default;

void MainWindow::buildControls() {
    struct ButtonLook {
        QToolButton** button;
        const char* name;
        int left;
        int width;
        const char* caption;
        const char* hint;
        ButtonPicture picture;
    };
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
    connect(loginMenuButton_, &QToolButton::clicked, this, [this] { showLoginMenu(); });
    connect(fillButton_, &QToolButton::clicked, this, [this] { emit fillButtonClicked(); });
    connect(settingsButton_, &QToolButton::clicked, this, [this] { showSettingsMenu(); });
    connect(aboutButton_, &QToolButton::clicked, this, [this] { showAboutBox(); });

    reminderLabel_ = new QLabel(QStringLiteral("最新提醒: "), this);
    reminderLabel_->setObjectName(QStringLiteral("Label1"));
    reminderLabel_->setGeometry(428, 12, 61, 12);
    reminderLabel_->setToolTip(QStringLiteral("消息提示区:"));

    reminderBar_ = new QListWidget(this);
    reminderBar_->setObjectName(QStringLiteral("ListBox1"));
    reminderBar_->setGeometry(484, 10, 301, 16);
    reminderBar_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    reminderBar_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    reminderBar_->setFrameShape(QFrame::NoFrame);
    reminderBar_->setSelectionMode(QAbstractItemView::SingleSelection);
    reminderBar_->setStyleSheet(
        QStringLiteral("QListWidget { background: #fffbe6; } QListWidget::item { height: 16px; }"));
    reminderBar_->addItem(QStringLiteral("(无)"));
    reminderBar_->installEventFilter(this);
    reminderBar_->viewport()->installEventFilter(this);

    focusSink_ = new QLineEdit(QStringLiteral("null"), this);
    focusSink_->setObjectName(QStringLiteral("Edit1"));
    focusSink_->setGeometry(664, 5, 0, 20);

    clockLabel_ = new ClockLabel(this);
    clockLabel_->setObjectName(QStringLiteral("AALinkLabel1"));
    clockLabel_->setGeometry(792, 10, 132, 16);

    for (int i = 0; i < 3; ++i) {
        auto* panel = new QWidget(this);
        panel->setObjectName(QStringLiteral("Panel%1").arg(i + 1));
        panel->setVisible(i == 0);
        panels_[i] = panel;
    }

    clockTimer_ = new QTimer(this);
    clockTimer_->setObjectName(QStringLiteral("Timer1"));
    clockTimer_->setInterval(1000);
    clockTimer_->setTimerType(Qt::PreciseTimer);
    connect(clockTimer_, &QTimer::timeout, this, [this] {
        tickClock();
        keepClockOnTheSecond();
    });
    minuteTimer_ = new QTimer(this);
    minuteTimer_->setObjectName(QStringLiteral("Timer2"));
    minuteTimer_->setInterval(60000);
    // Activation changes drive the hotkeys; this only retries keys that could not be had.
    hotKeyRetryTimer_ = new QTimer(this);
    hotKeyRetryTimer_->setObjectName(QStringLiteral("Timer3"));
    hotKeyRetryTimer_->setInterval(1000);
    connect(hotKeyRetryTimer_, &QTimer::timeout, this, [this] { followActiveState(); });
    connect(clockLabel_, &ClockLabel::released, this, [this] { countClockRelease(); });
}

void MainWindow::buildMenus() {
    auto item = [this](QMenu* menu, QAction** action, const char* name, const char* caption) {
        *action = menu->addAction(QString::fromUtf8(caption));
        (*action)->setObjectName(QString::fromLatin1(name));
    };
    auto separator = [](QMenu* menu, const char* name) {
        menu->addSeparator()->setObjectName(QString::fromLatin1(name));
    };

    trayMenu_ = new QMenu(this);
    trayMenu_->setObjectName(QStringLiteral("PopupMenu2"));
    item(trayMenu_, &restoreAction_, "R1", "显示窗口 (&R)");
    item(trayMenu_, &trayReminderSettingsAction_, "S1", "报时设置 (&S)");
    item(trayMenu_, &resetPlacementAction_, "N6", "重置窗体位置 (&T)");
    separator(trayMenu_, "N3");
    item(trayMenu_, &aboutAction_, "A1", "关于 (&A)");
    item(trayMenu_, &quitAction_, "MenuItem1", "退出 (&X)");
    connect(restoreAction_, &QAction::triggered, this, [this] { restoreFromTray(); });
    connect(trayReminderSettingsAction_, &QAction::triggered, this,
            [this] { emit reminderSettingsRequested(); });
    connect(resetPlacementAction_, &QAction::triggered, this, [this] { resetWindowPlacement(); });
    connect(aboutAction_, &QAction::triggered, this, [this] { showAboutBox(); });
    connect(quitAction_, &QAction::triggered, this, [this] { quitWithoutSaving(); });

    settingsMenu_ = new QMenu(this);
    settingsMenu_->setObjectName(QStringLiteral("PopupMenu3"));
    item(settingsMenu_, &accountManagerAction_, "LumoA1", "账号管理 (&A)");
    item(settingsMenu_, &reminderSettingsAction_, "T1", "报时设置 (&T)");
    item(settingsMenu_, &maskNameAction_, "H1", "偷菜隐身术 (&H)");
    maskNameAction_->setVisible(false);
    separator(settingsMenu_, "N7");
    item(settingsMenu_, &timetableAction_, "N8", "作物成熟时间表 (&G)");
    connect(accountManagerAction_, &QAction::triggered, this,
            [this] { emit accountManagerRequested(); });
    connect(reminderSettingsAction_, &QAction::triggered, this,
            [this] { emit reminderSettingsRequested(); });
    connect(timetableAction_, &QAction::triggered, this, [this] { showTimetable(); });
    connect(maskNameAction_, &QAction::triggered, this, [this] { maskPlayerName(); });

    // The pane commands: one action each, in the settings menu and in the tray menu.
    muteAction_ = new QAction(QString::fromUtf8(kMuteCaption), this);
    muteAction_->setObjectName(QStringLiteral("MuteItem"));
    muteAction_->setCheckable(true);
    screenshotAction_ = new QAction(QString::fromUtf8(kScreenshotCaption), this);
    screenshotAction_->setObjectName(QStringLiteral("ScreenshotItem"));
    separator(settingsMenu_, "PaneCommandsSeparator");
    settingsMenu_->addActions({muteAction_, screenshotAction_});
    QAction* trayAboutSeparator = trayMenu_->findChild<QAction*>(QStringLiteral("N3"));
    trayMenu_->insertActions(trayAboutSeparator, {muteAction_, screenshotAction_});
    connect(muteAction_, &QAction::triggered, this,
            [this](bool muted) { emit muteToggled(muted); });
    connect(screenshotAction_, &QAction::triggered, this, [this] { emit screenshotRequested(); });

    loginMenu_ = new QMenu(this);
    loginMenu_->setObjectName(QStringLiteral("PopupMenu4"));
    loginMenu_->setToolTipsVisible(true);
    item(loginMenu_, &refreshAction_, "MenuItem2", "刷新页面 (&F5)");
    separator(loginMenu_, "N2");
    item(loginMenu_, &oldSchoolGameAction_, "O1", "旧版校友农场 (&O)");
    oldSchoolGameAction_->setToolTip(QStringLiteral("发现可快速种草^_^"));
    oldSchoolGameAction_->setStatusTip(oldSchoolGameAction_->toolTip());
    separator(loginMenu_, "N5");
    item(loginMenu_, &friendsHomePageAction_, "N4", "打开空间首页 (&K)");
    item(loginMenu_, &schoolHomePageAction_, "X1", "打开校友首页 (&X)");
    separator(loginMenu_, "N1");
    item(loginMenu_, &reloginAction_, "MenuItem3", "重新登录 (F&10)");
}

void MainWindow::buildTray() {
    trayIcon_ = new QSystemTrayIcon(this);
    trayIcon_->setObjectName(QStringLiteral("RzTrayIcon1"));
    trayIcon_->setContextMenu(trayMenu_);
    setTrayHint(QString::fromUtf8(kStartTrayHint));
    connect(trayIcon_, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                if (reason == QSystemTrayIcon::DoubleClick) restoreFromTray();
            });
}

void MainWindow::setMuteChecked(bool muted) { muteAction_->setChecked(muted); }

QWidget* MainWindow::visiblePaneView() const {
    for (int i = 0; i < 3; ++i) {
        if (panels_[i]->isVisibleTo(this)) return views_[i];
    }
    return nullptr;
}

void MainWindow::showNotice(const QString& text) {
    lastNotice_ = text;
    if (QSystemTrayIcon::isSystemTrayAvailable() && QSystemTrayIcon::supportsMessages() &&
        trayIcon_->isVisible()) {
        trayIcon_->showMessage(QString::fromUtf8(kApplicationTitle), text);
        return;
    }
    // Without a tray the notice shows under the settings button for a few seconds.
    QToolTip::showText(settingsButton_->mapToGlobal(QPoint(0, settingsButton_->height())), text,
                       settingsButton_, {}, 8000);
}

void MainWindow::setTrayHint(const QString& hint) {
    trayHint_ = hint;
    trayIcon_->setToolTip(QString(hint).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

void MainWindow::loadPlacement() {
    const ScreenRect workArea = ports_.desktop.WorkArea();
    if (std::filesystem::exists(paths_.setupIni)) {
        startPlacement_ = LoadWindowPlacement(IniFile(paths_.setupIni), workArea);
    } else {
        startPlacement_ = {false, DefaultPlacement(workArea)};
    }
    setOuterGeometry(startPlacement_.geometry);
}

void MainWindow::attachPanes(const PaneFactory& createPane, const HostSet& hosts) {
    for (int i = 0; i < 3; ++i) {
        const PaneParts parts = createPane(i, panels_[i]);
        browsers_[i] = parts.browser;
        views_[i] = parts.view;
        auto* layout = new QVBoxLayout(panels_[i]);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(parts.view);
        parts.view->installEventFilter(this);
    }
    panes_ = std::make_unique<GamePanes>(browsers_, static_cast<PaneHost&>(*this), title_,
                                         ports_.clock, ports_.dialogs, ports_.desktop, hosts);
    GamePanes& panes = *panes_;
    panes.SetDeferrer([this](std::chrono::milliseconds wait, std::function<void()> action) {
        QTimer::singleShot(wait, this, [this, action = std::move(action)] { run(action); });
    });
    loginPages_ = std::make_unique<LoginPages>(
        panes, static_cast<PaneHost&>(*this), title_, ports_.dialogs,
        [this](const std::string& scrambled) {
            if (!unscramblePassword_) throw AppError("No account store to read the password from");
            return unscramblePassword_(scrambled);
        },
        [this](const std::string& hint) { setTrayHint(Q(hint)); });
    LoginPages& login = *loginPages_;

    auto command = [this](void (GamePanes::*step)()) {
        return [this, step] { run([this, step] { (panes_.get()->*step)(); }); };
    };
    auto switchTo = [this](Farm farm) {
        return [this, farm] { run([this, farm] { panes_->SwitchToFarm(farm); }); };
    };
    connect(friendsFarmButton_, &QToolButton::clicked, this, switchTo(Farm::Friends));
    connect(schoolFarmButton_, &QToolButton::clicked, this, switchTo(Farm::School));
    connect(refreshAction_, &QAction::triggered, this, command(&GamePanes::RefreshVisiblePane));
    connect(reloginAction_, &QAction::triggered, this, command(&GamePanes::Relogin));
    connect(oldSchoolGameAction_, &QAction::triggered, this,
            command(&GamePanes::OpenOldSchoolGame));
    connect(friendsHomePageAction_, &QAction::triggered, this,
            command(&GamePanes::OpenFriendsHomePage));
    connect(schoolHomePageAction_, &QAction::triggered, this,
            command(&GamePanes::OpenSchoolHomePage));
    connect(minuteTimer_, &QTimer::timeout, this, command(&GamePanes::MinuteTick));

    for (int i = 0; i < 3; ++i) {
        WebBrowser& browser = *browsers_[i];
        browser.onStatusTextChange =
            i < 2 ? std::function<void(const std::string&)>([this](const std::string& text) {
                run([this, &text] { panes_->FollowFarmStatusText(text); });
            })
                  : [this](const std::string& text) {
                        run([this, &text] { panes_->FollowHomePageStatusText(text); });
                    };
        browser.onNewWindow = [&panes](bool& cancel) { panes.RefuseNewWindow(cancel); };
        browser.onDownloadComplete = [this, &login, i] {
            run([&login, i] { login.AdjustLoadedPage(i); });
        };
    }
    hotKeys_->SetCommands({switchTo(Farm::Friends), switchTo(Farm::School),
                           [this] { emit nextAccountRequested(); },
                           command(&GamePanes::RefreshVisiblePane), command(&GamePanes::Relogin)});
    minuteTimer_->start();
}

template <typename Command>
void MainWindow::run(Command&& command) {
    RunCommand(ports_.dialogs, std::forward<Command>(command));
}

void MainWindow::SetPanelVisible(int panel, bool visible) {
    panels_[panel]->setVisible(visible);
    // The pane shown takes the keyboard from the one hidden, so that the keys typed after a switch
    // reach it.
    if (visible && views_[panel]) views_[panel]->setFocus(Qt::OtherFocusReason);
}

bool MainWindow::inPanel(const QWidget* widget) const {
    return widget && std::any_of(panels_.begin(), panels_.end(), [widget](const QWidget* panel) {
               return panel->isAncestorOf(widget);
           });
}

int MainWindow::visibleFarmPane() const {
    if (PanelVisible(0)) return 0;
    if (PanelVisible(1)) return 1;
    return -1;
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == windowHandle()) {
        setStateOnceExposed(event);
        return false;
    }
    if (followReminderBar(watched, event)) return false;
    return routeViewKey(watched, event);
}

bool MainWindow::followReminderBar(QObject* watched, QEvent* event) {
    if (watched == reminderBar_->viewport() && event->type() == QEvent::MouseButtonRelease) {
        emit reminderBarReleased(static_cast<QMouseEvent*>(event)->button());
        return true;
    }
    if (watched == reminderBar_ && event->type() == QEvent::FocusOut) {
        // Only a move to another control of the window, not the window losing the focus, and not
        // a move into a pane: there the keyboard belongs to the page that was clicked or shown.
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
            !inPanel(QApplication::focusWidget())) {
            emit reminderBarLeft();
        }
        return true;
    }
    return false;
}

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

void MainWindow::maskPlayerName() {
    MaskPlayerName(ports_.dialogs, FlashPlayerDirectoryPath(ProcessEnvironment()));
}

void MainWindow::showAsPlaced(bool minimized) {
    Qt::WindowStates state = Qt::WindowNoState;
    if (startPlacement_.maximized) {
        // Restoring it later gives the standard size at the restored place.
        pendingNormalGeometry_ = startPlacement_.geometry;
        state |= Qt::WindowMaximized;
    }
    if (minimized) state |= Qt::WindowMinimized;
    show();
    if (state != Qt::WindowNoState) {
        // A window manager may ignore the state a window asks for before it is mapped: the state
        // is set once the window manager has shown the window.
        stateWhenExposed_ = state;
        windowHandle()->installEventFilter(this);
    }
}

WindowGeometry MainWindow::outerGeometry() const {
    // The native window knows the frame the window manager has last told; the widget may not yet.
    const QRect frame = windowHandle() ? windowHandle()->frameGeometry() : frameGeometry();
    return {frame.left(), frame.top(), frame.width(), frame.height()};
}

void MainWindow::setStateOnceExposed(QEvent* event) {
    if (!stateWhenExposed_ || event->type() != QEvent::Expose || !windowHandle()->isExposed())
        return;
    const Qt::WindowStates state = *stateWhenExposed_;
    stateWhenExposed_.reset();
    QTimer::singleShot(0, this, [this, state] { askForStartState(state, 5); });
}

// A window manager still taking the window on may drop a state asked for at its first showing
// (openbox does now and then when busy): the state is asked for again until it holds.
void MainWindow::askForStartState(Qt::WindowStates state, int triesLeft) {
    setWindowState(state);
    if (triesLeft <= 1) return;
    QTimer::singleShot(300, this, [this, state, triesLeft] {
        const bool minimizedAsAsked =
            !(state & Qt::WindowMinimized) || (isMinimized() && !windowHandle()->isExposed());
        if (windowState() != state || !minimizedAsAsked) askForStartState(state, triesLeft - 1);
    });
}

QSize MainWindow::frameExtra() const {
    const QWindow* window = windowHandle();
    if (!window) return frameGeometry().size() - size();
    const QMargins margins = window->frameMargins();
    return {margins.left() + margins.right(), margins.top() + margins.bottom()};
}

bool MainWindow::frameKnown() const { return !frameExtra().isNull(); }

void MainWindow::setOuterGeometry(const WindowGeometry& geometry) {
    applyOuterGeometry(geometry);
    // The window manager may not have framed the window yet (its frame then counts as nothing),
    // or may still have the frame of another state: set the geometry again when the frame
    // changes, until the whole window has it.
    placing_ = geometry;
}

void MainWindow::applyOuterGeometry(const WindowGeometry& geometry) {
    placedFrameExtra_ = frameExtra();
    resize(geometry.width - placedFrameExtra_.width(),
           geometry.height - placedFrameExtra_.height());
    move(geometry.left, geometry.top);
}

void MainWindow::followFrame() {
    if (!placing_) return;
    // A maximized window gets its normal geometry when it is restored.
    if (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) {
        placing_.reset();
        return;
    }
    if (frameKnown() && outerGeometry() == *placing_) {
        placing_.reset();
        return;
    }
    if (frameExtra() != placedFrameExtra_) applyOuterGeometry(*placing_);
}

void MainWindow::UpdateTitle(const std::string& nickname, const std::string& farmWord) {
    const QString caption = Q(UpdatedCaption(windowTitle().toStdString(), nickname, farmWord));
    setWindowTitle(caption);
}

namespace {

void PopUpUnder(QMenu* menu, const QWidget* button) {
    menu->popup(button->mapToGlobal(QPoint(0, button->height())));
}

}  // namespace

void MainWindow::popUpUnderFillButton(QMenu* menu) { PopUpUnder(menu, fillButton_); }

void MainWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (shown_) return;
    shown_ = true;
    QTimer::singleShot(0, this, [this] { startAfterFirstShow(); });
}

void MainWindow::startAfterFirstShow() {
    emit firstShown();
    if (panes_) run([this] { panes_->SwitchToFarm(Farm::Friends); });
    tickClock();
    clockTimer_->start();
    keepClockOnTheSecond();
}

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

void MainWindow::tickClock() {
    showClockText();
    emit clockTicked();
}

void MainWindow::showClockText() {
    // A hidden or minimized window is not repainted for the clock; it catches up when restored.
    if (isMinimized() || !isVisible()) return;
    clockLabel_->setText(QStringLiteral("青岚客作品 ") + Q(TimeText(ports_.clock.TimeOfDay())));
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (!savePlacement()) {
        event->ignore();
        return;
    }
    event->accept();
    closeWithOthers();
}

bool MainWindow::savePlacement() {
    IniFile ini(paths_.setupIni);
    try {
        SaveWindowPlacement(ini, isMaximized(), outerGeometry(), ports_.desktop.Screen());
    } catch (const FileError& error) {
        ShowCommandError(ports_.dialogs, error);
        return false;
    }
    return true;
}

void MainWindow::closeWithOthers() {
    for (QWidget* window : closedWithMainWindow_) {
        if (window && window->isVisible()) window->close();
    }
    trayIcon_->hide();
    QCoreApplication::exit(0);
}

void MainWindow::resetWindowPlacement() {
    const WindowGeometry reset = DefaultPlacement(ports_.desktop.WorkArea());
    if (isMaximized()) {
        // Stays maximized; the reset size and place apply when it is restored.
        pendingNormalGeometry_ = reset;
        return;
    }
    setOuterGeometry(reset);
}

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

void MainWindow::showAboutBox() {
    if (aboutBox_) aboutBox_->exec();
}

void MainWindow::showTimetable() {
    if (timetableWindow_) BringUp(timetableWindow_);
}

void MainWindow::showSettingsMenu() { PopUpUnder(settingsMenu_, settingsButton_); }

void MainWindow::showLoginMenu() { PopUpUnder(loginMenu_, loginMenuButton_); }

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
    showClockText();
    if (!isMaximized() && pendingNormalGeometry_) {
        QTimer::singleShot(0, this, [this] {
            if (!pendingNormalGeometry_) return;
            setOuterGeometry(*pendingNormalGeometry_);
            pendingNormalGeometry_.reset();
        });
    }
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layOutPanels();
    followFrame();
}

void MainWindow::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    // Framing the window moves its inside.
    followFrame();
}

void MainWindow::layOutPanels() {
    const QRect area(kPanelMargin, kPanelTop, width() - 2 * kPanelMargin,
                     height() - kPanelTop - kPanelMargin);
    for (QWidget* panel : panels_) panel->setGeometry(area);
}

void MainWindow::SetItems(const std::vector<std::string>& items) {
    reminderBar_->clear();
    for (const auto& item : items) reminderBar_->addItem(Q(item));
}

int MainWindow::ItemCount() { return reminderBar_->count(); }

std::string MainWindow::ItemText(int index) {
    return reminderBar_->item(index)->text().toStdString();
}

int MainWindow::SelectedIndex() {
    const auto selected = reminderBar_->selectedItems();
    return selected.isEmpty() ? -1 : reminderBar_->row(selected.front());
}

void MainWindow::SelectIndex(int index) {
    if (index < 0) {
        reminderBar_->clearSelection();
        reminderBar_->setCurrentRow(-1);
        return;
    }
    reminderBar_->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
    // The bar is one item high: the selected item is the one it shows.
    reminderBar_->scrollToItem(reminderBar_->item(index), QAbstractItemView::PositionAtTop);
}

void MainWindow::SetBarHint(const std::string& hint) { reminderBar_->setToolTip(Q(hint)); }

void MainWindow::SetLabelHint(const std::string& hint) { reminderLabel_->setToolTip(Q(hint)); }

void MainWindow::FocusSink() { focusSink_->setFocus(Qt::OtherFocusReason); }

}  // namespace heronfarm
