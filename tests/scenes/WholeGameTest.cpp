#include <gtest/gtest.h>

#include <cjson/cJSON.h>
#include <jni.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "Board/CBlock.h"
#include "Board/CPlayBoard.h"
#include "Board/CPlayBoardBlitzRule.h"
#include "Board/CPlayBoardRule.h"
#include "Engine/net/ScriptedHttpClient.h"
#include "Engine/platform/AudioEngine.h"
#include "Engine/platform/MessageBox.h"
#include "Engine/platform/NativeEntryPoints.h"
#include "Engine/runtime/Director.h"
#include "Engine/text/BitmapFontLabel.h"
#include "Engine/text/TextLabel.h"
#include "Engine/widgets/ControlButton.h"
#include "Framework/CGameFile.h"
#include "Framework/CSceneManager.h"
#include "Framework/CSingleton.h"
#include "Framework/CTutorialCBLayer.h"
#include "Framework/UTIL.h"
#include "Scenes/LoginScene/CLoginCBLayer.h"
#include "Scenes/PlayScene/GameOverLayer/CGameOverCBLayer.h"
#include "Scenes/PlayScene/LevelUpLayer/CLevelUpCBLayer.h"
#include "Scenes/PlayScene/PlayBlitzScene/CPlayBlitzCBLayer.h"
#include "Scenes/PlayScene/RankUpdateLayer/CRankUpdateCBLayer.h"
#include "Services/CAnalyticsManager.h"
#include "Services/CContentManager.h"
#include "Services/CItemDataManager.h"
#include "Services/CServerManager.h"
#include "Services/CSocialDefalutMessage.h"
#include "Services/CSocialManager.h"
#include "Services/CSocialMessage.h"
#include "Services/CTutorialManager.h"
#include "Services/CUserDataManager.h"
#include "host/HostOptions.h"
#include "host/HostSession.h"
#include "scenes/support/EndScreenTest.h"

// Two whole games, each in a process of its own: the application started as the host starts it, the
// player as the item set-up leaves him, the play scene entered through the scene manager, the game played
// by the test player through the touch dispatch, the end screens as they come, and the menu. Every wait
// has a frame limit; each run ends with the player's files read back by a second manager.

namespace {

using screens_test::EndScreenTest;

constexpr std::uint64_t kSeed = 20261227;
constexpr int kMoveEveryFrames = 12;  // the test player drags a chain five times a second

CUserDataManager* User()
{
    return CSingleton<CUserDataManager>::GetSingleton();
}

CSocialManager* Hub()
{
    return CSingleton<CSocialManager>::GetSingleton();
}

CSceneManager* Scenes()
{
    return CSingleton<CSceneManager>::GetSingleton();
}

std::string LabelText(const engine::Node* const parent, const int tag)
{
    const auto* const label =
        parent != nullptr ? dynamic_cast<const engine::TextLabel*>(parent->childByTag(tag)) : nullptr;
    return label != nullptr ? label->string() : "<no label>";
}

// Whether `wanted` appears in `all` in its order, other entries between.
bool InOrder(const std::vector<std::string>& all, const std::vector<std::string>& wanted)
{
    std::size_t next = 0;
    for (const std::string& entry : all) {
        if (next < wanted.size() && entry == wanted[next]) {
            ++next;
        }
    }
    return next == wanted.size();
}

// Experience thresholds: level 5 at 6,500, level 6 at 14,500, level 7 at 24,500. Level 5 gives a bonus of
// 5/2 rounded up = 3 percent, level 6 also 3 percent.
constexpr int kThresholdLevel6 = 14'500;
constexpr int kThresholdLevel7 = 24'500;
constexpr float kBonusLevel5 = 0.03f;

class WholeGame : public EndScreenTest
{
protected:
    // The host's start: the platform set up (simulated clock, seed, the writable folder), JNI_OnLoad
    // without a VM, then the renderer's entry, which runs the application delegate and its start-up
    // registration; no frame is stepped. The game's HTTP goes to the scripted client.
    void StartWorld() override
    {
        s_bAdvanceClock = true;
        engine::HttpClient::setShared(&m_http);
        host::HostOptions options;
        options.surfaceWidth = 320;
        options.surfaceHeight = 480;
        options.resourceRoot = QVX_SOURCE_DIR "/Resources";
        options.writableDir = (m_root / "save").string();
        options.seed = kSeed;
        options.durationSeconds = 0.0;
        std::ostringstream out;
        host::HostSession session(options, {},
                                  {&JNI_OnLoad, &Java_org_quorvix_engine_GameRenderer_nativeInit}, out);
        ASSERT_EQ(session.run(), 0) << out.str();
        // The host keeps no sound record and its tracker reports to the Java side; the test reads both
        // here (the fixture puts its own tracker in).
        engine::AudioEngine::shared().setRecording(true);
        CSingleton<CAnalyticsManager>::GetSingleton()->End();
    }

    void TearDown() override
    {
        engine::HttpClient::setShared(nullptr);
        EndScreenTest::TearDown();
    }

    // One frame, then the scene and view it leaves on screen are noted.
    void Frame()
    {
        Step();
        const int scene = Scenes()->m_nCurSceneID;
        if (m_vecScenes.empty() || m_vecScenes.back() != scene) {
            m_vecScenes.push_back(scene);
        }
        if (const CPlayScene* const play = Scene()) {
            const int view = play->m_nCurViewID;
            if (view != 0 && (m_vecViews.empty() || m_vecViews.back() != view)) {
                m_vecViews.push_back(view);
            }
        }
    }

    // Frames until `done` holds, at most `limit`. With `play`, the test player drags a chain every
    // kMoveEveryFrames frames while the board takes input.
    [[nodiscard]] ::testing::AssertionResult Until(const char* const what, const int limit,
                                                   const std::function<bool()>& done, const bool play = false)
    {
        for (int frame = 0; frame < limit; ++frame) {
            if (done()) {
                return ::testing::AssertionSuccess();
            }
            if (play && frame % kMoveEveryFrames == 0 && Play() != nullptr && Play()->m_bInputEnable) {
                if (PlayAChain()) {
                    ++m_nChains;
                }
            }
            Frame();
        }
        if (done()) {
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure() << "not " << what << " after " << limit << " frames";
    }

    bool SceneRunning(const int sceneId) const
    {
        return Scenes()->m_nCurSceneID == sceneId && Scenes()->m_pCurScene != nullptr &&
               engine::Director::shared().runningScene() == Scenes()->m_pCurScene &&
               !engine::Director::shared().isFading();
    }
    bool InView(const int view) const { return Scene() != nullptr && Scene()->m_nCurViewID == view; }

    CGameOverCBLayer* GameOver() const
    {
        return dynamic_cast<CGameOverCBLayer*>(LayerOfCurrentScene(CPlayScene::eLAYER_TAG_GAMEOVER));
    }
    engine::ControlButton* ButtonOf(const int layerTag, const int tag) const
    {
        const CGameLayer* const layer = LayerOfCurrentScene(layerTag);
        return layer != nullptr ? dynamic_cast<engine::ControlButton*>(layer->childByTag(tag)) : nullptr;
    }
    static bool Usable(const engine::ControlButton* const button)
    {
        return button != nullptr && button->isEnabled() && button->isVisibleInTree();
    }

    // The player's progress before the game: one experience point below level 6 (so level 5, with a
    // bonus of 3 %), 1,000 coins, the owned counts of some items, whether a box was ever opened, no
    // qualifying game counted yet, the week bests of Blitz and Bomb (-1 none; the all-time bests the same)
    // and the week total made of them.
    static void SetProgress(const std::map<int, int>& owned, const bool boxOpened, const int blitzWeekBest,
                            const int bombWeekBest)
    {
        CUserDataManager* const user = User();
        user->m_nExp = kThresholdLevel6 - 1;
        user->CheckLevelUP();
        user->m_nCoin = 1'000;
        for (const auto& [id, count] : owned) {
            user->m_mapItemCount[id] = count;
        }
        user->m_bCheckFirstPlay = boxOpened;
        user->m_nCheckBestCount = 0;
        user->m_MyInfo.nItemWeekBestScore = user->m_MyInfo.nItemBestScore = blitzWeekBest;
        user->m_MyInfo.nBombWeekBestScore = user->m_MyInfo.nBombBestScore = bombWeekBest;
        user->m_MyInfo.nTotal = blitzWeekBest < 0 && bombWeekBest < 0
                                    ? -1
                                    : std::max(blitzWeekBest, 0) + std::max(bombWeekBest, 0);
    }

    // The player as the item set-up leaves him at its start button: the items equipped (an unowned one
    // paid for in coins), each used and written into the played items, the remembered equipment cleared,
    // the record saved; the play mode set.
    static void LeaveItemSetUp(const int playMode, const std::vector<int>& items)
    {
        CUserDataManager* const user = User();
        CItemDataManager* const table = CSingleton<CItemDataManager>::GetSingleton();
        user->m_strPlayItem = "none";
        for (const int id : items) {
            user->EquipSlotItem(id);
            if (user->GetItemCount(id) < 1) {
                user->m_nCoin -= table->GetItemInfo(id)->nPrice;
            }
            user->UseItem(id, 1);
            user->AddPlayItem(id);
        }
        user->m_mapSaveEquipSlot.clear();
        user->SaveUserData();
        CSingleton<CContentManager>::GetSingleton()->m_nPlayMode = playMode;
    }

    // From the challenge window's OK to the result on the game-over view; notes the game's figures.
    void PlayTheGame(const int frameLimit)
    {
        ASSERT_TRUE(Until("at the challenge window", 300, [this] { return Usable(ChallengeOK()); }));
        PressChallengeOK();
        ASSERT_TRUE(Until("started", 300, [this] { return Play()->m_bStarted; }));
        int clockFrames = 0;
        ASSERT_TRUE(Until(
            "at the game-over view", frameLimit,
            [this, &clockFrames] {
                if (Play()->m_bStarted && !Play()->m_bGameOver) {
                    ++clockFrames;
                }
                return InView(CPlayScene::eVIEW_ID_GAMEOVER);
            },
            true));
        m_nClockFrames = clockFrames;
        const CPlayBoardRule* const rule = Board()->m_pRule.get();
        m_nScore = rule->m_nTotalScore;
        m_nMaxCombo = rule->m_nMaxCombo;
    }

    // Box, lead-on: the box is chosen by touch, opens after its flight and shake, and the lead-on button
    // fades in.
    void OpenABoxAndLeadOn()
    {
        ASSERT_TRUE(Until("with boxes to choose", 120, [this] {
            return Usable(dynamic_cast<engine::ControlButton*>(
                GameOver()->childByTag(CGameOverCBLayer::eTAG_BOX_PANEL)->childByTag(11)));
        }));
        TapButton(dynamic_cast<engine::ControlButton*>(
            GameOver()->childByTag(CGameOverCBLayer::eTAG_BOX_PANEL)->childByTag(11)));
        ASSERT_TRUE(Until("with the box open and the lead-on button shown", 180, [this] {
            return GameOver()->m_pPlayCtrlBt->isEnabled() && GameOver()->m_pPlayCtrlBt->opacity() == 255;
        }));
        TapButton(GameOver()->m_pPlayCtrlBt);
    }

    // Frames until the scene's lead-on button of `layerTag` is usable, then a tap on it.
    void LeadOnFrom(const int layerTag, const int buttonTag)
    {
        ASSERT_TRUE(Until("with the lead-on button usable", 120,
                          [this, layerTag, buttonTag] { return Usable(ButtonOf(layerTag, buttonTag)); }));
        Frame();
        TapButton(ButtonOf(layerTag, buttonTag));
    }

    // A second manager loads the player's files; every field the files hold equals the record in memory.
    static void ExpectTheFilesHoldTheRecord()
    {
        const CUserDataManager* const user = User();
        CUserDataManager reloaded;
        reloaded.m_strSaveName = user->m_strSaveName;
        reloaded.LoadUserData();
        reloaded.LoadUserFriendData();

        EXPECT_EQ(user->m_nPendingSpendCoin, 0);
        EXPECT_EQ(reloaded.m_nCoin, user->m_nCoin);
        EXPECT_EQ(reloaded.m_nExp, user->m_nExp);
        EXPECT_EQ(reloaded.m_MyInfo.nLevel, user->m_MyInfo.nLevel);
        // The week total is written ("BestScore") but never read back: the game and the server set it.
        {
            CGameFile record(user->m_strSaveName + ".u2", 1, true);
            const cJSON* const total =
                cJSON_GetObjectItemCaseSensitive(record.GetJsonObj("root"), "BestScore");
            ASSERT_TRUE(cJSON_IsNumber(total));
            EXPECT_EQ(total->valueint, user->m_MyInfo.nTotal);
        }
        EXPECT_EQ(reloaded.m_MyInfo.strDBID, user->m_MyInfo.strDBID);
        EXPECT_EQ(reloaded.m_MyInfo.nItemBestScore, user->m_MyInfo.nItemBestScore);
        EXPECT_EQ(reloaded.m_MyInfo.nItemWeekBestScore, user->m_MyInfo.nItemWeekBestScore);
        EXPECT_EQ(reloaded.m_MyInfo.nBombBestScore, user->m_MyInfo.nBombBestScore);
        EXPECT_EQ(reloaded.m_MyInfo.nBombWeekBestScore, user->m_MyInfo.nBombWeekBestScore);
        EXPECT_EQ(reloaded.m_nCheckBestCount, user->m_nCheckBestCount);
        EXPECT_EQ(reloaded.m_bRiviewWrite, user->m_bRiviewWrite);
        EXPECT_EQ(reloaded.m_nFacebookLogin, user->m_nFacebookLogin);
        EXPECT_EQ(reloaded.m_bCheckFirstPlay, user->m_bCheckFirstPlay);
        EXPECT_EQ(reloaded.m_bCheckFirstStar, user->m_bCheckFirstStar);
        EXPECT_EQ(reloaded.m_bFacebookLoginReward, user->m_bFacebookLoginReward);
        EXPECT_EQ(reloaded.m_strPlayItem, user->m_strPlayItem);
        EXPECT_EQ(reloaded.m_nDailyCoinYear, user->m_nDailyCoinYear);
        EXPECT_EQ(reloaded.m_nDailyCoinMonth, user->m_nDailyCoinMonth);
        EXPECT_EQ(reloaded.m_nDailyCoinDay, user->m_nDailyCoinDay);
        for (int id = 1; id <= CUserDataManager::ITEM_ID_COUNT; ++id) {
            EXPECT_EQ(reloaded.GetItemCount(id), user->GetItemCount(id)) << "item " << id;
        }
        // The friends file: one row per friend info, with the server id of the playing friend.
        ASSERT_EQ(reloaded.m_mapFriendInfo.size(), user->m_mapFriendInfo.size());
        for (const auto& [socialId, info] : user->m_mapFriendInfo) {
            SCOPED_TRACE(socialId);
            const auto found = reloaded.m_mapFriendInfo.find(socialId);
            ASSERT_NE(found, reloaded.m_mapFriendInfo.end());
            const CUserDataManager::stUserInfo* const playing =
                const_cast<CUserDataManager*>(user)->GetPlayFriendInfoAtFBID(socialId);
            EXPECT_EQ(found->second.strDBID, playing != nullptr ? playing->strDBID : info.strDBID);
            EXPECT_EQ(found->second.nRequestCheckTime, info.nRequestCheckTime);
            EXPECT_EQ(found->second.nGiftRequestCheckTime, info.nGiftRequestCheckTime);
        }
    }

    std::vector<std::string> Commands() const
    {
        std::vector<std::string> commands;
        for (const auto& request : m_http.received()) {
            commands.push_back(request.command);
        }
        return commands;
    }

    static bool AssertBoxRaised()
    {
        const std::vector<engine::MessageBox::Shown> boxes = engine::MessageBox::shown();
        return std::any_of(boxes.begin(), boxes.end(),
                           [](const engine::MessageBox::Shown& box) { return box.title == "Assert error"; });
    }

    engine::ScriptedHttpClient m_http;
    std::vector<int> m_vecScenes;
    std::vector<int> m_vecViews;
    int m_nChains = 0;
    int m_nClockFrames = 0;
    int m_nScore = 0;
    int m_nMaxCombo = 0;
};

// The guest starts from the log-in screen, equips the black hole
// (owned twice) and the time item (bought for 60 coins), and plays Blitz. The play tutorial is not done
// yet: it shows over the board and a touch closes it; then the challenge window's OK starts the game.
TEST_F(WholeGame, AGuestPlaysBlitzWithTheBlackHoleAndTheTimeItemThroughTheEndScreensToTheMenu)
{
    CUserDataManager* const user = User();
    // The logo, then the log-in screen's guest start by touch; the guest back-end goes to the menu.
    ASSERT_TRUE(
        Until("at the log-in screen", 600, [this] { return SceneRunning(CSceneManager::eSCENE_ID_LOGIN); }));
    ASSERT_TRUE(Until("with the start button", 120,
                      [this] { return Usable(ButtonOf(1, CLoginCBLayer::eTAG_START)); }));
    TapButton(ButtonOf(1, CLoginCBLayer::eTAG_START));
    ASSERT_TRUE(Until("in the menu", 180, [this] { return SceneRunning(CSceneManager::eSCENE_ID_MENU); }));
    Step(30);
    ASSERT_EQ(Hub()->GetSocialType(), eSOCIAL_TYPE_GUEST);

    SetProgress({{1, 2}, {6, 0}, {3, 0}}, false, -1, -1);
    ASSERT_EQ(user->m_MyInfo.nLevel, 5);
    CSingleton<CTutorialManager>::GetSingleton()->CompleteTutorial(CTutorialManager::eTUTORIAL_ID_PLAY_BOMB,
                                                                   true);
    LeaveItemSetUp(CContentManager::ePLAY_MODE_BLITZ, {1, 6});
    // 1,000 less the 60 of the time item.
    ASSERT_EQ(user->m_nCoin, 940);
    ASSERT_EQ(user->m_strPlayItem, "_1_6");
    ClearSounds();
    m_vecScenes.clear();

    Scenes()->ChangeScene(CSceneManager::eSCENE_ID_PLAY_BLITZ);
    ASSERT_TRUE(Until("in the Blitz scene", 120,
                      [this] { return SceneRunning(CSceneManager::eSCENE_ID_PLAY_BLITZ); }));
    ASSERT_NE(Tutorial(), nullptr) << "the play tutorial shows";
    Step(30);
    Tap({160, 240});
    ASSERT_TRUE(Until("with the tutorial closed", 10, [this] { return Tutorial() == nullptr; }));
    EXPECT_TRUE(CSingleton<CTutorialManager>::GetSingleton()->IsCompleteTutorial(
        CTutorialManager::eTUTORIAL_ID_PLAY_ITEM));

    // 60 s and 5 s for the time item: the clock runs 65 s of frames.
    const auto* const blitz = dynamic_cast<const CPlayBlitzCBLayer*>(Play());
    ASSERT_NE(blitz, nullptr);
    EXPECT_FLOAT_EQ(blitz->GetTotalTime(), 65.0f);
    PlayTheGame(60 * 80);
    if (HasFatalFailure()) {
        return;
    }
    float remaining = 65.0f;
    int expectedClockFrames = 0;
    while (remaining > 0.0f) {
        remaining -= screens_test::kDt;
        ++expectedClockFrames;
    }
    EXPECT_NEAR(m_nClockFrames, expectedClockFrames, 1);
    ASSERT_GT(m_nChains, 50) << "the test player played";
    ASSERT_GT(m_nScore, 0);

    // The result by hand. The bonus of level 5 (3 %) goes into the week best:
    //   total = (int)(score + score * 0.03f) in float.
    // Experience: (int)(score * 0.005f) on 14,499: level 6 from 14,500 (and below 24,500), so a level-up,
    // which gives 100 coins.
    // Coins: (int)((double)(float)(score * 0.00012f) + maxCombo * 0.2) on 940 + 100.
    // The first box ever gives one item 3 and no coins.
    const auto score = static_cast<float>(m_nScore);
    const int total = static_cast<int>(score + score * kBonusLevel5);
    const int exp = static_cast<int>(score * 0.005f);
    const int gameCoins = static_cast<int>(static_cast<double>(score * 0.00012f) + m_nMaxCombo * 0.2);
    ASSERT_GE(exp, 1);
    ASSERT_LT(kThresholdLevel6 - 1 + exp, kThresholdLevel7);

    EXPECT_EQ(user->m_MyInfo.nItemWeekBestScore, total);
    EXPECT_EQ(user->m_MyInfo.nItemBestScore, total);
    EXPECT_EQ(user->m_MyInfo.nTotal, total);
    EXPECT_EQ(user->m_nExp, kThresholdLevel6 - 1 + exp);
    EXPECT_EQ(user->m_MyInfo.nLevel, 6);
    EXPECT_EQ(user->m_nCoin, 940 + 100 + gameCoins);
    EXPECT_EQ(GameOver()->m_pScoreLabel->string(), UTIL::GetNumberStringByComma(total));

    OpenABoxAndLeadOn();
    if (HasFatalFailure()) {
        return;
    }
    EXPECT_EQ(GameOver()->GetRewardKind(), CGameOverCBLayer::eREWARD_ITEM);
    EXPECT_EQ(GameOver()->GetRewardValue(), 3);
    ASSERT_TRUE(Until("at the level-up view", 30, [this] { return InView(CPlayScene::eVIEW_ID_LEVELUP); }));
    const CGameLayer* const levelUp = LayerOfCurrentScene(CPlayScene::eLAYER_TAG_LEVELUP);
    EXPECT_EQ(LabelText(levelUp, CLevelUpCBLayer::eTAG_LEVEL), "6");
    EXPECT_EQ(LabelText(levelUp, CLevelUpCBLayer::eTAG_BONUS), "+3%");
    LeadOnFrom(CPlayScene::eLAYER_TAG_LEVELUP, CLevelUpCBLayer::eTAG_GOTO_MENU);
    ASSERT_TRUE(
        Until("back in the menu", 120, [this] { return SceneRunning(CSceneManager::eSCENE_ID_MENU); }));

    EXPECT_EQ(m_vecViews, (std::vector<int>{10, 11, 12}));
    EXPECT_EQ(m_vecScenes, (std::vector<int>{5, 3}));
    EXPECT_TRUE(m_http.received().empty()) << "a guest sends nothing";
    EXPECT_EQ(CSingleton<CServerManager>::GetSingleton()->GetSendMessageCount(), 0u);

    // The record at the menu: the box's item 3 added, the black hole used once, the time item bought and
    // used, the first box and one qualifying game counted.
    EXPECT_TRUE(user->m_bCheckFirstPlay);
    EXPECT_EQ(user->GetItemCount(3), 1);
    EXPECT_EQ(user->GetItemCount(1), 1);
    EXPECT_EQ(user->GetItemCount(6), 0);
    EXPECT_EQ(user->m_nCheckBestCount, 1);
    EXPECT_EQ(user->m_strPlayItem, "_1_6");

    EXPECT_TRUE(InOrder(EffectFiles(),
                        {"SE_Ready", "SE_Go", "SE_TimeUp", "SE_BestScore", "SE_OpenChest", "SE_LevelUp"}));
    EXPECT_EQ(std::count(Events().begin(), Events().end(), "자동이벤트|레벨업|레벨6|0"), 1);
    for (const std::string& call : JavaCalls()) {
        EXPECT_EQ(call.find("openURL"), std::string::npos) << call;
    }
    EXPECT_FALSE(AssertBoxRaised());
    ExpectTheFilesHoldTheRecord();
}

// A chunk reply of the friends' scores: "fr=" and "lv=" lists in the order of the chunk's ids.
std::string FriendScores(const std::vector<int>& scores)
{
    std::string fr = "fr=";
    std::string lv = "lv=";
    for (const int score : scores) {
        fr += std::to_string(score) + ",";
        lv += "7,";
    }
    return fr + "&" + lv;
}

std::string FriendIds(const int first, const int last)
{
    std::string body;
    for (int n = first; n <= last; ++n) {
        char id[8];
        std::snprintf(id, sizeof id, "s%02d", n);
        body += (body.empty() ? "fr=" : "&fr=") + std::string(id);
    }
    return body;
}

// A player logged in to the social network with 52 playing friends (two chunks of 50 and 2 per query)
// equips item 8 (owned) and item 9 (bought for 60 coins) and plays Bomb. His week: Blitz 3,000, no Bomb
// game yet, so any Bomb score is a new week best and the whole game's result goes to the server. The
// friends' scores come from the scripted server: Friend 00 to 49 far ahead, Friend 50 behind with 1,000,
// Friend 51 just ahead with 3,001 in Blitz: the new week total passes exactly Friend 51.
TEST_F(WholeGame, ASocialPlayerPlaysBombWithItemsEightAndNinePassesOneFriendAndGoesThroughEveryEndScreen)
{
    CUserDataManager* const user = User();
    CServerManager* const server = CSingleton<CServerManager>::GetSingleton();
    LogInToTheSocialNetwork();
    user->SetSaveNameFromSocialId("me");
    user->m_MyInfo.strFBID = "me";
    user->m_MyInfo.strDBID = "700";
    user->m_MyInfo.strName = "Me";
    user->m_nFacebookLogin = 1;
    SetProgress({{8, 1}, {9, 0}}, true, 3'000, -1);
    user->m_MyInfo.nBombBestScore = 1'000'000;
    ASSERT_EQ(user->m_MyInfo.nLevel, 5);
    user->ResetFriendInfo();
    for (int n = 0; n < 52; ++n) {
        char number[8];
        std::snprintf(number, sizeof number, "%02d", n);
        CUserDataManager::stUserInfo info;
        info.strFBID = std::string("f") + number;
        info.strName = std::string("Friend ") + number;
        user->AddPlayFriendInfo(info);
        user->GetPlayFriendInfoAtFBID(info.strFBID)->strDBID = std::string("s") + number;
    }
    user->SaveUserFriendData();
    CTutorialManager* const tutorials = CSingleton<CTutorialManager>::GetSingleton();
    tutorials->CompleteTutorial(CTutorialManager::eTUTORIAL_ID_PLAY_ITEM, false);
    tutorials->CompleteTutorial(CTutorialManager::eTUTORIAL_ID_PLAY_BOMB, true);
    LeaveItemSetUp(CContentManager::ePLAY_MODE_BOMB, {8, 9});
    ASSERT_EQ(user->m_nCoin, 940);

    std::vector<int> ahead(50);
    for (int n = 0; n < 50; ++n) {
        ahead[static_cast<std::size_t>(n)] = 5'000'000 + n;
    }
    m_http.script("post_lv", {.body = "result=ok", .afterFrames = 2});
    m_http.script("post_bestscore", {.body = "result=ok", .afterFrames = 2});
    m_http.scriptOnce("get_fr_Bombbestscore",
                      {.body = FriendScores(std::vector<int>(50, 0)), .afterFrames = 3});
    m_http.scriptOnce("get_fr_Bombbestscore", {.body = FriendScores({0, 0}), .afterFrames = 3});
    m_http.scriptOnce("get_fr_bestscore", {.body = FriendScores(ahead), .afterFrames = 3});
    // The last one comes half a second later, still on the game-over view.
    m_http.scriptOnce("get_fr_bestscore", {.body = FriendScores({1'000, 3'001}), .afterFrames = 30});
    ClearSounds();
    m_vecScenes.clear();

    Scenes()->ChangeScene(CSceneManager::eSCENE_ID_PLAY_BOMB);
    ASSERT_TRUE(
        Until("in the Bomb scene", 120, [this] { return SceneRunning(CSceneManager::eSCENE_ID_PLAY_BOMB); }));
    ASSERT_EQ(Tutorial(), nullptr);
    PlayTheGame(60 * 60 * 10);
    if (HasFatalFailure()) {
        return;
    }
    ASSERT_GT(m_nChains, 10) << "the test player played";
    // Items 8 and 9 take colours 2 and 3 out of the new blocks: the board's idle blocks (bombs aside) are
    // of colours 1, 4 and 5 only.
    std::vector<int> colours;
    for (int row = 0; row < Board()->GetRowCount(); ++row) {
        for (int column = 0; column < Board()->GetColumnCount(); ++column) {
            const CBlock* const block = Board()->GetBlock(row, column);
            if (block != nullptr && !block->IsBomb() && block->GetState() == CBlock::eBLOCK_STATE_IDLE) {
                colours.push_back(block->GetColor());
            }
        }
    }
    EXPECT_FALSE(colours.empty());
    for (const int colour : colours) {
        EXPECT_TRUE(colour == 1 || colour == 4 || colour == 5) << colour;
    }
    EXPECT_TRUE(m_http.received().empty()) << "nothing goes to the server during the game";

    // The result by hand, as in Blitz: the 3 % of level 5, the experience past 14,500 to level 6 (100
    // coins), the coins of the score and the best combo; the week total is the new Bomb week best plus
    // the Blitz 3,000.
    const auto score = static_cast<float>(m_nScore);
    const int total = static_cast<int>(score + score * kBonusLevel5);
    const int exp = static_cast<int>(score * 0.005f);
    const int gameCoins = static_cast<int>(static_cast<double>(score * 0.00012f) + m_nMaxCombo * 0.2);
    ASSERT_GE(exp, 1) << "a score of at least 200 levels up";
    ASSERT_LT(kThresholdLevel6 - 1 + exp, kThresholdLevel7);
    ASSERT_GE(total, 2) << "the week total passes 3,001";
    EXPECT_EQ(user->m_MyInfo.nBombWeekBestScore, total);
    EXPECT_EQ(user->m_MyInfo.nBombBestScore, std::max(1'000'000, total));
    EXPECT_EQ(user->m_MyInfo.nTotal, 3'000 + total);
    EXPECT_EQ(user->m_MyInfo.nItemWeekBestScore, 3'000);
    EXPECT_EQ(user->m_nExp, kThresholdLevel6 - 1 + exp);
    EXPECT_EQ(user->m_MyInfo.nLevel, 6);
    const int coinsAfterGame = 940 + 100 + gameCoins;
    EXPECT_EQ(user->m_nCoin, coinsAfterGame);

    // On the game-over view the level post, the best-score post, then the friends' Bomb and Blitz scores
    // in their chunks; the rank check comes with the last Blitz chunk.
    ASSERT_TRUE(Until("with every reply in", 600, [server, this] {
        return server->GetSendMessageCount() == 0 && server->GetMessageInFlight() == nullptr &&
               m_http.received().size() >= 6;
    }));
    ASSERT_TRUE(InView(CPlayScene::eVIEW_ID_GAMEOVER));
    const std::vector<std::string> commands = Commands();
    EXPECT_EQ(commands,
              (std::vector<std::string>{"post_lv", "post_bestscore", "get_fr_Bombbestscore",
                                        "get_fr_Bombbestscore", "get_fr_bestscore", "get_fr_bestscore"}));
    ASSERT_EQ(m_http.received().size(), 6u);
    EXPECT_EQ(m_http.received()[0].body, "id=700&lv=6");
    EXPECT_EQ(m_http.received()[1].body, "id=700&bs=3000&bb=" + std::to_string(total));
    EXPECT_EQ(m_http.received()[2].body, FriendIds(0, 49));
    EXPECT_EQ(m_http.received()[3].body, FriendIds(50, 51));
    EXPECT_EQ(m_http.received()[4].body, FriendIds(0, 49));
    EXPECT_EQ(m_http.received()[5].body, FriendIds(50, 51));

    // Ranks by week total: Friend 49 (5,000,049) 1, ..., Friend 00 50, me 51, Friend 51 (3,001) 52,
    // Friend 50 (1,000) 53. Before the game my total was 3,000: behind Friend 51, so my old rank is 52
    // and his 51.
    ASSERT_TRUE(Scene()->m_bRankUp);
    const CPlayScene::stRankUpInfo& rank = Scene()->m_stRankUpInfo;
    EXPECT_EQ(rank.nMyBeforeRank, 52);
    EXPECT_EQ(rank.nMyRank, 51);
    EXPECT_EQ(rank.strFriendFBID, "f51");
    EXPECT_EQ(rank.nFriendBeforeRank, 51);
    EXPECT_EQ(rank.nFriendRank, 52);
    EXPECT_EQ(rank.nFriendTotal, 3'001);

    OpenABoxAndLeadOn();
    if (HasFatalFailure()) {
        return;
    }
    // After the first box, at level 6: coins (5 to 14), one item or nothing.
    const int reward = GameOver()->GetRewardKind();
    const int value = GameOver()->GetRewardValue();
    if (reward == CGameOverCBLayer::eREWARD_COIN) {
        EXPECT_GE(value, 5);
        EXPECT_LE(value, 14);
    }
    EXPECT_EQ(user->m_nCoin, coinsAfterGame + (reward == CGameOverCBLayer::eREWARD_COIN ? value : 0));
    ASSERT_TRUE(Until("at the level-up view", 30, [this] { return InView(CPlayScene::eVIEW_ID_LEVELUP); }));
    LeadOnFrom(CPlayScene::eLAYER_TAG_LEVELUP, CLevelUpCBLayer::eTAG_GOTO_MENU);
    ASSERT_TRUE(Until("at the rank-up view", 30, [this] { return InView(CPlayScene::eVIEW_ID_RANKUP); }));
    const CGameLayer* const rankUp = LayerOfCurrentScene(CPlayScene::eLAYER_TAG_RANKUP);
    const engine::Node* const friendRow = rankUp->childByTag(CRankUpdateCBLayer::eTAG_FRIEND_ROW);
    const engine::Node* const myRow = rankUp->childByTag(CRankUpdateCBLayer::eTAG_MY_ROW);
    EXPECT_EQ(LabelText(friendRow, CRankUpdateCBLayer::eROW_TAG_NAME), "Friend 51");
    EXPECT_EQ(LabelText(friendRow, CRankUpdateCBLayer::eROW_TAG_TOTAL), "3,001");
    EXPECT_EQ(LabelText(friendRow, CRankUpdateCBLayer::eROW_TAG_OLD_RANK), "51");
    EXPECT_EQ(LabelText(friendRow, CRankUpdateCBLayer::eROW_TAG_NEW_RANK), "52");
    EXPECT_EQ(LabelText(myRow, CRankUpdateCBLayer::eROW_TAG_NAME), "Me");
    EXPECT_EQ(LabelText(myRow, CRankUpdateCBLayer::eROW_TAG_TOTAL),
              UTIL::GetNumberStringByComma(3'000 + total));
    EXPECT_EQ(LabelText(myRow, CRankUpdateCBLayer::eROW_TAG_OLD_RANK), "52");
    EXPECT_EQ(LabelText(myRow, CRankUpdateCBLayer::eROW_TAG_NEW_RANK), "51");
    LeadOnFrom(CPlayScene::eLAYER_TAG_RANKUP, CRankUpdateCBLayer::eTAG_GOTO_MENU);
    ASSERT_TRUE(
        Until("back in the menu", 120, [this] { return SceneRunning(CSceneManager::eSCENE_ID_MENU); }));

    EXPECT_EQ(m_vecViews, (std::vector<int>{10, 11, 12, 13}));
    EXPECT_EQ(m_vecScenes, (std::vector<int>{6, 3}));
    EXPECT_EQ(user->m_strPlayItem, "_8_9");
    EXPECT_EQ(user->GetItemCount(8), 0);
    EXPECT_EQ(user->m_nCheckBestCount, 1);
    EXPECT_TRUE(InOrder(EffectFiles(), {"SE_Ready", "SE_Go", "SE_GameOver", "SE_BestScore", "SE_OpenChest",
                                        "SE_LevelUp", "SE_RankUp"}));
    EXPECT_EQ(std::count(Events().begin(), Events().end(), "자동이벤트|레벨업|레벨6|0"), 1);
    EXPECT_FALSE(AssertBoxRaised());
    ExpectTheFilesHoldTheRecord();
}

}  // namespace
