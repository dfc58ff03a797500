#pragma once

#include <QShortcut>
#include <QWidget>
#include <functional>
#include <map>

#include "shell/HotKeys.h"

namespace heronfarm {

// A shortcut per key on the main window: it fires while the window is active, also when a game
// pane has the keyboard, and the page does not get the key.
class QtHotkeyRegistrar final : public HotkeyRegistrar {
  public:
    QtHotkeyRegistrar(QWidget* window, std::function<void(int id)> fired)
        : window_(window), fired_(std::move(fired)) {}

    bool Register(int id, int virtualKey) override;
    bool Unregister(int id) override;

  private:
    QWidget* window_;
    std::function<void(int)> fired_;
    std::map<int, QShortcut*> shortcuts_;
};

}  // namespace heronfarm
