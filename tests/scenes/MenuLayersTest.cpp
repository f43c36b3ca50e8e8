/*
 * Runs the main menu, guest menu and mode select layers inside a real menu scene and checks their
 * labels, tables, views, popups and server commands. The fixture prepares the shared managers; a
 * test then adjusts account, tournament, settings or friends, enters the scene with EnterMenuAt
 * and keeps the result in m_pScene, which the layer helpers read. Input comes as taps at design
 * points or as direct calls of the button handlers, and time passes through Step. Since the
 * managers are singletons, what one layer stores there, such as the play mode, is seen by the
 * next.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Engine/runtime/Director.h"
#include "Engine/text/SystemFontLabel.h"
#include "Engine/text/TextLabel.h"
#include "Engine/widgets/ControlButton.h"
#include "Framework/CConfigManager.h"
#include "Framework/CGameScene.h"
#include "Framework/CPopupCBLayer.h"
#include "Framework/CSceneManager.h"
#include "Framework/CSingleton.h"
#include "Framework/CSpriteManager.h"
#include "Framework/CTextManager.h"
#include "Framework/GameClock.h"
#include "Scenes/MenuScene/CMenuScene.h"
#include "Scenes/MenuScene/GameSelectLayer/CGameSelectCBLayer.h"
#include "Scenes/MenuScene/GuestMenuLayer/CGuestMenuCBLayer.h"
#include "Scenes/MenuScene/MenuLayer/CMenuCBLayer.h"
#include "Scenes/MenuScene/Tables/CModeRankTableLayer.h"
#include "Scenes/MenuScene/Tables/CRankTableLayer.h"
#include "Services/CContentManager.h"
#include "Services/CGameCenterManager.h"
#include "Services/CServerManager.h"
#include "Services/CServerMessage.h"
#include "Services/CServerParser.h"
#include "Services/CSocialManager.h"
#include "Services/CTourManager.h"
#include "Services/CTutorialManager.h"
#include "Services/CUserDataManager.h"
#include "scenes/support/MenuViewsTest.h"
#include "scenes/support/ScreenTest.h"

namespace {

using engine::Point;

// Ids given to EnterMenuAt and ViewLayer and read back from m_nCurViewID.
constexpr int kViewGuestMenu = 3;
constexpr int kViewMenu = 4;
constexpr int kViewGameSelect = 5;
constexpr int kViewItemSet = 6;

// Where the files put the buttons, in design points.
const Point kMenuStart{160, 80};
const Point kMenuRefresh{270, 385};
const Point kModeBack{45, 400};
const Point kStartBlitz{235, 304};
const Point kStartBomb{235, 204};
const Point kBlitzRank{90, 110};
const Point kBombRank{230, 110};
// The guest ranking's rows: the player's own, then the log-in prompt.
const Point kGuestRow[] = {{160.5f, 337}, {160.5f, 287}};

// Menu(), Guest(), Select(), TimeLabel() and Popup() go through m_pScene without a check, so a
// test must assign it from EnterMenuAt before using them.
class MenuLayersTest : public screens_test::MenuViewsTest
{
protected:
    // The defaults are a signed-in Facebook player and a running tournament with one day (86400 s)
    // left. Tests for guests or for an ended tournament overwrite them before they enter the menu.
    void SetUp() override
    {
        MenuViewsTest::SetUp();
        // The clock captures the fixture and reads m_nNow at each call, so TearDown has to replace
        // it before the fixture is destroyed.
        SetGameClock({[this] { return m_nNow; }, {}});
        Social().m_nSocialType = eSOCIAL_TYPE_FACEBOOK;
        User().m_MyInfo.strFBID = "me";
        Tour().SetTourLeftTime(86400);
        Tour().m_bTourEnd = false;
        // Its overlay would take the touches of the screens under it.
        CSingleton<CTutorialManager>::GetSingleton()->CompleteTutorial(CTutorialManager::eTUTORIAL_ID_ITEMSET,
                                                                       false);
    }
    void TearDown() override
    {
        SetGameClock({});
        MenuViewsTest::TearDown();
    }

    static CUserDataManager& User() { return *CSingleton<CUserDataManager>::GetSingleton(); }
    static CSocialManager& Social() { return *CSingleton<CSocialManager>::GetSingleton(); }
    static CTourManager& Tour() { return *CSingleton<CTourManager>::GetSingleton(); }
    static CServerManager& Server() { return *CSingleton<CServerManager>::GetSingleton(); }
    static std::string Text(const int id) { return CSingleton<CTextManager>::GetSingleton()->GetText(id); }
    int CheckCommands() const
    {
        const std::vector<std::string> commands = Commands();
        return static_cast<int>(std::count(commands.begin(), commands.end(), "check_tournament"));
    }
    // Waiting messages plus the one being sent, so a message still counts after it has been taken
    // up for sending.
    static std::size_t Queued()
    {
        return Server().GetSendMessageCount() + (Server().GetMessageInFlight() != nullptr ? 1 : 0);
    }

    // Null when the scene holds no layer under this tag or one of another type; the same goes for
    // the two helpers below.
    CMenuCBLayer* Menu() const
    {
        return dynamic_cast<CMenuCBLayer*>(m_pScene->GetLayer(CMenuScene::eLAYER_TAG_MENU));
    }
    CGuestMenuCBLayer* Guest() const
    {
        return dynamic_cast<CGuestMenuCBLayer*>(m_pScene->GetLayer(CMenuScene::eLAYER_TAG_GUESTMENU));
    }
    CGameSelectCBLayer* Select() const
    {
        return dynamic_cast<CGameSelectCBLayer*>(m_pScene->GetLayer(CMenuScene::eLAYER_TAG_GAMESELECT));
    }
    std::string TimeLabel() const { return Menu()->m_pTournamentTimeLabel->string(); }
    // A scene without an open popup can look two ways: no popup layer at all, which gives null
    // here, or a layer whose m_listPopup is empty, as after Cancel.
    CPopupCBLayer* Popup() const
    {
        return dynamic_cast<CPopupCBLayer*>(m_pScene->childByTag(CGameScene::eLAYER_TAG_POPUP));
    }
    // Looks inside the choice panel, tag 10. There 11 and 14 hold fixed texts, 12 the blitz week
    // best and 15 the bomb week best.
    std::string SelectLabel(const int tag) const
    {
        return engine::TextLabel::fromNode(Select()->childByTag(10)->childByTag(tag))->string();
    }

    // Three friends who play, each joining the rank list.
    void AddThreeFriends()
    {
        for (const char* const id : {"a", "b", "c"}) {
            CUserDataManager::stUserInfo info;
            info.strFBID = id;
            info.strName = id;
            User().AddPlayFriendInfo(info);
        }
    }

    // Stands still during a test: the tournament countdown runs on frames alone, and a time stamp
    // can be compared exactly.
    std::int64_t m_nNow = 1'000'000;
    CMenuScene* m_pScene = nullptr;  // held by the director
};

}  // namespace

TEST_F(MenuLayersTest, TourTimeShowsDaysHoursAndMinutesWithUnderAMinuteAsOne)
{
    m_pScene = EnterMenuAt(kViewMenu);
    struct Case
    {
        int seconds;
        const char* label;
    };
    // 90061 is 86400 + 3600 + 60 + 1, so 1d 1h 1m with the odd second dropped. 59 is raised to one
    // minute, while 61 is cut down to one; zero and negative times both read as nothing left.
    const Case cases[] = {{90061, "Ends in 1d 1h 1m"}, {3600, "Ends in 0d 1h 0m"}, {59, "Ends in 0d 0h 1m"},
                          {0, "Ends in 0d 0h 0m"},     {-5, "Ends in 0d 0h 0m"},   {61, "Ends in 0d 0h 1m"}};
    for (const Case& c : cases) {
        Menu()->SetTourTime(c.seconds);
        EXPECT_EQ(TimeLabel(), c.label) << c.seconds;
    }
}

TEST_F(MenuLayersTest, CountdownChangesTheLabelOncePerMinuteAndChecksTheTournamentOnceAtZero)
{
    Tour().SetTourLeftTime(125);  // 130 with the margin
    m_pScene = EnterMenuAt(kViewMenu);
    EXPECT_TRUE(Menu()->IsCounting());
    EXPECT_EQ(TimeLabel(), "Ends in 0d 0h 2m");
    // 59 s at 60 frames a second. 71 s remain, which would already read 1m, but the label is not
    // worked out again until a whole minute has run.
    Step(59 * 60);
    EXPECT_EQ(TimeLabel(), "Ends in 0d 0h 2m");
    // 61 s have run by now. The label changed at 60 s, when 70 s were left, hence 1m.
    Step(2 * 60);
    EXPECT_EQ(TimeLabel(), "Ends in 0d 0h 1m");
    EXPECT_EQ(CheckCommands(), 0);
    // 141 s in all, past the 130 s of the countdown, so it has stopped and asked the server once.
    Step(80 * 60);
    EXPECT_FALSE(Menu()->IsCounting());
    EXPECT_EQ(CheckCommands(), 1);
    // The server answers with an error: the overlay goes, the countdown stays stopped.
    Step(120);
    EXPECT_EQ(CheckCommands(), 1);
    EXPECT_FALSE(Menu()->IsCounting());
    EXPECT_EQ(m_pScene->GetLayer(CGameScene::eLAYER_TAG_LOADING), nullptr);
}

TEST_F(MenuLayersTest, TheEndedTournamentOpensItsViewInsteadOfCounting)
{
    Tour().m_bTourEnd = true;
    m_pScene = EnterMenuAt(0);
    EXPECT_FALSE(Menu()->IsCounting());
    // The ended tournament decides the view here, and the main menu layer is left disabled under
    // it.
    EXPECT_EQ(m_pScene->m_nCurViewID, 14);
    EXPECT_FALSE(Menu()->m_bEnable);
}

TEST_F(MenuLayersTest, RefreshWorksOncePerVisit)
{
    m_pScene = EnterMenuAt(kViewMenu);
    const std::size_t before = Queued();
    Tap(kMenuRefresh);
    // One tap queues three messages; the next test names them and their order.
    EXPECT_EQ(Queued(), before + 3);
    Tap(kMenuRefresh);
    // Going to another view and back does not allow a second refresh, so the limit is not tied to
    // the view being shown.
    m_pScene->ViewLayer(kViewGameSelect, true);
    m_pScene->ViewLayer(kViewMenu, true);
    Tap(kMenuRefresh);
    EXPECT_EQ(Queued(), before + 3);
}

TEST_F(MenuLayersTest, TheRefreshSendsTheOwnBestAndTheFriendsBombAndBlitzScores)
{
    // Two friends with server accounts: the friends' scores go out as one chunk of each kind.
    for (const char* const id : {"a", "b"}) {
        CUserDataManager::stUserInfo info;
        info.strFBID = id;
        User().AddPlayFriendInfo(info);
        User().GetPlayFriendInfoAtFBID(id)->strDBID = std::string("7") + id;
    }
    User().m_MyInfo.strDBID = "55";
    // Gives each of the three requests an answer, so that the next one can go out during the
    // frames stepped below.
    m_http.script("post_bestscore", {.body = "result=ok"});
    m_http.script("get_fr_Bombbestscore", {.body = "fr="});
    m_http.script("get_fr_bestscore", {.body = "fr="});
    m_pScene = EnterMenuAt(kViewMenu);
    // Lets the commands caused by entering the menu go out first. Their number, kept in sent,
    // marks where those of the refresh begin, and the erase below cuts off everything before it.
    Step(30);
    const std::size_t sent = Commands().size();
    Tap(kMenuRefresh);
    Step(30);
    std::vector<std::string> refresh = Commands();
    refresh.erase(refresh.begin(), refresh.begin() + static_cast<std::ptrdiff_t>(sent));
    EXPECT_EQ(refresh,
              (std::vector<std::string>{"post_bestscore", "get_fr_Bombbestscore", "get_fr_bestscore"}));
}

TEST_F(MenuLayersTest, TableHasOneRowPerPlayerAndTheInviteRowAndTwoForAGuest)
{
    AddThreeFriends();
    m_pScene = EnterMenuAt(kViewMenu);
    ASSERT_NE(Menu()->GetTableLayer(), nullptr);
    // The player, three friends and the invite row make five. The cast relies on the table view
    // being the layer's first child.
    EXPECT_EQ(Menu()->GetTableLayer()->cellCount(
                  *static_cast<engine::TableView*>(Menu()->GetTableLayer()->childAt(0))),
              5u);

    Social().m_nSocialType = eSOCIAL_TYPE_GUEST;
    m_pScene->ViewLayer(kViewGuestMenu, true);
    // Changing to the guest view takes the main menu's table away, and the guest menu builds its
    // own with the player's row and the log-in prompt.
    EXPECT_EQ(Menu()->GetTableLayer(), nullptr);
    ASSERT_NE(Guest()->GetTableLayer(), nullptr);
    EXPECT_EQ(Guest()->GetTableLayer()->cellCount(
                  *static_cast<engine::TableView*>(Guest()->GetTableLayer()->childAt(0))),
              2u);
}

TEST_F(MenuLayersTest, TheLastChunkOfTheFriendsScoresRebuildsTheTable)
{
    m_pScene = EnterMenuAt(kViewMenu);
    CRankTableLayer* const first = Menu()->GetTableLayer();
    first->retain();  // kept alive, so a new table cannot take its address
    // Added after the first table was built, so the five rows at the end can come only from a new
    // table. The parser stays empty: the message serves purely as the signal that the last chunk
    // is in.
    AddThreeFriends();
    const CServerMessage chunk(eMESSAGE_FRIEND_ITEM_BEST_SCORE, CServerMessage::STATE_LAST_CHUNK);
    CServerParser parser;
    Menu()->ServerRecvData(&chunk, &parser);
    EXPECT_EQ(first->parent(), nullptr) << "the old table is taken off";
    EXPECT_NE(Menu()->GetTableLayer(), first);
    first->release();
    ASSERT_NE(Menu()->GetTableLayer(), nullptr);
    EXPECT_EQ(Menu()->GetTableLayer()->cellCount(
                  *static_cast<engine::TableView*>(Menu()->GetTableLayer()->childAt(0))),
              5u);
}

TEST_F(MenuLayersTest, AGiftReplyWithoutAFriendsNameStampsNoFriend)
{
    m_pScene = EnterMenuAt(kViewMenu);
    CServerParser parser;
    // The third argument names the friend; a purchase from the shop leaves it empty.
    const CServerGift_Message fromShop(eMESSAGE_POST_GIFT, "11", "", "700_11");
    Menu()->ServerRecvData(&fromShop, &parser);
    // count() never inserts, so an entry under the empty name could have come only from the
    // handler.
    EXPECT_EQ(User().m_mapFriendInfo.count(""), 0u);
    const CServerGift_Message toFriend(eMESSAGE_POST_GIFT, "11", "ann", "700_11");
    Menu()->ServerRecvData(&toFriend, &parser);
    // Must hold before the next line, because operator[] would add a blank entry for a missing
    // name. No friend was set up in this test, so the reply itself created this one.
    ASSERT_EQ(User().m_mapFriendInfo.count("ann"), 1u);
    EXPECT_EQ(User().m_mapFriendInfo["ann"].nRequestCheckTime, m_nNow);
}

TEST_F(MenuLayersTest, ABackgroundReturnRebuildsTheTableOnTheNextFrameEnabledOrNot)
{
    m_pScene = EnterMenuAt(kViewMenu);
    CRankTableLayer* const first = Menu()->GetTableLayer();
    first->retain();  // kept alive, so a new table cannot take its address
    // Only notes the return; the table is replaced in the next frame, so the checks need the Step
    // in between.
    Menu()->SetBackground(false);
    Step();
    EXPECT_EQ(first->parent(), nullptr) << "the old table is taken off";
    EXPECT_NE(Menu()->GetTableLayer(), first);
    first->release();
    ASSERT_NE(Menu()->GetTableLayer(), nullptr);

    m_pScene->ViewLayer(kViewGameSelect, true);
    EXPECT_EQ(Menu()->GetTableLayer(), nullptr);
    // The main menu is not the current view now and has no table, yet a return builds one all the
    // same.
    Menu()->SetBackground(false);
    Step();
    EXPECT_NE(Menu()->GetTableLayer(), nullptr);
}

TEST_F(MenuLayersTest, BackAsksToQuitOkEndsTheApplicationCancelCloses)
{
    m_pScene = EnterMenuAt(kViewMenu);
    BackKey();
    ASSERT_NE(Popup(), nullptr);
    ASSERT_EQ(Popup()->m_listPopup.size(), 1u);
    EXPECT_EQ(Popup()->m_listPopup.front()->strText, Text(90));
    Popup()->_btCancel(nullptr, engine::ControlEvent::TouchUpInside);
    EXPECT_TRUE(Popup()->m_listPopup.empty());
    EXPECT_FALSE(engine::Director::shared().hasEnded());
    // Cancel removed the first question, so Back has to open another for OK to act on.
    BackKey();
    Popup()->_btOK(nullptr, engine::ControlEvent::TouchUpInside);
    EXPECT_TRUE(engine::Director::shared().hasEnded());
}

TEST_F(MenuLayersTest, LeaderboardStartsTheServiceAndSetsTheSettingOnce)
{
    CConfigManager& config = *CSingleton<CConfigManager>::GetSingleton();
    config.SetValue(4, 0);
    m_pScene = EnterMenuAt(kViewMenu);
    // With setting 4 at 0, entering the menu does not start the service. Two later tests show the
    // opposite with 1.
    EXPECT_EQ(CSingleton<CGameCenterManager>::GetSingleton()->GetGameCenter(), nullptr);
    Menu()->_btGameCenter(nullptr, engine::ControlEvent::TouchUpInside);
    EXPECT_NE(CSingleton<CGameCenterManager>::GetSingleton()->GetGameCenter(), nullptr);
    EXPECT_EQ(config.GetValue(4), 1);
    // Overwrites the value in memory only, then loads the stored settings. Getting 1 back proves
    // that the button's handler saved it.
    config.SetValue(4, 0);
    config.Load();
    EXPECT_EQ(config.GetValue(4), 1) << "saved";
}

TEST_F(MenuLayersTest, StartButtonGoesToModeSelectAndTheModesToItemSetUp)
{
    m_pScene = EnterMenuAt(kViewMenu);
    Tap(kMenuStart);
    EXPECT_EQ(m_pScene->m_nCurViewID, kViewGameSelect);
    EXPECT_EQ(SelectLabel(11), Text(101));
    EXPECT_EQ(SelectLabel(14), Text(103));

    // 0 is neither blitz nor bomb, and a null sender offers no tag to take a mode from, so the
    // view must not change. The same call at the end of the test goes on, because blitz is still
    // stored by then.
    CSingleton<CContentManager>::GetSingleton()->m_nPlayMode = 0;
    Select()->_btStartGame(nullptr, engine::ControlEvent::TouchUpInside);
    EXPECT_EQ(m_pScene->m_nCurViewID, kViewGameSelect) << "no mode, no item set-up";

    Tap(kStartBomb);
    EXPECT_EQ(CSingleton<CContentManager>::GetSingleton()->m_nPlayMode, CContentManager::ePLAY_MODE_BOMB);
    EXPECT_EQ(m_pScene->m_nCurViewID, kViewItemSet);
    m_pScene->ViewLayer(kViewGameSelect, true);
    Tap(kStartBlitz);
    EXPECT_EQ(CSingleton<CContentManager>::GetSingleton()->m_nPlayMode, CContentManager::ePLAY_MODE_BLITZ);
    EXPECT_EQ(m_pScene->m_nCurViewID, kViewItemSet);
    // A sender of another tag keeps the mode and goes on.
    m_pScene->ViewLayer(kViewGameSelect, true);
    Select()->_btStartGame(nullptr, engine::ControlEvent::TouchUpInside);
    EXPECT_EQ(CSingleton<CContentManager>::GetSingleton()->m_nPlayMode, CContentManager::ePLAY_MODE_BLITZ);
    EXPECT_EQ(m_pScene->m_nCurViewID, kViewItemSet);
}

TEST_F(MenuLayersTest, ModeSelectShowsTheWeekBests)
{
    struct Case
    {
        int blitz;
        int bomb;
        std::string blitzText;
        std::string bombText;
    };
    // -1 shows Text(25) in place of a number, whereas 0 is printed as a score; thousands are set
    // apart by commas.
    const Case cases[] = {{-1, 1000000, Text(25), "1,000,000"}, {1234, 0, "1,234", "0"}};
    m_pScene = EnterMenuAt(kViewMenu);
    for (const Case& c : cases) {
        User().m_MyInfo.nItemWeekBestScore = c.blitz;
        User().m_MyInfo.nBombWeekBestScore = c.bomb;
        // The labels take the scores when the view is entered, so each case goes back to the main
        // menu before the next one changes them.
        m_pScene->ViewLayer(kViewGameSelect, true);
        EXPECT_EQ(SelectLabel(12), c.blitzText);
        EXPECT_EQ(SelectLabel(15), c.bombText);
        m_pScene->ViewLayer(kViewMenu, true);
    }
}

TEST_F(MenuLayersTest, RankingButtonsSwapThePanelsOnceAndBackReturns)
{
    AddThreeFriends();
    m_pScene = EnterMenuAt(kViewGameSelect);
    Tap(kBlitzRank);
    EXPECT_EQ(Select()->GetCurrentPanel(), CGameSelectCBLayer::ePANEL_BLITZ_RANK);
    const CModeRankTableLayer* const list = Select()->GetTableLayer();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->m_nScoreColumn, 1);
    EXPECT_FALSE(Select()->childByTag(10)->isVisible());
    EXPECT_TRUE(Select()->childByTag(11)->isVisible());
    EXPECT_EQ(Select()->childByTag(11)->childCount(), 1u);
    // Asks for the ranking that is already open: the same table stays, and no second one is
    // stacked in the panel.
    Select()->_btItemRank(nullptr, engine::ControlEvent::TouchUpInside);
    EXPECT_EQ(Select()->GetTableLayer(), list);
    EXPECT_EQ(Select()->childByTag(11)->childCount(), 1u);

    // Changes straight from one ranking to the other. The score column tells them apart: 1 for
    // blitz, 2 for bomb.
    Select()->_btBombRank(nullptr, engine::ControlEvent::TouchUpInside);
    ASSERT_NE(Select()->GetTableLayer(), nullptr);
    EXPECT_EQ(Select()->GetTableLayer()->m_nScoreColumn, 2);

    // Back works in two steps: the first closes the ranking and drops its table within the same
    // view, the second leaves for the main menu.
    Tap(kModeBack);
    EXPECT_EQ(Select()->GetCurrentPanel(), CGameSelectCBLayer::ePANEL_CHOICE);
    EXPECT_EQ(Select()->GetTableLayer(), nullptr);
    EXPECT_EQ(m_pScene->m_nCurViewID, kViewGameSelect);
    Tap(kModeBack);
    EXPECT_EQ(m_pScene->m_nCurViewID, kViewMenu);
}

TEST_F(MenuLayersTest, GuestRankingButtonsDoNothingAndBackGoesToTheGuestMenu)
{
    Social().m_nSocialType = eSOCIAL_TYPE_GUEST;
    m_pScene = EnterMenuAt(kViewGameSelect);
    Tap(kBlitzRank);
    Tap(kBombRank);
    EXPECT_EQ(Select()->GetCurrentPanel(), CGameSelectCBLayer::ePANEL_CHOICE);
    EXPECT_EQ(Select()->GetTableLayer(), nullptr);
    // For a signed-in player, leaving the choice panel leads to the main menu; a guest comes out
    // at the guest menu.
    BackKey();
    EXPECT_EQ(m_pScene->m_nCurViewID, kViewGuestMenu);
}

TEST_F(MenuLayersTest, WithTheLeaderboardOpenedOnceEnablingTheMainMenuStartsTheService)
{
    // Has to be set before entering, since the layer looks at it when it is enabled.
    CSingleton<CConfigManager>::GetSingleton()->SetValue(4, 1);
    m_pScene = EnterMenuAt(kViewMenu);
    EXPECT_NE(CSingleton<CGameCenterManager>::GetSingleton()->GetGameCenter(), nullptr);
}

TEST_F(MenuLayersTest, WithTheLeaderboardOpenedOnceEnablingTheGuestMenuStartsTheService)
{
    Social().m_nSocialType = eSOCIAL_TYPE_GUEST;
    CSingleton<CConfigManager>::GetSingleton()->SetValue(4, 1);
    m_pScene = EnterMenuAt(kViewGuestMenu);
    EXPECT_NE(CSingleton<CGameCenterManager>::GetSingleton()->GetGameCenter(), nullptr);
}

TEST_F(MenuLayersTest, OnlyTheGuestsPromptRowAsksToLogInAndItsOkLeavesTheMenu)
{
    Social().m_nSocialType = eSOCIAL_TYPE_GUEST;
    m_pScene = EnterMenuAt(kViewGuestMenu);
    ASSERT_NE(Guest()->GetTableLayer(), nullptr);
    Tap(kGuestRow[0]);
    EXPECT_TRUE(Popup() == nullptr || Popup()->m_listPopup.empty());
    Tap(kGuestRow[1]);
    ASSERT_NE(Popup(), nullptr);
    ASSERT_EQ(Popup()->m_listPopup.size(), 1u);
    EXPECT_EQ(Popup()->m_listPopup.front()->strText, Text(94));
    // OK changes the scene, and the director may then let go of this one. The extra reference
    // keeps it and its guest layer readable for the checks that follow.
    m_pScene->retain();
    Popup()->_btOK(nullptr, engine::ControlEvent::TouchUpInside);
    EXPECT_EQ(CSingleton<CSceneManager>::GetSingleton()->m_nCurSceneID, CSceneManager::eSCENE_ID_LOGIN);
    EXPECT_EQ(User().m_nFacebookLogin, 1);
    EXPECT_TRUE(m_pScene->IsLeaving());
    EXPECT_FALSE(Guest()->m_bEnable);
    m_pScene->release();
}
