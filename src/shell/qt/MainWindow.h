#pragma once

#include <QLabel>
#include <QWidget>
#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/Clock.h"
#include "common/Desktop.h"
#include "common/Dialogs.h"
#include "masking/ClockClickCounter.h"
#include "panes/GamePanes.h"
#include "panes/LoginPages.h"
#include "panes/PaneHost.h"
#include "reminders/ReminderWatch.h"
#include "shell/DataPaths.h"
#include "shell/HotKeys.h"
#include "shell/WindowPlacement.h"

class QAction;
class QDialog;
class QLineEdit;
class QListWidget;
class QMenu;
class QSystemTrayIcon;
class QTimer;
class QToolButton;

namespace heronfarm {

struct MainWindowPorts {
    Clock& clock;
    Dialogs& dialogs;
    Desktop& desktop;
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
class MainWindow final : public QWidget, public ReminderBar, private PaneHost {
    Q_OBJECT
  public:
    // Creates the data directory, moves an older installation's files into it and reads the
    // placement; the window is not shown yet.
    MainWindow(MainWindowPorts ports, const std::filesystem::path& dataDir,
               const std::filesystem::path& programDir, QWidget* parent = nullptr);
    ~MainWindow() override;

    const DataPaths& paths() const { return paths_; }

    // The windows created after this one, so the commands can show them and the close can close
    // them.
    void setAboutBox(QDialog* box) { aboutBox_ = box; }
    void setTimetableWindow(QWidget* window) { timetableWindow_ = window; }
    void setClosedWithMainWindow(std::vector<QWidget*> windows) {
        closedWithMainWindow_ = std::move(windows);
    }

    // One browser pane as the window holds it: the pane and its view.
    struct PaneParts {
        WebBrowser* browser;
        QWidget* view;
    };
    // Creates the pane with the given index (0, 1, 2) inside the given panel.
    using PaneFactory = std::function<PaneParts(int index, QWidget* panel)>;
    // Puts the three panes into their panels and wires their commands, events and hotkeys.
    void attachPanes(const PaneFactory& createPane, const HostSet& hosts = HostSet::BuiltIn());
    GamePanes* panes() const { return panes_.get(); }
    LoginPages* loginPages() const { return loginPages_.get(); }
    // Turns a stored password back into plain text for the login form.
    void setPasswordUnscrambler(LoginPages::Unscrambler unscramble) {
        unscramblePassword_ = std::move(unscramble);
    }
    // The visible farm pane for key routing: 0 or 1, or -1 when the home page pane shows.
    int visibleFarmPane() const;

    // Shows the window as the placement says: maximized or at its stored geometry; minimized (to
    // the tray when there is one) when asked, and then restored to that state.
    void showAsPlaced(bool minimized = false);

    void UpdateTitle(const std::string& nickname, const std::string& farmWord) override;
    // Pops the menu up under the "填表 F3" button.
    void popUpUnderFillButton(QMenu* menu);
    void setTrayHint(const QString& hint);
    QString trayHint() const { return trayHint_; }
    // The tick of the mute command, as the stored switch says.
    void setMuteChecked(bool muted);
    // The view of the pane that shows, or none before the panes are attached.
    QWidget* visiblePaneView() const;
    // A short message to the user: a tray message, or a hint under the settings button.
    void showNotice(const QString& text);
    QString lastNotice() const { return lastNotice_; }
    bool minimizedToTray() const { return minimizedToTray_; }

    // Whole-window geometry, frame included. Set before the window manager has framed the window
    // (or while it changes the frame), it is set again once the frame is known.
    WindowGeometry outerGeometry() const;
    void setOuterGeometry(const WindowGeometry& geometry);

    // Stores the placement in Setup.ini; false (the error shown) keeps the window open.
    bool savePlacement();

    // The reminder bar: the one-line list, its label and the focus sink.
    void SetItems(const std::vector<std::string>& items) override;
    int ItemCount() override;
    std::string ItemText(int index) override;
    int SelectedIndex() override;
    void SelectIndex(int index) override;
    void SetBarHint(const std::string& hint) override;
    void SetLabelHint(const std::string& hint) override;
    void FocusSink() override;

  public slots:
    void resetWindowPlacement();
    void restoreFromTray();
    void quitWithoutSaving();
    void showAboutBox();
    void showTimetable();
    void maskPlayerName();
    // Shows the clock text, then tells the listeners a second has passed.
    void tickClock();

  signals:
    // Once, after the window first shows and before it switches to the friends farm.
    void firstShown();
    // Every second, after the clock text.
    void clockTicked();
    void reminderBarReleased(Qt::MouseButton button);
    // The keyboard focus moved from the reminder bar to another control of the window.
    void reminderBarLeft();
    void reminderSettingsRequested();
    void accountManagerRequested();
    void fillButtonClicked();
    // F3.
    void nextAccountRequested();
    // The mute command's tick was changed by the user.
    void muteToggled(bool muted);
    void screenshotRequested();

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void buildControls();
    void buildMenus();
    void buildTray();
    void layOutPanels();
    void loadPlacement();
    QSize frameExtra() const;
    bool frameKnown() const;
    void applyOuterGeometry(const WindowGeometry& geometry);
    void followFrame();
    void setStateOnceExposed(QEvent* event);
    void askForStartState(Qt::WindowStates state, int triesLeft);
    void followActiveState();
    void showClockText();
    void keepClockOnTheSecond();
    void startAfterFirstShow();
    void closeWithOthers();
    void countClockRelease();
    void showSettingsMenu();
    void showLoginMenu();
    bool routeViewKey(QObject* watched, QEvent* event);
    bool followReminderBar(QObject* watched, QEvent* event);
    // Whether the widget lies inside one of the three game panels.
    bool inPanel(const QWidget* widget) const;
    // Runs a user command; its error is shown, not thrown into the event loop.
    template <typename Command>
    void run(Command&& command);

    // PaneHost
    bool PanelVisible(int panel) const override { return panels_[panel]->isVisibleTo(this); }
    void SetPanelVisible(int panel, bool visible) override;
    bool IsMinimizedToTray() const override { return minimizedToTray_; }

    MainWindowPorts ports_;
    const DataPaths paths_;
    std::filesystem::path programDir_;
    StartPlacement startPlacement_;
    bool shown_ = false;
    bool minimizedToTray_ = false;
    std::optional<Qt::WindowStates> stateWhenExposed_;  // a start maximized or minimized
    FarmTitle title_;
    std::optional<WindowGeometry>
        pendingNormalGeometry_;  // applied when a maximized window is restored
    // The whole-window geometry being set, until the window manager's frame matches it.
    std::optional<WindowGeometry> placing_;
    QSize placedFrameExtra_;  // the frame's size when it was last set
    QString trayHint_;
    QString lastNotice_;
    QDialog* aboutBox_ = nullptr;
    QWidget* timetableWindow_ = nullptr;
    std::vector<QWidget*> closedWithMainWindow_;
    std::unique_ptr<HotkeyRegistrar> registrar_;
    std::unique_ptr<HotKeys> hotKeys_;
    std::unique_ptr<GamePanes> panes_;
    std::unique_ptr<LoginPages> loginPages_;
    LoginPages::Unscrambler unscramblePassword_;
    std::array<WebBrowser*, 3> browsers_{};
    std::array<QWidget*, 3> views_{};
    ClockClickCounter clockClicks_;

    QToolButton* friendsFarmButton_;
    QToolButton* schoolFarmButton_;
    QToolButton* loginMenuButton_;
    QToolButton* fillButton_;
    QToolButton* settingsButton_;
    QToolButton* aboutButton_;
    QLabel* reminderLabel_;
    QListWidget* reminderBar_;
    QLineEdit* focusSink_;
    ClockLabel* clockLabel_;
    std::array<QWidget*, 3> panels_{};  // friends farm, school-mates farm, home page
    QTimer* clockTimer_;
    QTimer* minuteTimer_;
    QTimer* hotKeyRetryTimer_;  // retries keys that could not be had, while the window is active
    QSystemTrayIcon* trayIcon_;

    QMenu* trayMenu_;
    QAction* restoreAction_;
    QAction* trayReminderSettingsAction_;
    QAction* resetPlacementAction_;
    QAction* aboutAction_;
    QAction* quitAction_;
    QMenu* settingsMenu_;
    QAction* accountManagerAction_;
    QAction* reminderSettingsAction_;
    QAction* maskNameAction_;
    QAction* timetableAction_;
    QAction* muteAction_;
    QAction* screenshotAction_;
    QMenu* loginMenu_;
    QAction* refreshAction_;
    QAction* oldSchoolGameAction_;
    QAction* friendsHomePageAction_;
    QAction* schoolHomePageAction_;
    QAction* reloginAction_;
};

}  // namespace heronfarm
