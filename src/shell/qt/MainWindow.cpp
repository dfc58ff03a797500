#include "shell/qt/MainWindow.h"

#include "common/qt/Fonts.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <QWindow>

#include "common/DataDirectory.h"
#include "common/Errors.h"
#include "common/IniFile.h"
#include "common/TimeValue.h"
#include "common/qt/QtDialogs.h"
#include "masking/SharedObjects.h"
#include "shell/LegacyFiles.h"
#include "shell/WindowTitle.h"
#include "shell/qt/ButtonPictures.h"
#include "shell/qt/QtHotkeyRegistrar.h"

namespace heronfarm {

namespace {

constexpr const char* kDesignTrayHint = "Lumo悦禾田园\r\n云杉全屏工具V1.4";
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
    : QWidget(parent), Paths(DataPaths::In(dataDir)), ports_(ports), programDir_(programDir) {
    setObjectName(QStringLiteral("TForm1"));
    setWindowTitle(QString::fromUtf8(kDesignCaption));
    setFont(SongFont());
    BuildControls();
    BuildMenus();
    BuildTray();
    registrar_ =
        std::make_unique<QtHotkeyRegistrar>(this, [this](int id) { hotKeys_->WMHotKey(id); });
    hotKeys_ = std::make_unique<HotKeys>(*registrar_);
    FormCreate();
}

MainWindow::~MainWindow() = default;

void MainWindow::BuildControls() {
    struct ButtonDesign {
        QToolButton** button;
        const char* name;
        int left;
        int width;
        const char* caption;
        const char* hint;
        ButtonPicture picture;
    };
    const ButtonDesign designs[] = {
        {&Button1, "Button1", 4, 75, "好友 F1", "切换到Lumo空间农场", ButtonPicture::Friends},
        {&Button2, "Button2", 79, 75, "校友 F2", "切换到校友农场", ButtonPicture::School},
        {&BtnLogin, "BtnLogin", 160, 57, "登录", "刷新农场/登录农场/切换账号",
         ButtonPicture::Login},
        {&Button3, "Button3", 217, 80, "填表 F3", "登录农场时自动填入保存的账号",
         ButtonPicture::FillForm},
        {&SpeedButton2, "SpeedButton2", 304, 57, "设置", "账号管理、报时设置",
         ButtonPicture::Settings},
        {&SpeedButton1, "SpeedButton1", 361, 57, "关于", "", ButtonPicture::About},
    };
    for (const auto& design : designs) {
        auto* button = new QToolButton(this);
        button->setObjectName(QString::fromLatin1(design.name));
        button->setText(QString::fromUtf8(design.caption));
        button->setToolTip(QString::fromUtf8(design.hint));
        button->setIcon(ButtonIcon(design.picture));
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setAutoRaise(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setGeometry(design.left, kButtonRowTop, design.width, 25);
        *design.button = button;
    }
    connect(BtnLogin, &QToolButton::clicked, this, [this] { BtnLoginClick(); });
    connect(SpeedButton2, &QToolButton::clicked, this, [this] { SpeedButton2Click(); });
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { A1Click(); });

    Label1 = new QLabel(QStringLiteral("最新提醒: "), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(428, 12, 61, 12);
    Label1->setToolTip(QStringLiteral("消息提示区:"));

    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setGeometry(484, 10, 301, 16);
    ListBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ListBox1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ListBox1->setFrameShape(QFrame::NoFrame);
    ListBox1->setStyleSheet(
        QStringLiteral("QListWidget { background: #fffbe6; } QListWidget::item { height: 16px; }"));
    ListBox1->addItem(QStringLiteral("(无)"));

    Edit1 = new QLineEdit(QStringLiteral("null"), this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setGeometry(664, 5, 0, 20);

    AALinkLabel1 = new ClockLabel(this);
    AALinkLabel1->setObjectName(QStringLiteral("AALinkLabel1"));
    AALinkLabel1->setGeometry(792, 10, 132, 16);

    for (int i = 0; i < 3; ++i) {
        auto* panel = new QWidget(this);
        panel->setObjectName(QStringLiteral("Panel%1").arg(i + 1));
        panel->setVisible(i == 0);
        Panels[i] = panel;
    }
    Panel1 = Panels[0];
    Panel2 = Panels[1];
    Panel3 = Panels[2];

    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    Timer2 = new QTimer(this);
    Timer2->setInterval(60000);
    // Activation changes drive the hotkeys; this only retries keys that could not be had.
    Timer3 = new QTimer(this);
    Timer3->setInterval(1000);
    connect(Timer3, &QTimer::timeout, this, [this] { FollowActiveState(); });
    connect(AALinkLabel1, &ClockLabel::released, this, [this] { AALinkLabel1MouseUp(); });
}

void MainWindow::BuildMenus() {
    auto item = [this](QMenu* menu, QAction** action, const char* name, const char* caption) {
        *action = menu->addAction(QString::fromUtf8(caption));
        (*action)->setObjectName(QString::fromLatin1(name));
    };
    auto separator = [](QMenu* menu, QAction** action, const char* name) {
        *action = menu->addSeparator();
        (*action)->setObjectName(QString::fromLatin1(name));
    };

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));

    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    item(PopupMenu2, &R1, "R1", "显示窗口 (&R)");
    item(PopupMenu2, &S1, "S1", "报时设置 (&S)");
    item(PopupMenu2, &N6, "N6", "重置窗体位置 (&T)");
    separator(PopupMenu2, &N3, "N3");
    item(PopupMenu2, &A1, "A1", "关于 (&A)");
    item(PopupMenu2, &MenuItem1, "MenuItem1", "退出 (&X)");
    connect(R1, &QAction::triggered, this, [this] { R1Click(); });
    connect(N6, &QAction::triggered, this, [this] { N6Click(); });
    connect(A1, &QAction::triggered, this, [this] { A1Click(); });
    connect(MenuItem1, &QAction::triggered, this, [this] { N1Click(); });

    PopupMenu3 = new QMenu(this);
    PopupMenu3->setObjectName(QStringLiteral("PopupMenu3"));
    item(PopupMenu3, &LumoA1, "LumoA1", "账号管理 (&A)");
    item(PopupMenu3, &T1, "T1", "报时设置 (&T)");
    item(PopupMenu3, &H1, "H1", "偷菜隐身术 (&H)");
    H1->setVisible(false);
    separator(PopupMenu3, &N7, "N7");
    item(PopupMenu3, &N8, "N8", "作物成熟时间表 (&G)");
    connect(N8, &QAction::triggered, this, [this] { N8Click(); });
    connect(H1, &QAction::triggered, this, [this] { H1Click(); });

    PopupMenu4 = new QMenu(this);
    PopupMenu4->setObjectName(QStringLiteral("PopupMenu4"));
    PopupMenu4->setToolTipsVisible(true);
    item(PopupMenu4, &MenuItem2, "MenuItem2", "刷新页面 (&F5)");
    separator(PopupMenu4, &N2, "N2");
    item(PopupMenu4, &O1, "O1", "旧版校友农场 (&O)");
    O1->setToolTip(QStringLiteral("发现可快速种草^_^"));
    O1->setStatusTip(O1->toolTip());
    separator(PopupMenu4, &N5, "N5");
    item(PopupMenu4, &N4, "N4", "打开空间首页 (&K)");
    item(PopupMenu4, &X1, "X1", "打开校友首页 (&X)");
    separator(PopupMenu4, &N1, "N1");
    item(PopupMenu4, &MenuItem3, "MenuItem3", "重新登录 (F&10)");
}

void MainWindow::BuildTray() {
    RzTrayIcon1 = new QSystemTrayIcon(this);
    RzTrayIcon1->setObjectName(QStringLiteral("RzTrayIcon1"));
    RzTrayIcon1->setContextMenu(PopupMenu2);
    SetTrayHint(QString::fromUtf8(kDesignTrayHint));
    connect(RzTrayIcon1, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                if (reason == QSystemTrayIcon::DoubleClick) R1Click();
            });
}

void MainWindow::SetTrayHint(const QString& hint) {
    trayHint_ = hint;
    RzTrayIcon1->setToolTip(QString(hint).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

void MainWindow::FormCreate() {
    CheckFirstInstance();
    setWindowIcon(QApplication::windowIcon());
    RzTrayIcon1->setIcon(QApplication::windowIcon());
    RzTrayIcon1->show();
    EnsureDirectory(Paths.dataDir);
    MoveLegacyFiles(programDir_, Paths.timerSetCfg, Paths.userCfg);
    LoadPlacement();
    UpdateTitle({}, {});
}

void MainWindow::LoadPlacement() {
    const ScreenRect workArea = ports_.desktop.WorkArea();
    if (std::filesystem::exists(Paths.setupIni)) {
        startPlacement_ = LoadWindowPlacement(IniFile(Paths.setupIni), workArea);
    } else {
        startPlacement_ = {false, DefaultPlacement(workArea)};
    }
    SetFrameGeometry(startPlacement_.geometry);
}

void MainWindow::AttachPanes(std::array<WebBrowser*, 3> browsers, std::array<QWidget*, 3> views) {
    browsers_ = browsers;
    views_ = views;
    for (int i = 0; i < 3; ++i) {
        auto* layout = new QVBoxLayout(Panels[i]);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(views[i]);
        views[i]->installEventFilter(this);
    }
    panes_ = std::make_unique<GamePanes>(browsers, static_cast<PaneHost&>(*this), Title,
                                         ports_.clock, ports_.dialogs, ports_.desktop);
    GamePanes& panes = *panes_;
    loginPages_ = std::make_unique<LoginPages>(
        panes, static_cast<PaneHost&>(*this), Title, ports_.dialogs,
        [this](const std::string& scrambled) {
            if (!unscramblePassword) throw AppError("No account store to read the password from");
            return unscramblePassword(scrambled);
        },
        [this](const std::string& hint) { SetTrayHint(Q(hint)); });
    LoginPages& login = *loginPages_;

    connect(Button1, &QToolButton::clicked, this, [&panes] { panes.Button1Click(); });
    connect(Button2, &QToolButton::clicked, this, [&panes] { panes.Button2Click(); });
    connect(MenuItem2, &QAction::triggered, this, [&panes] { panes.MenuItem2Click(); });
    connect(MenuItem3, &QAction::triggered, this, [&panes] { panes.MenuItem3Click(); });
    connect(O1, &QAction::triggered, this, [&panes] { panes.O1Click(); });
    connect(N4, &QAction::triggered, this, [&panes] { panes.N4Click(); });
    connect(X1, &QAction::triggered, this, [&panes] { panes.X1Click(); });
    connect(Timer2, &QTimer::timeout, this, [&panes] { panes.Timer2Timer(); });

    for (int i = 0; i < 3; ++i) {
        WebBrowser& browser = *browsers[i];
        browser.onStatusTextChange =
            i < 2 ? std::function<void(const std::string&)>([&panes](const std::string& text) {
                panes.WebBrowser2StatusTextChange(text);
            })
                  : [&panes](const std::string& text) { panes.WebBrowser3StatusTextChange(text); };
        browser.onNewWindow = [&panes](bool& cancel) { panes.WebBrowser1NewWindow2(cancel); };
        browser.onDownloadComplete = [&login, i] { login.WebBrowser2DownloadComplete(i); };
    }
    hotKeys_->SetCommands({[&panes] { panes.Button1Click(); }, [&panes] { panes.Button2Click(); },
                           [this] {
                               if (onNextAccount) onNextAccount();
                           },
                           [&panes] { panes.MenuItem2Click(); },
                           [&panes] { panes.MenuItem3Click(); }});
    if (!onFirstShow) onFirstShow = [&panes] { panes.Button1Click(); };
    Timer2->start();
}

int MainWindow::VisibleFarmPane() const {
    if (PanelVisible(0)) return 0;
    if (PanelVisible(1)) return 1;
    return -1;
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    // Keys the page left unhandled come back to the view, where the browser's own shortcuts
    // (back a page on Alt+Left, paste again) would act on them.
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) return false;
    const int pane = VisibleFarmPane();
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
    return keyRouter_.BrowserKeyHook(pane, browsers_[pane]->Busy(), message) == KeyRoute::PageOnly;
}

void MainWindow::FollowActiveState() {
    const bool active = isActiveWindow();
    hotKeys_->Timer3Timer(active);
    if (active && !hotKeys_->AllRegistered()) {
        Timer3->start();
    } else {
        Timer3->stop();
    }
}

void MainWindow::AALinkLabel1MouseUp() {
    if (clockClicks_.AALinkLabel1MouseUp()) H1Click();
}

void MainWindow::H1Click() {
    heronfarm::H1Click(ports_.dialogs, FlashPlayerDirectoryPath(ProcessEnvironment()));
}

void MainWindow::ShowAsPlaced() {
    if (startPlacement_.maximized) {
        // Restoring it later gives the design size at the design place.
        pendingNormalGeometry_ = startPlacement_.geometry;
        showMaximized();
    } else {
        show();
    }
}

WindowGeometry MainWindow::FrameGeometry() const {
    const QRect frame = frameGeometry();
    return {frame.left(), frame.top(), frame.width(), frame.height()};
}

void MainWindow::SetFrameGeometry(const WindowGeometry& geometry) {
    // The frame is known only once the window manager has decorated the window.
    const QSize frameExtra = frameGeometry().size() - size();
    resize(geometry.width - frameExtra.width(), geometry.height - frameExtra.height());
    move(geometry.left, geometry.top);
}

void MainWindow::CheckFirstInstance() { SecondInstance = !ports_.instanceLock.TryAcquire(); }

void MainWindow::ReleaseInstanceMutex() { ports_.instanceLock.Release(); }

void MainWindow::UpdateTitle(const std::string& nickname, const std::string& farmWord) {
    const QString caption = Q(UpdatedCaption(windowTitle().toStdString(), nickname, farmWord));
    setWindowTitle(caption);
    ApplicationTitle = caption.toStdString();
}

void MainWindow::PopupUnderButton(QMenu* menu, QWidget* button) {
    menu->popup(button->mapToGlobal(QPoint(0, button->height())));
}

void MainWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (shown_) return;
    shown_ = true;
    if (!startPlacement_.maximized) {
        // Re-apply once the frame is known, so the whole window sits where it was placed.
        QTimer::singleShot(0, this, [this] {
            if (!isMaximized() && FrameGeometry() != startPlacement_.geometry)
                SetFrameGeometry(startPlacement_.geometry);
        });
    }
    QTimer::singleShot(0, this, [this] { FormShow(); });
}

void MainWindow::FormShow() {
    if (onFirstShow) onFirstShow();
    Timer1Timer();
    Timer1->start();
}

void MainWindow::Timer1Timer() {
    ShowClockText();
    if (onTimer1AfterClock) onTimer1AfterClock();
}

void MainWindow::ShowClockText() {
    // A hidden or minimized window is not repainted for the clock; it catches up when restored.
    if (isMinimized() || !isVisible()) return;
    AALinkLabel1->setText(QStringLiteral("青岚客作品 ") + Q(TimeText(ports_.clock.TimeOfDay())));
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    event->accept();
    FormClose();
}

bool MainWindow::FormCloseQuery() {
    IniFile ini(Paths.setupIni);
    try {
        SaveWindowPlacement(ini, isMaximized(), FrameGeometry(), ports_.desktop.Screen());
    } catch (const FileError& error) {
        ports_.dialogs.ShowMessage(error.what(), kApplicationTitle, DialogIcon::Error,
                                   DialogButtons::Ok);
        return false;
    }
    return true;
}

void MainWindow::FormClose() {
    for (QWidget* window : closedWithMainWindow_) {
        if (window && window->isVisible()) window->close();
    }
    RzTrayIcon1->hide();
    QCoreApplication::exit(0);
}

void MainWindow::N6Click() {
    const WindowGeometry reset = DefaultPlacement(ports_.desktop.WorkArea());
    if (isMaximized()) {
        // Stays maximized; the reset size and place apply when it is restored.
        pendingNormalGeometry_ = reset;
        return;
    }
    SetFrameGeometry(reset);
}

void MainWindow::R1Click() {
    if (isMinimized()) setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
    RzTrayIcon1RestoreApp();
}

void MainWindow::N1Click() {
    // Ends at once without saving the placement, but through the event loop so that the browser
    // profile still writes its cookies.
    RzTrayIcon1->hide();
    QCoreApplication::exit(0);
}

void MainWindow::A1Click() {
    if (aboutBox_) aboutBox_->exec();
}

void MainWindow::N8Click() {
    if (!timetableWindow_) return;
    timetableWindow_->show();
    timetableWindow_->raise();
    timetableWindow_->activateWindow();
}

void MainWindow::SpeedButton2Click() { PopupUnderButton(PopupMenu3, SpeedButton2); }

void MainWindow::BtnLoginClick() { PopupUnderButton(PopupMenu4, BtnLogin); }

void MainWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange) {
        FollowActiveState();
        return;
    }
    if (event->type() != QEvent::WindowStateChange) return;
    if (isMinimized()) {
        RzTrayIcon1MinimizeApp();
        // Without a tray the taskbar button is the only way back, so the window stays there.
        if (QSystemTrayIcon::isSystemTrayAvailable())
            QTimer::singleShot(0, this, [this] { hide(); });
        return;
    }
    if (MinimizedToTray) RzTrayIcon1RestoreApp();
    ShowClockText();
    if (!isMaximized() && pendingNormalGeometry_) {
        QTimer::singleShot(0, this, [this] {
            if (!pendingNormalGeometry_) return;
            SetFrameGeometry(*pendingNormalGeometry_);
            pendingNormalGeometry_.reset();
        });
    }
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    LayOutPanels();
}

void MainWindow::LayOutPanels() {
    const QRect area(kPanelMargin, kPanelTop, width() - 2 * kPanelMargin,
                     height() - kPanelTop - kPanelMargin);
    for (QWidget* panel : Panels) panel->setGeometry(area);
}

}  // namespace heronfarm
