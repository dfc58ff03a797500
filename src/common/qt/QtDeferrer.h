#pragma once

#include <QObject>

#include "common/Deferrer.h"
#include "common/Dialogs.h"

namespace heronfarm {

// Deferred steps as single-shot timers of the event loop. A step's error is shown like any
// command's; steps still waiting when `context` goes are dropped.
class QtDeferrer final : public Deferrer {
  public:
    QtDeferrer(Dialogs& dialogs, QObject* context) : dialogs_(dialogs), context_(context) {}
    void Defer(std::chrono::milliseconds wait, std::function<void()> step) override;

  private:
    Dialogs& dialogs_;
    QObject* context_;
};

}  // namespace heronfarm
