/*
 * Checks the frame around the main and guest menus: the rewards it pays when enabled, its badges,
 * the views its buttons open and how the scene takes server replies. A base fixture installs a
 * clock that tests move by hand, and its helpers look up the layers of the current scene at each
 * call. Tests act through taps, ViewLayer and ViewLayerRefresh, or hand a reply text straight to
 * the scene, and then look at the current view, the popups, the coins and the loading overlay.
 * Rewards raise popups, so tests of other matters take the day's coins before they enter the menu.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Engine/platform/FileUtils.h"
#include "Engine/platform/MessageBox.h"
#include "Engine/text/TextLabel.h"
#include "Engine/widgets/ControlButton.h"
#include "Framework/CGameLayer.h"
#include "Framework/CPopupCBLayer.h"
#include "Framework/CSceneManager.h"
#include "Framework/CSingleton.h"
#include "Framework/CTextManager.h"
#include "Framework/GameClock.h"
#include "Scenes/MenuScene/CMenuScene.h"
#include "Scenes/MenuScene/MenuBackLayer/CMenuBackCBLayer.h"
#include "Scenes/TopInfoLayer/CTopInfoCBLayer.h"
#include "Services/CGiftManager.h"
#include "Services/CNewsManager.h"
#include "Services/CServerManager.h"
#include "Services/CServerMessage.h"
#include "Services/CServerParser.h"
#include "Services/CSocialManager.h"
#include "Services/CTourManager.h"
#include "Services/CUserDataManager.h"
#include "scenes/support/FrontEndTest.h"
#include "scenes/support/MenuTestLayers.h"

namespace screens_test {
namespace {

// Button centres of "MenuBack.ccbi", in design points.
const engine::Point kSet{34, 30};
const engine::Point kInvite{97, 30};
const engine::Point kMessageBox{160, 30};
const engine::Point kGift{223, 30};
const engine::Point kNews{286, 30};

// The simulated clock: seconds since 1970, in a zone nine hours ahead of UTC.
std::int64_t g_now = 0;
// Added to the UTC seconds before they are split into a date, so the zone's calendar day changes
// at 15:00 UTC.
constexpr std::int64_t kZoneSeconds = 9 * 3600;

// 2030-01-01 23:59:00 in the zone (2030-01-01 00:00:00 UTC is 1893456000).
constexpr std::int64_t kNewYearsEveLate = 1893456000 + 86340 - kZoneSeconds;

class MenuFrameTest : public FrontEndTest
{
protected:
    void SetUp() override
    {
        FrontEndTest::SetUp();
        // The clock's time is a global that tests advance, so it is put back to the same instant
        // for each test.
        g_now = kNewYearsEveLate;
        stGameClock clock;
        clock.fnNowSeconds = [] { return g_now; };
        clock.fnLocalTime = [](const std::int64_t seconds) {
            // Shifting first and then splitting as UTC gives the zone's date whatever time zone
            // the machine is set to. The starting value 1893509940 becomes 1893542340, which
            // gmtime_r reads as 23:59:00 on 1 January 2030.
            const std::time_t shifted = static_cast<std::time_t>(seconds + kZoneSeconds);
            std::tm out{};
            gmtime_r(&shifted, &out);
            return out;
        };
        SetGameClock(clock);
        // The log-in reward counts as already paid, so its popup stays away unless a test clears
        // this flag.
        User()->m_bFacebookLoginReward = true;
        // A day of the tournament left: the main menu counts down instead of checking the tournament
        // behind the loading overlay, which would take the taps.
        CSingleton<CTourManager>::GetSingleton()->SetTourLeftTime(86400);
    }
    void TearDown() override
    {
        // Replaces the simulated clock, so that it does not carry over into tests of other
        // fixtures.
        SetGameClock({});
        FrontEndTest::TearDown();
    }

    // The social type is set before the scene is entered because the opening view depends on it: a
    // guest lands on the guest menu, a Facebook player on the main menu. The result is null if the
    // scene is of another class.
    CMenuScene* EnterMenu(const int socialType)
    {
        Hub()->m_nSocialType = socialType;
        return dynamic_cast<CMenuScene*>(EnterScene(CSceneManager::eSCENE_ID_MENU));
    }
    // Looks in whichever scene is current at the time of the call, so a result should not be kept
    // across a scene change.
    static CMenuBackCBLayer* Frame()
    {
        return dynamic_cast<CMenuBackCBLayer*>(LayerOfCurrentScene(CMenuScene::eLAYER_TAG_MENUBACK));
    }
    static CTopInfoCBLayer* TopBar()
    {
        return dynamic_cast<CTopInfoCBLayer*>(LayerOfCurrentScene(CMenuScene::eLAYER_TAG_TOPINFO));
    }
    // Needs both the frame and the tagged node to exist, as neither pointer is checked.
    static bool Visible(const int tag) { return Frame()->childByTag(tag)->isVisible(); }
    static std::string Text(const int id) { return CSingleton<CTextManager>::GetSingleton()->GetText(id); }
    static int SceneId() { return CSingleton<CSceneManager>::GetSingleton()->m_nCurSceneID; }
    // The overlay is taken to be up for as long as its layer exists in the current scene.
    static bool Loading() { return LayerOfCurrentScene(CGameScene::eLAYER_TAG_LOADING) != nullptr; }
    // Goes past the server queue: the text is parsed here and given to the current scene at once.
    // The message says which request the text answers, so it must fit the text.
    static void Reply(const CServerMessage& message, const std::string& text)
    {
        CServerParser parser;
        parser.ParsingData(text);
        CurrentScene()->ServerRecvData(&message, &parser);
    }
};

// ---- Rewards ------------------------------------------------------------------------------------------

TEST_F(MenuFrameTest, TheDailyCoinsComeOncePerCalendarDayOfTheZone)
{
    CMenuScene* const menu = EnterMenu(eSOCIAL_TYPE_GUEST);
    ASSERT_EQ(PopupCount(), 1u);
    EXPECT_EQ(PopupText(), "Daily bonus: here are 50 coins!");
    // Read while the popup is open, so the comparison after the tap shows that the OK pays the 50
    // coins and not the opening of the popup.
    const int coins = User()->m_nCoin;
    TapPopupOK();
    EXPECT_EQ(User()->m_nCoin, coins + 50);
    EXPECT_EQ(PopupCount(), 0u);
    menu->ViewLayerRefresh();
    EXPECT_EQ(PopupCount(), 0u) << "once a day";

    g_now += 90;  // 00:00:30 of the next day in the zone, still the old day in UTC
    menu->ViewLayerRefresh();
    EXPECT_EQ(PopupCount(), 1u);
}

// 999,980 plus 50 would make 1,000,030, so 20 of the 50 coins fit under the cap. Both the stored
// coins and the counting label have to stop there.
TEST_F(MenuFrameTest, AtTheCapTheDailyOkCountsTheLabelByWhatFitsAndLeavesAMillion)
{
    User()->m_nCoin = 999'980;
    EnterMenu(eSOCIAL_TYPE_GUEST);
    // The label keeps its own shown number, so it is brought level with the stored coins before
    // the OK starts it counting.
    TopBar()->SetCoinLabel(User()->m_nCoin);
    TapPopupOK();
    EXPECT_EQ(User()->m_nCoin, CUserDataManager::MAX_COIN);
    // The label counts up over several frames, and 60 are enough for it to arrive.
    Step(60);
    EXPECT_EQ(TopBar()->GetShownCoins(), CUserDataManager::MAX_COIN);
}

TEST_F(MenuFrameTest, TheLogInRewardIsAskedOnceWhileQueuedAndPaysOnce)
{
    TakeTodaysCoins();
    User()->m_bFacebookLoginReward = false;
    CMenuScene* const menu = EnterMenu(eSOCIAL_TYPE_FACEBOOK);
    AddStandIn<RecordingNewsLayer>(menu, CMenuScene::eLAYER_TAG_NEWS, 20);
    ASSERT_EQ(PopupCount(), 1u);
    EXPECT_EQ(PopupText(), Text(99));

    // The reward flag stays false until the OK, so each of these ways of enabling the frame meets
    // an unpaid reward again. The popup already waiting has to keep a second one from being
    // queued, or the player could be paid 2000.
    menu->SetScenePause(false);  // back from the background
    menu->ViewLayerRefresh();
    menu->ViewLayer(CMenuScene::eVIEW_ID_NEWS, true);
    menu->ViewBeforeLayer();  // the news closing
    EXPECT_EQ(PopupCount(), 1u);

    const int coins = User()->m_nCoin;
    TapPopupOK();
    EXPECT_EQ(User()->m_nCoin, coins + 1000);
    // The flag turns true with the payment, and from then on it is what keeps the popup from
    // coming back.
    EXPECT_TRUE(User()->m_bFacebookLoginReward);
    menu->ViewLayerRefresh();
    EXPECT_EQ(PopupCount(), 0u);
}

TEST_F(MenuFrameTest, AQueuedRewardPopupThatOutlivesTheFrameLeavesItAlone)
{
    TakeTodaysCoins();
    User()->m_bFacebookLoginReward = false;
    EnterMenu(eSOCIAL_TYPE_FACEBOOK);
    CPopupCBLayer* const popups = Popups();
    ASSERT_NE(popups, nullptr);
    popups->retain();  // the popup layer, with its queued answer, outlives the scene
    EnterScene(CSceneManager::eSCENE_ID_LOGIN);
    // These frames let the old menu go while the popup layer is still held by the extra reference.
    Step(5);
    popups->release();  // deletes the answer after the frame has gone
    Step();
    // Destroying an unanswered popup is not an OK: the flag stays false and the reward can still
    // be offered later.
    EXPECT_FALSE(User()->m_bFacebookLoginReward);
}

// Stars are worth 100 coins apiece, so 4 give 400. Unlike the daily coins they are paid while the
// menu opens, and the popup merely reports it, so its OK must not add anything.
TEST_F(MenuFrameTest, StarsTurnIntoCoinsAtOnceAndTheirFileIsEmptied)
{
    TakeTodaysCoins();
    User()->m_nStarCount = 4;
    const int coins = User()->m_nCoin;
    CMenuScene* const menu = EnterMenu(eSOCIAL_TYPE_GUEST);
    EXPECT_EQ(User()->m_nCoin, coins + 400) << "before the OK";
    EXPECT_EQ(User()->m_nStarCount, 0);
    EXPECT_EQ(PopupText(), "Your stars turned into 400 coins!");
    EXPECT_TRUE(ReadSaveFile("Guesti").empty());
    TapPopupOK();
    menu->ViewLayerRefresh();
    EXPECT_EQ(PopupCount(), 0u);
    EXPECT_EQ(User()->m_nCoin, coins + 400);
}

// 2,000,000,000 stars at 100 coins would be 200,000,000,000, far beyond a 32-bit int, so the
// amount has to be limited without overflowing on the way. The popup names the limited amount and
// not the product.
TEST_F(MenuFrameTest, AHugeStarCountGivesTheCapAndNamesAMillion)
{
    TakeTodaysCoins();
    User()->m_nStarCount = 2'000'000'000;
    EnterMenu(eSOCIAL_TYPE_GUEST);
    EXPECT_EQ(User()->m_nCoin, CUserDataManager::MAX_COIN);
    EXPECT_EQ(PopupText(), "Your stars turned into 1000000 coins!");
}

TEST_F(MenuFrameTest, TheBadgeShowsTheWaitingGiftsAndTheMarkerTheNewNews)
{
    TakeTodaysCoins();
    CMenuScene* const menu = EnterMenu(eSOCIAL_TYPE_FACEBOOK);
    EXPECT_FALSE(Visible(CMenuBackCBLayer::eTAG_GIFT_COUNT));
    EXPECT_FALSE(Visible(CMenuBackCBLayer::eTAG_GIFT_BADGE));
    EXPECT_FALSE(Visible(CMenuBackCBLayer::eTAG_NEWS_MARK));
    CSingleton<CGiftManager>::GetSingleton()->m_nGiftCount = 3;
    CSingleton<CNewsManager>::GetSingleton()->m_bNewNews = true;
    // The managers' fields were changed behind the frame's back; the refresh makes it read them
    // again.
    menu->ViewLayerRefresh();
    EXPECT_TRUE(Visible(CMenuBackCBLayer::eTAG_GIFT_COUNT));
    EXPECT_TRUE(Visible(CMenuBackCBLayer::eTAG_GIFT_BADGE));
    EXPECT_EQ(engine::TextLabel::fromNode(Frame()->childByTag(CMenuBackCBLayer::eTAG_GIFT_COUNT))->string(), "3");
    EXPECT_TRUE(Visible(CMenuBackCBLayer::eTAG_NEWS_MARK));
    EXPECT_TRUE(Visible(CMenuBackCBLayer::eTAG_NEWS_MARK_TEXT));
    // Going back to zero checks that the badge is also hidden again and does not just start out
    // hidden.
    CSingleton<CGiftManager>::GetSingleton()->m_nGiftCount = 0;
    menu->ViewLayerRefresh();
    EXPECT_FALSE(Visible(CMenuBackCBLayer::eTAG_GIFT_COUNT));
    EXPECT_FALSE(Visible(CMenuBackCBLayer::eTAG_GIFT_BADGE));
}

TEST_F(MenuFrameTest, TheAutomaticNewsOpensOnceOnTheFrameAfterTheViewAndNotWhileTheFrameIsOff)
{
    TakeTodaysCoins();
    CMenuScene* const menu = EnterMenu(eSOCIAL_TYPE_FACEBOOK);
    auto* const news = AddStandIn<RecordingNewsLayer>(menu, CMenuScene::eLAYER_TAG_NEWS, 20);
    CNewsManager* const newsManager = CSingleton<CNewsManager>::GetSingleton();
    // Asks for the news to open by itself. The request has to survive until a frame passes with
    // the menu frame enabled, and is cleared when the news opens.
    newsManager->m_bShowMenu = true;
    menu->ViewLayerRefresh();
    EXPECT_EQ(menu->m_nCurViewID, CMenuScene::eVIEW_ID_MENU) << "not inside the enabling";
    // Leaves before a single step has run, so the request is still pending while the three frames
    // below pass in the settings view. They must neither open the news nor use the request up.
    menu->ViewLayer(CMenuScene::eVIEW_ID_SETTING, true);  // the frame is off
    Step(3);
    EXPECT_EQ(menu->m_nCurViewID, CMenuScene::eVIEW_ID_SETTING);
    EXPECT_TRUE(newsManager->m_bShowMenu);

    menu->ViewBeforeLayer();
    EXPECT_EQ(menu->m_nCurViewID, CMenuScene::eVIEW_ID_MENU);
    // Set to the opposite of the expected value, so that the check below proves that the automatic
    // opening writes false here.
    news->m_bOpenByButton = true;
    Step();
    EXPECT_EQ(menu->m_nCurViewID, CMenuScene::eVIEW_ID_NEWS);
    EXPECT_TRUE(news->m_bEnable);
    EXPECT_FALSE(news->m_bOpenByButton);
    EXPECT_FALSE(newsManager->m_bShowMenu);
    menu->ViewBeforeLayer();
    // With the request cleared, further frames on the enabled menu must not open the news again.
    Step(3);
    EXPECT_EQ(menu->m_nCurViewID, CMenuScene::eVIEW_ID_MENU) << "once";
}

// ---- Buttons ------------------------------------------------------------------------------------------

struct ButtonCase
{
    // Becomes part of the test's name, so it has to be unique and made of letters, digits or
    // underscores.
    const char* name;
    engine::Point point;
    int view;
    // Whether the loading overlay is up directly after the tap, before a server reply can have
    // arrived.
    bool overlay;
    // The server commands expected after the tap, in order; empty for a button that opens its view
    // without a request.
    std::vector<std::string> commands;
};

class MenuFrameButtons : public MenuFrameTest, public ::testing::WithParamInterface<ButtonCase>
{
};

TEST_P(MenuFrameButtons, LeadToTheirViews)
{
    const ButtonCase c = GetParam();
    TakeTodaysCoins();
    User()->m_MyInfo.strDBID = "55";
    // The reply is held back for 30 frames, well beyond the 3 stepped below, so the overlay check
    // sees the waiting state.
    m_http.script("get_gift", {.body = "gift=31_11,", .afterFrames = 30});
    CMenuScene* const menu = EnterMenu(eSOCIAL_TYPE_FACEBOOK);
    auto* const news = AddStandIn<RecordingNewsLayer>(menu, CMenuScene::eLAYER_TAG_NEWS, 20);
    Tap(c.point);
    EXPECT_EQ(menu->m_nCurViewID, c.view);
    EXPECT_EQ(Loading(), c.overlay);
    Step(3);
    EXPECT_EQ(Commands(), c.commands);
    // A case without commands has no request to look at, and indexing the empty list would be
    // undefined.
    if (!c.commands.empty()) {
        EXPECT_EQ(m_http.received()[0].body, "type=0&id=55");
    }
    // The button marks the news as opened by hand, while the automatic opening clears the same
    // mark.
    if (c.view == CMenuScene::eVIEW_ID_NEWS) {
        EXPECT_TRUE(news->m_bOpenByButton);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Social, MenuFrameButtons,
    ::testing::Values(ButtonCase{"Settings", kSet, CMenuScene::eVIEW_ID_SETTING, false, {}},
                      ButtonCase{"GiftShop", kGift, CMenuScene::eVIEW_ID_GIFT_SHOP, false, {}},
                      ButtonCase{"MessageBox", kMessageBox, CMenuScene::eVIEW_ID_MESSAGE_BOX, true, {"get_gift"}},
                      ButtonCase{"News", kNews, CMenuScene::eVIEW_ID_NEWS, false, {}}),
    [](const ::testing::TestParamInfo<ButtonCase>& info) { return info.param.name; });

TEST_F(MenuFrameTest, AGuestHasOnlySettingsAndInviteWhoseOkLeadsToTheLogInUnsaved)
{
    TakeTodaysCoins();
    CMenuScene* const menu = EnterMenu(eSOCIAL_TYPE_GUEST);
    // The OK below replaces the scene, and its fields are read afterwards, so the test holds its
    // own reference until the end.
    menu->retain();
    // Hiding a button is checked apart from disabling it, and the tap on the gift button's place
    // below shows that nothing answers there.
    for (const int tag : {CMenuBackCBLayer::eTAG_MESSAGE_BOX, CMenuBackCBLayer::eTAG_GIFT, CMenuBackCBLayer::eTAG_NEWS}) {
        const auto* const button = dynamic_cast<engine::ControlButton*>(Frame()->childByTag(tag));
        ASSERT_NE(button, nullptr);
        EXPECT_FALSE(button->isVisible()) << tag;
        EXPECT_FALSE(button->isEnabled()) << tag;
    }
    Tap(kGift);
    EXPECT_EQ(menu->m_nCurViewID, CMenuScene::eVIEW_ID_GUEST_MENU);

    // Taken before the invite and compared after it: the login type changes in memory to 1 while
    // the guest's file must stay the same.
    const std::string record = ReadSaveFile("Guest.u2");
    Tap(kInvite);
    EXPECT_EQ(PopupText(), Text(94));
    TapPopupOK();
    EXPECT_EQ(SceneId(), CSceneManager::eSCENE_ID_LOGIN);
    EXPECT_EQ(User()->m_nFacebookLogin, 1);
    EXPECT_TRUE(menu->IsLeaving());
    EXPECT_FALSE(menu->GetLayer(CMenuScene::eLAYER_TAG_MENUBACK)->m_bEnable);
    EXPECT_FALSE(menu->GetLayer(CMenuScene::eLAYER_TAG_TOPINFO)->m_bEnable);
    EXPECT_EQ(CurrentScene()->GetLayer(1), nullptr) << "all of it before the log-in scene enters";
    EXPECT_EQ(ReadSaveFile("Guest.u2"), record) << "the login type is not saved";
    menu->release();
}

// ---- Replies ------------------------------------------------------------------------------------------

class MenuFrameReplies : public MenuFrameTest
{
protected:
    void SetUp() override
    {
        MenuFrameTest::SetUp();
        TakeTodaysCoins();
        m_pMenu = EnterMenu(eSOCIAL_TYPE_FACEBOOK);
        // Raised by hand, so that the replies given to the scene have an overlay to take down.
        m_pMenu->ShowLoading(26);
    }
    // Not retained, so it is valid while the menu is the current scene.
    CMenuScene* m_pMenu = nullptr;
};

TEST_F(MenuFrameReplies, AnErrorOnlyHidesTheOverlay)
{
    Reply(CServerMessage(eMESSAGE_CHECK_TOUR), "error&busy");
    EXPECT_FALSE(Loading());
    EXPECT_EQ(m_pMenu->m_nCurViewID, CMenuScene::eVIEW_ID_MENU);
}

TEST_F(MenuFrameReplies, AnEndedTournamentResetsTheBestsAndFetchesThePreviousWeek)
{
    User()->m_MyInfo.strDBID = "55";
    User()->m_MyInfo.nItemWeekBestScore = 700;
    User()->m_MyInfo.nBombWeekBestScore = 300;
    CUserDataManager::stUserInfo friendInfo;
    friendInfo.strFBID = "fr1";
    friendInfo.nItemWeekBestScore = 900;
    User()->AddPlayFriendInfo(friendInfo);
    // Other messages may be waiting already, so the reply's own requests are counted as a
    // difference.
    const std::size_t queued = CSingleton<CServerManager>::GetSingleton()->GetSendMessageCount();
    // The field end_t=1 is what marks the tournament as over; the same reply without it, in the
    // next test, just sets the time left.
    Reply(CServerMessage(eMESSAGE_CHECK_TOUR), "pre_bs=120&left_tt=3600&end_t=1");

    CTourManager* const tour = CSingleton<CTourManager>::GetSingleton();
    EXPECT_TRUE(tour->m_bTourEnd);
    EXPECT_EQ(tour->GetLeftTourTime(), 3600 + 5) << "the tournament keeps a margin of 5 s";
    ASSERT_NE(tour->GetBestScoreInfo(0), nullptr);
    // The bests go to -1 and not to 0, because 0 is a score that can be shown, while the mode
    // selection puts a text in place of -1.
    EXPECT_EQ(User()->m_MyInfo.nItemWeekBestScore, -1);
    EXPECT_EQ(User()->m_MyInfo.nBombWeekBestScore, -1);
    EXPECT_EQ(User()->GetPlayFriendInfoAtFBID("fr1")->nItemWeekBestScore, -1);
    EXPECT_EQ(CSingleton<CServerManager>::GetSingleton()->GetSendMessageCount() - queued, 2u);
    EXPECT_TRUE(Loading()) << "the last chunk of the previous-week scores takes it down";
}

TEST_F(MenuFrameReplies, AGoingTournamentSetsItsTimeAndHidesTheOverlay)
{
    Reply(CServerMessage(eMESSAGE_CHECK_TOUR), "pre_bs=120&left_tt=3600");
    EXPECT_FALSE(CSingleton<CTourManager>::GetSingleton()->m_bTourEnd);
    EXPECT_EQ(CSingleton<CTourManager>::GetSingleton()->GetLeftTourTime(), 3600 + 5);
    EXPECT_FALSE(Loading());
}

// The last argument of the message is its state: with 1 more chunks are to come and the view
// stays, with 2 the chunk is the last and the result opens.
TEST_F(MenuFrameReplies, TheLastPreviousWeekChunkOpensTheResultWhichDoesNotHearIt)
{
    auto* const tourEnd = AddStandIn<RecordingLayer>(m_pMenu, CMenuScene::eLAYER_TAG_TOUREND, 16);
    Reply(CFriend_Message(eMESSAGE_FRIEND_PRE_ITEM_BEST_SCORE, {"s1"}, 1), "fr=s1,");
    EXPECT_EQ(m_pMenu->m_nCurViewID, CMenuScene::eVIEW_ID_MENU);
    Reply(CFriend_Message(eMESSAGE_FRIEND_PRE_ITEM_BEST_SCORE, {"s1"}, 2), "fr=s1,");
    EXPECT_EQ(m_pMenu->m_nCurViewID, CMenuScene::eVIEW_ID_TOUR_END);
    EXPECT_TRUE(tourEnd->m_bEnable);
    EXPECT_FALSE(Loading());
    // The result layer is enabled while the scene is still handling this reply. It must not be
    // passed the same reply, so its record has to stay empty.
    EXPECT_TRUE(tourEnd->m_vecReplies.empty());
}

TEST_F(MenuFrameReplies, TheGiftListAfterLeavingTheMessageBoxTakesTheOverlayDown)
{
    // The overlay from the set-up would take the tap on the message box button.
    m_pMenu->HideLoading();
    User()->m_MyInfo.strDBID = "55";
    // The delay of 20 frames lets the test leave the message box before the list arrives; the 30
    // frames stepped later are enough for it.
    m_http.script("get_gift", {.body = "gift=31_11,", .afterFrames = 20});
    Tap(kMessageBox);
    ASSERT_TRUE(Loading());
    m_pMenu->ViewBeforeLayer();  // the message box's Back
    EXPECT_EQ(m_pMenu->m_nCurViewID, CMenuScene::eVIEW_ID_MENU);
    Step(30);
    EXPECT_FALSE(Loading());
    Tap(kSet);
    EXPECT_EQ(m_pMenu->m_nCurViewID, CMenuScene::eVIEW_ID_SETTING) << "touches reach the frame again";
}

}  // namespace
}  // namespace screens_test

namespace screens_test {
namespace {

// A frame file without its member and tags: the member's assertion box, a log line per tag, and a frame
// that goes on without them.
TEST_F(MenuFrameTest, AFrameFileWithoutItsNodesAssertsForTheMemberLogsTheTagsAndGoesOn)
{
    const std::filesystem::path root = m_root / "resources";
    std::filesystem::create_directories(root / "ccb");
    // The stream is a temporary, so the file is closed at the end of this statement, before the
    // menu loads it. The root layer keeps its class but has no children, so each lookup of a node
    // fails.
    std::ofstream(root / "ccb" / "MenuBack.ccbi")
        << R"({"root": {"class": "Layer", "customClass": "CMenuBackCBLayer", "children": []}})";
    // Has to come before the menu is entered, because the frame is loaded from this root at that
    // point.
    engine::FileUtils::shared().setResourceRoot(root.string());
    User()->m_nStarCount = 2;
    const int coins = User()->m_nCoin;
    CMenuScene* const menu = EnterMenu(eSOCIAL_TYPE_FACEBOOK);
    ASSERT_NE(Frame(), nullptr);
    // One box stands for the missing member; the missing tags go to the log and raise no box of
    // their own.
    ASSERT_EQ(engine::MessageBox::shown().size(), 1u);
    EXPECT_EQ(engine::MessageBox::shown().front().title, "Assert error");
    EXPECT_TRUE(LogHolds("node 16 is missing"));
    EXPECT_TRUE(LogHolds("node 24 is missing"));
    EXPECT_EQ(User()->m_nCoin, coins + 200) << "the rewards still run";
    CSingleton<CGiftManager>::GetSingleton()->m_nGiftCount = 3;
    // The refresh has a gift count to show but no badge nodes to show it on, and the tap lands
    // where the settings button would be. Neither may crash or change the view.
    menu->ViewLayerRefresh();
    Tap(kSet);
    Step();
    EXPECT_EQ(menu->m_nCurViewID, CMenuScene::eVIEW_ID_MENU);
}

}  // namespace
}  // namespace screens_test
