// Reuse of the actions the create() functions make: an action whose last reference is dropped goes back
// to its class's pool and comes out of the next create() as a new one. What reuse could break: the stop
// that runs once per start, the composites' check for a restart made during a call into a part, and the
// state a reused action starts from.
#include <gtest/gtest.h>

#include "ActionTestProbe.h"
#include "Engine/actions/ActionPool.h"
#include "Engine/actions/Actions.h"
#include "Engine/graphics/Sprite.h"
#include "Engine/runtime/Scheduler.h"

namespace engine::testing {
namespace {

constexpr float kDt = 0.25f;  // exact in binary

class ActionReuse : public ActionWorld
{
};

TEST_F(ActionReuse, ASequenceStoppedAndDroppedComesBackClearedAndStopsOncePerStart)
{
    Node* node = addNode();
    ProbeRecord& first = newRecord();
    int firstCalls = 0;
    auto* sequence = Sequence::create(
        {Probe::create(1.0f, &first), CallFunc::create([&firstCalls] { ++firstCalls; })});
    sequence->setTag(5);
    node->runAction(sequence);
    stepFrame(kDt);
    const unsigned firstStart = sequence->startCount();
    node->stopAllActions();
    EXPECT_EQ(first.stops, 1);
    stepFrame(kDt);  // the drain drops the last reference: back to the pool, its parts let go

    const std::size_t spares = ActionPool<Sequence>::spareCount();
    ASSERT_GT(spares, 0u);
    ProbeRecord& second = newRecord();
    int secondCalls = 0;
    auto* reused = Sequence::create(
        {Probe::create(0.5f, &second), CallFunc::create([&secondCalls] { ++secondCalls; })});
    ASSERT_EQ(reused, sequence) << "the pool hands out the sequence that was dropped last";
    EXPECT_EQ(ActionPool<Sequence>::spareCount(), spares - 1);
    EXPECT_EQ(reused->target(), nullptr);
    EXPECT_FALSE(reused->isRunningOnTarget());
    EXPECT_EQ(reused->tag(), Action::kNoTag);
    EXPECT_EQ(reused->elapsed(), 0.0f);
    EXPECT_FALSE(reused->isDone());
    EXPECT_FLOAT_EQ(reused->duration(), 0.5f);
    EXPECT_EQ(first.stops, 1) << "its old part was let go without another stop";

    node->runAction(reused);
    EXPECT_GT(reused->startCount(), firstStart) << "the start count goes on counting";
    stepFrame(kDt);
    stepFrame(kDt);  // the probe ends at 0.5 s and the call follows in that frame
    EXPECT_EQ(second.starts, 1);
    EXPECT_EQ(second.stops, 1);
    EXPECT_EQ(secondCalls, 1);
    EXPECT_EQ(firstCalls, 0) << "the dropped call never ran";
    EXPECT_EQ(node->runningActionCount(), 0u);
}

TEST_F(ActionReuse, AReusedSequenceStillEndsWhereItsCallStopsItsNode)
{
    Node* node = addNode();
    // A first life that ends naturally, so the sequence goes back to the pool.
    Sequence* first = Sequence::create({DelayTime::create(kDt)});
    node->runAction(first);
    stepFrame(kDt);
    stepFrame(kDt);

    ProbeRecord& after = newRecord();
    Sequence* reused = Sequence::create({CallFunc::create([node] { node->stopAllActions(); }),
                                         Probe::create(1.0f, &after)});
    ASSERT_EQ(reused, first);
    node->runAction(reused);
    stepFrame(kDt);
    EXPECT_EQ(after.starts, 0) << "the sequence saw it was stopped and started nothing more";
    EXPECT_EQ(node->runningActionCount(), 0u);
}

TEST_F(ActionReuse, AReusedSequenceRunAgainByItsCallStartsOverAndGoesNoFurther)
{
    Node* node = addNode();
    Sequence* first = Sequence::create({DelayTime::create(kDt)});
    node->runAction(first);
    stepFrame(kDt);
    stepFrame(kDt);

    ProbeRecord& after = newRecord();
    int calls = 0;
    Sequence* reused = nullptr;
    reused = Sequence::create({CallFunc::create([node, &reused, &calls] {
                                   if (++calls == 1) {
                                       node->stopAllActions();
                                       node->runAction(reused);
                                   }
                               }),
                               Probe::create(1.0f, &after)});
    ASSERT_EQ(reused, first);
    reused->retain();  // the test holds it across the restart
    node->runAction(reused);
    stepFrame(kDt);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(after.starts, 0) << "the restarted sequence is first stepped in the next frame";
    stepFrame(kDt);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(after.starts, 1);
    node->stopAllActions();
    EXPECT_EQ(after.stops, 1);
    reused->release();
}

TEST_F(ActionReuse, ARepeatedRunOfPooledActionsMovesExactlyAsNewOnes)
{
    // Twice the same script: the second run takes every action from the pools.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        Node* node = addNode();
        node->setPosition(0.0f, 0.0f);
        node->runAction(Sequence::create({MoveBy::create(0.5f, {8, 4}), DelayTime::create(kDt),
                                          Spawn::create({MoveBy::create(0.5f, {-4, 0}), ScaleTo::create(kDt, 2.0f)}),
                                          Repeat::create(MoveBy::create(kDt, {1, 1}), 2)}));
        stepFrame(kDt);
        EXPECT_FLOAT_EQ(node->position().x, 4.0f);
        for (int i = 0; i < 4; ++i) {
            stepFrame(kDt);
        }
        EXPECT_FLOAT_EQ(node->position().x, 4.0f);
        EXPECT_FLOAT_EQ(node->scale(), 2.0f);
        stepFrame(kDt);
        stepFrame(kDt);
        EXPECT_FLOAT_EQ(node->position().x, 6.0f);
        EXPECT_FLOAT_EQ(node->position().y, 6.0f);
        EXPECT_EQ(node->runningActionCount(), 0u);
        root->removeChild(node);
        stepFrame(kDt);
    }
}

TEST_F(ActionReuse, ANodeMadeAgainFromThePoolCarriesNoActionsCallbacksOrPause)
{
    // A node and a sprite, each paused by hand with an action and a callback, then dropped.
    Node* const nodes[] = {Node::create(), Sprite::create()};
    int calls = 0;
    for (Node* const node : nodes) {
        node->retain();
        node->setTag(3);
        node->setPosition(5.0f, 6.0f);
        node->runAction(MoveBy::create(1.0f, {10, 0}));
        node->schedule("tick", [&calls](float) { ++calls; });
        node->pauseSchedulerAndActions();
    }
    stepFrame(kDt);
    for (Node* const node : nodes) {
        node->release();
    }

    Node* const node = Node::create();
    Sprite* const sprite = Sprite::create();
    ASSERT_EQ(node, nodes[0]) << "the plain node came back from the pool";
    ASSERT_EQ(sprite, nodes[1]) << "the sprite came back from the pool";
    for (Node* const reused : {node, static_cast<Node*>(sprite)}) {
        EXPECT_EQ(reused->runningActionCount(), 0u);
        EXPECT_FALSE(ActionManager::shared().isTargetPaused(reused));
        EXPECT_FALSE(Scheduler::shared().isTargetPaused(reused));
        EXPECT_EQ(reused->tag(), Node::kNoTag);
        EXPECT_EQ(reused->position(), Point(0.0f, 0.0f));
        EXPECT_EQ(reused->parent(), nullptr);
    }
    EXPECT_EQ(sprite->anchorPoint(), Point(0.5f, 0.5f)) << "as a new sprite";
    EXPECT_EQ(sprite->texture(), nullptr);

    // An action run on it now moves it in the next frame, as on a new node in the scene.
    root->addChild(node);
    node->runAction(MoveBy::create(kDt, {4, 0}));
    stepFrame(kDt);
    EXPECT_FLOAT_EQ(node->position().x, 4.0f);
    EXPECT_EQ(calls, 0) << "the old callbacks were unscheduled";
}

}  // namespace
// A pool sized ahead hands out the actions it made and makes no new one until they are used up.
TEST_F(ActionReuse, AReservedPoolHandsOutItsSpares)
{
    ActionPool<RotateBy>::reserve(ActionPool<RotateBy>::spareCount() + 3);
    const std::size_t spares = ActionPool<RotateBy>::spareCount();
    ASSERT_GE(spares, 3u);
    RotateBy* const first = RotateBy::create(1.0f, 90.0f);
    RotateBy::create(1.0f, 90.0f);
    EXPECT_EQ(ActionPool<RotateBy>::spareCount(), spares - 2);
    EXPECT_FLOAT_EQ(first->duration(), 1.0f);
    AutoreleasePool::shared().drain();
    EXPECT_EQ(ActionPool<RotateBy>::spareCount(), spares);
}

}  // namespace engine::testing
