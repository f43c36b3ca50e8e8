// Actions and the running state of nodes: paused outside the running scene,
// resumed on enter where they were, paused and resumed by hand, stopped
// when the node dies.

#include <gtest/gtest.h>

#include <vector>

#include "ActionTestProbe.h"
#include "Engine/actions/Actions.h"
#include "Engine/scene/Node.h"

using namespace engine;
using namespace engine::testing;

namespace {

// Adds nothing to ActionWorld; it only groups these tests under a name of their own.
class NodeLifecycle : public ActionWorld
{
};

}  // namespace

TEST_F(NodeLifecycle, ActionsOfANodeOutsideTheRunningSceneWaitAndStartOnEnter)
{
    ProbeRecord& record = newRecord();
    Node* node = new Node();
    Node* child = new Node();
    node->addChild(child);
    // The parent holds its own reference, so dropping the creator's leaves the tree as the owner.
    child->release();
    node->runAction(Probe::create(1.0f, &record));
    child->runAction(Probe::create(1.0f, &newRecord()));
    // The action starts as soon as it is run, even outside the scene; only its steps wait.
    EXPECT_EQ(record.starts, 1);
    stepFrame(0.125f);
    stepFrame(0.125f);
    EXPECT_TRUE(record.fractions.empty());
    EXPECT_TRUE(records.back().fractions.empty());

    root->addChild(node);
    node->release();
    stepFrame(0.125f);
    // The two frames spent outside are not made up for: one step of 0.125 out of 1 second gives
    // the fraction 0.125.
    EXPECT_EQ(record.fractions, (std::vector<float>{0.125f}));
    EXPECT_EQ(records.back().fractions, (std::vector<float>{0.125f})) << "the subtree entered with it";
}

TEST_F(NodeLifecycle, RemovalWithoutCleanupPausesActionsAndReaddingResumesWhereTheyWere)
{
    ProbeRecord& record = newRecord();
    Node* node = addNode();
    // This reference keeps the node alive while it has no parent.
    node->retain();
    node->runAction(Probe::create(1.0f, &record));
    stepFrame(0.125f);
    // With false the action stays with the node, paused, instead of being stopped; the count below
    // still finds it.
    node->removeFromParent(false);
    EXPECT_EQ(node->runningActionCount(), 1u);
    stepFrame(0.125f);
    stepFrame(0.125f);
    EXPECT_EQ(record.fractions.size(), 1u);
    EXPECT_EQ(record.stops, 0);

    root->addChild(node);
    node->release();
    stepFrame(0.125f);
    // 0.25 and not 0.5: the action goes on from its old place, without the two frames it missed.
    EXPECT_EQ(record.fractions, (std::vector<float>{0.125f, 0.25f}));
}

TEST_F(NodeLifecycle, ActionRunWhileOutsideAndAddedToTheTreeInTheSameFrameStepsNextFrame)
{
    ProbeRecord& record = newRecord();
    Node* node = new Node();
    node->runAction(Probe::create(1.0f, &record));
    root->addChild(node);
    node->release();
    stepFrame(0.125f);
    // Exactly one fraction: entering the tree must neither lose the first step nor add a second
    // one.
    EXPECT_EQ(record.fractions, (std::vector<float>{0.125f}));
}

TEST_F(NodeLifecycle, PauseByHandHoldsActionsAndCallbacksUntilResume)
{
    ProbeRecord& record = newRecord();
    int calls = 0;
    Node* node = addNode();
    node->runAction(Probe::create(1.0f, &record));
    node->schedule("count", [&](float) { ++calls; });
    stepFrame(0.125f);
    node->pauseSchedulerAndActions();
    stepFrame(0.125f);
    stepFrame(0.125f);
    EXPECT_EQ(record.fractions.size(), 1u);
    // One pause has to hold both the actions and the scheduled callbacks, which is why each is
    // checked.
    EXPECT_EQ(calls, 1);
    node->resumeSchedulerAndActions();
    stepFrame(0.125f);
    EXPECT_EQ(record.fractions, (std::vector<float>{0.125f, 0.25f}));
    EXPECT_EQ(calls, 2);
}

TEST_F(NodeLifecycle, PauseByHandWithoutActionsAlsoHoldsActionsRunLater)
{
    ProbeRecord& record = newRecord();
    Node* node = addNode();
    // The node has no action yet, so the pause must be remembered for the node itself and not on
    // an action.
    node->pauseSchedulerAndActions();
    node->runAction(Probe::create(1.0f, &record));
    stepFrame(0.125f);
    EXPECT_TRUE(record.fractions.empty());
    node->resumeSchedulerAndActions();
    stepFrame(0.125f);
    EXPECT_EQ(record.fractions, (std::vector<float>{0.125f}));
}

TEST_F(NodeLifecycle, PausedNodeWhoseLastActionEndsStaysPausedForItsNextAction)
{
    ProbeRecord& first = newRecord();
    ProbeRecord& second = newRecord();
    Node* node = addNode();
    node->runAction(Probe::create(0.125f, &first));
    stepFrame(0.125f);
    // The first action must be over here, so that the pause below reaches a node that once had
    // actions and now has none.
    ASSERT_EQ(first.stops, 1);
    node->pauseSchedulerAndActions();
    node->runAction(Probe::create(1.0f, &second));
    stepFrame(0.125f);
    EXPECT_TRUE(second.fractions.empty());
}

TEST_F(NodeLifecycle, DestroyedNodeStopsItsActionsAndCallbacks)
{
    ProbeRecord& record = newRecord();
    Node* node = new Node();
    // Entering by hand makes the node run without a parent, so the release below drops its last
    // reference.
    node->onEnter();
    node->runAction(Sequence::create({Probe::create(1.0f, &record), Probe::create(1.0f, &newRecord())}));
    node->schedule("tick", [](float) {});
    stepFrame(0.125f);
    // The scheduler is shared, so the count is compared with its earlier value and not with a
    // fixed number.
    const std::size_t callbacks = Scheduler::shared().callbackCount();
    node->release();
    EXPECT_EQ(record.stops, 1);
    // The second part of the sequence was never reached, and stopping the first must not start it.
    EXPECT_EQ(records.back().starts, 0);
    EXPECT_EQ(Scheduler::shared().callbackCount(), callbacks - 1);
    stepFrame(0.125f);
    EXPECT_EQ(record.fractions.size(), 1u);
}
