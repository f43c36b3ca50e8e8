// Sequence, Spawn, Repeat and RepeatForever: when parts start, step and
// stop, and how the time left over by a part carries on. Durations and dt
// are sums of powers of two, so every fraction below is exact.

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

class ActionComposites : public ActionWorld
{
protected:
    // Steps one frame and returns what it logged.
    std::vector<std::string> frame(const float dt)
    {
        // Clearing first leaves out what runAction() or an earlier frame logged. The log isn't
        // cleared afterwards, so a test can still look at what a later stopAllActions() adds to
        // it.
        log.clear();
        stepFrame(dt);
        return log;
    }
    Probe* probe(const float seconds, const char* name)
    {
        // Each probe has its own record for its counts, but all of them write to the one log,
        // which is what shows the order of events between parts.
        return Probe::create(seconds, &newRecord(), &log, name);
    }
};

using Log = std::vector<std::string>;

}  // namespace

TEST_F(ActionComposites, SequenceStartsItsFirstElementWhenItStartsAndCarriesLeftoverIntoTheNext)
{
    Node* node = addNode();
    Sequence* sequence = Sequence::create({probe(0.25f, "a"), probe(0.5f, "b")});
    EXPECT_EQ(sequence->duration(), 0.75f);
    node->runAction(sequence);
    // The first part starts inside runAction(), before any frame is stepped.
    EXPECT_EQ(log, (Log{"a start"}));
    // 0.375: a ends at 0.25, b starts and gets the 0.125 left over.
    EXPECT_EQ(frame(0.375f), (Log{"a 1", "a stop", "b start", "b 0.25"}));
    // b was 0.125 s in, and 0.375 more makes its full 0.5.
    EXPECT_EQ(frame(0.375f), (Log{"b 1", "b stop"}));
    EXPECT_EQ(node->runningActionCount(), 0u);
    EXPECT_EQ(frame(0.375f), Log{});
}

TEST_F(ActionComposites, TwoDelaysOfATenthSteppedByOneAndAHalfTenths)
{
    ProbeRecord& first = newRecord();
    ProbeRecord& second = newRecord();
    Node* node = addNode();
    node->runAction(Sequence::create({Probe::create(0.1f, &first), Probe::create(0.1f, &second)}));
    stepFrame(0.15f);
    // The step is longer than the part, but the part sees 1, not 1.5; the excess goes to the next
    // part.
    EXPECT_EQ(first.fractions, (std::vector<float>{1.0f}));
    EXPECT_EQ(first.stops, 1);
    ASSERT_EQ(second.fractions.size(), 1u);
    // 0.1 and 0.15 have no exact binary form, so the time left over is only close to 0.05.
    EXPECT_NEAR(second.fractions[0], 0.5f, 1e-5f) << "the second is 0.05 s in";
    stepFrame(0.15f);
    // 0.3 s have passed in total, more than the two parts need, so the last fraction is exactly 1
    // again.
    EXPECT_EQ(second.fractions.back(), 1.0f);
    EXPECT_EQ(second.stops, 1);
    EXPECT_EQ(node->runningActionCount(), 0u);
}

TEST_F(ActionComposites, ElementThatEndsWithNothingLeftOverHandsTheNextAFirstUpdateOfZero)
{
    Node* node = addNode();
    node->runAction(Sequence::create(
        {probe(0.25f, "a"), CallFunc::create([this] { log.push_back("call"); }), probe(0.25f, "b")}));
    // a uses up the whole frame and the call takes no time, so b starts in the same frame with
    // nothing to spend. Its update of 0 puts its starting state in place without waiting a frame.
    EXPECT_EQ(frame(0.25f), (Log{"a 1", "a stop", "call", "b start", "b 0"}));
    EXPECT_EQ(frame(0.25f), (Log{"b 1", "b stop"}));
}

TEST_F(ActionComposites, SequenceOfInstantActionsRunsThemAllInItsFirstStep)
{
    Node* node = addNode();
    // Starting hidden makes the callback's "visible" proof that Show ran before it, and the hidden
    // node at the end proof that Hide ran after it.
    node->setVisible(false);
    node->runAction(Sequence::create({Show::create(), CallFunc::create([this](Node* n) {
                                          log.push_back(n->isVisible() ? "visible" : "hidden");
                                      }),
                                      Hide::create()}));
    EXPECT_EQ(frame(1.0f / 60), (Log{"visible"}));
    EXPECT_FALSE(node->isVisible());
    EXPECT_EQ(node->runningActionCount(), 0u);
}

TEST_F(ActionComposites, RepeatRestartsForEveryRoundAndCarriesLeftover)
{
    Node* node = addNode();
    Repeat* repeat = Repeat::create(probe(0.25f, "a"), 3);
    EXPECT_EQ(repeat->duration(), 0.75f);
    node->runAction(repeat);
    EXPECT_EQ(log, (Log{"a start"}));
    // The first round leaves 0.125 s over, which is half of the next round's 0.25.
    EXPECT_EQ(frame(0.375f), (Log{"a 1", "a stop", "a start", "a 0.5"}));
    // 0.125 + 0.375 = 0.5: the second round ends with 0.25 over, which is
    // exactly the third round.
    EXPECT_EQ(frame(0.375f), (Log{"a 1", "a stop", "a start", "a 1", "a stop"}));
    EXPECT_EQ(node->runningActionCount(), 0u);
    // All rounds run the same probe, so its one record counts three starts, each matched by a
    // stop.
    EXPECT_EQ(records.front().starts, 3);
    EXPECT_EQ(records.front().stops, 3);
}

TEST_F(ActionComposites, RepeatForeverCarriesLeftoverIntoEveryRound)
{
    Node* node = addNode();
    node->runAction(RepeatForever::create(probe(0.25f, "a")));
    EXPECT_EQ(frame(0.375f), (Log{"a 1", "a stop", "a start", "a 0.5"}));
    // 0.125 + 0.375 = 0.5 completes two rounds with nothing left over. Where Repeat would be
    // finished, this starts another round at once and updates it with 0.
    EXPECT_EQ(frame(0.375f), (Log{"a 1", "a stop", "a start", "a 1", "a stop", "a start", "a 0"}));
    EXPECT_EQ(frame(0.375f), (Log{"a 1", "a stop", "a start", "a 0.5"}));
    node->stopAllActions();
    // Stopping happens outside a frame, so its "a stop" is added to the log of the last one.
    EXPECT_EQ(log, (Log{"a 1", "a stop", "a start", "a 0.5", "a stop"}));
    // One start comes from runAction(), then one, two and one from the three frames.
    EXPECT_EQ(records.front().starts, 5);
    EXPECT_EQ(records.front().stops, 5);
}

TEST_F(ActionComposites, ZeroLengthActionRepeatsAllRoundsInOneStepButForeverOncePerFrame)
{
    int repeated = 0;
    int forever = 0;
    Node* node = addNode();
    node->runAction(Repeat::create(CallFunc::create([&] { ++repeated; }), 3));
    // A round of no length uses up none of the frame's time, so repeating until the time is spent
    // would never finish. One round per frame is the rule that prevents this.
    node->runAction(RepeatForever::create(CallFunc::create([&] { ++forever; })));
    stepFrame(1.0f / 60);
    EXPECT_EQ(repeated, 3);
    EXPECT_EQ(forever, 1);
    stepFrame(1.0f / 60);
    stepFrame(1.0f / 60);
    // Repeat ended in the first frame, so later frames add nothing to its count.
    EXPECT_EQ(repeated, 3);
    EXPECT_EQ(forever, 3);
}

TEST_F(ActionComposites, SpawnStepsEveryPartEachFrameAndLastsAsLongAsTheLongest)
{
    Node* node = addNode();
    Spawn* spawn = Spawn::create({probe(0.25f, "a"), probe(0.5f, "b")});
    EXPECT_EQ(spawn->duration(), 0.5f);
    node->runAction(Sequence::create({spawn, probe(0.5f, "c")}));
    EXPECT_EQ(log, (Log{"a start", "b start"}));
    // a ends with 0.125 s to spare, but that time goes nowhere because b is still running. b is at
    // 0.375 / 0.5 = 0.75.
    EXPECT_EQ(frame(0.375f), (Log{"a 1", "a stop", "b 0.75"}));
    // b ends at 0.5 with 0.25 over, which c gets.
    EXPECT_EQ(frame(0.375f), (Log{"b 1", "b stop", "c start", "c 0.5"}));
    EXPECT_EQ(frame(0.375f), (Log{"c 1", "c stop"}));
    EXPECT_EQ(node->runningActionCount(), 0u);
}

TEST_F(ActionComposites, NestedCompositesHandLeftoverOutwards)
{
    Node* node = addNode();
    node->runAction(Sequence::create({Repeat::create(probe(0.25f, "a"), 2), probe(0.25f, "b")}));
    EXPECT_EQ(frame(0.375f), (Log{"a 1", "a stop", "a start", "a 0.5"}));
    // The second round of a ends with 0.25 s over. Repeat has no rounds left, so it passes the
    // time out to the sequence, where it is exactly the length of b.
    EXPECT_EQ(frame(0.375f), (Log{"a 1", "a stop", "b start", "b 1", "b stop"}));
    EXPECT_EQ(node->runningActionCount(), 0u);
}

TEST_F(ActionComposites, StoppingACompositeEarlyStopsTheRunningPartsOnce)
{
    Node* node = addNode();
    node->runAction(
        Sequence::create({probe(0.25f, "a"), Spawn::create({probe(0.25f, "b"), probe(1.0f, "c")})}));
    node->runAction(RepeatForever::create(Sequence::create({probe(0.125f, "d"), probe(1.0f, "e")})));
    // After this frame a and d are finished, b and c have started with no time spent, and e has
    // had the 0.125 s that d left over.
    frame(0.25f);
    EXPECT_EQ(frame(0.25f), (Log{"b 1", "b stop", "c 0.25", "e 0.375"}));
    node->stopAllActions();
    // Only c and e were still running. a, b and d had stopped at their own ends and must not be
    // stopped again.
    EXPECT_EQ(log, (Log{"b 1", "b stop", "c 0.25", "e 0.375", "c stop", "e stop"}));
    for (const ProbeRecord& record : records) {
        EXPECT_EQ(record.starts, record.stops);
    }
}

TEST_F(ActionComposites, RepeatForeverOfASequenceEndingInACallFuncThatStopsAllStopsForGood)
{
    int calls = 0;
    Node* node = addNode();
    node->runAction(RepeatForever::create(Sequence::create({probe(0.25f, "a"), CallFunc::create([&](Node* n) {
                                                                ++calls;
                                                                n->stopAllActions();
                                                            })})));
    // The call stops everything with 0.25 s of the frame still unspent. The missing "a start"
    // shows that RepeatForever doesn't use that time for a new round.
    EXPECT_EQ(frame(0.5f), (Log{"a 1", "a stop"}));
    EXPECT_EQ(frame(0.5f), Log{});
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(node->runningActionCount(), 0u);
}

TEST_F(ActionComposites, CallFuncThatStopsAndRerunsItsSequenceRestartsItNextFrame)
{
    Node* node = addNode();
    // Declared before it is created because the callback captures it by reference and needs the
    // finished pointer when it runs.
    Sequence* sequence = nullptr;
    int calls = 0;
    sequence = Sequence::create({probe(0.25f, "a"), CallFunc::create([&](Node* n) {
                                     // Restarting on the first call only lets the second pass get
                                     // through to b.
                                     if (++calls == 1) {
                                         n->stopAllActions();
                                         n->runAction(sequence);
                                     }
                                 }),
                                 probe(0.25f, "b")});
    node->runAction(sequence);
    // The "a start" comes from runAction() inside the callback. The interrupted pass must not go
    // on to b, and the restarted one gets no time in this frame.
    EXPECT_EQ(frame(0.25f), (Log{"a 1", "a stop", "a start"}));
    EXPECT_EQ(frame(0.25f), (Log{"a 1", "a stop", "b start", "b 0"}));
}

namespace {

// One composite to be stopped by its own part while it is in the middle of a step.
struct StopFromInside
{
    const char* name;
    // Wraps the stopping part (and a part that must never start) in the
    // composite under test.
    std::function<Action*(FiniteTimeAction* stopper, FiniteTimeAction* after)> wrap;
};

void PrintTo(const StopFromInside& c, std::ostream* os)
{
    *os << c.name;
}

class CompositeStoppedFromInside : public ActionComposites,
                                   public ::testing::WithParamInterface<StopFromInside>
{
};

}  // namespace

TEST_P(CompositeStoppedFromInside, PartWhoseLastUpdateStopsItsNodeIsStoppedOnceAndNothingStartsAfter)
{
    ProbeRecord& stopper = newRecord();
    ProbeRecord& after = newRecord();
    Node* node = addNode();
    Probe* probe = Probe::create(0.25f, &stopper)->onUpdate([](Node* n, const float fraction) {
        // At fraction 1 the part is finished, so the composite is about to stop it as well. This
        // is where a second stop, or a start of the next part, could slip in.
        if (fraction == 1.0f) {
            n->stopAllActions();
        }
    });
    node->runAction(GetParam().wrap(probe, Probe::create(0.25f, &after)));
    // Spawn starts both parts at once, so this is 1 for Spawn and 0 for the others. Comparing with
    // it lets one test serve every composite.
    const int afterStartsAtRun = after.starts;
    // Runs 0.125 s past the end of the stopper, so there is leftover time that could wrongly start
    // another part or round.
    stepFrame(0.375f);
    stepFrame(0.375f);
    EXPECT_EQ(stopper.starts, 1);
    EXPECT_EQ(stopper.stops, 1);
    EXPECT_EQ(after.starts, afterStartsAtRun) << "nothing starts once the composite is stopped";
    // For Spawn this means the part beside the stopper is stopped too, once for its one start.
    EXPECT_EQ(after.stops, after.starts);
    EXPECT_EQ(node->runningActionCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Composites, CompositeStoppedFromInside,
    ::testing::Values(
        StopFromInside{"Sequence",
                       [](FiniteTimeAction* s, FiniteTimeAction* a) {
                           return Sequence::create({s, a});
                       }},
        StopFromInside{"Spawn",
                       [](FiniteTimeAction* s, FiniteTimeAction* a) {
                           return Spawn::create({s, a});
                       }},
        StopFromInside{"Repeat", [](FiniteTimeAction* s, FiniteTimeAction*) { return Repeat::create(s, 2); }},
        StopFromInside{"RepeatForever",
                       [](FiniteTimeAction* s, FiniteTimeAction*) { return RepeatForever::create(s); }},
        StopFromInside{"NestedSequence",
                       [](FiniteTimeAction* s, FiniteTimeAction* a) {
                           // The stop happens three composites deep, and each level has to notice
                           // it before it carries on.
                           return RepeatForever::create(Sequence::create({Spawn::create({s}), a}));
                       }}),
    [](const ::testing::TestParamInfo<StopFromInside>& info) { return std::string(info.param.name); });
