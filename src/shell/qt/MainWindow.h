#pragma once

#include <QLabel>
#include <QWidget>
#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/Clock.h"
#include "common/Desktop.h"
#include "common/Dialogs.h"
#include "masking/ClockClickCounter.h"
#include "panes/PaneHost.h"
#include "panes/WebBrowser.h"
#include "shell/DataPaths.h"
#include "shell/HotKeys.h"
#include "shell/WindowPlacement.h"

class QAction;
class QDialog;
class QMenu;
class QSystemTrayIcon;
class QTimer;
class QToolButton;

namespace heronfarm {

class ReminderBarWidget;
class WindowPlacer;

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
// game panels. A view: its buttons, menus and keys announce commands as signals, and the panes,
// the accounts and the reminders act on them elsewhere.
class MainWindow final : public QWidget, public PaneHost {
    Q_OBJECT
  public:
    // Reads the placement from the data directory's Setup.ini; the window is not shown yet.
    MainWindow(MainWindowPorts ports, const std::filesystem::path& dataDir,
               QWidget* parent = nullptr);
    ~MainWindow() override;

    ReminderBarWidget& reminderBar() const { return *reminderBar_; }

    // The windows created after this one, so the commands can show them and the close can close
    // them.
    void setAboutBox(QDialog* box) { aboutBox_ = box; }
    void setTimetableWindow(QWidget* window) { timetableWindow_ = window; }
    void setClosedWithMainWindow(std::vector<QWidget*> windows) {
        closedWithMainWindow_ = std::move(windows);
    }

    // The panel (0, 1, 2) that holds a pane: the friends farm, the school-mates farm, the home
    // page.
    QWidget* panel(int index) const { return panels_[index]; }
    // One browser pane as the window holds it: the pane and its view.
    struct PaneParts {
        WebBrowser* browser;
        QWidget* view;
    };
    // Lays each view out in its panel and routes the keys typed into it.
    void attachPanes(const std::array<PaneParts, 3>& panes);
    // The visible farm pane for key routing: 0 or 1, or -1 when the home page pane shows.
    int visibleFarmPane() const;
    // The view of the pane that shows, or none before the panes are attached.
    QWidget* visiblePaneView() const;

    // Shows the window as the placement says: maximized or at its stored geometry; minimized (to
    // the tray when there is one) when asked, and then restored to that state.
    void showAsPlaced(bool minimized = false);

    // PaneHost
    bool PanelVisible(int panel) const override { return panels_[panel]->isVisibleTo(this); }
    void SetPanelVisible(int panel, bool visible) override;
    void UpdateTitle(const std::string& nickname, const std::string& farmWord) override;
    bool IsMinimizedToTray() const override { return minimizedToTray_; }

    // Pops the menu up under the "填表 F3" button.
    void popUpUnderFillButton(QMenu* menu);
    void setTrayHint(const QString& hint);
    QString trayHint() const { return trayHint_; }
    // The tick of the mute command, as the stored switch says.
    void setMuteChecked(bool muted);
    // A short message to the user: a tray message, or without a tray a notice under the settings
    // button that stays a few seconds and is announced to screen readers.
    void showNotice(const QString& text);
    QString lastNotice() const { return lastNotice_; }
    bool minimizedToTray() const { return minimizedToTray_; }

    // Whole-window geometry, frame included (see WindowPlacer).
    WindowGeometry outerGeometry() const;
    void setOuterGeometry(const WindowGeometry& geometry);
    // Stores the placement in Setup.ini; false (the error shown) keeps the window open.
    bool savePlacement();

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
    // Once, after the window first shows and before it asks for the friends farm.
    void firstShown();
    // Every second, after the clock text.
    void clockTicked();
    // Every minute.
    void minutePassed();
    // The pane commands: buttons, the login menu and the keys F1, F2, F5 and F10.
    void friendsFarmRequested();
    void schoolFarmRequested();
    void refreshRequested();
    void reloginRequested();
    void oldSchoolGameRequested();
    void friendsHomePageRequested();
    void schoolHomePageRequested();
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
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void buildControls();
    void buildMenus();
    void buildTray();
    void layOutPanels();
    void followActiveState();
    void showClockText();
    void keepClockOnTheSecond();
    void startAfterFirstShow();
    void closeWithOthers();
    void countClockRelease();
    void showSettingsMenu();
    void showLoginMenu();
    bool routeViewKey(QObject* watched, QEvent* event);
    // Whether the widget lies inside one of the three game panels.
    bool inPanel(const QWidget* widget) const;
    // The tray's picture and hover text follow the mute switch.
    void showMuteInTray();

    MainWindowPorts ports_;
    const DataPaths paths_;
    WindowPlacer* placer_;
    bool shown_ = false;
    bool minimizedToTray_ = false;
    QString trayHint_;
    QString lastNotice_;
    QDialog* aboutBox_ = nullptr;
    QWidget* timetableWindow_ = nullptr;
    std::vector<QWidget*> closedWithMainWindow_;
    std::unique_ptr<HotkeyRegistrar> registrar_;
    std::unique_ptr<HotKeys> hotKeys_;
    std::array<WebBrowser*, 3> browsers_{};
    std::array<QWidget*, 3> views_{};
    ClockClickCounter clockClicks_;

    QToolButton* friendsFarmButton_;
    QToolButton* schoolFarmButton_;
    QToolButton* loginMenuButton_;
    QToolButton* fillButton_;
    QToolButton* settingsButton_;
    QToolButton* aboutButton_;
    ReminderBarWidget* reminderBar_;
    ClockLabel* clockLabel_;
    std::array<QWidget*, 3> panels_{};  // friends farm, school-mates farm, home page
    QTimer* clockTimer_;
    QTimer* minuteTimer_;
    QTimer* hotKeyRetryTimer_;  // retries keys that could not be had, while the window is active
    QSystemTrayIcon* trayIcon_;
    QLabel* noticeLabel_;
    QTimer* noticeTimer_;

    QMenu* trayMenu_;
    QMenu* settingsMenu_;
    QMenu* loginMenu_;
    QAction* muteAction_;
};

}  // namespace heronfarm
