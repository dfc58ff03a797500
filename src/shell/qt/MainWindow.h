#pragma once

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QToolButton>
#include <QWidget>
#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "common/Clock.h"
#include "common/Desktop.h"
#include "common/Dialogs.h"
#include "common/InstanceLock.h"
#include "masking/ClockClickCounter.h"
#include "panes/GamePanes.h"
#include "panes/LoginPages.h"
#include "shell/DataPaths.h"
#include "shell/HotKeys.h"
#include "shell/WindowPlacement.h"
#include "shell/WindowTitle.h"

namespace heronfarm {

struct MainWindowPorts {
    Clock& clock;
    Dialogs& dialogs;
    Desktop& desktop;
    InstanceLock& instanceLock;
};

// The clock label: link-style text that reports its mouse releases.
class ClockLabel final : public QLabel {
    Q_OBJECT
  public:
    explicit ClockLabel(QWidget* parent);
  signals:
    void released(Qt::MouseButton button);

  protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

// The main window: the row of small buttons, the reminder bar, the clock and the three stacked
// game panels; the hub where every other part of the program attaches its commands.
class MainWindow final : public QWidget, private PaneHost {
    Q_OBJECT
  public:
    // Runs the start-up sequence (FormCreate); the window is not shown yet.
    MainWindow(MainWindowPorts ports, const std::filesystem::path& dataDir,
           const std::filesystem::path& programDir, QWidget* parent = nullptr);
    ~MainWindow() override;

    // The windows created after this one, so the commands can show them and the close can close
    // them.
    void SetAboutBox(QDialog* box) { aboutBox_ = box; }
    void SetTimetableWindow(QWidget* window) { timetableWindow_ = window; }
    void SetClosedWithMainWindow(std::vector<QWidget*> windows) {
        closedWithMainWindow_ = std::move(windows);
    }

    // Puts the three panes into their panels and wires their commands, events and hotkeys.
    void AttachPanes(std::array<WebBrowser*, 3> browsers, std::array<QWidget*, 3> views);
    GamePanes* Panes() const { return panes_.get(); }
    LoginPages* Login() const { return loginPages_.get(); }
    HotKeys& HotKeyTable() { return *hotKeys_; }
    BrowserKeyRouter& KeyRouter() { return keyRouter_; }
    // The visible farm pane for key routing: 0 or 1, or -1 when the home page pane shows.
    int VisibleFarmPane() const;

    // Shows the window as the placement says: maximized or at its stored geometry.
    void ShowAsPlaced();

    void UpdateTitle(const std::string& nickname, const std::string& farmWord) override;
    void PopupUnderButton(QMenu* menu, QWidget* button);
    void SetTrayHint(const QString& hint);
    QString TrayHint() const { return trayHint_; }

    // Whole-window geometry, frame included.
    WindowGeometry FrameGeometry() const;
    void SetFrameGeometry(const WindowGeometry& geometry);

    // Handlers.
    void FormShow();
    bool FormCloseQuery();
    void FormClose();
    void N6Click();
    void R1Click();
    void N1Click();
    void A1Click();
    void N8Click();
    void SpeedButton2Click();
    void BtnLoginClick();
    void Timer1Timer();
    void RzTrayIcon1MinimizeApp() { MinimizedToTray = true; }
    void RzTrayIcon1RestoreApp() { MinimizedToTray = false; }
    void CheckFirstInstance();
    void ReleaseInstanceMutex();
    void AALinkLabel1MouseUp();
    void H1Click();
    // Runs the F3 command; the accounts attach it.
    std::function<void()> onNextAccount;
    // Turns a stored password back into plain text for the login form; the accounts attach it.
    LoginPages::Unscrambler unscramblePassword;

    // Fields other parts of the program read.
    const DataPaths Paths;
    std::string ApplicationTitle = kApplicationTitle;  // the taskbar text
    bool SecondInstance = false;
    bool MinimizedToTray = false;
    FarmTitle Title;  // FarmLabel and CurrentNickname

    // Controls, named as in the window's design.
    QToolButton* Button1;
    QToolButton* Button2;
    QToolButton* BtnLogin;
    QToolButton* Button3;
    QToolButton* SpeedButton2;
    QToolButton* SpeedButton1;
    QLabel* Label1;
    QListWidget* ListBox1;
    QLineEdit* Edit1;
    ClockLabel* AALinkLabel1;
    std::array<QWidget*, 3> Panels;  // Panel1, Panel2, Panel3
    QWidget* Panel1;
    QWidget* Panel2;
    QWidget* Panel3;
    QTimer* Timer1;
    QTimer* Timer2;
    QTimer* Timer3;  // retries keys that could not be had, while the window is active
    QSystemTrayIcon* RzTrayIcon1;

    QMenu* PopupMenu1;
    QMenu* PopupMenu2;
    QAction* R1;
    QAction* S1;
    QAction* N6;
    QAction* N3;
    QAction* A1;
    QAction* MenuItem1;
    QMenu* PopupMenu3;
    QAction* LumoA1;
    QAction* T1;
    QAction* H1;
    QAction* N7;
    QAction* N8;
    QMenu* PopupMenu4;
    QAction* MenuItem2;
    QAction* N2;
    QAction* O1;
    QAction* N5;
    QAction* N4;
    QAction* X1;
    QAction* N1;
    QAction* MenuItem3;

    // Attachment points for the later steps of Timer1Timer and for the first show.
    std::function<void()> onTimer1AfterClock;
    std::function<void()> onFirstShow;

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void FormCreate();
    void BuildControls();
    void BuildMenus();
    void BuildTray();
    void LayOutPanels();
    void LoadPlacement();
    void FollowActiveState();
    void ShowClockText();

    // PaneHost
    bool PanelVisible(int panel) const override { return Panels[panel]->isVisibleTo(this); }
    void SetPanelVisible(int panel, bool visible) override { Panels[panel]->setVisible(visible); }
    void InstallKeyHook() override { keyRouter_.InstallKeyHook(); }
    bool IsMinimizedToTray() const override { return MinimizedToTray; }

    MainWindowPorts ports_;
    std::filesystem::path programDir_;
    StartPlacement startPlacement_;
    bool shown_ = false;
    std::optional<WindowGeometry>
        pendingNormalGeometry_;  // applied when a maximized window is restored
    QString trayHint_;
    QDialog* aboutBox_ = nullptr;
    QWidget* timetableWindow_ = nullptr;
    std::vector<QWidget*> closedWithMainWindow_;
    std::unique_ptr<HotkeyRegistrar> registrar_;
    std::unique_ptr<HotKeys> hotKeys_;
    BrowserKeyRouter keyRouter_;
    std::unique_ptr<GamePanes> panes_;
    std::unique_ptr<LoginPages> loginPages_;
    std::array<WebBrowser*, 3> browsers_{};
    std::array<QWidget*, 3> views_{};
    ClockClickCounter clockClicks_;
};

}  // namespace heronfarm
