// How the action manager steps actions: first step, update counts, one
// stop() per start, order, and changes made during a step.

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "ActionTestProbe.h"
#include "Engine/actions/Actions.h"
#include "Engine/scene/Node.h"

using namespace engine;
using namespace engine::testing;

namespace {

// Adds nothing to ActionWorld; the subclass gives the tests their suite name. The records and the
// log live in the fixture and not in the test body, because TearDown still stops running probes,
// which write to both.
class ActionStepping : public ActionWorld
{
};

// A duration and a frame step, both in seconds. Their ratio sets the frame count: 1.0 by 0.4 takes
// 3 frames.
struct DurationCase
{
    float seconds;
    float dt;
};

// googletest finds this by argument-dependent lookup, so it must stay in the namespace of
// DurationCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const DurationCase& c, std::ostream* os)
{
    *os << c.seconds << " s by " << c.dt;
}

class UpdateCounts : public ActionStepping, public ::testing::WithParamInterface<DurationCase>
{
};

}  // namespace

// Steps a probe frame by frame to its expected end and then three frames beyond it. With 0.5 s by
// 0.125 s the record must read 0.25, 0.5, 0.75, 1, with the stop in frame 4.
TEST_P(UpdateCounts, OneUpdatePerFrameLastIsExactlyOneThenOneStop)
{
    const auto [seconds, dt] = GetParam();
    // Counted by the same float summing the engine does, not by dividing: in float, adding 1/60
    // repeatedly can reach the duration a frame sooner or later than the quotient suggests.
    const int frames = framesToEnd(seconds, dt);
    ProbeRecord& record = newRecord();
    // runAction() starts the probe inside the call, which is why one start is expected before any
    // frame has run.
    addNode()->runAction(Probe::create(seconds, &record));
    EXPECT_EQ(record.starts, 1);
    EXPECT_TRUE(record.fractions.empty()) << "the first step waits for the next action phase";

    for (int frame = 1; frame <= frames; ++frame) {
        // Checked before each step, so a stop is accepted only from the last step onwards.
        EXPECT_EQ(record.stops, 0) << "frame " << frame;
        stepFrame(dt);
        // An assert, because back() and front() further down need a record that is not empty.
        ASSERT_EQ(record.fractions.size(), static_cast<std::size_t>(frame));
    }
    EXPECT_EQ(record.stops, 1) << "stop() at the natural end, in the frame of the last update";
    // A finished action that was still held by the manager would show here as a further update or
    // a second stop.
    for (int extra = 0; extra < 3; ++extra) {
        stepFrame(dt);
    }
    EXPECT_EQ(record.fractions.size(), static_cast<std::size_t>(frames)) << "no update after the last";
    EXPECT_EQ(record.stops, 1);

    // Compared exactly: the last update has to be 1 even when the time overshoots. For 0.1 s by
    // 0.15 s the plain quotient would be 1.5.
    EXPECT_EQ(record.fractions.back(), 1.0f);
    // Written as i + 1 < size() because size() - 1 would wrap round on an empty vector. The last
    // fraction is left out of the below-1 check but still has to exceed the one before it.
    for (std::size_t i = 0; i + 1 < record.fractions.size(); ++i) {
        EXPECT_LT(record.fractions[i], 1.0f);
        EXPECT_LT(record.fractions[i], record.fractions[i + 1]);
    }
    // With a single frame the first update is also the last and reads 1, not dt / seconds; for a
    // zero duration that quotient would divide by zero.
    if (frames > 1) {
        EXPECT_FLOAT_EQ(record.fractions.front(), dt / seconds) << "the first step advances by the full dt";
    }
}

// Covers zero length, a duration of exactly one frame, a step longer than the action (0.1 by
// 0.15), a step that does not divide it (1.0 by 0.4), and 0.5 by 0.125, which float holds exactly.
INSTANTIATE_TEST_SUITE_P(Durations, UpdateCounts,
                         ::testing::Values(DurationCase{0.0f, 1.0f / 60}, DurationCase{1.0f / 60, 1.0f / 60},
                                           DurationCase{0.1f, 1.0f / 60}, DurationCase{0.3f, 1.0f / 60},
                                           DurationCase{0.5f, 1.0f / 60}, DurationCase{1.0f, 1.0f / 60},
                                           DurationCase{2.0f, 1.0f / 60}, DurationCase{0.3f, 1.0f / 30},
                                           DurationCase{0.5f, 0.125f}, DurationCase{0.1f, 0.15f},
                                           DurationCase{0.0f, 0.4f}, DurationCase{1.0f, 0.4f}));

// Checks framesToEnd() itself against counts made by hand. The parameterized test takes its
// expected values from it, so an error there could otherwise agree with the same error in the
// engine.
TEST_F(ActionStepping, FrameCountsOfExactDurations)
{
    // Worked out by hand: 0.5 s in steps of 0.125 s is 4 frames; 1 s in
    // steps of 0.4 s is 3 (0.4, 0.8, 1.2); zero length is 1.
    EXPECT_EQ(framesToEnd(0.5f, 0.125f), 4);
    EXPECT_EQ(framesToEnd(1.0f, 0.4f), 3);
    EXPECT_EQ(framesToEnd(0.0f, 1.0f / 60), 1);
    ProbeRecord& record = newRecord();
    addNode()->runAction(Probe::create(1.0f, &record));
    for (int i = 0; i < 3; ++i) {
        stepFrame(0.4f);
    }
    ASSERT_EQ(record.fractions.size(), 3u);
    EXPECT_FLOAT_EQ(record.fractions[0], 0.4f);
    EXPECT_FLOAT_EQ(record.fractions[1], 0.8f);
    // The elapsed 1.2 s is cut to the duration, so the comparison can be exact, unlike the two
    // before it.
    EXPECT_EQ(record.fractions[2], 1.0f);
}

// ---------------------------------------------------------------- early stops

namespace {

// One way of ending an action before its time, called between frames.
struct EarlyStop
{
    // Becomes the last part of the test's name, so it must be unique and made of letters and
    // digits.
    const char* name;
    // Stops the probe (tag 7) on its node (tag 3), which the root holds.
    std::function<void(Node* root, Node* node, Action* probe)> stop;
};

void PrintTo(const EarlyStop& c, std::ostream* os)
{
    *os << c.name;
}

class EarlyStops : public ActionStepping, public ::testing::WithParamInterface<EarlyStop>
{
};

}  // namespace

// Two steps of 0.125 s bring the 1 s probe to 0.25, so it is stopped in mid-run. Four more frames
// must then add no update, and the later death of the node must add no stop.
TEST_P(EarlyStops, StopRunsOnceAndNoUpdateFollows)
{
    ProbeRecord& record = newRecord();
    Node* node = addNode(3);
    Action* probe = node->runAction(Probe::create(1.0f, &record));
    probe->setTag(7);
    // Some of the cases destroy the node, after which the raw pointer must not be used; the handle
    // tells whether it is still there.
    WeakHandle<Node> weak(node);
    stepFrame(0.125f);
    stepFrame(0.125f);
    ASSERT_EQ(record.fractions.size(), 2u);

    GetParam().stop(root, node, probe);
    EXPECT_EQ(record.stops, 1);
    for (int i = 0; i < 4; ++i) {
        stepFrame(0.125f);
    }
    EXPECT_EQ(record.fractions.size(), 2u);
    // Whatever is left of the node dies now: no second stop.
    if (Node* alive = weak.get()) {
        // Reached in the cases that leave the node in the tree. Removing it lets go of the root's
        // reference and makes the node clean up once more, with the probe already stopped.
        alive->removeFromParent();
    }
    // Lets go of anything the removal left in the pool before the handle is checked.
    AutoreleasePool::shared().drain();
    EXPECT_FALSE(weak);
    EXPECT_EQ(record.stops, 1);
}

// Each lambda gets the root, the node and the probe and leaves unnamed what it does not need. The
// last argument builds the test names from EarlyStop::name in place of running numbers.
INSTANTIATE_TEST_SUITE_P(
    Ways, EarlyStops,
    ::testing::Values(
        EarlyStop{"StopAll", [](Node*, Node* node, Action*) { node->stopAllActions(); }},
        EarlyStop{"StopByTag", [](Node*, Node* node, Action*) { node->stopActionByTag(7); }},
        EarlyStop{"StopAction", [](Node*, Node* node, Action* probe) { node->stopAction(probe); }},
        EarlyStop{"RemovalWithCleanup", [](Node* root, Node*, Action*) { root->removeChildByTag(3, true); }},
        EarlyStop{"Cleanup", [](Node*, Node* node, Action*) { node->cleanup(); }},
        EarlyStop{"ParentCleanup", [](Node* root, Node*, Action*) { root->cleanup(); }},
        EarlyStop{"Destruction",
                  [](Node*, Node* node, Action*) {
                      // The root gives up its reference
                      // without cleanup; the last one goes.
                      node->retain();
                      // The retain above brings the count to 2, so this call takes it to 1 and the
                      // node outlives its own member function.
                      node->removeFromParent(false);
                      // The count reaches 0 here, so the stop has to come from the node's
                      // destruction: the removal was told not to clean up.
                      node->release();
                  }}),
    [](const ::testing::TestParamInfo<EarlyStop>& info) { return std::string(info.param.name); });

// Zero is an ordinary tag here, not a mark for "no tag": it must be found, and stopping it must
// leave tag 1 running.
TEST_F(ActionStepping, StopByTagFindsTagZeroAndLeavesOtherTags)
{
    ProbeRecord& zero = newRecord();
    ProbeRecord& other = newRecord();
    Node* node = addNode();
    node->runAction(Probe::create(1.0f, &zero))->setTag(0);
    node->runAction(Probe::create(1.0f, &other))->setTag(1);
    EXPECT_EQ(node->runningActionCount(), 2u);
    EXPECT_NE(node->actionByTag(0), nullptr);
    node->stopActionByTag(0);
    stepFrame(0.125f);
    EXPECT_EQ(zero.stops, 1);
    EXPECT_EQ(other.stops, 0);
    EXPECT_EQ(other.fractions.size(), 1u);
    EXPECT_EQ(node->runningActionCount(), 1u);
    EXPECT_EQ(node->actionByTag(0), nullptr);
}

// ---------------------------------------------------------------- order

TEST_F(ActionStepping, NodesStepInOrderOfTheirFirstRunningActionAndActionsInRunOrder)
{
    // One record serves all the probes, as this test looks only at the order in the log.
    ProbeRecord& r = newRecord();
    Node* a = addNode();
    Node* b = addNode();
    Node* c = addNode();
    // The nodes were added as a, b, c but first run something in the order c, b, a, with the runs
    // of b and a interleaved. Order by child, by node and by single run would therefore give three
    // different logs.
    c->runAction(Probe::create(0.125f, &r, &log, "c1"));
    b->runAction(Probe::create(1.0f, &r, &log, "b1"));
    a->runAction(Probe::create(1.0f, &r, &log, "a1"));
    b->runAction(Probe::create(1.0f, &r, &log, "b2"));
    a->runAction(Probe::create(1.0f, &r, &log, "a2"));
    // Drops the "start" lines that runAction() has just written.
    log.clear();
    stepFrame(0.125f);
    EXPECT_EQ(log,
              (std::vector<std::string>{"c1 1", "c1 stop", "b1 0.125", "b2 0.125", "a1 0.125", "a2 0.125"}));

    // c lost its last action: its new one puts it at the back. b keeps its
    // place; its new action goes behind its others.
    c->runAction(Probe::create(1.0f, &r, &log, "c2"));
    // Run after c2 and yet stepped before a's probes, because b never ran out of actions and so
    // kept its place.
    b->runAction(Probe::create(1.0f, &r, &log, "b3"));
    log.clear();
    stepFrame(0.125f);
    EXPECT_EQ(log,
              (std::vector<std::string>{"b1 0.25", "b2 0.25", "b3 0.125", "a1 0.25", "a2 0.25", "c2 0.125"}));
}

TEST_F(ActionStepping, NodeWhoseLastActionEndedInTheStepJoinsAtTheBackWhenItGetsOneInThatStep)
{
    ProbeRecord& r = newRecord();
    Node* a = addNode();
    Node* b = addNode();
    Node* c = addNode();
    a->runAction(Probe::create(0.125f, &r, &log, "a1"));
    b->runAction(Probe::create(1.0f, &r, &log, "b1"));
    c->runAction(Probe::create(1.0f, &r, &log, "c1"));
    // Later in the same step, after a's probe ended.
    c->runAction(CallFunc::create([&] { a->runAction(Probe::create(1.0f, &r, &log, "a2")); }));
    log.clear();
    stepFrame(0.125f);
    // a1 lasts exactly one step, so a has no action left when c's callback runs. a2 starts at once
    // but shows no fraction in this frame.
    EXPECT_EQ(log, (std::vector<std::string>{"a1 1", "a1 stop", "b1 0.125", "c1 0.125", "a2 start"}));
    log.clear();
    stepFrame(0.125f);
    // Had a kept its old place, "a2 0.125" would come first.
    EXPECT_EQ(log, (std::vector<std::string>{"b1 0.25", "c1 0.25", "a2 0.125"}));
}

// ---------------------------------------------------------------- changes during the step

TEST_F(ActionStepping, ActionRunDuringAStepIsFirstSteppedNextFrameByTheFullDt)
{
    ProbeRecord& r = newRecord();
    Node* early = addNode();
    Node* runner = addNode();
    Node* late = addNode();
    early->runAction(Probe::create(1.0f, &r, &log, "e1"));
    // The runner stands between the two nodes: early has been stepped when the callback runs, late
    // has not. The new action has to wait for the next frame in both.
    runner->runAction(CallFunc::create([&] {
        early->runAction(Probe::create(1.0f, &r, &log, "e2"));
        late->runAction(Probe::create(1.0f, &r, &log, "l2"));
    }));
    late->runAction(Probe::create(1.0f, &r, &log, "l1"));
    log.clear();
    stepFrame(0.25f);
    EXPECT_EQ(log, (std::vector<std::string>{"e1 0.25", "e2 start", "l2 start", "l1 0.25"}));
    log.clear();
    stepFrame(0.25f);
    // e2 and l2 read 0.25, one whole step behind e1 and l1: the time before they started is not
    // made up.
    EXPECT_EQ(log, (std::vector<std::string>{"e1 0.5", "e2 0.25", "l1 0.5", "l2 0.25"}));
}

TEST_F(ActionStepping, ActionStoppedByAnEarlierOneInTheStepIsNotSteppedAgain)
{
    ProbeRecord& later = newRecord();
    ProbeRecord& otherNode = newRecord();
    Node* node = addNode();
    Node* other = addNode();
    // Runs before the probe behind it and before the other node, so both are stopped while still
    // waiting for their turn in this step.
    node->runAction(CallFunc::create([&] {
        node->stopActionByTag(5);
        other->stopAllActions();
    }));
    node->runAction(Probe::create(1.0f, &later))->setTag(5);
    other->runAction(Probe::create(1.0f, &otherNode));
    stepFrame(0.125f);
    EXPECT_TRUE(later.fractions.empty());
    EXPECT_TRUE(otherNode.fractions.empty());
    EXPECT_EQ(later.stops, 1);
    EXPECT_EQ(otherNode.stops, 1);
}

TEST_F(ActionStepping, CallFuncThatStopsItsOwnNodesActionsEndsTheSequenceThere)
{
    ProbeRecord& first = newRecord();
    ProbeRecord& never = newRecord();
    ProbeRecord& sibling = newRecord();
    Node* node = addNode();
    // The probe lasts exactly one step, so the callback follows in the same frame and stops the
    // very sequence that is calling it.
    node->runAction(Sequence::create({Probe::create(0.25f, &first, &log, "a"), CallFunc::create([&](Node* n) {
                                          log.push_back("call");
                                          n->stopAllActions();
                                      }),
                                      Probe::create(0.25f, &never, &log, "b")}));
    node->runAction(Probe::create(1.0f, &sibling, &log, "c"));
    log.clear();
    stepFrame(0.25f);
    // The finished element is stopped before the callback runs and not again with the sequence.
    // The sibling is stopped without having had an update, and "b" never starts.
    EXPECT_EQ(log, (std::vector<std::string>{"a 1", "a stop", "call", "c stop"}));
    stepFrame(0.25f);
    stepFrame(0.25f);
    EXPECT_EQ(never.starts, 0);
    EXPECT_EQ(first.stops, 1);
    EXPECT_EQ(sibling.stops, 1);
    EXPECT_EQ(node->runningActionCount(), 0u);
}

TEST_F(ActionStepping, CallFuncThatRemovesItsNodeFromTheTreeIsSafe)
{
    ProbeRecord& after = newRecord();
    ProbeRecord& sibling = newRecord();
    Node* node = addNode();
    WeakHandle<Node> weak(node);
    // The root holds the only reference: removal releases the node inside
    // its own step.
    node->runAction(Sequence::create(
        {CallFunc::create([](Node* n) { n->removeFromParent(); }), Probe::create(1.0f, &after)}));
    node->runAction(Probe::create(1.0f, &sibling));
    stepFrame(0.125f);
    EXPECT_FALSE(weak);
    // The removal cleans up the node, which stops the sequence at the callback. In the next test
    // the node is merely released, and there the sequence goes on.
    EXPECT_EQ(after.starts, 0);
    EXPECT_EQ(sibling.stops, 1);
    EXPECT_TRUE(sibling.fractions.empty());
}

TEST_F(ActionStepping, CallFuncThatReleasesTheLastReferenceOfItsNodeIsSafe)
{
    ProbeRecord& after = newRecord();
    Node* node = new Node();  // our reference goes to the callback
    // This node has no parent to pass the enter on to it, so the test enters it by hand.
    node->onEnter();
    WeakHandle<Node> weak(node);
    // The callback gives up the test's reference while the sequence is still running on the node.
    node->runAction(
        Sequence::create({CallFunc::create([](Node* n) { n->release(); }), Probe::create(1.0f, &after)}));
    stepFrame(0.125f);
    // The node lived to the end of its step: the next element started and
    // took its first step with the whole dt (an instant action uses none),
    // then the dying node stopped it.
    EXPECT_FALSE(weak);
    EXPECT_EQ(after.starts, 1);
    EXPECT_EQ(after.fractions, (std::vector<float>{0.125f}));
    EXPECT_EQ(after.stops, 1);
}

TEST_F(ActionStepping, ActionAlreadyRunningIsNotStartedAgain)
{
    ProbeRecord& record = newRecord();
    Node* a = addNode();
    Node* b = addNode();
    Action* probe = a->runAction(Probe::create(1.0f, &record));
    // Stopping the probe below drops the reference held for running it; without this one it would
    // be gone before b could run it.
    const ScopedRetain keep(probe);
    // Both calls must be ignored while the probe runs on a, whether they come from another node or
    // from a itself.
    b->runAction(probe);
    a->runAction(probe);
    EXPECT_EQ(record.starts, 1);
    EXPECT_EQ(a->runningActionCount(), 1u);
    EXPECT_EQ(b->runningActionCount(), 0u);
    stepFrame(0.125f);
    EXPECT_EQ(record.fractions.size(), 1u);

    // Once stopped it may run again, from the start.
    a->stopAllActions();
    b->runAction(probe);
    EXPECT_EQ(record.starts, 2);
    stepFrame(0.125f);
    // Reads 0.125 and not 0.25: the elapsed time went back to zero with the second start.
    EXPECT_EQ(record.fractions.back(), 0.125f);
}
