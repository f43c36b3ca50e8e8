#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Engine/runtime/Director.h"
#include "Engine/scenefile/NodeLoader.h"
#include "Engine/scenefile/NodeLoaderLibrary.h"
#include "Framework/CGameLayer.h"
#include "Framework/CSceneManager.h"
#include "Framework/CSingleton.h"
#include "Framework/GameLog.h"
#include "Scenes/PlayScene/PlayBlitzScene/CPlayBlitzScene.h"
#include "Scenes/PlayScene/PlayBombScene/CPlayBombScene.h"
#include "Services/CContentManager.h"
#include "Services/CSocialManager.h"
#include "Services/CUserDataManager.h"
#include "scenes/support/ScreenTest.h"

namespace {

struct Friend
{
    const char* id;
    int total;
};

struct RankCase
{
    const char* name;
    bool bomb;          // the Bomb scene (its week best is the one the game changed)
    int previousBest;   // the mode's week best before the game
    int otherModeBest;  // the other mode's week best
    int totalAfter;     // the player's week total after the game
    std::vector<Friend> friends;
    bool emptyList;
    bool rankUp;
    // When rankUp: my old and new rank, the friend passed, his old and new rank and total.
    int myBefore = 0;
    int myRank = 0;
    const char* friendId = "";
    int friendBefore = 0;
    int friendRank = 0;
    int friendTotal = 0;
};

class PlaySceneEndTest : public screens_test::ScreenTest
{
protected:
    static CUserDataManager* User() { return CSingleton<CUserDataManager>::GetSingleton(); }

    static void SetRanking(const RankCase& c)
    {
        CUserDataManager* const user = User();
        user->ResetFriendInfo();
        user->m_MyInfo.strFBID = "me";
        user->m_MyInfo.strName = "Me";
        user->m_MyInfo.nTotal = c.totalAfter;
        user->m_MyInfo.nItemWeekBestScore = c.bomb ? c.otherModeBest : c.totalAfter;
        user->m_MyInfo.nBombWeekBestScore = c.bomb ? c.totalAfter : c.otherModeBest;
        for (const Friend& f : c.friends) {
            CUserDataManager::stUserInfo info;
            info.strFBID = f.id;
            info.strName = std::string("name of ") + f.id;
            info.nTotal = f.total;
            user->AddPlayFriendInfo(info);
        }
        if (c.emptyList) {
            user->m_listRank.clear();
        }
    }
};

// Ranks are dense and sorted by week total. The player's total before the game is the mode's week best
// before it plus the other mode's week best (each negative one as 0); the first friend in ranking order
// not above it marks the rank the player held before.
TEST_F(PlaySceneEndTest, RankCheckFindsTheFriendPassedSinceBeforeTheGame)
{
    const std::vector<RankCase> cases = {
        {"empty list", false, 100, -1, 5'000, {{"a", 300}}, true, false},
        {"nobody below", false, 3'000, -1, 5'000, {{"a", 9'000}, {"b", 7'000}}, false, false},
        // me 8,000 (2), b 6,000 (3), c 5,000 (4), d 1,000 (5); before the game 4,000: b and c passed,
        // the first of them (rank 3) is the friend shown.
        {"two passed", false, 4'000, -1, 8'000, {{"a", 9'000}, {"b", 6'000}, {"c", 5'000}, {"d", 1'000}},
         false, true, 4, 2, "b", 2, 3, 6'000},
        // me 5,000 (1), a 3,000 (2); before the game exactly 3,000: a tie with a, now passed.
        {"tie right below", true, 3'000, -1, 5'000, {{"a", 3'000}}, false, true, 1, 1, "a", 1, 2, 3'000},
        // Both modes: Blitz 2,000 before, Bomb 5,000, so 7,000 before the game, already ahead of a
        // (6,000). Comparing the Blitz best alone would report a passed a.
        {"both modes, already ahead", false, 2'000, 5'000, 8'000, {{"a", 6'000}}, false, false},
        // The same player 5,000 behind a before the game passes him.
        {"both modes, passed", false, 2'000, 5'000, 13'000, {{"a", 9'000}, {"b", 20'000}}, false, true, 3, 2,
         "a", 2, 3, 9'000},
        // A friend without a score this week never counts as passed.
        {"friend without score", false, -1, -1, 500, {{"a", -1}}, false, false},
    };
    for (const RankCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetRanking(c);
        CPlayScene* const scene =
            c.bomb ? static_cast<CPlayScene*>(new CPlayBombScene()) : new CPlayBlitzScene();
        scene->SetGameOverInfo(c.previousBest, false);
        scene->CheckRankUp();
        EXPECT_EQ(scene->m_bRankUp, c.rankUp);
        const CPlayScene::stRankUpInfo& r = scene->m_stRankUpInfo;
        if (c.rankUp) {
            EXPECT_EQ(r.nMyBeforeRank, c.myBefore);
            EXPECT_EQ(r.nMyRank, c.myRank);
            EXPECT_EQ(r.nMyTotal, c.totalAfter);
            EXPECT_EQ(r.strMyName, "Me");
            EXPECT_EQ(r.strMyFBID, "me");
            EXPECT_EQ(r.strFriendFBID, c.friendId);
            EXPECT_EQ(r.strFriendName, std::string("name of ") + c.friendId);
            EXPECT_EQ(r.nFriendBeforeRank, c.friendBefore);
            EXPECT_EQ(r.nFriendRank, c.friendRank);
            EXPECT_EQ(r.nFriendTotal, c.friendTotal);
        } else {
            // The record keeps what it was made with.
            EXPECT_EQ(r.nMyRank, 0);
            EXPECT_EQ(r.nFriendRank, 0);
            EXPECT_TRUE(r.strFriendFBID.empty());
        }
        scene->release();
    }
}

// Where Next() goes from the game-over (11) and level-up (12) views. Every social type but 1 is a guest.
TEST_F(PlaySceneEndTest, NextRoutesByPlayerViewAndResults)
{
    constexpr int kMenu = -3;  // the menu scene rather than a view
    const struct
    {
        int socialType;
        int view;
        bool levelUp;
        bool rankUp;
        bool levelUpLayer;
        bool rankUpLayer;
        int next;  // a view, or kMenu
    } cases[] = {
        {2, 11, true, false, true, true, 12},   {2, 11, true, true, true, true, 12},
        {2, 11, false, true, true, true, kMenu}, {2, 12, true, true, true, true, kMenu},
        {1, 11, true, true, true, true, 12},    {1, 11, false, true, true, true, 13},
        {1, 11, false, false, true, true, kMenu}, {1, 12, true, true, true, true, 13},
        {1, 12, true, false, true, true, kMenu}, {0, 11, false, true, true, true, kMenu},
        // A view whose layer is missing is passed over.
        {2, 11, true, false, false, true, kMenu}, {1, 11, false, true, true, false, kMenu},
        {1, 11, true, true, false, true, 13},   {1, 12, true, true, true, false, kMenu},
        // Other views do nothing.
        {1, 10, true, true, true, true, 10},    {1, 13, true, true, true, true, 13},
    };
    CSceneManager* const scenes = CSingleton<CSceneManager>::GetSingleton();
    for (const auto& c : cases) {
        SCOPED_TRACE("social " + std::to_string(c.socialType) + " view " + std::to_string(c.view) +
                     (c.levelUp ? " level-up" : "") + (c.rankUp ? " rank-up" : "") +
                     (c.levelUpLayer ? "" : " no-5") + (c.rankUpLayer ? "" : " no-6"));
        CSingleton<CSocialManager>::GetSingleton()->m_nSocialType = c.socialType;
        CPlayScene* const scene = new CPlayBlitzScene();
        for (const int tag : {1, 2, 3, 4, 5, 6}) {
            if ((tag == 5 && !c.levelUpLayer) || (tag == 6 && !c.rankUpLayer)) {
                continue;
            }
            scene->addChild(engine::createAutoreleased<CGameLayer>(), 0, tag);
        }
        scene->m_nCurViewID = c.view;
        scene->m_bLevelUp = c.levelUp;
        scene->m_bRankUp = c.rankUp;
        scenes->m_nCurSceneID = CSceneManager::eSCENE_ID_PLAY_BLITZ;
        scenes->m_pCurScene = scene;

        scene->Next();
        if (c.next == kMenu) {
            EXPECT_EQ(scenes->m_nCurSceneID, CSceneManager::eSCENE_ID_MENU);
            EXPECT_EQ(scene->m_nCurViewID, c.view);
        } else {
            EXPECT_EQ(scenes->m_nCurSceneID, CSceneManager::eSCENE_ID_PLAY_BLITZ);
            EXPECT_EQ(scene->m_nCurViewID, c.next);
        }
        if (scenes->m_pCurScene == scene) {
            scenes->m_pCurScene = nullptr;
        }
        scene->release();
        Step();
    }
}

// The Blitz scene with a library that does not know the level-up layer's class, so its file yields no
// layer.
class CWithoutLevelUpScene : public CPlayBlitzScene
{
protected:
    engine::NodeLoaderLibrary* LoaderLibraryFor(const int tag) const override
    {
        return tag == eLAYER_TAG_LEVELUP ? engine::NodeLoaderLibrary::createWithDefaults()
                                         : CPlayBlitzScene::LoaderLibraryFor(tag);
    }
};

std::vector<std::string>& LogLines()
{
    static std::vector<std::string> lines;
    return lines;
}

// A layer file that yields no layer leaves its tag empty and says so once at load; the game still leads
// on: Next() passes over the missing level-up view to the menu.
TEST_F(PlaySceneEndTest, ALayerFileThatYieldsNoLayerLeavesItsTagEmptyWithOneLogLine)
{
    CSingleton<CContentManager>::GetSingleton()->m_nPlayMode = CContentManager::ePLAY_MODE_BLITZ;
    CSingleton<CSocialManager>::GetSingleton()->m_nSocialType = eSOCIAL_TYPE_GUEST;
    LogLines().clear();
    SetGameLogSink([](const char*, const char* message) { LogLines().emplace_back(message); });
    CSceneManager* const scenes = CSingleton<CSceneManager>::GetSingleton();
    CPlayScene* const scene = new CWithoutLevelUpScene();
    scenes->m_nCurSceneID = CSceneManager::eSCENE_ID_PLAY_BLITZ;
    scenes->m_pCurScene = scene;
    engine::Director::shared().runWithScene(scene);
    scene->release();
    Step();

    EXPECT_EQ(scene->GetLayer(CPlayScene::eLAYER_TAG_LEVELUP), nullptr);
    for (const int tag : {1, 2, 3, 4, 6}) {
        EXPECT_NE(scene->GetLayer(tag), nullptr) << tag;
    }
    const auto namesTheFile = [](const std::string& line) {
        return line.find("LevelUp.ccbi") != std::string::npos;
    };
    EXPECT_EQ(std::count_if(LogLines().begin(), LogLines().end(), namesTheFile), 1);
    SetGameLogSink(nullptr);

    scene->m_bLevelUp = true;
    scene->ViewLayer(CPlayScene::eVIEW_ID_GAMEOVER, true);
    scene->Next();
    EXPECT_EQ(scenes->m_nCurSceneID, CSceneManager::eSCENE_ID_MENU);
    Step(60);
}

}  // namespace
