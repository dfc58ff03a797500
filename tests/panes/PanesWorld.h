#pragma once

#include <string>
#include <utility>
#include <vector>

#include "fakes/FakeClock.h"
#include "fakes/FakeDeferrer.h"
#include "fakes/FakeDesktop.h"
#include "fakes/FakeDialogs.h"
#include "fakes/FakePaneHost.h"
#include "fakes/FakeWebBrowser.h"
#include "panes/GamePanes.h"

namespace heronfarm::testing {

// Three fake panes logging into one shared log, the host window and the panes over them.
struct PanesWorld {
    explicit PanesWorld(const HostSet& hosts = HostSet::BuiltIn())
        : panes({&pane1, &pane2, &pane3}, host, title, clock, deferrer, dialogs, desktop, hosts) {}

    const AddressSet& A() const { return panes.Addresses(); }
    // The log since the last call.
    std::vector<std::string> Calls() { return std::exchange(log, {}); }

    std::vector<std::string> log;
    FakeWebBrowser pane1{"1", log};
    FakeWebBrowser pane2{"2", log};
    FakeWebBrowser pane3{"3", log};
    FakePaneHost host;
    FarmTitle title;
    FakeClock clock;
    FakeDeferrer deferrer{&clock};
    FakeDialogs dialogs;
    FakeDesktop desktop;
    GamePanes panes;
};

}  // namespace heronfarm::testing
