#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "Engine/graphics/Sprite.h"
#include "Engine/graphics/Texture.h"
#include "Engine/lists/TableView.h"
#include "Engine/text/BitmapFontLabel.h"
#include "Engine/text/SystemFontLabel.h"
#include "Engine/text/TextLabel.h"
#include "Engine/widgets/MenuItemImage.h"
#include "Framework/CSceneManager.h"
#include "Framework/CSingleton.h"
#include "Framework/CSpriteManager.h"
#include "Framework/CTextManager.h"
#include "Framework/GameClock.h"
#include "Scenes/MenuScene/CMenuScene.h"
#include "Scenes/MenuScene/FriendsLayer/CFriendsCBLayer.h"
#include "Scenes/MenuScene/Tables/CFriendsTableLayer.h"
#include "Scenes/MenuScene/Tables/CFriendsTableLayerCell.h"
#include "Scenes/TopInfoLayer/CTopInfoCBLayer.h"
#include "Services/CAnalyticsManager.h"
#include "Services/CSocialDefalutMessage.h"
#include "Services/CSocialManager.h"
#include "Services/CTourManager.h"
#include "Services/CTutorialManager.h"
#include "Services/CUserDataManager.h"
#include "engine/GraphicsTestSupport.h"
#include "scenes/support/FrontEndTest.h"
#include "scenes/support/GiftScreensTest.h"
#include "scenes/support/MenuScreenTest.h"
#include "services/JavaCallRecord.h"

namespace screens_test {
namespace {

using engine::Color3;
using engine::Point;
using Lines = std::vector<std::string>;

constexpr Color3 kCaptionRow{177, 95, 255};
constexpr Color3 kOddRow{217, 241, 255};
constexpr Color3 kEvenRow{166, 219, 255};

constexpr int kFriendsView = 7;
constexpr int kMenuView = 4;
constexpr int kRewardText = 123;
constexpr int kCoinSound = 22;

// The simulated clock stands still: the countdowns run on frames alone.
constexpr std::int64_t kNow = 1'900'000'000;

// The frame's invite button and the friends screen's Back, in design points.
const Point kFrameInvite{97, 30};
const Point kBackButton{160, 70};

// Row `index` of the list, which hangs from the top of its window (14, 112) to (307, 362).
float RowY(const unsigned int index)
{
    return 362.0f - 25.0f - 50.0f * static_cast<float>(index);
}
Point OnButton(const unsigned int index)
{
    return {14.0f + 250.0f, RowY(index)};
}
Point BesideButton(const unsigned int index)
{
    return {14.0f + 150.0f, RowY(index)};
}

// Frames from one tick of a countdown to the next: the accumulator restarts at 0 and must pass 1.0, summed
// in float as the cell sums it.
int FramesPerTick()
{
    float accumulator = 0.0f;
    int frames = 0;
    while (!(accumulator > 1.0f)) {
        accumulator += kDt;
        ++frames;
    }
    return frames;
}

bool Shown(const engine::Node* const node)
{
    return node != nullptr && node->isVisible();
}

class FriendsLayerTest : public FrontEndTest
{
protected:
    void SetUp() override
    {
        FrontEndTest::SetUp();
        stGameClock clock;
        clock.fnNowSeconds = [] { return kNow; };
        clock.fnLocalTime = [](const std::int64_t seconds) {
            const auto time = static_cast<std::time_t>(seconds);
            std::tm out{};
            gmtime_r(&time, &out);
            return out;
        };
        SetGameClock(clock);
        RecordMenuScreenAnalytics();
        // No reward popups on the menu's way in: today's coins and the log-in reward are taken.
        TakeTodaysCoins();
        User()->m_bFacebookLoginReward = true;
        // A day of the tournament left: the main menu counts down instead of checking the tournament
        // behind the loading overlay, which would take the taps.
        CSingleton<CTourManager>::GetSingleton()->SetTourLeftTime(86400);
    }
    void TearDown() override
    {
        CSingleton<CAnalyticsManager>::GetSingleton()->End();
        SetGameClock({});
        FrontEndTest::TearDown();
    }

    // The social player in the menu, with the network's back-end (photos from the writable folder, requests
    // reaching the Java side) or without one (no photo at all).
    CMenuScene* EnterMenu(const bool backEnd = true)
    {
        if (backEnd) {
            Hub()->SendSocialMessage(
                new CSocialDefalutMessage(eSOCIAL_MESSAGE_LOGIN, "", "", eSOCIAL_TYPE_FACEBOOK));
        }
        Hub()->m_nSocialType = eSOCIAL_TYPE_FACEBOOK;
        auto* const menu = dynamic_cast<CMenuScene*>(EnterScene(CSceneManager::eSCENE_ID_MENU));
        Step();
        EXPECT_EQ(PopupCount(), 0u);
        return menu;
    }
    CFriendsCBLayer* OpenFriends(const bool backEnd = true)
    {
        m_pMenu = EnterMenu(backEnd);
        if (m_pMenu == nullptr) {
            return nullptr;
        }
        m_pMenu->ViewLayer(kFriendsView, true);
        Step();
        MenuScreenTestAnalytics().clear();
        return Friends();
    }
    static CFriendsCBLayer* Friends()
    {
        return dynamic_cast<CFriendsCBLayer*>(LayerOfCurrentScene(CMenuScene::eLAYER_TAG_FRIENDS));
    }
    static CTopInfoCBLayer* TopBar()
    {
        return dynamic_cast<CTopInfoCBLayer*>(LayerOfCurrentScene(CMenuScene::eLAYER_TAG_TOPINFO));
    }
    static engine::TableView* Table()
    {
        CFriendsCBLayer* const friends = Friends();
        CFriendsTableLayer* const list = friends != nullptr ? friends->GetTableLayer() : nullptr;
        return list != nullptr ? dynamic_cast<engine::TableView*>(list->childAt(0)) : nullptr;
    }
    static CFriendsTableLayerCell* Row(const unsigned int index)
    {
        engine::TableView* const table = Table();
        return table != nullptr ? dynamic_cast<CFriendsTableLayerCell*>(table->cellAtIndex(index)) : nullptr;
    }
    static std::string TimeShown(const unsigned int index)
    {
        const CFriendsTableLayerCell* const cell = Row(index);
        return cell != nullptr && Shown(cell->m_pTimeLabel) ? cell->m_pTimeLabel->string() : "";
    }
    static bool ButtonEnabled(const unsigned int index)
    {
        const CFriendsTableLayerCell* const cell = Row(index);
        return cell != nullptr && cell->m_pInviteButton != nullptr && cell->m_pInviteButton->isEnabled();
    }
    static void AddFriend(const std::string& id, const std::string& name)
    {
        CUserDataManager::stUserInfo info;
        info.strFBID = id;
        info.strName = name;
        User()->AddFriendInfo(info);
    }
    static std::string Text(const int id) { return CSingleton<CTextManager>::GetSingleton()->GetText(id); }
    // The app requests the Java side was asked for, as "<friend id> | <text>".
    static Lines Invites()
    {
        Lines lines;
        for (const auto& call : java_calls::Bridge().calls()) {
            if (call.name == "facebookRequestFriend" && call.args.size() == 2) {
                lines.push_back(java_calls::Describe(call.args[0]) + " | " +
                                java_calls::Describe(call.args[1]));
            }
        }
        return lines;
    }
    static std::string Invite(const std::string& id) { return "\"" + id + "\" | \"" + Text(31) + "\""; }
    // The social network's answer, delivered by the next frame's pump.
    static void Answer(const int kind)
    {
        Hub()->RecvSocialMessage(new CSocialMessage(kind));
        Step(2);
    }
    void TapPopupCancel()
    {
        Step(30);
        ASSERT_GT(PopupCount(), 0u) << "no popup to answer";
        Tap({225, 165});
        Step();
    }
    // The stamp as a fresh load of the invited-friends file reads it.
    static std::int64_t SavedStamp(const std::string& id)
    {
        CUserDataManager fresh;
        fresh.m_strSaveName = User()->m_strSaveName;
        fresh.LoadInvitedFriendData();
        return fresh.GetInviteFriendCheckTime(id);
    }
    // Asks and answers OK for the friend on row `index`.
    void InviteRow(const unsigned int index)
    {
        Tap(OnButton(index));
        TapPopupOK();
        Step(2);
    }

    void CheckFriendRows(bool backEnd, const std::vector<bool>& photos);

    CMenuScene* m_pMenu = nullptr;  // kept by the director
};

}  // namespace

// ---- Friends list --------------------------------------------------------------------------------------

TEST_F(FriendsLayerTest, WithoutFriendsTheListIsTheCaptionRowAloneAndItIgnoresTouches)
{
    ASSERT_NE(OpenFriends(), nullptr);
    ASSERT_NE(Table(), nullptr);
    EXPECT_EQ(Table()->cellCount(), 1u);
    const CFriendsTableLayerCell* const caption = Row(0);
    ASSERT_NE(caption, nullptr);
    EXPECT_TRUE(Shown(caption->m_pCaptionLabel));
    EXPECT_EQ(caption->m_pCaptionLabel->string(), Text(22));
    EXPECT_EQ(caption->m_pBackground->color(), kCaptionRow);
    for (const engine::Node* node : {static_cast<const engine::Node*>(caption->m_pNameLabel),
                                     static_cast<const engine::Node*>(caption->m_pPhoto),
                                     static_cast<const engine::Node*>(caption->m_pPhotoFrame),
                                     static_cast<const engine::Node*>(caption->m_pInviteButton),
                                     static_cast<const engine::Node*>(caption->m_pTimeLabel)}) {
        EXPECT_FALSE(Shown(node));
    }
    EXPECT_FALSE(caption->m_pInviteButton->isEnabled());
    Tap(BesideButton(0));
    Tap(OnButton(0));
    Step(2);
    EXPECT_EQ(PopupCount(), 0u);
    EXPECT_TRUE(Invites().empty());
}

// Friends on rows 2 to 4: even, odd, even; the names as they stand, a format-like one included.
void FriendsLayerTest::CheckFriendRows(const bool backEnd, const std::vector<bool>& photos)
{
    AddFriend("a1", "Ann %s%d");
    AddFriend("b2", "Bo");
    AddFriend("c3", "Cy");
    graphics_test::writePng(SavePath("a1.png").string(), 2, 2, graphics_test::solid(2, 2, {1, 2, 3, 255}));
    ASSERT_NE(OpenFriends(backEnd), nullptr);
    ASSERT_NE(Table(), nullptr);
    EXPECT_EQ(Table()->cellCount(), 4u);
    const Color3 colours[] = {kEvenRow, kOddRow, kEvenRow};
    const char* const names[] = {"Ann %s%d", "Bo", "Cy"};
    const engine::SpriteFrame* const frame = CSingleton<CSpriteManager>::GetSingleton()->GetSpriteFrame(42);
    ASSERT_NE(frame, nullptr);
    for (unsigned int index = 1; index <= 3; ++index) {
        SCOPED_TRACE(index);
        const CFriendsTableLayerCell* const row = Row(index);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->m_pBackground->color(), colours[index - 1]);
        EXPECT_EQ(row->m_pBackground->opacity(), 220);
        EXPECT_TRUE(Shown(row->m_pNameLabel));
        EXPECT_EQ(row->m_pNameLabel->string(), names[index - 1]);
        EXPECT_EQ(row->m_pNameLabel->color(), (Color3{0, 102, 204}));
        EXPECT_FALSE(Shown(row->m_pCaptionLabel));
        EXPECT_FALSE(Shown(row->m_pTimeLabel));
        EXPECT_EQ(Shown(row->m_pPhoto), photos[index - 1]);
        if (Shown(row->m_pPhoto)) {
            EXPECT_FALSE(row->m_pPhoto->texture()->isEmpty());
        }
        EXPECT_TRUE(Shown(row->m_pPhotoFrame));

        const engine::MenuItemImage* const button = row->m_pInviteButton;
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(Shown(button));
        EXPECT_TRUE(button->isEnabled());
        for (const engine::Node* image :
             {button->normalImage(), button->selectedImage(), button->disabledImage()}) {
            const auto* const sprite = dynamic_cast<const engine::Sprite*>(image);
            ASSERT_NE(sprite, nullptr);
            EXPECT_TRUE(sprite->isFrameDisplayed(frame));
        }
        EXPECT_EQ(button->normalImage()->color(), (Color3{255, 255, 255}));
        EXPECT_EQ(button->normalImage()->opacity(), 255);
        EXPECT_EQ(button->selectedImage()->color(), (Color3{200, 200, 200}));
        EXPECT_EQ(button->disabledImage()->opacity(), 0);
    }
}

// Without a back-end every photo is null.
TEST_F(FriendsLayerTest, FriendRowsWithNullPhotosHideThePhotoAndKeepTheFrame)
{
    CheckFriendRows(false, {false, false, false});
}

// With one, the friend with a picture in the writable folder shows it and the others get an empty texture.
TEST_F(FriendsLayerTest, FriendRowsWithEmptyPhotosHideThePhotoAndKeepTheFrame)
{
    CheckFriendRows(true, {true, false, false});
}

TEST_F(FriendsLayerTest, TheFramesInviteButtonOpensTheScreenWhichReportsItsViewAndBackReturns)
{
    AddFriend("a1", "Ann");
    m_pMenu = EnterMenu();
    ASSERT_NE(m_pMenu, nullptr);
    MenuScreenTestAnalytics().clear();
    Tap(kFrameInvite);
    Step();
    Answer(eSOCIAL_MESSAGE_FRINED_NOT_PLAYING);
    EXPECT_EQ(m_pMenu->m_nCurViewID, kFriendsView);
    ASSERT_NE(Friends(), nullptr);
    EXPECT_TRUE(Friends()->isVisible());
    EXPECT_EQ(Friends()->childByTag(CFriendsCBLayer::eTAG_TITLE) != nullptr
                  ? engine::TextLabel::fromNode(Friends()->childByTag(CFriendsCBLayer::eTAG_TITLE))->string()
                  : "",
              Text(21));
    EXPECT_EQ(MenuScreenTestAnalytics(), (Lines{"view 친구초대"}));
    const CFriendsTableLayer* const first = Friends()->GetTableLayer();
    ASSERT_NE(first, nullptr);
    Friends()->CreateTableLayer();
    EXPECT_EQ(Friends()->GetTableLayer(), first) << "one list per enabling";

    Tap(kBackButton);
    Step();
    EXPECT_EQ(m_pMenu->m_nCurViewID, kMenuView);
    EXPECT_EQ(Friends()->GetTableLayer(), nullptr);

    // A friend fetched meanwhile shows in the list built at the next entry.
    AddFriend("b2", "Bo");
    m_pMenu->ViewLayer(kFriendsView, true);
    Step();
    ASSERT_NE(Table(), nullptr);
    EXPECT_EQ(Table()->cellCount(), 3u);
    ASSERT_NE(Row(2), nullptr);
    EXPECT_EQ(Row(2)->m_pNameLabel->string(), "Bo");
    BackKey();
    Step();
    EXPECT_EQ(m_pMenu->m_nCurViewID, kMenuView);
}

// ---- Invitation ----------------------------------------------------------------------------------------

TEST_F(FriendsLayerTest, TheSentRequestPaysAThousandCoinsOnceAndStampsTheFriend)
{
    struct Case
    {
        int coins;
        int counted;
    };
    AddFriend("a1", "Ann");
    ASSERT_NE(OpenFriends(), nullptr);
    ASSERT_NE(TopBar(), nullptr);
    for (const Case c : {Case{5'000, 1000}, Case{999'500, 500}}) {
        SCOPED_TRACE(c.coins);
        User()->m_nCoin = c.coins;
        User()->SetInviteFriendCheckTime("a1", 0);
        TopBar()->SetCoinLabel(c.coins);
        MenuScreenTestAnalytics().clear();
        java_calls::Bridge().clearRecord();

        Tap(OnButton(1));
        EXPECT_EQ(PopupCount(), 1u);
        EXPECT_EQ(PopupText(), "Ann" + Text(60));
        TapPopupOK();
        Step(2);
        EXPECT_EQ(Invites(), (Lines{Invite("a1")}));
        EXPECT_EQ(User()->m_nCoin, c.coins) << "nothing before the answer";
        ClearSounds();

        Answer(eSOCIAL_MESSAGE_INVITE_FRIEND);
        EXPECT_EQ(User()->m_nCoin, c.coins + c.counted);
        // The bar counts from the old balance by what was added.
        EXPECT_GE(TopBar()->GetShownCoins(), c.coins);
        EXPECT_LT(TopBar()->GetShownCoins(), c.coins + c.counted);
        EXPECT_EQ(PopupText(), Text(kRewardText));
        EXPECT_EQ(PlayedEffects(), (std::vector<int>{kCoinSound}));
        EXPECT_EQ(User()->GetInviteFriendCheckTime("a1"), kNow);
        EXPECT_EQ(SavedStamp("a1"), kNow);
        EXPECT_EQ(MenuScreenTestAnalytics(), (Lines{"event 친구초대|선택|<none>|0"}));
        Step(60);
        EXPECT_EQ(TopBar()->GetShownCoins(), c.coins + c.counted);

        // The listener went with its answer: a second result pays nothing.
        Answer(eSOCIAL_MESSAGE_INVITE_FRIEND);
        EXPECT_EQ(User()->m_nCoin, c.coins + c.counted);
        TapPopupOK();
    }
}

TEST_F(FriendsLayerTest, ATapOnTheRowBesideTheButtonAsksOnce)
{
    AddFriend("a1", "Ann");
    ASSERT_NE(OpenFriends(), nullptr);
    Tap(BesideButton(1));
    Step();
    EXPECT_EQ(PopupCount(), 1u);
    EXPECT_EQ(PopupText(), "Ann" + Text(60));
    TapPopupCancel();
    Tap(OnButton(1));
    Step();
    EXPECT_EQ(PopupCount(), 1u) << "the button's tap is not reported to the list as well";
}

TEST_F(FriendsLayerTest, CancelAnErrorOrACancelledRequestPayAndStampNothing)
{
    struct Case
    {
        const char* name;
        int answer;  // 0: Cancel in the question
    };
    AddFriend("a1", "Ann");
    ASSERT_NE(OpenFriends(), nullptr);
    const int coins = User()->m_nCoin;
    for (const Case c : {Case{"question cancelled", 0}, Case{"error", eSOCIAL_MESSAGE_ERROR},
                         Case{"request cancelled", eSOCIAL_MESSAGE_CANCEL}}) {
        SCOPED_TRACE(c.name);
        java_calls::Bridge().clearRecord();
        Tap(OnButton(1));
        if (c.answer == 0) {
            TapPopupCancel();
            Step(2);
            EXPECT_TRUE(Invites().empty());
        } else {
            TapPopupOK();
            Step(2);
            EXPECT_EQ(Invites(), (Lines{Invite("a1")}));
            Answer(c.answer);
            // Its wait ended with that answer: a late success pays nothing either.
            Answer(eSOCIAL_MESSAGE_INVITE_FRIEND);
        }
        EXPECT_EQ(User()->m_nCoin, coins);
        EXPECT_EQ(User()->GetInviteFriendCheckTime("a1"), 0);
        EXPECT_EQ(SavedStamp("a1"), 0);
        EXPECT_EQ(PopupCount(), 0u);
    }
}

// The results of kind 8 carry no friend id: a request left without an answer must not pay and stamp the
// friend asked next, nor anything after the screen is left.
TEST_F(FriendsLayerTest, AnUnansweredRequestPassesItsRewardToNoOtherRequest)
{
    AddFriend("a1", "Ann");
    AddFriend("b2", "Bo");
    ASSERT_NE(OpenFriends(), nullptr);
    const int coins = User()->m_nCoin;
    InviteRow(1);
    InviteRow(2);
    EXPECT_EQ(Invites(), (Lines{Invite("a1"), Invite("b2")}));
    Answer(eSOCIAL_MESSAGE_INVITE_FRIEND);
    EXPECT_EQ(User()->m_nCoin, coins + 1000);
    EXPECT_EQ(User()->GetInviteFriendCheckTime("a1"), 0);
    EXPECT_EQ(User()->GetInviteFriendCheckTime("b2"), kNow);
    Answer(eSOCIAL_MESSAGE_INVITE_FRIEND);
    EXPECT_EQ(User()->m_nCoin, coins + 1000);
    TapPopupOK();

    // Left unanswered when the screen closes: the answer that comes later pays nobody.
    User()->SetInviteFriendCheckTime("b2", 0);
    InviteRow(2);
    EXPECT_NE(Hub()->GetSocialDelegate(eSOCIAL_DELEGATE_KEY_FRIEND_INVITE_REQUEST), nullptr);
    BackKey();
    Step();
    EXPECT_EQ(m_pMenu->m_nCurViewID, kMenuView);
    EXPECT_EQ(Hub()->GetSocialDelegate(eSOCIAL_DELEGATE_KEY_FRIEND_INVITE_REQUEST), nullptr);
    Answer(eSOCIAL_MESSAGE_INVITE_FRIEND);
    EXPECT_EQ(User()->m_nCoin, coins + 1000);
    EXPECT_EQ(User()->GetInviteFriendCheckTime("b2"), 0);
    EXPECT_EQ(PopupCount(), 0u);
}

// The request dialog is the likeliest moment to leave the app: the return applies view 7 again, and the
// answer that comes after it still pays once and stamps the friend.
TEST_F(FriendsLayerTest, TheAnswerAfterABackgroundReturnPaysOnceAndStampsTheFriend)
{
    AddFriend("a1", "Ann");
    ASSERT_NE(OpenFriends(), nullptr);
    const int coins = User()->m_nCoin;
    InviteRow(1);
    EnterBackground();
    EnterForeground();
    Step();
    EXPECT_EQ(m_pMenu->m_nCurViewID, kFriendsView);
    EXPECT_NE(Row(1), nullptr) << "the list is built again";

    Answer(eSOCIAL_MESSAGE_INVITE_FRIEND);
    EXPECT_EQ(User()->m_nCoin, coins + 1000);
    EXPECT_EQ(PopupText(), Text(kRewardText));
    EXPECT_EQ(User()->GetInviteFriendCheckTime("a1"), kNow);
    EXPECT_EQ(SavedStamp("a1"), kNow);
    TapPopupOK();
    Answer(eSOCIAL_MESSAGE_INVITE_FRIEND);
    EXPECT_EQ(User()->m_nCoin, coins + 1000) << "paid once";
}

// ---- Cool-downs ----------------------------------------------------------------------------------------

// Seconds left = stamp + 3600 - now; from 1 to 3599 the press shows the countdown at the next frame
// (the accumulator starts full) instead of the question.
TEST_F(FriendsLayerTest, ThePressShowsTheCoolDownOrAsksByTheStamp)
{
    struct Case
    {
        const char* name;
        std::int64_t stamp;
        const char* shown;  // null: the question
    };
    const Case cases[] = {
        {"ten minutes ago", kNow - 600, "49:59"}, {"a second short of an hour", kNow - 3599, "0:00"},
        {"an hour ago", kNow - 3600, nullptr},    {"never", 0, nullptr},
        {"this very second", kNow, nullptr},
    };
    AddFriend("a1", "Ann");
    ASSERT_NE(OpenFriends(), nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        User()->SetInviteFriendCheckTime("a1", c.stamp);
        m_pMenu->ViewLayerRefresh();
        Step();
        Tap(OnButton(1));
        Step();
        if (c.shown != nullptr) {
            EXPECT_EQ(PopupCount(), 0u);
            EXPECT_EQ(TimeShown(1), c.shown);
            EXPECT_FALSE(ButtonEnabled(1));
        } else {
            EXPECT_EQ(PopupText(), "Ann" + Text(60));
            EXPECT_EQ(TimeShown(1), "");
            TapPopupCancel();
        }
    }
    EXPECT_TRUE(Invites().empty());
}

TEST_F(FriendsLayerTest, TheCountdownTicksByTheFloatAccumulatorAndEndsWithTheButtonBack)
{
    const int perTick = FramesPerTick();
    ASSERT_GE(perTick, 60);
    AddFriend("a1", "Ann");
    User()->SetInviteFriendCheckTime("a1", kNow - 600);
    ASSERT_NE(OpenFriends(), nullptr);
    Tap(OnButton(1));
    Step();
    EXPECT_EQ(TimeShown(1), "49:59");
    Step(perTick - 1);
    EXPECT_EQ(TimeShown(1), "49:59");
    Step();
    EXPECT_EQ(TimeShown(1), "49:58");

    // A tap on the disabled button reaches the row, which starts the countdown again from the stamp: still
    // no question.
    Tap(OnButton(1));
    Step();
    EXPECT_EQ(PopupCount(), 0u);
    EXPECT_EQ(TimeShown(1), "49:59");

    // Two seconds left: 0:01 at once, 0:00 a tick later, and the frame after that ends the countdown.
    User()->SetInviteFriendCheckTime("a1", kNow - 3598);
    Tap(BesideButton(1));
    Step();
    EXPECT_EQ(TimeShown(1), "0:01");
    Step(perTick);
    EXPECT_EQ(TimeShown(1), "0:00");
    EXPECT_FALSE(ButtonEnabled(1));
    Step();
    EXPECT_EQ(TimeShown(1), "");
    EXPECT_TRUE(ButtonEnabled(1));
    EXPECT_EQ(PopupCount(), 0u);
}

TEST_F(FriendsLayerTest, ARowScrolledOutAndBackShowsNoCountdown)
{
    for (int i = 0; i < 7; ++i) {
        AddFriend("f" + std::to_string(i), "Friend " + std::to_string(i));
    }
    User()->SetInviteFriendCheckTime("f0", kNow - 600);
    ASSERT_NE(OpenFriends(), nullptr);
    ASSERT_NE(Table(), nullptr);
    EXPECT_EQ(Table()->cellCount(), 8u);
    Tap(OnButton(1));
    Step();
    ASSERT_EQ(TimeShown(1), "49:59");

    Began(BesideButton(2));
    for (int up = 1; up <= 4; ++up) {
        Moved({BesideButton(2).x, BesideButton(2).y + 50.0f * static_cast<float>(up)});
    }
    Step();
    EXPECT_EQ(Row(1), nullptr) << "row 1 left the view";
    for (int down = 3; down >= 0; --down) {
        Moved({BesideButton(2).x, BesideButton(2).y + 50.0f * static_cast<float>(down)});
    }
    Ended(BesideButton(2));
    Step();
    ASSERT_NE(Row(1), nullptr);
    EXPECT_EQ(Row(1)->m_pNameLabel->string(), "Friend 0");
    EXPECT_EQ(TimeShown(1), "");
    EXPECT_TRUE(ButtonEnabled(1));
    Step(FramesPerTick() * 2);
    EXPECT_EQ(TimeShown(1), "") << "the countdown does not come back by itself";
    EXPECT_EQ(PopupCount(), 0u);
}

TEST_F(FriendsLayerTest, BackWhileCountingDropsTheListAndTheNextEntryBuildsANewOne)
{
    AddFriend("a1", "Ann");
    User()->SetInviteFriendCheckTime("a1", kNow - 600);
    ASSERT_NE(OpenFriends(), nullptr);
    Tap(OnButton(1));
    Step();
    ASSERT_EQ(TimeShown(1), "49:59");
    BackKey();
    Step(FramesPerTick() * 2);
    EXPECT_EQ(m_pMenu->m_nCurViewID, kMenuView);
    m_pMenu->ViewLayer(kFriendsView, true);
    Step(FramesPerTick() * 2);
    EXPECT_EQ(TimeShown(1), "");
    EXPECT_TRUE(ButtonEnabled(1));
}

// ---- Scene file ----------------------------------------------------------------------------------------

class FriendsFileTest : public MenuScreenTest
{
};

// A file without the title and the list holder: each gives its log line, and the screen goes on without
// them (no list, Back still works).
TEST_F(FriendsFileTest, MissingTitleAndHolderAreLoggedAndTheScreenGoesOn)
{
    UseSceneFileText("Friends.ccbi", R"({"root": {"class": "Layer", "customClass": "CFriendsCBLayer",
        "properties": {"contentSize": [320, 480], "touchEnabled": false},
        "children": [{"class": "ControlButton", "properties": {"tag": 11, "position": [160, 70],
            "preferredSize": [140, 44], "title": "", "fontName": "Helvetica", "fontSize": 16,
            "handler": {"target": "root", "name": "_btBack", "event": "touchUpInside"}}}]}})");
    auto* const friends = dynamic_cast<CFriendsCBLayer*>(Load<CFriendsCBLayerLoader>(
        "Friends.ccbi", "CFriendsCBLayer", CMenuScene::eLAYER_TAG_FRIENDS, kFriendsView));
    ASSERT_NE(friends, nullptr);
    EXPECT_TRUE(LogHolds("friends: label 10 is missing"));
    EXPECT_TRUE(LogHolds("friends: node 12 is missing"));
    m_pScene->ViewLayer(kMenuView, true);
    m_pScene->ViewLayer(kFriendsView, true);
    Step();
    EXPECT_TRUE(LogHolds("friends: the list holder 12 is missing"));
    EXPECT_EQ(friends->GetTableLayer(), nullptr);
    EXPECT_EQ(Analytics(), (Lines{"view 친구초대"}));
    Tap(kBackButton);
    Step();
    EXPECT_EQ(m_pScene->m_vecViews.back(), kMenuView);
}

// ---- An invitation left unanswered, then a gift send ----------------------------------------------------

class FriendInviteThenGiftTest : public GiftScreensTest
{
};

// The app request of an invitation and that of a gift both answer with kind 8 and no friend id: an
// invitation left unanswered when the friends screen closes must not take the gift's answer (1000 coins and
// the invitation's stamp); the gift completes as its own, with one post.
TEST_F(FriendInviteThenGiftTest, AnUnansweredInvitationTakesNothingFromAGiftSend)
{
    CSingleton<CTutorialManager>::GetSingleton()->CompleteTutorial(CTutorialManager::eTUTORIAL_ID_GIFT,
                                                                   false);
    CUserDataManager::stUserInfo notPlaying;
    notPlaying.strFBID = "n1";
    notPlaying.strName = "Nia";
    User()->AddFriendInfo(notPlaying);
    AddPlayFriend("fa", "Ann", "101");
    m_http.script("post_gift", {.body = ""});
    CMenuScene* const menu = EnterMenu();
    ASSERT_NE(menu, nullptr);
    menu->ViewLayer(kFriendsView, true);
    Step();
    Tap(OnButton(1));
    TapPopupOK();
    Step(2);
    ASSERT_EQ(JavaCalls("facebookRequestFriend").size(), 1u);
    ASSERT_NE(Hub()->GetSocialDelegate(eSOCIAL_DELEGATE_KEY_FRIEND_INVITE_REQUEST), nullptr);

    menu->ViewLayer(CMenuScene::eVIEW_ID_GIFT_SHOP, true);
    Step();
    const int coins = User()->m_nCoin;
    // Item 3 (the first card, 30 coins) to Ann (the card below the player's own).
    Tap({65, 145});
    Tap({160, 316});
    Tap({95, 60});
    TapPopupOK();
    Step();
    ASSERT_EQ(JavaCalls("facebookRequestFriend").size(), 2u);
    SocialResult(eSOCIAL_MESSAGE_INVITE_FRIEND);
    Step(5);
    EXPECT_EQ(Bodies("post_gift").size(), 1u);
    EXPECT_EQ(User()->m_nCoin, coins - 30) << "the gift's price, and no invitation reward";
    EXPECT_EQ(User()->GetInviteFriendCheckTime("n1"), 0);
    EXPECT_EQ(Hub()->GetSocialDelegate(eSOCIAL_DELEGATE_KEY_FRIEND_INVITE_REQUEST), nullptr);
}

}  // namespace screens_test
