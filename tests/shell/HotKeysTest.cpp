/*
 * Checks the hotkey set against a recording registrar. Registration follows the window's active
 * state and retries only the ids that failed. Each id runs its own command, and RouteBrowserKey
 * decides which keys the browser shortcuts may also see.
 */
#include <map>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "shell/HotKeys.h"

namespace heronfarm {
namespace {

// Records every call as "+id" or "-id" in calls. Register fails for any virtual key in
// takenElsewhere, Unregister fails for any id in stuck, and held keeps only the ids that
// succeeded.
class FakeRegistrar final : public HotkeyRegistrar {
  public:
    bool Register(int id, int virtualKey) override {
        calls.push_back("+" + std::to_string(id));
        if (takenElsewhere.count(virtualKey)) return false;
        held.insert(id);
        return true;
    }
    bool Unregister(int id) override {
        calls.push_back("-" + std::to_string(id));
        if (stuck.count(id)) return false;
        held.erase(id);
        return true;
    }
    std::set<int> takenElsewhere;
    std::set<int> stuck;
    std::set<int> held;
    std::vector<std::string> calls;
};

TEST(HotKeys, FollowTheWindowsActiveStateAndRetryWhatFailed) {
    FakeRegistrar registrar;
    registrar.takenElsewhere = {kVirtualKeyF5};
    HotKeys keys(registrar);
    keys.FollowActiveState(true);
    // With F5 refused, the expected held set has six ids and no 5, and AllRegistered reports that
    // gap.
    EXPECT_EQ(registrar.held, (std::set<int>{1, 2, 3, 8, 9, 10}));
    EXPECT_FALSE(keys.AllRegistered());
    registrar.calls.clear();
    keys.FollowActiveState(true);  // only F5 is tried again
    EXPECT_EQ(registrar.calls, std::vector<std::string>{"+5"});

    // Deactivating with id 2 stuck leaves it held. The second deactivation then calls Unregister
    // for id 2 alone, so ids already released are not asked again.
    registrar.stuck = {2};
    keys.FollowActiveState(false);
    EXPECT_EQ(registrar.held, (std::set<int>{2}));
    registrar.stuck.clear();
    registrar.calls.clear();
    keys.FollowActiveState(false);
    EXPECT_EQ(registrar.calls, std::vector<std::string>{"-2"});
    EXPECT_TRUE(registrar.held.empty());
}

TEST(HotKeys, EachIdentifierRunsItsCommand) {
    FakeRegistrar registrar;
    HotKeys keys(registrar);
    std::vector<std::string> ran;
    keys.SetCommands({[&] { ran.push_back("friends"); }, [&] { ran.push_back("school"); },
                      [&] { ran.push_back("account"); }, [&] { ran.push_back("refresh"); },
                      [&] { ran.push_back("relogin"); }, [&] { ran.push_back("mute"); },
                      [&] { ran.push_back("screenshot"); }});
    // The run order differs from the list order: relogin, fifth in the list, runs last after mute
    // and screenshot, so commands follow ids rather than positions. Ten ids give seven runs, so
    // three of them run nothing.
    for (int id : {1, 2, 3, 4, 5, 8, 9, 10, 0, 70}) keys.RunCommandOf(id);
    EXPECT_EQ(ran, (std::vector<std::string>{"friends", "school", "account", "refresh", "mute",
                                             "screenshot", "relogin"}));
}

TEST(RouteBrowserKey, KeepsBackKeysFromTheBrowserShortcuts) {
    struct Case {
        const char* name;
        int pane;
        bool busy;
        KeyMessage message;
        KeyRoute route;
    };
    // A pane of -1 leaves the key unhandled. A busy pane, Backspace, Left, Right and Ctrl+V go to
    // the page only, while plain V and other keys, with or without Ctrl, reach both the page and
    // the browser.
    const Case cases[] = {
        {"home page showing", -1, false, {RoutedKey::Backspace, false}, KeyRoute::Unhandled},
        {"busy pane", 0, true, {RoutedKey::Other, false}, KeyRoute::PageOnly},
        {"backspace", 0, false, {RoutedKey::Backspace, false}, KeyRoute::PageOnly},
        {"left", 1, false, {RoutedKey::Left, false}, KeyRoute::PageOnly},
        {"right", 1, false, {RoutedKey::Right, false}, KeyRoute::PageOnly},
        {"ctrl+v", 0, false, {RoutedKey::V, true}, KeyRoute::PageOnly},
        {"v", 0, false, {RoutedKey::V, false}, KeyRoute::PageAndBrowser},
        {"enter", 0, false, {RoutedKey::Other, false}, KeyRoute::PageAndBrowser},
        {"ctrl+enter", 1, false, {RoutedKey::Other, true}, KeyRoute::PageAndBrowser},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RouteBrowserKey(c.pane, c.busy, c.message), c.route) << c.name;
    }
}

}  // namespace
}  // namespace heronfarm
