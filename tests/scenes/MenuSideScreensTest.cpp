#include <gtest/gtest.h>

#include <cjson/cJSON.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "Engine/lists/TableView.h"
#include "Engine/net/CurlHttpClient.h"
#include "Engine/platform/AudioEngine.h"
#include "Engine/text/SystemFontLabel.h"
#include "Engine/text/TextLabel.h"

#include "Framework/CGameLayer.h"
#include "Framework/CLoadingCBLayer.h"
#include "Framework/CSceneManager.h"
#include "Framework/CSingleton.h"
#include "Framework/CTextManager.h"
#include "Framework/GameClock.h"
#include "Scenes/MenuScene/CMenuScene.h"
#include "Scenes/MenuScene/MenuLayer/CMenuCBLayer.h"
#include "Scenes/MenuScene/NewsLayer/CNewsCBLayer.h"
#include "Scenes/MenuScene/Tables/CTourTableLayer.h"
#include "Scenes/MenuScene/TourEndLayer/CTourEndCBLayer.h"
#include "Scenes/TopInfoLayer/CTopInfoCBLayer.h"
#include "Services/CBillingManager.h"
#include "Services/CNewsManager.h"
#include "Services/CServiceSettings.h"
#include "Services/CSocialDefalutMessage.h"
#include "Services/CSocialManager.h"
#include "Services/CTourManager.h"
#include "Services/CTutorialManager.h"
#include "Services/CUserDataManager.h"
#include "Services/NativeEntryPoints.h"
#include "scenes/support/FrontEndTest.h"
#include "scenes/support/MenuTestLayers.h"
#include "services/FakeGameServerProcess.h"
#include "services/JavaCallRecord.h"

// Settings, coin shop, news and tournament end as views of the running menu scene: reached through the
// frame's and the top bar's buttons, left through Back, and answered by the Java side's entry points.

namespace screens_test {
namespace {

constexpr int kAllTags[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};

// Button centres in design points.
const engine::Point kFrameSet{34, 30};
const engine::Point kFrameNews{286, 30};
const engine::Point kNewsOK{160, 30};
const engine::Point kTourEndOK{160, 55};
const engine::Point kSettingLogOut{160, 115};
const engine::Point kShopBack{80, 50};
const engine::Point kShopFirstPack{255, 380};
const engine::Point kPopupCancel{225, 165};

constexpr int kLogOutNotice = 26;
constexpr int kQuitQuestion = 90;

class MenuSideScreensTest : public FrontEndTest
{
protected:
    void SetUp() override
    {
        FrontEndTest::SetUp();
        CSingleton<CBillingManager>::GetSingleton()->Init();
        // No reward popups over the screens: today's daily coins are taken and the log-in reward is had.
        TakeTodaysCoins();
        User()->m_bFacebookLoginReward = true;
        // A week that runs on: the main menu has no tournament to check on its enabling.
        CTourManager* const tour = CSingleton<CTourManager>::GetSingleton();
        tour->SetTourLeftTime(86400);
        tour->m_bTourEnd = false;
        // Its overlay would take the touches and the Back key of the screens under it.
        CSingleton<CTutorialManager>::GetSingleton()->CompleteTutorial(CTutorialManager::eTUTORIAL_ID_ITEMSET, false);
        News()->m_strLanguage = "EN";
    }

    // A social player is logged in through the hub, so the network back-end answers his requests.
    CMenuScene* EnterMenu(const int socialType)
    {
        Hub()->SendSocialMessage(new CSocialDefalutMessage(eSOCIAL_MESSAGE_LOGIN, "", "", socialType));
        Step();
        if (socialType == eSOCIAL_TYPE_FACEBOOK) {
            User()->m_MyInfo.strFBID = "fb_me";
            User()->m_MyInfo.strDBID = "1000001";
        }
        return dynamic_cast<CMenuScene*>(EnterScene(CSceneManager::eSCENE_ID_MENU));
    }
    static int SceneId() { return CSingleton<CSceneManager>::GetSingleton()->m_nCurSceneID; }
    static bool LoadingShown(const CGameScene* scene)
    {
        return scene->GetLayer(CGameScene::eLAYER_TAG_LOADING) != nullptr;
    }
    static bool AllLayersDisabled(const CMenuScene* scene)
    {
        return std::all_of(std::begin(kAllTags), std::end(kAllTags), [scene](const int tag) {
            const CGameLayer* const layer = scene->GetLayer(tag);
            return layer == nullptr || !layer->m_bEnable;
        });
    }
    static std::size_t JavaCallCount(const std::string& method)
    {
        const auto& calls = java_calls::Bridge().calls();
        return static_cast<std::size_t>(
            std::count_if(calls.begin(), calls.end(), [&method](const auto& call) { return call.name == method; }));
    }
    static std::string Text(const int id) { return CSingleton<CTextManager>::GetSingleton()->GetText(id); }
    static CNewsManager* News() { return CSingleton<CNewsManager>::GetSingleton(); }
    static CNewsCBLayer* NewsLayer()
    {
        return dynamic_cast<CNewsCBLayer*>(LayerOfCurrentScene(CMenuScene::eLAYER_TAG_NEWS));
    }
};

// ---- Settings: the log-out waits for its own result ----------------------------------------------------

TEST_F(MenuSideScreensTest, TheLogOutOverlayOutlastsOtherResultsAndItsResultLeavesForTheLogIn)
{
    CMenuScene* const menu = EnterMenu(eSOCIAL_TYPE_FACEBOOK);
    ASSERT_NE(menu, nullptr);
    menu->retain();
    Tap(kFrameSet);
    ASSERT_EQ(menu->m_nCurViewID, CMenuScene::eVIEW_ID_SETTING);
    // A layer beside the settings that records the scene at its disabling.
    auto* const beside = AddStandIn<RecordingLayer>(menu, CMenuScene::eLAYER_TAG_FRIENDS);
    beside->SetEnable(true);
    int sceneAtDisable = 0;
    beside->m_fnOnEnable = [&sceneAtDisable](const bool enable) {
        if (!enable) {
            sceneAtDisable = CSingleton<CSceneManager>::GetSingleton()->m_nCurSceneID;
        }
    };

    Tap(kSettingLogOut);
    ASSERT_EQ(PopupText(), Text(95));
    TapPopupOK();
    ASSERT_TRUE(LoadingShown(menu));
    const engine::TextLabel* const notice = engine::TextLabel::fromNode(
        menu->GetLayer(CGameScene::eLAYER_TAG_LOADING)->childByTag(CLoadingCBLayer::eTAG_NOTICE));
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->string(), Text(kLogOutNotice));
    Step(2);
    EXPECT_EQ(JavaCallCount("facebookLogout"), 1u);

    // An error and a cancel of the network end other requests: the overlay stays for the log-out.
    ClearLog();
    Java_com_brevolt_g_quorvix_GameFacebook_RecvError(nullptr, nullptr);
    Step();
    Java_com_brevolt_g_quorvix_GameFacebook_RecvCancel(nullptr, nullptr);
    Step();
    EXPECT_TRUE(LoadingShown(menu));
    EXPECT_TRUE(LogHolds("ignored while the log-out waits"));
    EXPECT_EQ(SceneId(), CSceneManager::eSCENE_ID_MENU);
    EXPECT_TRUE(menu->m_bLogOutPending);

    Java_com_brevolt_g_quorvix_GameFacebook_RecvLogout(nullptr, nullptr);
    Step();
    EXPECT_FALSE(LoadingShown(menu));
    EXPECT_EQ(SceneId(), CSceneManager::eSCENE_ID_LOGIN);
    EXPECT_EQ(sceneAtDisable, CSceneManager::eSCENE_ID_MENU) << "the layers close before the change";
    EXPECT_TRUE(AllLayersDisabled(menu));
    EXPECT_FALSE(menu->m_bLogOutPending);
    EXPECT_EQ(User()->m_nFacebookLogin, 0);
    menu->release();
}

TEST_F(MenuSideScreensTest, WithoutALogOutAnErrorStillTakesTheOverlayDown)
{
    CMenuScene* const menu = EnterMenu(eSOCIAL_TYPE_FACEBOOK);
    ASSERT_NE(menu, nullptr);
    Tap(kFrameSet);
    Tap(kSettingLogOut);
    Step(30);
    Tap(kPopupCancel);
    EXPECT_FALSE(menu->m_bLogOutPending);
    menu->ShowLoading(kLogOutNotice);
    Java_com_brevolt_g_quorvix_GameFacebook_RecvError(nullptr, nullptr);
    Step();
    EXPECT_FALSE(LoadingShown(menu));
    EXPECT_EQ(SceneId(), CSceneManager::eSCENE_ID_MENU);
}

// ---- Coin shop: reached by the top bar, left by Back ---------------------------------------------------

TEST_F(MenuSideScreensTest, TheShopOfTheTopBarReturnsToTheMainMenuAlsoWhileAPurchaseWaits)
{
    User()->m_nCoin = 1'000;
    CMenuScene* const menu = EnterMenu(eSOCIAL_TYPE_FACEBOOK);
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->m_nCurViewID, CMenuScene::eVIEW_ID_MENU);
    const CTopInfoCBLayer* const bar = CTopInfoCBLayer::OfCurrentScene();
    ASSERT_NE(bar, nullptr);
    const engine::Node* const coinButton = bar->childByTag(CTopInfoCBLayer::eTAG_COIN_CHARGE);
    ASSERT_NE(coinButton, nullptr);
    const engine::Point coinCentre = coinButton->parent()->convertToWorldSpace(coinButton->position());

    Tap(coinCentre);
    ASSERT_EQ(menu->m_nCurViewID, CMenuScene::eVIEW_ID_COIN_SHOP);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_FALSE(bar->m_bEnable);
    Tap(kShopBack);
    EXPECT_EQ(menu->m_nCurViewID, CMenuScene::eVIEW_ID_MENU);

    // Under the purchase's overlay the Back key still leaves; the answer is credited after the shop has
    // gone.
    Tap(coinCentre);
    ASSERT_EQ(menu->m_nCurViewID, CMenuScene::eVIEW_ID_COIN_SHOP);
    Tap(kShopFirstPack);
    TapPopupOK();
    Step();
    ASSERT_TRUE(LoadingShown(menu));
    BackKey();
    EXPECT_EQ(menu->m_nCurViewID, CMenuScene::eVIEW_ID_MENU);
    CSingleton<CBillingManager>::GetSingleton()->ResponsePurchase(1, "qvx_coin_1");
    Step();
    EXPECT_EQ(User()->m_nCoin, 1'400);
    EXPECT_FALSE(LoadingShown(menu));
    EXPECT_NE(PopupText().find("400"), std::string::npos) << PopupText();
}

// ---- News: Back closes only the popup -------------------------------------------------------------------

struct NewsOverCase
{
    const char* name;
    int socialType;
    int view;
};

class NewsOverMenuViews : public MenuSideScreensTest, public ::testing::WithParamInterface<NewsOverCase>
{
};

// Over each menu view the news opens with the built-in picture; OK and Back close it and reach nothing
// beneath: no quit question, no view left, no frame button pressed.
TEST_P(NewsOverMenuViews, OKAndBackCloseOnlyTheNews)
{
    const NewsOverCase c = GetParam();
    News()->m_nLocalVersion = CNewsManager::DEFAULT_NEWS_VERSION;
    CMenuScene* const menu = EnterMenu(c.socialType);
    ASSERT_NE(menu, nullptr);
    menu->ViewLayer(c.view, true);
    ASSERT_EQ(menu->m_nCurViewID, c.view);
    Step();
    const std::list<int> history = menu->m_listViewHistory;
    // The guest's frame has no news button; his news opens as the frame's automatic opening does.
    const auto open = [&] {
        if (c.socialType == eSOCIAL_TYPE_GUEST) {
            NewsLayer()->m_bOpenByButton = true;
            menu->ViewLayer(CMenuScene::eVIEW_ID_NEWS, true);
        } else {
            Tap(kFrameNews);
        }
        Step();
        ASSERT_EQ(menu->m_nCurViewID, CMenuScene::eVIEW_ID_NEWS);
        ASSERT_NE(NewsLayer()->GetNewsSprite(), nullptr);
    };

    open();
    Tap(kNewsOK);
    EXPECT_EQ(menu->m_nCurViewID, c.view) << "OK";
    EXPECT_FALSE(NewsLayer()->m_bEnable);
    open();
    BackKey();
    Step(2);
    EXPECT_EQ(menu->m_nCurViewID, c.view) << "Back";
    EXPECT_FALSE(NewsLayer()->m_bEnable);
    EXPECT_EQ(PopupCount(), 0u) << PopupText();
    EXPECT_EQ(menu->m_listViewHistory, history);
    EXPECT_EQ(SceneId(), CSceneManager::eSCENE_ID_MENU);
    EXPECT_FALSE(LoadingShown(menu));
}

INSTANTIATE_TEST_SUITE_P(
    Views, NewsOverMenuViews,
    ::testing::Values(NewsOverCase{"MainMenu", eSOCIAL_TYPE_FACEBOOK, CMenuScene::eVIEW_ID_MENU},
                      NewsOverCase{"GuestMenu", eSOCIAL_TYPE_GUEST, CMenuScene::eVIEW_ID_GUEST_MENU},
                      NewsOverCase{"ModeSelect", eSOCIAL_TYPE_FACEBOOK, CMenuScene::eVIEW_ID_GAME_SELECT},
                      NewsOverCase{"ItemSetUp", eSOCIAL_TYPE_FACEBOOK, CMenuScene::eVIEW_ID_ITEM_SET}),
    [](const ::testing::TestParamInfo<NewsOverCase>& info) { return info.param.name; });

// The frame's automatic opening finds no picture: the popup closes inside its own enabling, is never seen
// at a frame's end, and the main menu beneath keeps its Back key.
TEST_F(MenuSideScreensTest, AnAutomaticNewsWithoutAPictureLeavesTheMainMenusBackToIt)
{
    News()->m_nLocalVersion = 101;  // a downloaded version whose file is not there
    News()->m_bShowMenu = true;
    CMenuScene* const menu = EnterMenu(eSOCIAL_TYPE_FACEBOOK);
    ASSERT_NE(menu, nullptr);
    const std::list<int> history = menu->m_listViewHistory;
    for (int frame = 0; frame < 5; ++frame) {
        Step();
        EXPECT_FALSE(NewsLayer()->isVisible()) << "frame " << frame;
    }
    EXPECT_FALSE(News()->m_bShowMenu) << "the opening came";
    EXPECT_EQ(menu->m_nCurViewID, CMenuScene::eVIEW_ID_MENU);
    EXPECT_EQ(menu->m_listViewHistory, history);
    EXPECT_FALSE(NewsLayer()->m_bEnable);
    EXPECT_FALSE(NewsLayer()->isKeypadEnabled());

    BackKey();
    EXPECT_EQ(PopupText(), Text(kQuitQuestion));
    EXPECT_EQ(PopupCount(), 1u);
}

// ---- Tournament end: once per ended week ------------------------------------------------------------------

TEST_F(MenuSideScreensTest, TheEndedWeekOpensItsResultOnceAndOKLeadsToTheCountingMainMenu)
{
    CTourManager* const tour = CSingleton<CTourManager>::GetSingleton();
    tour->m_bTourEnd = true;
    CMenuScene* const menu = EnterMenu(eSOCIAL_TYPE_FACEBOOK);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->m_nCurViewID, CMenuScene::eVIEW_ID_TOUR_END) << "the main menu opens the result";
    EXPECT_FALSE(tour->m_bTourEnd);
    BackKey();
    EXPECT_EQ(menu->m_nCurViewID, CMenuScene::eVIEW_ID_TOUR_END) << "no Back on the result";

    Tap(kTourEndOK);
    EXPECT_EQ(menu->m_nCurViewID, CMenuScene::eVIEW_ID_MENU);
    const auto* const main = dynamic_cast<CMenuCBLayer*>(menu->GetLayer(CMenuScene::eLAYER_TAG_MENU));
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(main->IsCounting());
    // Later enablings of the main menu: a return from the background and a way back from the settings.
    menu->SetScenePause(false);
    EXPECT_EQ(menu->m_nCurViewID, CMenuScene::eVIEW_ID_MENU);
    Tap(kFrameSet);
    ASSERT_EQ(menu->m_nCurViewID, CMenuScene::eVIEW_ID_SETTING);
    BackKey();
    EXPECT_EQ(menu->m_nCurViewID, CMenuScene::eVIEW_ID_MENU);
    EXPECT_TRUE(main->IsCounting());
}

// ---- Tournament end against the fake game server -----------------------------------------------------------

// The game against the fake game server on loopback through the real HTTP client, with the clock pinned.
class TourEndFlowTest : public MenuSideScreensTest
{
protected:
    static constexpr double kPatienceSeconds = 20.0;

    void SetUp() override
    {
        MenuSideScreensTest::SetUp();
        SetGameClock({[] { return kNow; }, {}});
        TakeTodaysCoins();
        // Weeks of 1000 s; the clock starts 100 s into week 0.
        m_server = std::make_unique<FakeGameServerProcess>(
            std::vector<std::string>{"--week-seconds", "1000", "--clock", "100"});
        m_curl = std::make_unique<engine::CurlHttpClient>();
        m_curl->setTimeoutSeconds(2.0);
        engine::HttpClient::setShared(m_curl.get());
        ASSERT_TRUE(CSingleton<CServiceSettings>::GetSingleton()->SetServerUrl(m_server->baseUrl()));
    }
    void TearDown() override
    {
        engine::HttpClient::setShared(nullptr);
        m_curl.reset();
        m_server.reset();
        SetGameClock({});
        MenuSideScreensTest::TearDown();
    }

    // Creates or changes a player on the server; gives its server id.
    std::string SeedPlayer(const std::string& pairs) const
    {
        const PlainHttpResult reply = plainPost(m_server->baseUrl() + "_control/player", pairs);
        return reply.body.rfind("id=", 0) == 0 ? reply.body.substr(3) : std::string();
    }
    void AdvanceServerClock(const int seconds) const
    {
        EXPECT_EQ(plainPost(m_server->baseUrl() + "_control/clock", "advance=" + std::to_string(seconds)).status,
                  200);
    }
    // The commands the server received, in order.
    std::vector<std::string> ServerCommands() const
    {
        std::vector<std::string> commands;
        cJSON* const log = cJSON_Parse(plainGet(m_server->baseUrl() + "_control/log").body.c_str());
        const cJSON* entry = nullptr;
        cJSON_ArrayForEach(entry, log)
        {
            const cJSON* const command = cJSON_GetObjectItemCaseSensitive(entry, "command");
            commands.emplace_back(cJSON_IsString(command) ? command->valuestring : "<missing>");
        }
        cJSON_Delete(log);
        return commands;
    }
    // Steps frames until the condition holds, giving the client's worker a moment between frames.
    static bool WaitFor(const std::function<bool()>& condition)
    {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::duration<double>(kPatienceSeconds);
        while (!condition()) {
            if (std::chrono::steady_clock::now() > limit) {
                return false;
            }
            Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    static constexpr std::int64_t kNow = 1'900'000'000;
    std::unique_ptr<FakeGameServerProcess> m_server;
    std::unique_ptr<engine::CurlHttpClient> m_curl;
};

// The week ends while the main menu counts down its last seconds: its check finds the end, the frame
// fetches last week's scores of the friends, and the result shows the server's standings with the
// player first and his medal; OK leads to the main menu counting the new week.
TEST_F(TourEndFlowTest, TheCheckAtTheEndOfTheCountdownShowsLastWeeksStandingsAndTheMedal)
{
    const std::string own = SeedPlayer("social=fb_me&bs=1500&bb=300");
    const std::string first = SeedPlayer("social=fr_a&bs=800&bb=200");
    const std::string second = SeedPlayer("social=fr_b&bs=400");
    ASSERT_FALSE(own.empty());
    AdvanceServerClock(900);  // week 0 ends: its bests become last week's scores
    for (const auto& [social, id] : {std::pair{"fr_a", first}, std::pair{"fr_b", second}}) {
        CUserDataManager::stUserInfo info;
        info.strFBID = social;
        User()->AddPlayFriendInfo(info);
        User()->GetPlayFriendInfoAtFBID(social)->strDBID = id;
    }
    // Two seconds left on the phone (the manager adds five as a margin).
    CSingleton<CTourManager>::GetSingleton()->SetTourLeftTime(-3);

    CMenuScene* const menu = EnterMenu(eSOCIAL_TYPE_FACEBOOK);
    ASSERT_NE(menu, nullptr);
    User()->m_MyInfo.strDBID = own;
    const auto* const main = dynamic_cast<CMenuCBLayer*>(menu->GetLayer(CMenuScene::eLAYER_TAG_MENU));
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(main->IsCounting());
    ClearSounds();

    ASSERT_TRUE(WaitFor([menu] { return menu->m_nCurViewID == CMenuScene::eVIEW_ID_TOUR_END; }))
        << "the result never opened";
    EXPECT_EQ(ServerCommands(), (std::vector<std::string>{"check_tournament", "get_fr_pre_Bombbestscore",
                                                          "get_fr_pre_bestscore"}));
    EXPECT_FALSE(LoadingShown(menu));
    CTourManager* const tour = CSingleton<CTourManager>::GetSingleton();
    EXPECT_FALSE(tour->m_bTourEnd) << "cleared by the result";
    // The player's last-week Blitz 1500 (his Bomb score is not asked for), fr_a 800 + 200, fr_b 400.
    ASSERT_EQ(tour->m_vecBestScoreInfo.size(), 3u);
    const std::pair<std::string, int> standings[] = {{own, 1500}, {first, 1000}, {second, 400}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(tour->GetBestScoreInfo(static_cast<int>(i))->strID, standings[i].first) << i;
        EXPECT_EQ(tour->GetBestScoreInfo(static_cast<int>(i))->nTotal, standings[i].second) << i;
        EXPECT_EQ(tour->GetBestScoreInfo(static_cast<int>(i))->nRank, static_cast<int>(i) + 1) << i;
    }
    const auto* const result = dynamic_cast<CTourEndCBLayer*>(menu->GetLayer(CMenuScene::eLAYER_TAG_TOUREND));
    ASSERT_NE(result, nullptr);
    ASSERT_NE(result->GetTableLayer(), nullptr);
    const engine::TableView* table = nullptr;
    for (engine::Node* const child : result->GetTableLayer()->children()) {
        table = table != nullptr ? table : dynamic_cast<const engine::TableView*>(child);
    }
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->cellCount(), 3u);
    for (const int tag : {13, 14, 15, 16}) {
        const engine::Node* const node = result->childByTag(tag);
        EXPECT_TRUE(node != nullptr && node->isVisible()) << tag;
    }
    const engine::TextLabel* const place = engine::TextLabel::fromNode(result->childByTag(14));
    ASSERT_NE(place, nullptr);
    EXPECT_EQ(place->string(), "1st");
    // Effect 19 of the sound table is "SE_RankUp".
    std::vector<std::string> effects;
    for (const engine::AudioEngine::Event& event : engine::AudioEngine::shared().record()) {
        if (event.call == engine::AudioEngine::Call::PlayEffect) {
            effects.push_back(event.path.substr(event.path.find_last_of('/') + 1));
        }
    }
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_EQ(effects[0].rfind("SE_RankUp.", 0), 0u) << effects[0];

    Tap(kTourEndOK);
    EXPECT_EQ(menu->m_nCurViewID, CMenuScene::eVIEW_ID_MENU);
    EXPECT_TRUE(main->IsCounting());
    // The check came at the server's second 1000, the start of a week of 1000 s: 1005 s with the margin.
    ASSERT_NE(main->m_pTournamentTimeLabel, nullptr);
    EXPECT_EQ(main->m_pTournamentTimeLabel->string(), "Ends in 0d 0h 16m");
    Step(61 * 60);
    EXPECT_EQ(main->m_pTournamentTimeLabel->string(), "Ends in 0d 0h 15m");
    EXPECT_EQ(menu->m_nCurViewID, CMenuScene::eVIEW_ID_MENU);
    EXPECT_EQ(ServerCommands().size(), 3u) << "no further check while the new week runs";
}

}  // namespace
}  // namespace screens_test
