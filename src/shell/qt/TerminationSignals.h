#pragma once

#include <QObject>
#include <functional>

namespace heronfarm {

// Turns SIGTERM, SIGINT and SIGHUP into a call on the user-interface thread, so the program
// ends through its normal close (placement saved, cookies written) when the session ends.
class TerminationSignals final : public QObject {
  public:
    TerminationSignals(std::function<void()> onSignal, QObject* parent);
    ~TerminationSignals() override;

  private:
    std::function<void()> onSignal_;
};

}  // namespace heronfarm
