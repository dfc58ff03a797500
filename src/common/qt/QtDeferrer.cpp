#include "common/qt/QtDeferrer.h"

#include <QTimer>

#include "common/CommandErrors.h"

namespace heronfarm {

void QtDeferrer::Defer(std::chrono::milliseconds wait, std::function<void()> step) {
    // A precise timer keeps steps of the same due time in the order they were deferred.
    QTimer::singleShot(
        wait, Qt::PreciseTimer, context_,
        [&dialogs = dialogs_, step = std::move(step)] { RunCommand(dialogs, step); });
}

}  // namespace heronfarm
