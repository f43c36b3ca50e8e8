// The result step both play layers share, run for real at the end of a game in its scene: the game-over
// view, experience and coins, the bests, the top bar, the game-over layer's figures, the saved record,
// the scene's rank data, the server posts and what follows without a game-over layer. Expectations are
// the rules worked by hand: exp = (int)(score x 0.005f), coins = (int)((double)(score x 0.00012f) +
// maxCombo x 0.2).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Board/CPlayBoard.h"
#include "Board/CPlayBoardRule.h"
#include "Engine/net/ScriptedHttpClient.h"
#include "Engine/text/BitmapFontLabel.h"
#include "Framework/CSceneManager.h"
#include "Framework/CSingleton.h"
#include "Scenes/PlayScene/GameOverLayer/CGameOverCBLayer.h"
#include "Scenes/TopInfoLayer/CTopInfoCBLayer.h"
#include "Services/CGameCenterManager.h"
#include "Services/CServerManager.h"
#include "Services/CServiceSettings.h"
#include "Services/CSocialManager.h"
#include "Services/CUserDataManager.h"
#include "scenes/support/PlayScreenTest.h"
#include "services/RecordingGameCenter.h"

namespace {

using screens_test::kBlitz;
using screens_test::kBomb;
using screens_test::PlayMode;

// Stands in for the game-over screen at tag 2 and keeps what it was told.
class CRecordingGameOverLayer : public CGameOverCBLayer
{
public:
    struct stData
    {
        int score, maxCombo, coins, exp;
        float bonus;
        bool newBest, levelUp;
    };
    void SetData(const int score, const int maxCombo, const int coins, const int exp, const float bonus,
                 const bool newBest, const bool levelUp) override
    {
        m_vecData.push_back({score, maxCombo, coins, exp, bonus, newBest, levelUp});
    }
    std::vector<stData> m_vecData;
};

class GameResultTest : public screens_test::PlayScreenTest
{
protected:
    void TearDown() override
    {
        engine::HttpClient::setShared(nullptr);
        PlayScreenTest::TearDown();
    }

    static CUserDataManager* Users() { return CSingleton<CUserDataManager>::GetSingleton(); }

    // A social player whose posts go to a scripted server.
    void MakeSocialPlayer()
    {
        CSingleton<CSocialManager>::GetSingleton()->m_nSocialType = eSOCIAL_TYPE_FACEBOOK;
        Users()->m_strSaveName = "fb_me";
        Users()->m_MyInfo.strFBID = "fb_me";
        Users()->m_MyInfo.strDBID = "700";
        CUserDataManager::stUserInfo friendInfo;
        friendInfo.strFBID = "fb_a";
        friendInfo.strName = "A";
        Users()->AddPlayFriendInfo(friendInfo);
        Users()->GetPlayFriendInfoAtFBID("fb_a")->strDBID = "701";
        engine::HttpClient::setShared(&m_http);
        ASSERT_TRUE(CSingleton<CServiceSettings>::GetSingleton()->SetServerUrl("http://127.0.0.1:9/game/"));
    }

    // Into play with a recording game-over layer (unless told otherwise), then the end with these figures;
    // the result step runs when "GameOver" has ended.
    void PlayTo(const PlayMode& mode, const int score, const int maxCombo,
                const bool withGameOverLayer = true)
    {
        ASSERT_NE(EnterPlay(mode), nullptr);
        // The scene's own game-over screen makes way for the recorder (or for none at all).
        Scene()->removeChildByTag(CPlayScene::eLAYER_TAG_GAMEOVER);
        if (withGameOverLayer) {
            m_pGameOver = engine::createAutoreleased<CRecordingGameOverLayer>();
            Scene()->addChild(m_pGameOver, 10, CPlayScene::eLAYER_TAG_GAMEOVER);
        }
        ASSERT_TRUE(StepUntilStarted());
        Board()->m_pRule->m_nTotalScore = score;
        Board()->m_pRule->m_nMaxCombo = maxCombo;
        Play()->GameOver();
        Step(FramesUntilAbove(1.0f) + 1);
    }

    std::vector<std::string> Commands() const
    {
        std::vector<std::string> commands;
        for (const auto& request : m_http.received()) {
            commands.push_back(request.command);
        }
        return commands;
    }

    CRecordingGameOverLayer* m_pGameOver = nullptr;  // a child of the scene
    engine::ScriptedHttpClient m_http;
};

struct ResultCase
{
    const char* name;
    int score;
    int maxCombo;
    int exp;
    int coins;
};

class GameResultTableTest : public GameResultTest, public ::testing::WithParamInterface<ResultCase>
{
};

TEST_P(GameResultTableTest, CreditsTheGameAndOpensTheGameOverView)
{
    const ResultCase& c = GetParam();
    Users()->m_nCoin = 1000;
    Users()->m_nExp = 0;
    PlayTo(kBlitz, c.score, c.maxCombo);
    EXPECT_EQ(Scene()->m_nCurViewID, CPlayScene::eVIEW_ID_GAMEOVER);
    ASSERT_EQ(m_pGameOver->m_vecData.size(), 1u);
    const auto& data = m_pGameOver->m_vecData.front();
    EXPECT_EQ(data.score, c.score);
    EXPECT_EQ(data.maxCombo, c.maxCombo);
    EXPECT_EQ(data.coins, c.coins);
    EXPECT_EQ(data.exp, c.exp);
    EXPECT_FALSE(data.levelUp);
    EXPECT_EQ(Users()->m_nExp, c.exp);
    EXPECT_EQ(Users()->m_nCoin, 1000 + c.coins);

    // What was saved is what is in memory.
    CUserDataManager stored;
    stored.m_strSaveName = Users()->m_strSaveName;
    stored.LoadUserData();
    EXPECT_EQ(stored.m_nCoin, Users()->m_nCoin);
    EXPECT_EQ(stored.m_nExp, Users()->m_nExp);
    EXPECT_EQ(stored.m_MyInfo.nItemBestScore, Users()->m_MyInfo.nItemBestScore);
    EXPECT_EQ(stored.m_MyInfo.nItemWeekBestScore, Users()->m_MyInfo.nItemWeekBestScore);

    // A second end report applies nothing.
    Play()->ShowGameOverInfo();
    EXPECT_EQ(m_pGameOver->m_vecData.size(), 1u);
    EXPECT_EQ(Users()->m_nCoin, 1000 + c.coins);
}

INSTANTIATE_TEST_SUITE_P(Games, GameResultTableTest,
                         ::testing::Values(ResultCase{"ScoreZeroComboThree", 0, 3, 0, 0},  // 0.6 is cut
                                           ResultCase{"TwentyThousandComboSeven", 20000, 7, 100, 3},
                                           ResultCase{"ComboFiveMakesOneCoin", 100, 5, 0, 1}),
                         [](const ::testing::TestParamInfo<ResultCase>& info) {
                             return std::string(info.param.name);
                         });

// A level-up posts the level before the best score, and its 100 coins are added before the game's coins
// are counted up on the top bar.
TEST_F(GameResultTest, ALevelUpPostsTheLevelFirstAndAddsItsCoinsBeforeTheCount)
{
    MakeSocialPlayer();
    ASSERT_GT(Users()->m_arrLevelExp[2], 50);
    Users()->m_nExp = Users()->m_arrLevelExp[2] - 50;
    Users()->m_MyInfo.nLevel = 1;
    Users()->m_nCoin = 1000;
    PlayTo(kBlitz, 20000, 7);
    ASSERT_EQ(m_pGameOver->m_vecData.size(), 1u);
    EXPECT_TRUE(m_pGameOver->m_vecData.front().levelUp);
    EXPECT_TRUE(m_pGameOver->m_vecData.front().newBest);
    EXPECT_EQ(Users()->m_MyInfo.nLevel, 2);
    EXPECT_EQ(Users()->m_nCoin, 1000 + 100 + 3);
    EXPECT_TRUE(Scene()->m_bLevelUp);
    // The bar counts from the coins after the level's 100.
    Step(240);
    EXPECT_EQ(TopInfo()->m_pCoinLabel->string(), "1,103");

    Step(120);
    const std::vector<std::string> commands = Commands();
    ASSERT_GE(commands.size(), 4u);
    EXPECT_EQ(commands[0], "post_lv");
    EXPECT_EQ(commands[1], "post_bestscore");
    EXPECT_EQ(commands[2], "get_fr_Bombbestscore");
    EXPECT_EQ(commands[3], "get_fr_bestscore");
}

// A game that earns no coins of its own still shows the level's 100 on the bar: it ends on the stored
// coins. 1,400 points give 7 experience and the whole part of 1,400 x 0.00012 = 0.168 coins: none.
TEST_F(GameResultTest, ALevelUpWithoutGameCoinsStillShowsTheLevelsCoins)
{
    MakeSocialPlayer();
    Users()->m_nExp = Users()->m_arrLevelExp[2] - 7;
    Users()->m_MyInfo.nLevel = 1;
    Users()->m_nCoin = 1000;
    PlayTo(kBlitz, 1400, 0);
    ASSERT_EQ(m_pGameOver->m_vecData.size(), 1u);
    EXPECT_TRUE(m_pGameOver->m_vecData.front().levelUp);
    EXPECT_EQ(m_pGameOver->m_vecData.front().coins, 0);
    EXPECT_EQ(Users()->m_MyInfo.nLevel, 2);
    EXPECT_EQ(Users()->m_nCoin, 1100);
    Step(240);
    EXPECT_EQ(TopInfo()->m_pCoinLabel->string(), "1,100");
}

TEST_F(GameResultTest, AGuestQueuesNothing)
{
    CSingleton<CSocialManager>::GetSingleton()->m_nSocialType = eSOCIAL_TYPE_GUEST;
    PlayTo(kBlitz, 20000, 7);
    ASSERT_EQ(m_pGameOver->m_vecData.size(), 1u);
    EXPECT_TRUE(m_pGameOver->m_vecData.front().newBest);
    EXPECT_EQ(CSingleton<CServerManager>::GetSingleton()->GetSendMessageCount(), 0u);
    EXPECT_EQ(CSingleton<CServerManager>::GetSingleton()->GetMessageInFlight(), nullptr);
}

// Near the cap the balance stops at 1,000,000 and the bar counts only what was credited.
TEST_F(GameResultTest, CoinsNearTheCapStopThereAndTheBarCountsWhatWasCredited)
{
    Users()->m_nCoin = 999'999;
    PlayTo(kBlitz, 20000, 7);
    EXPECT_EQ(Users()->m_nCoin, CUserDataManager::MAX_COIN);
    Step(240);
    EXPECT_EQ(TopInfo()->m_pCoinLabel->string(), "1,000,000");
}

// The scene gets the mode's week best from before the game, in each mode.
TEST_F(GameResultTest, TheSceneGetsTheModesWeekBestFromBeforeTheGame)
{
    Users()->m_MyInfo.nItemWeekBestScore = 5000;
    Users()->m_MyInfo.nBombWeekBestScore = 700;
    PlayTo(kBlitz, 20000, 0);
    EXPECT_EQ(Scene()->m_nPreviousWeekBest, 5000);
    EXPECT_GT(Users()->m_MyInfo.nItemWeekBestScore, 5000);
}

TEST_F(GameResultTest, BombPassesItsOwnWeekBest)
{
    Users()->m_MyInfo.nItemWeekBestScore = 5000;
    Users()->m_MyInfo.nBombWeekBestScore = 700;
    PlayTo(kBomb, 20000, 0);
    EXPECT_EQ(Scene()->m_nPreviousWeekBest, 700);
    ASSERT_EQ(m_pGameOver->m_vecData.size(), 1u);
    EXPECT_EQ(m_pGameOver->m_vecData.front().coins, 2);
}

// Every game reports the player's week total (the two week bests as they stand after the game) to the
// leaderboard, once, at its result: 50,000 + 700 after a Blitz game below its week best.
TEST_F(GameResultTest, TheResultReportsTheWeekTotalToTheLeaderboardOnce)
{
    auto owned = std::make_unique<CRecordingGameCenter>();
    const CRecordingGameCenter* const leaderboard = owned.get();
    CSingleton<CGameCenterManager>::GetSingleton()->SetGameCenter(std::move(owned));
    Users()->m_MyInfo.nItemWeekBestScore = 50'000;
    Users()->m_MyInfo.nBombWeekBestScore = 700;
    PlayTo(kBlitz, 20000, 0);
    EXPECT_EQ(leaderboard->m_vecCalls, (std::vector<std::string>{"report 50700"}));
    Step(120);
    EXPECT_EQ(leaderboard->m_vecCalls.size(), 1u) << "once a game";
}

// Without a game-over layer the result is still applied and saved, and the scene moves on at once.
TEST_F(GameResultTest, WithoutAGameOverLayerTheResultIsAppliedAndTheSceneMovesOn)
{
    Users()->m_nCoin = 1000;
    PlayTo(kBlitz, 20000, 7, false);
    EXPECT_EQ(Users()->m_nCoin, 1003);
    CUserDataManager stored;
    stored.m_strSaveName = Users()->m_strSaveName;
    stored.LoadUserData();
    EXPECT_EQ(stored.m_nCoin, 1003);
    Step(120);
    EXPECT_EQ(CSingleton<CSceneManager>::GetSingleton()->m_nCurSceneID, CSceneManager::eSCENE_ID_MENU);
}

}  // namespace
