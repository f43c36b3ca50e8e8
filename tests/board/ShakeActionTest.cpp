// The shake action and its random range.
#include <gtest/gtest.h>

#include <cmath>

#include "Board/CPlayBoard.h"
#include "Board/CShakeAction.h"
#include "Engine/runtime/Director.h"
#include "Engine/scene/Node.h"
#include "Framework/UTIL.h"
#include "board/support/BoardWorld.h"

using namespace board_test;

namespace {

// Raw values run from 0 to 2^31 - 1, so 2^30 is the fraction 0.5: between -2 and 2 it gives -2 + 4
// x 0.5 = 0.
constexpr long kHalf = 1L << 30;       // maps to the middle of the range
constexpr long kTop = (1L << 31) - 1;  // the largest raw value

class Shake : public ::testing::Test
{
protected:
    void SetUp() override
    {
        node = engine::Node::create();
        node->setPosition(100.0f, 50.0f);
        // The constructor of the world has made sure of a running scene by now, as members are
        // built before SetUp runs.
        engine::Director::shared().runningScene()->addChild(node);
    }
    void TearDown() override
    {
        node->removeFromParent();
        // The replay is global state of UTIL; left on, it would feed its values to the next test.
        UTIL::StopRandReplayForTest();
    }

    BoardWorld world;  // the running scene
    engine::Node* node = nullptr;
};

}  // namespace

TEST(RangeRand, ScalesOneRawDrawIntoTheHalfOpenRange)
{
    UTIL::ReplayRandForTest({0, kHalf, kTop, 12345});
    EXPECT_EQ(fgRangeRand(-2.0f, 2.0f), -2.0f);
    EXPECT_EQ(fgRangeRand(-2.0f, 2.0f), 0.0f);
    const float top = fgRangeRand(-2.0f, 2.0f);
    EXPECT_LT(top, 2.0f);
    EXPECT_GT(top, 1.9999f);
    // An empty range returns its only value but still uses up a draw, the 12345, which is why the
    // count below is 4.
    EXPECT_EQ(fgRangeRand(3.0f, 3.0f), 3.0f);
    EXPECT_EQ(UTIL::GetRandDrawCountForTest(), 4u);
    UTIL::StopRandReplayForTest();
}

TEST_F(Shake, EachFrameDrawsTheXOffsetThenTheYOffsetAndTheEndRestoresThePosition)
{
    node->runAction(CShakeAction::create(0.05f, 2.0f, 4.0f));
    // Two values a frame, x before y. In the second frame x gets 0.5, which is no offset, and y
    // gets 0, which is -4: the node stands at (100, 46).
    UTIL::ReplayRandForTest({0, kHalf, kHalf, 0, kHalf, kHalf});
    world.Step();
    EXPECT_EQ(node->position(), engine::Point(98.0f, 50.0f));  // x from -2 + 4 x 0, y from -4 + 8 x 0.5
    world.Step();
    EXPECT_EQ(node->position(), engine::Point(100.0f, 46.0f));
    EXPECT_EQ(UTIL::GetRandDrawCountForTest(), 4u);

    // Runs the frames that are left after the two above. The last one still draws its two values,
    // although the position it leaves is the original one.
    world.Step(FramesUntilElapsed(0.05f) - 2);
    EXPECT_EQ(UTIL::GetRandDrawCountForTest(), 2u * static_cast<std::size_t>(FramesUntilElapsed(0.05f)));
    EXPECT_EQ(node->position(), engine::Point(100.0f, 50.0f));
    EXPECT_EQ(node->runningActionCount(), 0u);
}

TEST_F(Shake, StoppedEarlyItPutsTheTargetBack)
{
    node->runAction(CShakeAction::create(1.0f, 5.0f));
    // With a single amount given, both axes use it: two draws of 0 put the node 5 to the left and
    // 5 down.
    UTIL::ReplayRandForTest({0, 0});
    world.Step();
    EXPECT_EQ(node->position(), engine::Point(95.0f, 45.0f));
    node->stopAllActions();
    EXPECT_EQ(node->position(), engine::Point(100.0f, 50.0f));
}

TEST_F(Shake, ABoardShakeReplacesTheOneBeforeAndEndsWhereTheBoardStood)
{
    world.Build(41);
    CPlayBoard& board = world.Board();
    const engine::Point home = board.position();
    board.ShakeBoard(0.5f, 3.0f);
    // Leaves the first shake in the middle of its run. If the second one took the shaken position
    // as its base, the board would end beside its home.
    world.Step(5);
    board.ShakeBoard(0.2f, 4.0f);
    EXPECT_EQ(board.runningActionCount(), 1u);
    world.Step(FramesUntilElapsed(0.2f));
    EXPECT_EQ(board.runningActionCount(), 0u);
    EXPECT_EQ(board.position(), home);
}
