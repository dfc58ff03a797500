#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "common/CommandQueue.h"
#include "fakes/FakeDeferrer.h"

namespace heronfarm {
namespace {

using namespace heronfarm::testing;
using ::testing::ElementsAre;

class CommandQueueTest : public ::testing::Test {
  protected:
    CommandQueueTest() { deferrer.hold = true; }

    // A command that logs its start and keeps its Finished for the test to call.
    CommandQueue::Command Keeping(const std::string& name) {
        return [this, name](CommandQueue::Finished finished) {
            log.push_back(name);
            kept.push_back(std::move(finished));
        };
    }
    CommandQueue::Command Quick(const std::string& name) {
        return [this, name](const CommandQueue::Finished&) { log.push_back(name); };
    }

    FakeDeferrer deferrer;
    CommandQueue queue{deferrer};
    std::vector<std::string> log;
    std::vector<CommandQueue::Finished> kept;
};

TEST_F(CommandQueueTest, ACommandArrivingMeanwhileWaitsForTheRunningOneAndOrderIsKept) {
    queue.Run(Keeping("fill"));
    queue.Run(Quick("F1"));
    queue.Run(Quick("F2"));
    EXPECT_THAT(log, ElementsAre("fill"));
    EXPECT_TRUE(queue.Busy());

    kept.front()();
    kept.front()();                         // a second call changes nothing
    EXPECT_THAT(log, ElementsAre("fill"));  // the next starts from the event loop, not in here
    deferrer.RunHeld();
    deferrer.RunHeld();
    EXPECT_THAT(log, ElementsAre("fill", "F1", "F2"));
    EXPECT_FALSE(queue.Busy());

    queue.Run(Quick("F5"));  // idle: at once
    EXPECT_THAT(log, ElementsAre("fill", "F1", "F2", "F5"));
}

TEST_F(CommandQueueTest, ACommandThatThrowsOrLetsGoOfItsFinishStillLetsTheNextRun) {
    EXPECT_THROW(queue.Run([](const CommandQueue::Finished&) { throw std::runtime_error("x"); }),
                 std::runtime_error);
    EXPECT_FALSE(queue.Busy());

    queue.Run(Keeping("abandoned"));
    queue.Run(Quick("next"));
    kept.clear();  // an answer that never comes: its chain is let go
    deferrer.RunHeld();
    EXPECT_THAT(log, ElementsAre("abandoned", "next"));
    EXPECT_FALSE(queue.Busy());
}

TEST_F(CommandQueueTest, ACommandQueuedWhileTheNextIsAboutToStartGoesBehindIt) {
    queue.Run(Keeping("first"));
    queue.Run(Quick("second"));
    kept.front()();
    queue.Run(Quick("third"));  // before the second has started
    deferrer.RunHeld();
    deferrer.RunHeld();
    EXPECT_THAT(log, ElementsAre("first", "second", "third"));
}

TEST_F(CommandQueueTest, AFinishOutlivingTheQueueDoesNothing) {
    auto queue = std::make_unique<CommandQueue>(deferrer);
    queue->Run(Keeping("a"));
    queue->Run(Quick("b"));
    queue.reset();
    kept.front()();
    deferrer.RunHeld();
    EXPECT_THAT(log, ElementsAre("a"));
}

}  // namespace
}  // namespace heronfarm
