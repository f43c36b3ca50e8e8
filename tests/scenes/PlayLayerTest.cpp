#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Board/CPlayBoard.h"
#include "Engine/platform/MessageBox.h"
#include "Engine/scenefile/AnimationManager.h"
#include "Engine/text/BitmapFontLabel.h"
#include "Engine/widgets/ControlButton.h"
#include "Framework/CSingleton.h"
#include "Scenes/PlayScene/PauseLayer/CPauseCBLayer.h"
#include "Services/CContentManager.h"
#include "Services/CTutorialManager.h"
#include "scenes/support/PlayScreenTest.h"

namespace {

using screens_test::kBlitz;
using screens_test::kBomb;
using screens_test::kDt;
using screens_test::PlayMode;

class PlayLayerTest : public screens_test::PlayScreenTest, public ::testing::WithParamInterface<PlayMode>
{
protected:
    // Whether a touch on the bottom-left block starts a chain on the board; the chain is let go again.
    bool TouchReachesTheBoard()
    {
        CPlayBoard* const board = Board();
        const engine::Point cell = Player().CellInWorld(0, 0);
        Began(cell);
        const bool reached = !board->GetSelectBlocks().empty();
        Ended(cell);
        return reached;
    }

    // The start sounds among the effects played (the landing blocks sound too).
    static std::vector<int> StartSoundsPlayed()
    {
        std::vector<int> sounds;
        for (const int id : PlayedEffects()) {
            if (id == 6 || id == 7) {
                sounds.push_back(id);
            }
        }
        return sounds;
    }
};

using PlayLayerComboTest = screens_test::PlayScreenTest;

// A combo of 1 shows nothing; 80 and more is drawn at the cap of 1.2; the label flies up from the last
// removal and fades out.
TEST_F(PlayLayerComboTest, ComboLabelGrowsWithTheCountUpToItsCap)
{
    EnterPlay(kBlitz);
    ASSERT_TRUE(StepUntilStarted());
    engine::BitmapFontLabel* const label = Play()->m_pComboLabel;
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->opacity(), 0);
    EXPECT_EQ(label->zOrder(), 100);

    Board()->m_ptLastRemove = {120, 200};
    Play()->UpdateComboLabel(1);
    EXPECT_EQ(label->opacity(), 0);

    const struct
    {
        int count;
        float scale;
    } cases[] = {{2, 0.42f}, {30, 0.7f}, {79, 1.19f}, {80, 1.2f}, {200, 1.2f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        Play()->UpdateComboLabel(c.count);
        EXPECT_EQ(label->string(), std::to_string(c.count));
        EXPECT_EQ(label->opacity(), 255);
        EXPECT_EQ(label->position(), engine::Point(120, 200));
        EXPECT_NEAR(label->scale(), c.scale * 0.5f, 1e-5f);
        Step(FramesUntilAbove(0.3f));
        EXPECT_NEAR(label->scale(), c.scale, 1e-5f);
        EXPECT_NEAR(label->position().y, 240.0f, 1e-3f);  // jumped by 40
        Step(FramesUntilAbove(0.7f));
        EXPECT_EQ(label->opacity(), 0);
    }
}

TEST_P(PlayLayerTest, TouchesReachTheBoardOnlyInPlay)
{
    EnterPlay(GetParam());
    ASSERT_NE(Board(), nullptr);
    ASSERT_TRUE(Play()->m_bStartAnimation);
    Step(30);
    EXPECT_FALSE(TouchReachesTheBoard()) << "during the start animation";

    ASSERT_TRUE(StepUntilStarted());
    Step(120);
    EXPECT_TRUE(TouchReachesTheBoard()) << "in play";

    Scene()->SetGamePause(true);
    EXPECT_FALSE(TouchReachesTheBoard()) << "paused";
    if (!GetParam().bomb) {
        // A Blitz touch disarms the hint even when it does not reach the board.
        Board()->m_bHintPending = true;
        TouchReachesTheBoard();
        EXPECT_FALSE(Board()->m_bHintPending);
    }
    Scene()->SetGamePause(false);
    EXPECT_TRUE(TouchReachesTheBoard()) << "resumed";

    Play()->GameOver();
    EXPECT_FALSE(TouchReachesTheBoard()) << "after game over";
}

// Sound 7 at 0.6 s and sound 6 at 1.6 s of unpaused start time, each once, also when the layer is paused
// and resumed on the way (twice over).
TEST_P(PlayLayerTest, StartSoundsPlayOnceEachAcrossAPause)
{
    EnterPlay(GetParam());
    ClearSounds();
    Step(FramesUntilAbove(0.6f) - 1);
    EXPECT_TRUE(StartSoundsPlayed().empty());
    Step();
    EXPECT_EQ(StartSoundsPlayed(), (std::vector<int>{7}));

    Play()->SetPause(true);
    Step(6);
    Play()->SetPause(false);
    Play()->SetPause(false);
    ASSERT_TRUE(StepUntilStarted());
    Step(60);
    EXPECT_EQ(StartSoundsPlayed(), (std::vector<int>{7, 6}));
}

TEST_P(PlayLayerTest, BackOpensThePauseLayerOnlyInPlay)
{
    EnterPlay(GetParam());
    Step(30);
    BackKey();
    MenuKey();
    EXPECT_FALSE(Pause()->m_bEnable) << "during the start animation";
    EXPECT_FALSE(Play()->m_bPause);

    ASSERT_TRUE(StepUntilStarted());
    BackKey();
    EXPECT_TRUE(Pause()->m_bEnable) << "in play";
    EXPECT_TRUE(Play()->m_bPause);
    BackKey();  // Back does not close it
    EXPECT_TRUE(Pause()->m_bEnable);
    Scene()->SetGamePause(false);
    MenuKey();
    EXPECT_TRUE(Pause()->m_bEnable) << "the Menu key as Back";
    Scene()->SetGamePause(false);

    Play()->GameOver();
    BackKey();
    EXPECT_FALSE(Pause()->m_bEnable) << "after game over";
    Scene()->SetGamePause(true);
    EXPECT_FALSE(Pause()->m_bEnable);
}

// The end runs once: a second GameOver() (or NoMoves()) neither restarts the timeline nor runs the result
// step again, and the result step waits for the game's end.
TEST_P(PlayLayerTest, GameOverTwiceRunsItsTimelineAndResultOnce)
{
    EnterCountingPlay(GetParam());
    ASSERT_TRUE(StepUntilStarted());
    Play()->ShowGameOverInfo();
    EXPECT_EQ(GameOverInfoCount(), 0);

    Play()->GameOver();
    EXPECT_TRUE(Play()->m_bGameOver);
    EXPECT_FALSE(Play()->m_bInputEnable);
    EXPECT_FALSE(Play()->m_pPauseCtrlBt->isEnabled());
    EXPECT_EQ(Play()->GetAnimationManager()->runningSequenceName(), "GameOver");
    Step(30);
    Play()->GameOver();
    Play()->NoMoves();
    EXPECT_EQ(Play()->GetAnimationManager()->runningSequenceName(), "GameOver");
    // "GameOver" lasts 1.0 s from its first run.
    Step(FramesUntilAbove(1.0f) + 1 - 30);
    EXPECT_EQ(GameOverInfoCount(), 1);
    Play()->ShowGameOverInfo();
    Step(120);
    EXPECT_EQ(GameOverInfoCount(), 1);
}

// Without a play mode the board's init() fails and the play node keeps no board: nothing reaches a
// board, and the start, the pause and the end run all the same.
TEST_P(PlayLayerTest, WithoutABoardTheStartThePauseAndTheEndStillRun)
{
    CSingleton<CTutorialManager>::GetSingleton()->CompleteTutorial(GetParam().tutorialId, false);
    CSingleton<CContentManager>::GetSingleton()->m_nPlayMode = 0;
    ASSERT_NE(EnterScene(GetParam().sceneId), nullptr);
    ASSERT_NE(Play(), nullptr);
    EXPECT_NE(Play()->m_pPlayCBNode, nullptr);
    EXPECT_EQ(Board(), nullptr);
    PassChallenge();
    EXPECT_TRUE(Play()->m_bStartAnimation);
    EXPECT_EQ(Play()->GetAnimationManager()->runningSequenceName(), "GameStart");
    ASSERT_TRUE(StepUntilStarted());
    EXPECT_TRUE(Play()->m_bInputEnable);

    Began({100, 150});
    Moved({150, 150});
    Ended({150, 150});
    BackKey();
    EXPECT_TRUE(Pause()->m_bEnable);
    EXPECT_TRUE(Play()->m_bPause);
    TapButton(Pause()->m_pContinueCtrlBt);
    EXPECT_FALSE(Play()->m_bPause);
    Play()->GameOver();
    EXPECT_EQ(Play()->GetAnimationManager()->runningSequenceName(), "GameOver");
    Step(90);
    EXPECT_TRUE(engine::MessageBox::shown().empty());
}

INSTANTIATE_TEST_SUITE_P(Modes, PlayLayerTest, ::testing::Values(kBlitz, kBomb),
                         [](const ::testing::TestParamInfo<PlayMode>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
