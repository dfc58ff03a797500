#pragma once

#include <QObject>
#include <array>
#include <functional>
#include <string>

#include "accounts/Account.h"
#include "common/Clock.h"
#include "common/CommandQueue.h"
#include "common/Desktop.h"
#include "common/Dialogs.h"
#include "common/qt/QtDeferrer.h"
#include "panes/GamePanes.h"
#include "panes/LoginPages.h"

namespace heronfarm {

struct GamePanePorts {
    Clock& clock;
    Dialogs& dialogs;
    Desktop& desktop;
};

// The game panes' commands, page events and login form fill. Commands and page events run one
// at a time, in the order they came: one that arrives while another waits for a page's answer or
// a written pause runs after it, as it would have behind a command that held the thread.
class GamePaneController final : public QObject {
    Q_OBJECT
  public:
    using TrayHintSetter = std::function<void(const std::string& hint)>;

    // `host` shows the panes' panels and the title; `parent` should outlive the panes' events.
    GamePaneController(std::array<WebBrowser*, 3> browsers, PaneHost& host, GamePanePorts ports,
                       const HostSet& hosts, TrayHintSetter setTrayHint, QObject* parent);
    ~GamePaneController() override;

    const GamePanes& panes() const { return panes_; }
    // Whether a command or page event is still running or waiting its turn.
    bool busy() const { return queue_.Busy(); }

  public slots:
    void switchToFriendsFarm();
    void switchToSchoolFarm();
    void refreshVisiblePane();
    void relogin();
    void openOldSchoolGame();
    void openFriendsHomePage();
    void openSchoolHomePage();
    void fillLoginForm(const LoginAccount& account);
    // Once a minute: the refresh in the tray and the memory trim.
    void minuteTick();

  private:
    void runInTurn(std::function<void(Done done)> command);

    Dialogs& dialogs_;
    QtDeferrer deferrer_;
    CommandQueue queue_;
    FarmTitle title_;
    GamePanes panes_;
    LoginPages loginPages_;
    bool fitPending_ = false;
};

}  // namespace heronfarm
