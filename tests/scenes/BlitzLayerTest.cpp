// The Blitz play layer in its running scene: the clock, the colours, the fever display and the remix
// pulse. Frames of 1/60 s through the engine; the clock's thresholds are checked on the frame they are
// crossed, with the layer's own float time.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Board/CPlayBoard.h"
#include "Board/CPlayBoardRule.h"
#include "Engine/graphics/Sprite.h"
#include "Engine/particles/ParticleSystem.h"
#include "Engine/scene/Layer.h"
#include "Engine/scenefile/AnimationManager.h"
#include "Engine/text/BitmapFontLabel.h"
#include "Engine/widgets/ControlButton.h"
#include "Framework/CSingleton.h"
#include "Scenes/PlayScene/CMaskNode.h"
#include "Scenes/PlayScene/PauseLayer/CPauseCBLayer.h"
#include "Services/CItemDataManager.h"
#include "Services/CUserDataManager.h"
#include "scenes/support/PlayScreenTest.h"

namespace {

using screens_test::kBlitz;

// Fixture for the Blitz screen: the helpers look up the current layer and board on each call, so
// they hold no state that could go stale between frames.
class BlitzLayerTest : public screens_test::PlayScreenTest
{
protected:
    // Gives null when the running play layer is not a Blitz one. The calls below use the result
    // unchecked, which is why each way of entering the scene has to succeed first.
    CPlayBlitzCBLayer* Blitz() const { return dynamic_cast<CPlayBlitzCBLayer*>(Play()); }
    std::string TimeLabel() const { return Blitz()->m_pTimeLabel->string(); }
    int Colours() const { return Board()->m_stTemplateConfig.nColorCount; }
    // Counts within the list of played effects, so a test calls ClearSounds() first when earlier
    // sounds must not be included.
    int Count(const int effect) const
    {
        const std::vector<int> played = PlayedEffects();
        return static_cast<int>(std::count(played.begin(), played.end(), effect));
    }

    // Must return void because the ASSERT macros leave with a plain return. A failure ends this
    // helper only, and the calling test body goes on.
    void EnterAndStart()
    {
        ASSERT_NE(EnterPlay(kBlitz), nullptr);
        ASSERT_NE(Blitz(), nullptr);
        ASSERT_TRUE(StepUntilStarted());
    }
};

struct ClockCase
{
    const char* name;
    bool timeItem;
    float total;
};

class BlitzClockTest : public BlitzLayerTest, public ::testing::WithParamInterface<ClockCase>
{
};

// The whole game's clock: the label starts at the play time; the red blink starts on the second boundary
// where the whole part of the time left reaches 4 (the label then reads 5); new blocks come in 4 colours
// from 40 s left and in 5 from 15 s, whatever the play time; at 0 the game is over with "0".
TEST_P(BlitzClockTest, RunsFromThePlayTimeToTheEnd)
{
    CUserDataManager* const users = CSingleton<CUserDataManager>::GetSingleton();
    // Has to be set before EnterPlay, since the total time is already checked right after
    // entering, before any frame is stepped.
    users->m_arrEquipSlot = {GetParam().timeItem ? CItemDataManager::eITEM_ID_TIME : 0, 0, 0};
    ASSERT_NE(EnterPlay(kBlitz), nullptr);
    EXPECT_FLOAT_EQ(Blitz()->GetTotalTime(), GetParam().total);
    EXPECT_EQ(TimeLabel(), std::to_string(static_cast<int>(GetParam().total)));
    ASSERT_TRUE(StepUntilStarted());
    EXPECT_EQ(Colours(), 3);

    bool redSeen = false;
    bool fourSeen = false;
    bool fiveSeen = false;
    // 80 * 60 = 4800 frames are 80 s, more than the longest case of 65 s. A clock that never ends
    // therefore fails the assertion after the loop instead of hanging the test.
    for (int frame = 0; frame < 80 * 60 && !Play()->m_bGameOver; ++frame) {
        // The state is taken on both sides of the single step, so each change can be tied to the
        // exact frame that caused it.
        const float before = Blitz()->GetRemainTime();
        const bool redBefore = Blitz()->m_pRedLayer->isVisible();
        const int coloursBefore = Colours();
        Step();
        const float left = Blitz()->GetRemainTime();
        if (!redBefore && Blitz()->m_pRedLayer->isVisible()) {
            // Fails if the red layer is hidden and shown a second time, so the blink may not work
            // by switching this visibility.
            EXPECT_FALSE(redSeen);
            redSeen = true;
            // For example, a frame that goes from 5.005 to about 4.988 has the whole part 4 while
            // the label still reads 5.
            EXPECT_EQ(static_cast<int>(left), 4);
            EXPECT_EQ(TimeLabel(), "5");
        }
        // Only single steps count: a jump from 3 straight to 5 colours would set neither flag and
        // fail after the loop.
        if (coloursBefore == 3 && Colours() == 4) {
            fourSeen = true;
            // Together the two checks pin the change to the crossing frame, for example 40.01
            // before and 39.99 after. Exactly 40 counts as crossed.
            EXPECT_GT(before, 40.0f);
            EXPECT_LE(left, 40.0f);
        }
        if (coloursBefore == 4 && Colours() == 5) {
            fiveSeen = true;
            EXPECT_GT(before, 15.0f);
            EXPECT_LE(left, 15.0f);
        }
        if (Play()->m_bGameOver) {
            EXPECT_GT(before, 0.0f);
            EXPECT_LE(left, 0.0f);
        }
    }
    // The checks in the loop run only when a change happens, so these flags catch a change that
    // never came.
    EXPECT_TRUE(redSeen);
    EXPECT_TRUE(fourSeen);
    EXPECT_TRUE(fiveSeen);
    ASSERT_TRUE(Play()->m_bGameOver);
    EXPECT_EQ(TimeLabel(), "0");
    // The time left may end slightly below 0, but the bar must stop at exactly 0 and not take a
    // negative scale.
    EXPECT_EQ(Blitz()->GetTimeBar()->scaleX(), 0.0f);
    EXPECT_FALSE(Blitz()->m_pRedLayer->isVisible()) << "the blink stops at the end";
    EXPECT_EQ(Play()->GetAnimationManager()->runningSequenceName(), "GameOver");
}

INSTANTIATE_TEST_SUITE_P(PlayTimes, BlitzClockTest,
                         ::testing::Values(ClockCase{"Sixty", false, 60.0f},
                                           ClockCase{"WithTimeItem", true, 65.0f}),
                         [](const ::testing::TestParamInfo<ClockCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(BlitzLayerTest, TheClockStandsStillUnderThePause)
{
    EnterAndStart();
    Step(30);
    BackKey();
    ASSERT_TRUE(Pause()->m_bEnable);
    // Read once the pause is open, so frames run before that do not disturb the comparison.
    const float left = Blitz()->GetRemainTime();
    const float bar = Blitz()->GetTimeBar()->scaleX();
    Step(120);
    // Exact equality is right here: a clock that stands still does no arithmetic, even over 120
    // frames, or 2 s.
    EXPECT_EQ(Blitz()->GetRemainTime(), left);
    EXPECT_EQ(Blitz()->GetTimeBar()->scaleX(), bar);
    TapButton(Pause()->m_pContinueCtrlBt);
    Step();
    EXPECT_LT(Blitz()->GetRemainTime(), left);
}

// The masks live in graphics memory: a return from the background rebuilds them with the gauges' values
// on the next frame, before the clock moves again.
TEST_F(BlitzLayerTest, ComingBackRebuildsTheMasksWithTheirValues)
{
    EnterAndStart();
    Step(30);
    // A half-full gauge can be told from both an empty and a full one, so a rebuild that falls
    // back to a default shows up.
    Blitz()->SetFeverGauge(1, 0.5f);
    const CMaskNode* const oldTime = Blitz()->GetTimeMask();
    const CMaskNode* const oldFever = Blitz()->GetFeverMask(1);
    ASSERT_NE(oldTime, nullptr);
    ASSERT_NE(oldFever, nullptr);
    const float left = Blitz()->GetRemainTime();
    GoToBackground();
    ComeBack();
    EXPECT_FALSE(Blitz()->AreMasksReady());
    Step();
    EXPECT_TRUE(Blitz()->AreMasksReady());
    EXPECT_EQ(Blitz()->GetRemainTime(), left) << "the game waits under the pause layer";
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(Blitz()->GetFeverMask(i), nullptr);
        EXPECT_EQ(Blitz()->GetFeverMask(i)->parent(), Blitz());
    }
    EXPECT_EQ(Blitz()->GetTimeMask()->parent(), Blitz());
    // The parent checks above see only the current masks. Counting the children also finds
    // leftovers: one time mask and three fever masks make 4.
    std::size_t masks = 0;
    for (const engine::Node* const child : Blitz()->children()) {
        masks += dynamic_cast<const CMaskNode*>(child) != nullptr ? 1 : 0;
    }
    EXPECT_EQ(masks, 4u) << "the old masks were taken out";
    EXPECT_FLOAT_EQ(Blitz()->GetFeverGauge(1), 0.5f);
}

struct GaugeCase
{
    const char* name;
    int level;
    int gauge;
    int step;
    // Expected values of all three gauges, where 0.7 means that the call left that gauge alone.
    float expected[3];
};

class FeverGaugeTest : public BlitzLayerTest, public ::testing::WithParamInterface<GaugeCase>
{
};

TEST_P(FeverGaugeTest, UpdateFeverGageSetsTheGaugesOfItsLevel)
{
    EnterAndStart();
    // No case computes 0.7, so a gauge that still holds it was not written.
    const float start[3] = {0.7f, 0.7f, 0.7f};
    for (int i = 0; i < 3; ++i) {
        Blitz()->SetFeverGauge(i, start[i]);
    }
    const GaugeCase& c = GetParam();
    Blitz()->UpdateFeverGage(c.level, c.gauge, c.step);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(Blitz()->GetFeverGauge(i), c.expected[i]) << "gauge " << i;
    }
}

// The part shown is the remainder over the step: 17 with step 4 leaves 1, so 0.25 on gauge 2. An
// exact multiple leaves 0 and fills the gauge before it, as 20 with step 10 does at level 1. Level
// 0 has no gauge before it, and level 3 has none of its own.
INSTANTIATE_TEST_SUITE_P(
    Cases, FeverGaugeTest,
    ::testing::Values(GaugeCase{"ExactMultipleFillsThePreviousGauge", 1, 20, 10, {1.0f, 0.0f, 0.7f}},
                      GaugeCase{"LevelZeroExactMultipleEmptiesOnlyItsOwn", 0, 10, 10, {0.0f, 0.7f, 0.7f}},
                      GaugeCase{"LevelZeroPart", 0, 3, 10, {0.3f, 0.7f, 0.7f}},
                      GaugeCase{"LevelThreeExactFillsTheLastGauge", 3, 30, 10, {0.7f, 0.7f, 1.0f}},
                      GaugeCase{"LevelTwoPart", 2, 17, 4, {0.7f, 0.7f, 0.25f}},
                      GaugeCase{"StepZeroChangesNothing", 2, 5, 0, {0.7f, 0.7f, 0.7f}}),
    [](const ::testing::TestParamInfo<GaugeCase>& info) { return std::string(info.param.name); });

TEST_F(BlitzLayerTest, TheOtherFeverCallbacksSetTheirGauges)
{
    EnterAndStart();
    // A step of 4 fills a quarter of the first gauge, 1 / 4 = 0.25.
    Blitz()->StartFever(4);
    EXPECT_FLOAT_EQ(Blitz()->GetFeverGauge(0), 0.25f);
    Blitz()->StartFever(0);
    EXPECT_FLOAT_EQ(Blitz()->GetFeverGauge(0), 0.25f) << "a step of 0 is ignored";
    Blitz()->MaxFever(1);
    EXPECT_FLOAT_EQ(Blitz()->GetFeverGauge(1), 1.0f);
    Blitz()->MaxFeverCountdown(0.4f);
    EXPECT_FLOAT_EQ(Blitz()->GetFeverGauge(0), 0.0f);
    EXPECT_FLOAT_EQ(Blitz()->GetFeverGauge(1), 0.0f);
    EXPECT_FLOAT_EQ(Blitz()->GetFeverGauge(2), 0.4f);
    Blitz()->MaxFever(3);  // no gauge 3
    EXPECT_FLOAT_EQ(Blitz()->GetFeverGauge(2), 0.4f);
    Blitz()->ResetFeverMode();
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(Blitz()->GetFeverGauge(i), 0.0f);
    }
}

// A fever of level n: the flash, effect 9 n times 0.3 s apart, the timeline "Fevern" and four particles on
// node 17; the fever's end stops them. The look goes 0 -> 2 (first fever) -> 1 (its end).
TEST_F(BlitzLayerTest, UpgradeFeverSoundsFlashesAndShowsItsParticles)
{
    EnterAndStart();
    EXPECT_EQ(Blitz()->GetFeverLook(), 0);
    ClearSounds();
    Blitz()->UpgradeFever(1);
    EXPECT_EQ(Blitz()->GetFeverLook(), 2);
    EXPECT_EQ(Play()->GetAnimationManager()->runningSequenceName(), "Fever1");
    EXPECT_TRUE(Blitz()
                    ->childByTag(CPlayBlitzCBLayer::eTAG_FEVER_FIGURE)
                    ->childByTag(CPlayBlitzCBLayer::eTAG_FIGURE_LIGHT)
                    ->isVisible());
    Blitz()->ResetFeverMode();
    EXPECT_EQ(Blitz()->GetFeverLook(), 1);

    // Drops the sounds of the level 1 fever, so the counts below belong to the level 3 fever
    // alone.
    ClearSounds();
    Blitz()->UpgradeFever(3);
    EXPECT_EQ(Play()->GetAnimationManager()->runningSequenceName(), "Fever3");
    EXPECT_EQ(Blitz()->GetFeverLook(), 1) << "only a first-level fever changes the look";
    const engine::Node* const carrier = Blitz()->childByTag(CPlayBlitzCBLayer::eTAG_PARTICLES);
    for (int i = 0; i < 4; ++i) {
        // A particle may be null here; those that exist must hang on the carrier node.
        if (Blitz()->GetFeverParticle(i) != nullptr) {
            EXPECT_EQ(Blitz()->GetFeverParticle(i)->parent(), carrier);
        }
    }
    Step();
    EXPECT_EQ(Count(9), 1);
    // With n frames until 0.3 s is exceeded, the step above plus n - 2 makes n - 1, just short of
    // the second sound. The next three frames carry the time past it.
    Step(FramesUntilAbove(0.3f) - 2);
    EXPECT_EQ(Count(9), 1);
    Step(3);
    EXPECT_EQ(Count(9), 2);
    // One second is ample for the third sound and would also reveal a fourth.
    Step(60);
    EXPECT_EQ(Count(9), 3);
    EXPECT_EQ(Blitz()->GetFeverSoundsLeft(), 0);

    Blitz()->ResetFeverMode();
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Blitz()->GetFeverParticle(i), nullptr);
    }
}

TEST_F(BlitzLayerTest, AFeverLevelOutsideOneToThreeShowsNoLook)
{
    EnterAndStart();
    // Level 4 is just past the valid range, so the look keeps its starting value 0 and no sound is
    // queued.
    Blitz()->UpgradeFever(4);
    EXPECT_EQ(Blitz()->GetFeverLook(), 0);
    EXPECT_EQ(Blitz()->GetFeverSoundsLeft(), 0);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Blitz()->GetFeverParticle(i), nullptr);
    }
}

// No moves never ends a Blitz game: the remix button pulses (a repeat restarts the one pulse), and the
// remix stops it at scale 1.0 and clears the pending hint.
TEST_F(BlitzLayerTest, NoMovesPulsesTheRemixButtonUntilItIsPressed)
{
    EnterAndStart();
    Step(120);
    engine::ControlButton* const remix = Play()->m_pRemixCtrlBt;
    Play()->NoMoves();
    // The second call comes while the first pulse runs; a count of 1 shows that pulses do not pile
    // up.
    Play()->NoMoves();
    EXPECT_EQ(remix->runningActionCount(), 1u);
    // Six frames, 0.1 s, land in the middle of the pulse, so the press below has a changed scale
    // to restore.
    Step(6);
    EXPECT_NE(remix->scaleX(), 1.0f);
    EXPECT_FALSE(Play()->m_bGameOver);
    // Set by hand so that the press has a pending hint to clear.
    Board()->m_bHintPending = true;
    TapButton(remix);
    EXPECT_EQ(remix->runningActionCount(), 0u);
    EXPECT_EQ(remix->scaleX(), 1.0f);
    EXPECT_EQ(remix->scaleY(), 1.0f);
    EXPECT_FALSE(Board()->m_bHintPending);
    EXPECT_FALSE(Play()->m_bGameOver);
}

}  // namespace
