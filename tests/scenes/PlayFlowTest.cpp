// Whole games through the engine, for both play scenes: the scene entered through the scene manager,
// touches and keys through the real dispatch, frames of 1/60 s, a seeded generator and the guest's record
// in a temporary writable folder.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Board/CBlock.h"
#include "Board/CPlayBoard.h"
#include "Board/CPlayBoardRule.h"
#include "Engine/runtime/Director.h"
#include "Engine/scenefile/AnimationManager.h"
#include "Engine/text/BitmapFontLabel.h"
#include "Engine/widgets/ControlButton.h"
#include "Framework/CSceneManager.h"
#include "Framework/CSingleton.h"
#include "Framework/GameClock.h"
#include "Framework/CTutorialCBLayer.h"
#include "Scenes/MenuScene/CMenuScene.h"
#include "Scenes/PlayScene/PauseLayer/CPauseCBLayer.h"
#include "Scenes/TopInfoLayer/CTopInfoCBLayer.h"
#include "Services/CTutorialManager.h"
#include "Services/CUserDataManager.h"
#include "scenes/support/PlayScreenTest.h"

namespace {

using screens_test::kBlitz;
using screens_test::kBomb;
using screens_test::kDt;
using screens_test::PlayMode;

constexpr std::size_t kBoardBlocks = 8 * 7 + 50;  // the grid and the spare queue, made once
constexpr int kSettleFrames = 120;                // the start's blocks have landed

class PlayFlowTest : public screens_test::PlayScreenTest, public ::testing::WithParamInterface<PlayMode>
{
protected:
    const PlayMode& Mode() const { return GetParam(); }

    // The colours of the grid, bottom row first.
    std::string GridColours() const
    {
        std::string text;
        for (int row = 0; row < 8; ++row) {
            for (int column = 0; column < 7; ++column) {
                const CBlock* const block = Board()->GetBlock(row, column);
                text += block != nullptr ? static_cast<char>('0' + block->GetColor()) : '.';
            }
        }
        return text;
    }

    // What a played chain changed: the rule's score in Blitz; in Bomb only bombs score, so the removal.
    int Progress() const { return Mode().bomb ? Board()->m_nRemoveCount : Board()->m_pRule->m_nTotalScore; }

    // A drag along the bottom row, below the pause popup's buttons: whether the board took it as a chain.
    bool BottomRowDragReachesTheBoard()
    {
        Began(Player().CellInWorld(0, 0));
        Moved(Player().CellInWorld(0, 1));
        const bool reached = !Board()->GetSelectBlocks().empty();
        Ended(Player().CellInWorld(0, 1));
        return reached;
    }

    bool InputOn() const { return Play()->m_bInputEnable; }
    bool PauseButtonOn() const { return Play()->m_pPauseCtrlBt->isEnabled(); }
    bool KeypadOn() const { return Play()->isKeypadEnabled(); }
    bool BoardPaused() const { return Board()->m_pRule->IsBombPaused(); }

    // Into play: the scene entered with the tutorial done, the start ended and the blocks landed.
    void EnterAndStart()
    {
        ASSERT_NE(EnterPlay(Mode()), nullptr);
        ASSERT_TRUE(StepUntilStarted());
        Step(kSettleFrames);
    }
};

// 1. The first game: the play tutorial shows; a tap closes it; the challenge window's OK starts the start
// animation and its end starts the game; a dragged chain counts.
TEST_P(PlayFlowTest, TutorialThenStartThenAChainCounts)
{
    if (CSingleton<CTutorialManager>::GetSingleton()->IsCompleteTutorial(Mode().tutorialId)) {
        GTEST_SKIP() << "the tutorial was completed earlier in this process";
    }
    ASSERT_NE(EnterPlay(Mode(), false), nullptr);
    ASSERT_NE(Tutorial(), nullptr);
    EXPECT_EQ(Tutorial()->GetTutorialID(), Mode().tutorialId);
    EXPECT_TRUE(Play()->m_bPause);
    EXPECT_FALSE(Play()->m_bStartAnimation);
    Step(30);
    EXPECT_FALSE(Play()->m_bStartAnimation) << "the start waits for the tutorial";

    Tap({160, 240});
    EXPECT_EQ(Tutorial(), nullptr);
    // The challenge window comes first; its OK starts the game.
    EXPECT_FALSE(Play()->m_bStartAnimation);
    EXPECT_EQ(Play()->GetAnimationManager()->runningSequenceName(), "Challenge");
    EXPECT_TRUE(Play()->m_bPause);
    PressChallengeOK();
    EXPECT_TRUE(Play()->m_bStartAnimation);
    EXPECT_EQ(Board()->GetAllBlocks().size(), kBoardBlocks);
    EXPECT_EQ(Play()->GetAnimationManager()->runningSequenceName(), "GameStart");
    EXPECT_FALSE(InputOn());

    // "GameStart" lasts 2.0 s.
    Step(FramesUntilAbove(2.0f) - 2);
    EXPECT_FALSE(Play()->m_bStarted);
    Step(3);
    EXPECT_TRUE(Play()->m_bStarted);
    EXPECT_TRUE(InputOn());
    EXPECT_TRUE(PauseButtonOn());
    EXPECT_TRUE(KeypadOn());
    EXPECT_EQ(Board()->m_nHintEnable, Mode().bomb ? 0 : 1);
    EXPECT_EQ(Board()->m_bHintPending, !Mode().bomb);

    Step(kSettleFrames);
    const int before = Progress();
    ASSERT_TRUE(PlayAChain());
    Step(60);
    EXPECT_GT(Progress(), before);
}

// 2. Back opens the pause layer over a still board; a drag does nothing; Continue resumes where it
// stopped.
TEST_P(PlayFlowTest, BackPausesAndContinueResumes)
{
    EnterAndStart();
    BackKey();
    ASSERT_TRUE(Pause()->m_bEnable);
    EXPECT_TRUE(Pause()->isVisible());
    EXPECT_TRUE(Play()->m_bPause);
    EXPECT_TRUE(BoardPaused() || !Mode().bomb);
    const std::string grid = GridColours();
    const int before = Progress();
    EXPECT_FALSE(BottomRowDragReachesTheBoard());
    Step(60);
    EXPECT_EQ(Progress(), before);
    EXPECT_EQ(GridColours(), grid);

    TapButton(Pause()->m_pContinueCtrlBt);
    EXPECT_FALSE(Pause()->m_bEnable);
    EXPECT_FALSE(Pause()->isVisible());
    EXPECT_FALSE(Play()->m_bPause);
    EXPECT_TRUE(InputOn());
    EXPECT_FALSE(BoardPaused());
    EXPECT_TRUE(BottomRowDragReachesTheBoard());
    ASSERT_TRUE(PlayAChain());
    Step(60);
    EXPECT_GT(Progress(), before);
}

// 3. Help shows the mode's play tutorial over a frozen game; closing it resumes the game.
TEST_P(PlayFlowTest, HelpShowsThePlayTutorialAndClosingItResumes)
{
    EnterAndStart();
    TapButton(Play()->m_pPauseCtrlBt);
    ASSERT_TRUE(Pause()->m_bEnable);
    TapButton(Pause()->m_pHelpCtrlBt);
    ASSERT_NE(Tutorial(), nullptr);
    EXPECT_EQ(Tutorial()->GetTutorialID(), Mode().tutorialId);
    EXPECT_FALSE(Pause()->m_bEnable);
    EXPECT_TRUE(Play()->m_bPause);
    EXPECT_FALSE(InputOn());
    EXPECT_TRUE(BoardPaused() || !Mode().bomb);

    Tap({160, 240});  // the tutorial takes the tap
    EXPECT_EQ(Tutorial(), nullptr);
    EXPECT_FALSE(Play()->m_bPause);
    EXPECT_TRUE(InputOn());
    EXPECT_EQ(Play()->GetAnimationManager()->runningSequenceName(), "") << "the start never runs again";
    const int before = Progress();
    ASSERT_TRUE(PlayAChain());
    Step(60);
    EXPECT_GT(Progress(), before);
}

// 4a. The app leaves during the start animation and comes back under the pause layer; "GameStart" ends
// under it: the game is armed but input, buttons and keypad come on only with Continue, and the Bomb
// board stands still until then.
TEST_P(PlayFlowTest, BackgroundDuringTheStartAndContinueAfterItsEnd)
{
    ASSERT_NE(EnterPlay(Mode()), nullptr);
    Step(60);
    const std::string grid = GridColours();
    GoToBackground();
    ComeBack();
    ASSERT_TRUE(Pause()->m_bEnable);
    Step(FramesUntilAbove(2.0f) - 60 + 2);
    ASSERT_TRUE(Play()->m_bStarted);
    EXPECT_FALSE(InputOn());
    EXPECT_FALSE(PauseButtonOn());
    EXPECT_FALSE(KeypadOn());
    EXPECT_TRUE(BoardPaused() || !Mode().bomb);
    Step(120);
    EXPECT_FALSE(InputOn());

    TapButton(Pause()->m_pContinueCtrlBt);
    EXPECT_FALSE(Pause()->m_bEnable);
    EXPECT_TRUE(InputOn());
    EXPECT_TRUE(PauseButtonOn());
    EXPECT_TRUE(KeypadOn());
    EXPECT_FALSE(BoardPaused());
    EXPECT_EQ(Board()->GetAllBlocks().size(), kBoardBlocks);
    EXPECT_EQ(GridColours(), grid) << "the blocks were made once";
}

// 4b. Continue before "GameStart" has ended only closes the pause layer; the game runs from the
// timeline's end on its own.
TEST_P(PlayFlowTest, BackgroundDuringTheStartAndContinueBeforeItsEnd)
{
    ASSERT_NE(EnterPlay(Mode()), nullptr);
    Step(60);
    const std::string grid = GridColours();
    GoToBackground();
    ComeBack();
    Step(12);
    TapButton(Pause()->m_pContinueCtrlBt);
    EXPECT_FALSE(Pause()->m_bEnable);
    EXPECT_TRUE(Play()->m_bPause) << "a resume before the start only closes the pause layer";
    EXPECT_FALSE(InputOn());

    Step(FramesUntilAbove(2.0f) - 72 + 2);
    ASSERT_TRUE(Play()->m_bStarted);
    EXPECT_FALSE(Play()->m_bPause);
    EXPECT_TRUE(InputOn());
    EXPECT_TRUE(PauseButtonOn());
    EXPECT_TRUE(KeypadOn());
    EXPECT_FALSE(BoardPaused());
    EXPECT_EQ(GridColours(), grid) << "the blocks were made once";
    Step(kSettleFrames);
    const int before = Progress();
    ASSERT_TRUE(PlayAChain());
    Step(60);
    EXPECT_GT(Progress(), before);
}

// 4c. Help under that pause layer, during the start animation: closing the tutorial neither shows a
// challenge nor starts the game again; the start's own end starts it.
TEST_P(PlayFlowTest, HelpDuringTheStartDoesNotStartTheGameAgain)
{
    ASSERT_NE(EnterPlay(Mode()), nullptr);
    Step(60);
    const std::string grid = GridColours();
    GoToBackground();
    ComeBack();
    TapButton(Pause()->m_pHelpCtrlBt);
    ASSERT_NE(Tutorial(), nullptr);
    Step(6);
    Tap({160, 240});
    EXPECT_EQ(Tutorial(), nullptr);
    EXPECT_EQ(Play()->GetAnimationManager()->runningSequenceName(), "GameStart");
    Step(FramesUntilAbove(2.0f) - 66 + 2);
    EXPECT_TRUE(Play()->m_bStarted) << "the first start animation ended on time";
    EXPECT_TRUE(InputOn());
    EXPECT_EQ(GridColours(), grid);
}

// 5. Pause, then the menu: the game is dropped; the record on disk is the one saved when the play scene
// was entered.
TEST_P(PlayFlowTest, PauseThenMenuDropsTheGame)
{
    // Today's daily coins are taken, so the menu frame stores no new date when the menu comes.
    CUserDataManager* const user = CSingleton<CUserDataManager>::GetSingleton();
    const stDateInfo today = *GetDateInfo();
    user->m_nDailyCoinYear = today.nYear;
    user->m_nDailyCoinMonth = today.nMonth;
    user->m_nDailyCoinDay = today.nDay;
    EnterAndStart();
    const std::string saved = ReadSaveFile("Guest.u2");
    ASSERT_FALSE(saved.empty());
    ASSERT_TRUE(PlayAChain());
    Step(60);
    BackKey();
    TapButton(Pause()->m_pMenuCtrlBt);
    EXPECT_EQ(CSingleton<CSceneManager>::GetSingleton()->m_nCurSceneID, CSceneManager::eSCENE_ID_MENU);
    Step(60);
    EXPECT_NE(dynamic_cast<CMenuScene*>(CurrentScene()), nullptr);
    EXPECT_EQ(engine::Director::shared().runningScene(), CurrentScene());
    EXPECT_EQ(ReadSaveFile("Guest.u2"), saved);
}

// 6. The top bar shows the record, and on the game-over view counts to new values in the frames its
// speeds give: 2 x the change per second for coins, 0.6 levels per second for the bar.
TEST_P(PlayFlowTest, TopBarFollowsThePlayerData)
{
    CUserDataManager* const user = CSingleton<CUserDataManager>::GetSingleton();
    user->m_nCoin = 123'456;
    user->m_MyInfo.nLevel = 7;
    user->m_nExp = user->m_arrLevelExp[7] + 6'000;  // half of the way to level 8
    EnterAndStart();
    CTopInfoCBLayer* const bar = TopInfo();
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(bar->isVisible());
    EXPECT_EQ(bar->m_pCoinLabel->string(), "123,456");
    EXPECT_EQ(bar->m_pLevelLabel->string(), "7");
    EXPECT_EQ(bar->m_pExpRateLabel->string(), "50%");

    Scene()->ViewLayer(CPlayScene::eVIEW_ID_GAMEOVER, true);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_FALSE(bar->m_bEnable);
    bar->UpdateCoinLabel(123'456, 2'400);
    bar->UpdateExpBar(7, 8, 0.5f, 0.75f, 0.25f);

    // The coin count: the change left is cut to a whole number after each step of dt x 4,800.
    int remaining = 2'400;
    int coinFrames = 0;
    while (remaining > 0) {
        remaining = static_cast<int>(static_cast<float>(remaining) - kDt * 4'800.0f);
        ++coinFrames;
    }
    // The bar: 0.75 levels at 0.6 a second.
    float amount = 0.75f;
    int expFrames = 0;
    while (amount > 0.0f) {
        amount -= 0.6f * kDt;
        ++expFrames;
    }
    ASSERT_LT(coinFrames, expFrames);
    Step(coinFrames - 1);
    EXPECT_NE(bar->m_pCoinLabel->string(), "125,856");
    Step();
    EXPECT_EQ(bar->m_pCoinLabel->string(), "125,856");
    Step(expFrames - coinFrames - 1);
    EXPECT_EQ(bar->m_pLevelLabel->string(), "8");
    EXPECT_NE(bar->m_pExpRateLabel->string(), "25%");
    Step();
    EXPECT_EQ(bar->m_pExpRateLabel->string(), "25%");
}

INSTANTIATE_TEST_SUITE_P(Modes, PlayFlowTest, ::testing::Values(kBlitz, kBomb),
                         [](const ::testing::TestParamInfo<PlayMode>& info) {
                             return std::string(info.param.name);
                         });

// 7. A Bomb game runs to the Bomb rule's end: a removal brings bombs in, the first bomb's time runs out,
// the explosion chain ends in GameOver(): input off, the pause inert, "GameOver" ends in one result step,
// and sound 10 plays once, 0.14 s after the end.
using BombFlowTest = screens_test::PlayScreenTest;

TEST_F(BombFlowTest, BombGameRunsToItsEnd)
{
    ASSERT_NE(EnterCountingPlay(kBomb), nullptr);
    ASSERT_TRUE(StepUntilStarted());
    Step(kSettleFrames);
    ASSERT_TRUE(PlayAChain());
    int frames = 0;
    while (!Play()->m_bGameOver && frames < 90 * 60) {
        Step();
        ++frames;
    }
    ASSERT_TRUE(Play()->m_bGameOver) << "no end within 90 s";
    ClearSounds();
    EXPECT_FALSE(Play()->m_bInputEnable);
    EXPECT_FALSE(Play()->m_pPauseCtrlBt->isEnabled());
    BackKey();
    GoToBackground();
    ComeBack();
    EXPECT_FALSE(Pause()->m_bEnable);
    EXPECT_EQ(Play()->GetAnimationManager()->runningSequenceName(), "GameOver");

    const int soundFrames = FramesUntilAbove(0.14f);
    Step(soundFrames - 1);
    EXPECT_TRUE(PlayedEffects().empty());
    Step();
    EXPECT_EQ(PlayedEffects(), (std::vector<int>{10}));
    EXPECT_EQ(GameOverInfoCount(), 0);
    Step(FramesUntilAbove(1.0f) + 1 - soundFrames);
    EXPECT_EQ(GameOverInfoCount(), 1);
    Step(120);
    EXPECT_EQ(GameOverInfoCount(), 1);
    EXPECT_EQ(PlayedEffects(), (std::vector<int>{10}));
}

}  // namespace
