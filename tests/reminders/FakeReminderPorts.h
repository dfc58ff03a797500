/*
 * Fakes for the reminder watch's popup and bar that store each value set on them and count calls,
 * so tests can read back what the watch did. FakePopup copies messageText into label only when
 * ShowMessageText or ShowPopup runs. ShowPopup counts a started sound only if withSound was set
 * before it. FakeBar keeps selected exactly as set, starting at -1. ItemText throws
 * std::out_of_range for a bad index through vector::at.
 */
#pragma once

#include <string>
#include <vector>

#include "reminders/ReminderWatch.h"

namespace heronfarm::testing {

class FakePopup final : public ReminderNotifier {
  public:
    void SetWithSound(bool value) override { withSound = value; }
    void SetMessageText(const std::string& text) override { messageText = text; }
    bool IsShowing() override { return showing; }
    void ShowMessageText() override { label = messageText; }
    void ShowPopup() override {
        showing = true;
        label = messageText;
        ++shows;
        if (withSound) ++soundsStarted;
    }

    bool withSound = false;
    std::string messageText;
    std::string label;
    bool showing = false;
    int shows = 0;
    int soundsStarted = 0;
};

class FakeBar final : public ReminderBar {
  public:
    void SetItems(const std::vector<std::string>& values) override { items = values; }
    int ItemCount() override { return static_cast<int>(items.size()); }
    std::string ItemText(int index) override { return items.at(index); }
    int SelectedIndex() override { return selected; }
    void SelectIndex(int index) override { selected = index; }
    void SetBarHint(const std::string& hint) override { barHint = hint; }
    void SetLabelHint(const std::string& hint) override { labelHint = hint; }
    void FocusSink() override { ++focusSinks; }

    std::vector<std::string> items;
    int selected = -1;
    std::string barHint;
    std::string labelHint;
    int focusSinks = 0;
};

}  // namespace heronfarm::testing
