#pragma once

#include <QApplication>

namespace heronfarm {

// The general error display: an error that escapes a command is shown in a message box with its
// own text, and the program goes on running.
class HeronFarmApplication final : public QApplication {
  public:
    HeronFarmApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace heronfarm
