// The scheduler: order, intervals, changes during a tick, and pausing of
// node callbacks by the tree.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/base/RefCounted.h"
#include "Engine/runtime/Scheduler.h"
#include "Engine/scene/Node.h"

using namespace engine;

namespace {

// Plain objects as targets: the scheduler only compares their addresses.
struct Target
{
    int id = 0;
};

class SchedulerTest : public ::testing::Test
{
protected:
    // The scheduler is one shared object and the logging callbacks hold a pointer to this fixture,
    // so a callback left behind would write into a destroyed log on a later test's tick. Only the
    // four targets are cleared here; a test that schedules on a node has to get rid of that node's
    // callbacks itself.
    void TearDown() override
    {
        for (const Target& t : targets) {
            Scheduler::shared().unscheduleAll(&t);
        }
    }
    // Schedules a callback that logs its name (and the time it got when it
    // has an interval).
    void scheduleLogging(const Target& target, const std::string& name, const float interval = 0.0f)
    {
        // The target's address and the name together are the key. The name and interval are
        // captured by value because the callback runs after this call has returned.
        Scheduler::shared().schedule(
            &target, name,
            [this, name, interval](const float dt) {
                // std::to_string prints six decimals, so 0.375000 is cut to "0.375".
                log.push_back(interval > 0.0f ? name + " " + std::to_string(dt).substr(0, 5) : name);
            },
            interval);
    }
    std::vector<std::string> tick(const float dt)
    {
        // Clearing first makes the result hold this tick's entries alone.
        log.clear();
        Scheduler::shared().tick(dt);
        return log;
    }

    Target targets[4] = {{0}, {1}, {2}, {3}};
    std::vector<std::string> log;
};

using Log = std::vector<std::string>;

}  // namespace

TEST_F(SchedulerTest, CallbacksRunInRegistrationOrder)
{
    scheduleLogging(targets[2], "c");
    scheduleLogging(targets[0], "a");
    scheduleLogging(targets[1], "b");
    scheduleLogging(targets[0], "a2");
    // The order follows neither the targets' addresses nor their grouping: "a" and "a2" share a
    // target, yet "b" runs between them.
    EXPECT_EQ(tick(0.125f), (Log{"c", "a", "b", "a2"}));
    // Scheduling a key again keeps its place.
    scheduleLogging(targets[2], "c");
    EXPECT_EQ(tick(0.125f), (Log{"c", "a", "b", "a2"}));
}

TEST_F(SchedulerTest, IntervalCallbackRunsWhenTheGatheredTimeReachesTheIntervalWithThatTime)
{
    // Interval 0.3 with frames of 0.125: 0.375 is gathered after 3 frames,
    // then gathering starts again from 0.
    scheduleLogging(targets[0], "every", 0.0f);
    scheduleLogging(targets[1], "interval", 0.3f);
    Log all;
    for (int frame = 1; frame <= 7; ++frame) {
        for (const std::string& entry : tick(0.125f)) {
            all.push_back(std::to_string(frame) + " " + entry);
        }
    }
    // The second run in frame 6 shows that the surplus is dropped. Carrying 0.375 - 0.3 = 0.075
    // over would give 0.325 after two more frames and a run in frame 5.
    EXPECT_EQ(all, (Log{"1 every", "2 every", "3 every", "3 interval 0.375", "4 every", "5 every", "6 every",
                        "6 interval 0.375", "7 every"}));
}

TEST_F(SchedulerTest, CallbackScheduledDuringATickFirstRunsNextFrame)
{
    Scheduler::shared().schedule(&targets[0], "adder", [this](float) {
        log.push_back("adder");
        if (!Scheduler::shared().isScheduled(&targets[1], "added")) {
            scheduleLogging(targets[1], "added");
        }
    });
    // "added" is placed behind the running callback, so a pass that followed the growing list to
    // its end would already call it here.
    EXPECT_EQ(tick(0.125f), (Log{"adder"}));
    EXPECT_EQ(tick(0.125f), (Log{"adder", "added"}));
}

TEST_F(SchedulerTest, CallbackUnscheduledDuringATickIsNotCalledLaterInThatTick)
{
    // The remover has to be registered first: the callbacks it removes must still be ahead in the
    // same tick.
    Scheduler::shared().schedule(&targets[0], "remover", [this](float) {
        log.push_back("remover");
        Scheduler::shared().unschedule(&targets[1], "one");
        Scheduler::shared().unscheduleAll(&targets[2]);
        // Also itself: it finishes this call and is not called again.
        Scheduler::shared().unschedule(&targets[0], "remover");
        // Writing to the log after removing itself uses the captured pointer, so the scheduler has
        // to keep the callback object alive until the call returns.
        log.push_back("remover still running");
    });
    scheduleLogging(targets[1], "one");
    scheduleLogging(targets[1], "other");
    scheduleLogging(targets[2], "two");
    EXPECT_EQ(tick(0.125f), (Log{"remover", "remover still running", "other"}));
    EXPECT_EQ(tick(0.125f), (Log{"other"}));
    EXPECT_EQ(Scheduler::shared().callbackCount(), 1u);
}

TEST_F(SchedulerTest, UnscheduledAndScheduledAgainDuringATickWaitsForTheNextFrame)
{
    // Removing a key and adding it again makes a new registration, unlike scheduling over a live
    // key. The swapper also removes itself, or it would replace "late" in each tick and "late"
    // would never get its turn.
    Scheduler::shared().schedule(&targets[0], "swapper", [this](float) {
        Scheduler::shared().unschedule(&targets[1], "late");
        scheduleLogging(targets[1], "late");
        Scheduler::shared().unschedule(&targets[0], "swapper");
    });
    scheduleLogging(targets[1], "late");
    EXPECT_EQ(tick(0.125f), Log{});
    EXPECT_EQ(tick(0.125f), Log{"late"});
}

TEST_F(SchedulerTest, NodeDeletedDirectlyDuringATickIsNotCalled)
{
    // The victim is owned outright (one reference), so deleting it is legal.
    Node* victim = new Node();
    // Entering by hand makes the node running without a scene; otherwise its callbacks would stay
    // paused and the test would prove nothing.
    victim->onEnter();
    Node* killer = new Node();
    killer->onEnter();
    WeakHandle<Node> weak(victim);
    // Registered before the victim's callback, so the deletion happens while that callback is
    // still due in this tick.
    killer->schedule("kill", [&](float) {
        log.push_back("kill");
        delete victim;
    });
    victim->schedule("live", [&, victim](float) { log.push_back(victim->isRunning() ? "victim" : "?"); });
    EXPECT_EQ(tick(0.125f), (Log{"kill"}));
    EXPECT_FALSE(weak);
    // This must come before any further tick, since a second "kill" would delete the victim again.
    // The count of 0 then shows that deleting the victim removed its callback too.
    killer->unscheduleAllCallbacks();
    EXPECT_EQ(Scheduler::shared().callbackCount(), 0u);
    killer->onExit();
    killer->release();
}

TEST_F(SchedulerTest, NodeCallbacksArePausedOutsideTheRunningSceneAndResumeOnEnter)
{
    Node* root = new Node();
    Node* child = new Node();
    // Scheduled before the node ever entered, as a node-loaded hook does.
    child->schedule("early", [this](float) { log.push_back("early"); });
    EXPECT_EQ(tick(0.125f), Log{});

    // The test keeps its own reference to the child until the release below, so the child survives
    // each removal from the root.
    root->addChild(child);
    root->onEnter();
    EXPECT_EQ(tick(0.125f), Log{"early"});

    // Leaving without cleanup keeps the callback, paused.
    root->removeChild(child, false);
    EXPECT_EQ(tick(0.125f), Log{});
    child->schedule("while outside", [this](float) { log.push_back("while outside"); });
    EXPECT_EQ(tick(0.125f), Log{});
    root->addChild(child);
    EXPECT_EQ(tick(0.125f), (Log{"early", "while outside"}));

    // Leaving with cleanup drops them.
    root->removeChild(child, true);
    root->addChild(child);
    EXPECT_EQ(tick(0.125f), Log{});
    child->release();

    root->onExit();
    root->cleanup();
    root->release();
}

TEST_F(SchedulerTest, NodeCallbacksKeepTheirIntervalTimeWhilePaused)
{
    Node* node = new Node();
    node->schedule(
        "interval", [this](const float dt) { log.push_back(std::to_string(dt).substr(0, 4)); }, 0.3f);
    node->onEnter();
    EXPECT_EQ(tick(0.125f), Log{});
    EXPECT_EQ(tick(0.125f), Log{});
    node->onExit();
    EXPECT_EQ(tick(0.125f), Log{});
    node->onEnter();
    // Two running frames gather 0.25 and the third makes 0.375, cut to "0.37". Counting the paused
    // frame would give 0.50, and starting afresh on exit would log nothing yet.
    EXPECT_EQ(tick(0.125f), Log{"0.37"});
    node->onExit();
    node->release();
    EXPECT_EQ(Scheduler::shared().callbackCount(), 0u);
}

TEST_F(SchedulerTest, PausedByHandAlsoHoldsForCallbacksScheduledLaterUntilResumed)
{
    Node* node = new Node();
    node->onEnter();
    node->pauseSchedulerAndActions();
    // The pause belongs to the node and not to the callbacks it had at that moment, so one added
    // now starts out paused.
    node->schedule("late", [this](float) { log.push_back("late"); });
    EXPECT_EQ(tick(0.125f), Log{});
    node->resumeSchedulerAndActions();
    EXPECT_EQ(tick(0.125f), Log{"late"});
    node->onExit();
    node->release();
}

TEST_F(SchedulerTest, CallbacksOfOtherObjectsAreNeverPausedByTheTree)
{
    Node* root = new Node();
    Node* child = new Node();
    root->addChild(child);
    // The parent now holds the only reference, so releasing the root at the end frees the child as
    // well.
    child->release();
    scheduleLogging(targets[0], "service");
    child->schedule("node", [this](float) { log.push_back("node"); });
    EXPECT_EQ(tick(0.125f), Log{"service"});
    root->onEnter();
    EXPECT_EQ(tick(0.125f), (Log{"service", "node"}));
    root->onExit();
    EXPECT_EQ(tick(0.125f), Log{"service"});
    root->cleanup();
    root->release();
}

TEST_F(SchedulerTest, ScheduledTargetsListsLiveCallbacksInRunOrder)
{
    scheduleLogging(targets[2], "c");
    scheduleLogging(targets[0], "a");
    scheduleLogging(targets[2], "d");
    scheduleLogging(targets[1], "b");
    scheduleLogging(targets[2], "c", 0.5f);  // a new interval keeps the old place
    Scheduler::shared().unschedule(&targets[0], "a");

    // There is one entry for each callback, not for each target: "c" and "d" both give targets[2],
    // and the removed "a" gives nothing.
    const std::vector<const void*> expected = {&targets[2], &targets[2], &targets[1]};
    EXPECT_EQ(Scheduler::shared().scheduledTargets(), expected);
}

TEST_F(SchedulerTest, ScheduledTargetsLeavesOutCallbacksRemovedDuringATick)
{
    std::vector<const void*> seen;
    Scheduler::shared().schedule(&targets[0], "remover", [this, &seen](float) {
        Scheduler::shared().unscheduleAll(&targets[1]);
        // Taken in mid-tick, before the victim's turn, so a removed callback must vanish from the
        // list at once and not only when the tick ends.
        seen = Scheduler::shared().scheduledTargets();
    });
    scheduleLogging(targets[1], "victim");
    tick(0.125f);
    EXPECT_EQ(seen, (std::vector<const void*>{&targets[0]}));
}
