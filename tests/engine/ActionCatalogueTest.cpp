// End values and in-between values of the action catalogue, and jump
// heights.

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "ActionTestProbe.h"
#include "Engine/actions/Actions.h"
#include "Engine/scene/Node.h"

using namespace engine;
using namespace engine::testing;

namespace {

// A node showing a percentage, as the progress timer will.
class PercentNode : public Node, public PercentageTarget
{
public:
    void setPercentage(const float percent) override { m_percent = percent; }
    float percentage() const override { return m_percent; }

private:
    // Starts away from 0, 20 and 80, the values the progress cases set, so an action that writes
    // nothing is noticed. ProgressTo also starts from here: a quarter of the way to 0 it must read
    // 99.9 * 0.75.
    float m_percent = 99.9f;
};

// Every node starts from the same state.
void setStartState(Node& node)
{
    // The expected values in both tables are worked out from these numbers, so changing one here
    // means reworking the cases that use it. The two scales differ so that a mixed-up axis shows,
    // and opacity 200 leaves both FadeIn and FadeOut some way to go.
    node.setPosition(10, 20);
    node.setScaleX(2.0f);
    node.setScaleY(3.0f);
    node.setRotation(30.0f);
    node.setOpacity(200);
    node.setColor({10, 20, 30});
    node.setVisible(true);
}

// One row of the end-value table. It holds a function that makes the action, not the action
// itself, because the table is built before the tests run and each test needs a new action for its
// own node.
struct EndCase
{
    const char* name;
    std::function<Action*()> make;
    // Takes a PercentNode, not a Node, so that the progress cases can read percentage().
    std::function<void(const PercentNode&)> expectEnd;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of EndCase.
// Without it a failing case would be printed as the raw bytes of the struct.
void PrintTo(const EndCase& c, std::ostream* os)
{
    *os << c.name;
}

class ActionEndValues : public ActionWorld, public ::testing::WithParamInterface<EndCase>
{
};

void expectPosition(const Node& node, const float x, const float y)
{
    // Compares exactly, without a tolerance: an action has to land on its end value, not merely
    // come near it through rounded steps.
    EXPECT_EQ(node.position().x, x);
    EXPECT_EQ(node.position().y, y);
}

}  // namespace

TEST_P(ActionEndValues, EndsExactlyOnItsEndValue)
{
    auto* node = new PercentNode();
    root->addChild(node);
    // Gives up the reference that came with new. From here on root keeps the node alive, so this
    // must come after addChild().
    node->release();
    setStartState(*node);
    // Comes after setStartState() because an action takes its starting values from the node when
    // it starts, and running it starts it.
    node->runAction(GetParam().make());
    // Half a second takes about 30 frames, and instant actions end sooner. The limit of 1000
    // frames makes an action that never ends fail at the assertion below instead of hanging the
    // test. 1/60 has no exact binary form, so the steps needn't add up to the duration, yet the
    // end value must still be exact.
    for (int frame = 0; frame < 1000 && node->runningActionCount() > 0; ++frame) {
        stepFrame(1.0f / 60);
    }
    ASSERT_EQ(node->runningActionCount(), 0u);
    GetParam().expectEnd(*node);
}

INSTANTIATE_TEST_SUITE_P(
    Catalogue, ActionEndValues,
    ::testing::Values(EndCase{"MoveTo",
                              [] {
                                  // Neither coordinate has an exact float form, so computing start
                                  // + (end - start) could miss the target by a rounding error,
                                  // which the exact comparison would report.
                                  return MoveTo::create(0.5f, {100.3f, -50.7f});
                              },
                              [](const PercentNode& n) { expectPosition(n, 100.3f, -50.7f); }},
                      EndCase{"MoveBy",
                              [] {
                                  // The offset is added to the start: 10 + 5 = 15 and 20 - 7 = 13.
                                  return MoveBy::create(0.5f, {5, -7});
                              },
                              [](const PercentNode& n) { expectPosition(n, 15, 13); }},
                      EndCase{"JumpTo",
                              [] {
                                  // The third hop lands as the action ends, so nothing of the
                                  // height of 30 may remain in the final y.
                                  return JumpTo::create(0.5f, {40.1f, 60.7f}, 30, 3);
                              },
                              [](const PercentNode& n) { expectPosition(n, 40.1f, 60.7f); }},
                      EndCase{"JumpBy",
                              [] {
                                  return JumpBy::create(0.5f, {5, -7}, 30, 3);
                              },
                              [](const PercentNode& n) { expectPosition(n, 15, 13); }},
                      EndCase{"ScaleToUniform", [] { return ScaleTo::create(0.5f, 0.7f); },
                              [](const PercentNode& n) {
                                  // A single argument sets both axes, although they start at 2 and
                                  // 3.
                                  EXPECT_EQ(n.scaleX(), 0.7f);
                                  EXPECT_EQ(n.scaleY(), 0.7f);
                              }},
                      EndCase{"ScaleToPerAxis", [] { return ScaleTo::create(0.5f, 0.3f, 1.7f); },
                              [](const PercentNode& n) {
                                  EXPECT_EQ(n.scaleX(), 0.3f);
                                  EXPECT_EQ(n.scaleY(), 1.7f);
                              }},
                      EndCase{"ScaleByUniform", [] { return ScaleBy::create(0.5f, 2.0f); },
                              [](const PercentNode& n) {
                                  // The factor multiplies each axis's own start: 2 * 2 = 4 and 3 *
                                  // 2 = 6, so the proportions are kept.
                                  EXPECT_EQ(n.scaleX(), 4.0f);
                                  EXPECT_EQ(n.scaleY(), 6.0f);
                              }},
                      EndCase{"ScaleByPerAxis", [] { return ScaleBy::create(0.5f, 0.5f, 2.0f); },
                              [](const PercentNode& n) {
                                  // x halves from 2 to 1 while y doubles from 3 to 6.
                                  EXPECT_EQ(n.scaleX(), 1.0f);
                                  EXPECT_EQ(n.scaleY(), 6.0f);
                              }},
                      EndCase{"RotateTo", [] { return RotateTo::create(0.5f, -90.3f); },
                              [](const PercentNode& n) { EXPECT_EQ(n.rotation(), -90.3f); }},
                      EndCase{"RotateBy", [] { return RotateBy::create(0.5f, 45.0f); },
                              [](const PercentNode& n) { EXPECT_EQ(n.rotation(), 75.0f); }},
                      EndCase{"FadeTo", [] { return FadeTo::create(0.5f, 80); },
                              [](const PercentNode& n) { EXPECT_EQ(n.opacity(), 80); }},
                      EndCase{"FadeIn", [] { return FadeIn::create(0.5f); },
                              [](const PercentNode& n) { EXPECT_EQ(n.opacity(), 255); }},
                      EndCase{"FadeOut", [] { return FadeOut::create(0.5f); },
                              [](const PercentNode& n) { EXPECT_EQ(n.opacity(), 0); }},
                      EndCase{"TintTo",
                              [] {
                                  return TintTo::create(0.5f, {200, 100, 0});
                              },
                              [](const PercentNode& n) {
                                  // Red and green rise from 10 and 20 while blue falls from 30, so
                                  // both directions are covered in one case.
                                  EXPECT_EQ(n.color(), (Color3{200, 100, 0}));
                              }},
                      EndCase{"Hide", [] { return Hide::create(); },
                              [](const PercentNode& n) { EXPECT_FALSE(n.isVisible()); }},
                      EndCase{"ShowAfterHide",
                              [] {
                                  // The node starts visible, so Show alone would pass without
                                  // doing anything. Hide first gives it something to undo.
                                  return Sequence::create({Hide::create(), Show::create()});
                              },
                              [](const PercentNode& n) { EXPECT_TRUE(n.isVisible()); }},
                      EndCase{"DelayTimeChangesNothing", [] { return DelayTime::create(0.5f); },
                              [](const PercentNode& n) {
                                  // These are the values from setStartState(), unchanged after the
                                  // half second.
                                  expectPosition(n, 10, 20);
                                  EXPECT_EQ(n.opacity(), 200);
                              }},
                      EndCase{"ProgressTo", [] { return ProgressTo::create(0.5f, 0.0f); },
                              [](const PercentNode& n) { EXPECT_EQ(n.percentage(), 0.0f); }},
                      EndCase{"ProgressFromTo", [] { return ProgressFromTo::create(0.5f, 20.0f, 80.0f); },
                              [](const PercentNode& n) { EXPECT_EQ(n.percentage(), 80.0f); }}),
    [](const ::testing::TestParamInfo<EndCase>& info) { return std::string(info.param.name); });

namespace {

// Like EndCase, but its actions last 1 s, or the check at 0.25 s would not fall at a quarter of
// the way.
struct MidCase
{
    const char* name;
    std::function<Action*()> make;
    std::function<void(const PercentNode&)> expectAtQuarter;
};

void PrintTo(const MidCase& c, std::ostream* os)
{
    *os << c.name;
}

class ActionQuarterValues : public ActionWorld, public ::testing::WithParamInterface<MidCase>
{
};

}  // namespace

TEST_P(ActionQuarterValues, OneQuarterInTheValueIsAQuarterOfTheWay)
{
    auto* node = new PercentNode();
    root->addChild(node);
    node->release();
    setStartState(*node);
    node->runAction(GetParam().make());
    // A quarter of a second is exact in binary, and taking it in one step adds no rounding, so
    // most cases can compare exactly.
    stepFrame(0.25f);
    GetParam().expectAtQuarter(*node);
}

INSTANTIATE_TEST_SUITE_P(
    Catalogue, ActionQuarterValues,
    ::testing::Values(MidCase{"MoveBy",
                              [] {
                                  // 10 + 100 / 4 = 35 and 20 - 40 / 4 = 10.
                                  return MoveBy::create(1.0f, {100, -40});
                              },
                              [](const PercentNode& n) { expectPosition(n, 35, 10); }},
                      MidCase{"MoveTo",
                              [] {
                                  // 10 + (50 - 10) / 4 = 20 and 20 + (60 - 20) / 4 = 30. Counting
                                  // from the origin instead would give 12.5 and 15.
                                  return MoveTo::create(1.0f, {50, 60});
                              },
                              [](const PercentNode& n) { expectPosition(n, 20, 30); }},
                      MidCase{"ScaleTo", [] { return ScaleTo::create(1.0f, 4.0f, 1.0f); },
                              [](const PercentNode& n) {
                                  // The axes meet from opposite sides: 2 + (4 - 2) / 4 = 2.5 and 3
                                  // + (1 - 3) / 4 = 2.5.
                                  EXPECT_EQ(n.scaleX(), 2.5f);
                                  EXPECT_EQ(n.scaleY(), 2.5f);
                              }},
                      MidCase{"RotateBy", [] { return RotateBy::create(1.0f, -40.0f); },
                              [](const PercentNode& n) { EXPECT_EQ(n.rotation(), 20.0f); }},
                      // 200 + (0 - 200) / 4 = 150; 10 + 190 / 4 = 57.5 rounds to 58.
                      MidCase{"FadeOut", [] { return FadeOut::create(1.0f); },
                              [](const PercentNode& n) { EXPECT_EQ(n.opacity(), 150); }},
                      MidCase{"TintTo",
                              [] {
                                  return TintTo::create(1.0f, {200, 0, 30});
                              },
                              [](const PercentNode& n) {
                                  // Green is 20 + (0 - 20) / 4 = 15, and blue already has its
                                  // target value, so it stays at 30.
                                  EXPECT_EQ(n.color(), (Color3{58, 15, 30}));
                              }},
                      MidCase{"ProgressFromTo", [] { return ProgressFromTo::create(1.0f, 20.0f, 80.0f); },
                              [](const PercentNode& n) { EXPECT_EQ(n.percentage(), 35.0f); }},
                      MidCase{"ProgressTo", [] { return ProgressTo::create(1.0f, 0.0f); },
                              [](const PercentNode& n) { EXPECT_FLOAT_EQ(n.percentage(), 99.9f * 0.75f); }}),
    [](const ::testing::TestParamInfo<MidCase>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- jumps

namespace {

class Jumps : public ActionWorld
{
};

}  // namespace

TEST_F(Jumps, EachHopLastsItsShareAndRisesByFourHFOneMinusF)
{
    // 1 s, two hops of 0.5 s, 30 points high, 100 points to the right.
    // At t = k/8 the move has gone 100 k/8; the hop fraction f is the
    // fraction of 2t past its whole part; the rise is 120 f (1 - f).
    struct Expected
    {
        float x;
        float y;
    };
    // For k = 1, f is 0.25 and the rise 120 * 0.25 * 0.75 = 22.5; for k = 2, f is 0.5 and the rise
    // 30. At k = 4 the first hop is over, f is back at 0 and the node is on the ground.
    const Expected expected[] = {{12.5f, 22.5f}, {25.0f, 30.0f}, {37.5f, 22.5f}, {50.0f, 0.0f},
                                 {62.5f, 22.5f}, {75.0f, 30.0f}, {87.5f, 22.5f}, {100.0f, 0.0f}};
    Node* node = addNode();
    node->runAction(JumpBy::create(1.0f, {100, 0}, 30, 2));
    int frame = 1;
    for (const Expected& e : expected) {
        // Eight steps of 1/8 s make exactly 1 s, so the last row is also checked on the frame that
        // ends the action.
        stepFrame(0.125f);
        EXPECT_EQ(node->position().x, e.x) << "frame " << frame;
        EXPECT_EQ(node->position().y, e.y) << "frame " << frame;
        ++frame;
    }
    EXPECT_EQ(node->runningActionCount(), 0u);
}

TEST_F(Jumps, LongJumpInPlaceHopsEveryHalfSecondAndEndsWhereItStarted)
{
    // 240 hops of 30 points over 120 s, no displacement.
    Node* node = addNode();
    node->setPosition(10, 20);
    // The target is the node's own position, so all movement seen here comes from the hops.
    node->runAction(JumpTo::create(120.0f, {10, 20}, 30, 240));
    stepFrame(0.125f);
    stepFrame(0.125f);
    // The top is 20 + 30 = 50. A tolerance is needed because 0.25 / 120 isn't exact in binary, and
    // with 240 hops the rounding error is multiplied.
    EXPECT_NEAR(node->position().y, 50.0f, 1e-3f) << "top of the first hop at 0.25 s";
    stepFrame(0.125f);
    stepFrame(0.125f);
    EXPECT_NEAR(node->position().y, 20.0f, 1e-3f) << "landed at 0.5 s";
    stepFrame(0.125f);
    // 0.625 s is 1.25 hops, so f = 0.25 and y = 20 + 120 * 0.25 * 0.75 = 42.5.
    EXPECT_NEAR(node->position().y, 42.5f, 1e-3f) << "a quarter into the second hop";
    // Five steps are already done, so this brings the total to 960 steps of 0.125 s, exactly 120
    // s.
    for (int frame = 5; frame < 960; ++frame) {
        stepFrame(0.125f);
    }
    EXPECT_EQ(node->runningActionCount(), 0u);
    // Unlike the checks on the way, the end must be exact even after 240 hops.
    expectPosition(*node, 10, 20);
}

TEST_F(Jumps, JumpToGoesFromWhereTheNodeIsWhenItStarts)
{
    Node* node = addNode();
    node->setPosition(0, 0);
    // JumpTo is created while the node is at 0, 0, which is also its target. Had it noted its
    // start then, x would not travel back from 40.
    node->runAction(Sequence::create({MoveBy::create(0.25f, {40, 0}), JumpTo::create(0.5f, {0, 0}, 10, 1)}));
    stepFrame(0.25f);
    expectPosition(*node, 40, 0);
    stepFrame(0.25f);
    // Halfway through the single hop, x is halfway from 40 to 0 and y is at the full height of 10.
    expectPosition(*node, 20, 10);
    stepFrame(0.25f);
    expectPosition(*node, 0, 0);
}

namespace {

class ProgressActions : public ActionWorld
{
};

}  // namespace

TEST_F(ProgressActions, OnANodeWithoutAPercentageItOnlyTakesItsTime)
{
    ProbeRecord& after = newRecord();
    Node* node = addNode();
    node->runAction(Sequence::create({ProgressTo::create(0.25f, 50.0f), Probe::create(0.25f, &after)}));
    // The sequence starts the probe only once ProgressTo has ended, so the one start below shows
    // that the action used its 0.25 s and then finished normally.
    stepFrame(0.25f);
    EXPECT_EQ(after.starts, 1);
}
