/*
 * Plays the gift shop through screen taps, popups, social answers and scripted server replies,
 * then checks coins, stock, cool-downs and locks. A paid pick moves its price from the coins to a
 * pending sum, Send asks a question, and OK sends the friend request. The social answer to that
 * request queues the post_gift message, and the server's reply makes the payment or the stock use
 * final. A failure or cancel on the way leaves the picks as they were, while leaving the shop
 * refunds them unless the post is already queued. The fixture's helpers read the menu pointer that
 * OpenShop sets, so each test opens the shop before it uses them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/graphics/Sprite.h"
#include "Engine/text/BitmapFontLabel.h"
#include "Engine/text/SystemFontLabel.h"
#include "Engine/widgets/ControlButton.h"
#include "Framework/CGameScene.h"
#include "Framework/CPopupCBLayer.h"
#include "Framework/CSceneManager.h"
#include "Framework/CSingleton.h"
#include "Framework/CSpriteManager.h"
#include "Framework/CTextManager.h"
#include "Scenes/MenuScene/CMenuScene.h"
#include "Scenes/MenuScene/GiftShopLayer/CGiftShopCBLayer.h"
#include "Scenes/MenuScene/Tables/CGiftItemTableLayerCell.h"
#include "Scenes/MenuScene/Tables/CUserCardTableLayer.h"
#include "Scenes/MenuScene/Tables/CUserCardTableLayerCell.h"
#include "Scenes/TopInfoLayer/CTopInfoCBLayer.h"
#include "Services/CGiftManager.h"
#include "Services/CServerMessage.h"
#include "Services/CSocialDelegate.h"
#include "Services/CSocialManager.h"
#include "Services/CSocialMessage.h"
#include "Services/CTutorialManager.h"
#include "Services/CUserDataManager.h"
#include "scenes/support/GiftScreensTest.h"

namespace screens_test {
namespace {

using Lines = std::vector<std::string>;

// The frame's gift button, the shop's buttons, the strip's cards (scrolled to the start: items 3, 1, 2
// and 6, costing 30, 40, 50 and 60) and the recipient cards (the own card first), in design points.
const engine::Point kGiftButton{223, 30};
const engine::Point kSend{95, 60};
const engine::Point kBack{225, 60};
// The index is a place in the unscrolled strip, not an item id: Card(0) is item 3 at x 65, Card(1)
// is item 1 at x 135. Once the strip has been dragged these points hit other cards.
engine::Point Card(const int index)
{
    return {65 + 70.0f * static_cast<float>(index), 145};
}
// Rows go down by 50 points and y grows upwards, so the own card is at y 366, the first friend at
// 316 and the second at 266.
engine::Point UserCard(const int index)
{
    return {160, 366 - 50.0f * static_cast<float>(index)};
}

// Green marks a chosen card, in the strip and in the recipient list. Odd and even count rows from
// one, so Recipient(1) is row 2 and has the even colour.
constexpr engine::Color3 kGreen{0, 255, 0};
constexpr engine::Color3 kOwnRow{177, 95, 255};
constexpr engine::Color3 kOddRow{217, 241, 255};
constexpr engine::Color3 kEvenRow{166, 219, 255};
constexpr engine::Color3 kWhite{255, 255, 255};

std::string Text(const int id)
{
    return CSingleton<CTextManager>::GetSingleton()->GetText(id);
}

class GiftShopLayerTest : public GiftScreensTest
{
protected:
    void SetUp() override
    {
        GiftScreensTest::SetUp();
        // Completed before the menu is entered, because the first enabling would otherwise show
        // the tutorial and keep the Back key off, and ExpectUnlocked would fail.
        CSingleton<CTutorialManager>::GetSingleton()->CompleteTutorial(CTutorialManager::eTUTORIAL_ID_GIFT,
                                                                       false);
        // Each friend has two ids. "fa" is the key of the friend records, the cool-down and the
        // friend request, while "101" is what GetSelectedUser returns and what the post carries.
        AddPlayFriend("fa", "Ann", "101", 7);
        AddPlayFriend("fb", "Bob", "102", 3);
        // An empty body counts as success. Tests that need an error or a delayed reply script the
        // same command again before they send.
        m_http.script("post_gift", {.body = ""});
    }

    // The menu, then the frame's gift button.
    void OpenShop()
    {
        m_pMenu = EnterMenu();
        Tap(kGiftButton);
        Step();
        ASSERT_EQ(m_pMenu->m_nCurViewID, CMenuScene::eVIEW_ID_GIFT_SHOP);
        ASSERT_NE(Shop(), nullptr);
        // Taken once the shop is open, so that tests compare against this base and requests made
        // earlier don't disturb their counts.
        m_nRequestsBeforeSend = JavaCalls("facebookRequestFriend").size();
    }
    CGiftShopCBLayer* Shop() const
    {
        return dynamic_cast<CGiftShopCBLayer*>(m_pMenu->GetLayer(CMenuScene::eLAYER_TAG_GIFTSHOP));
    }
    static CTopInfoCBLayer* TopBar() { return CTopInfoCBLayer::OfCurrentScene(); }
    // The cast is unchecked, so the index must be that of a recipient card. The list has to exist
    // too: after a leave GetUserCardTable() is null.
    CUserCardTableLayerCell* Recipient(const int index) const
    {
        return static_cast<CUserCardTableLayerCell*>(CellAt(Shop()->GetUserCardTable(), index));
    }
    // Looks up by item id, unlike Card(), which takes a place in the strip.
    CGiftItemTableLayerCell* ItemCard(const int itemId) const
    {
        return Shop()->GetGiftItemTable()->GetItemTableLayerCell(itemId);
    }
    // A missing child, or one that is not a ControlButton, reads as disabled. ExpectUnlocked is
    // therefore the check that also proves the buttons exist.
    bool ButtonEnabled(const int tag) const
    {
        const auto* const button = dynamic_cast<const engine::ControlButton*>(Shop()->childByTag(tag));
        return button != nullptr && button->isEnabled();
    }
    // The layer's presence alone counts, whether or not it is visible.
    static bool Overlay() { return LayerOfCurrentScene(CGameScene::eLAYER_TAG_LOADING) != nullptr; }
    // True only when both lists refuse touches. It reads both tables, so the shop must be open.
    bool ListsLocked() const
    {
        return !Shop()->GetGiftItemTable()->m_bCellTouchEnable &&
               !Shop()->GetUserCardTable()->m_bCellTouchEnable;
    }
    // The state of a send in flight: the overlay, Back and both buttons off, both lists locked.
    void ExpectLocked() const
    {
        EXPECT_TRUE(Overlay());
        EXPECT_FALSE(Shop()->isKeypadEnabled());
        EXPECT_FALSE(ButtonEnabled(10));
        EXPECT_FALSE(ButtonEnabled(12));
        EXPECT_TRUE(ListsLocked());
    }
    void ExpectUnlocked() const
    {
        EXPECT_FALSE(Overlay());
        EXPECT_TRUE(Shop()->isKeypadEnabled());
        EXPECT_TRUE(ButtonEnabled(10));
        EXPECT_TRUE(ButtonEnabled(12));
        EXPECT_FALSE(ListsLocked());
    }
    // Picks the item of a strip card and a recipient card, then Send and OK: the send is in flight.
    void StartSend(const int card, const int recipient)
    {
        // A tap on a card that is already picked takes the pick back, so this helper needs a shop
        // with no item picked. StartSend(0, 2), for example, sends item 3 to Bob.
        Tap(Card(card));
        Tap(UserCard(recipient));
        Tap(kSend);
        TapPopupOK();
        Step();
    }
    // The post's reply arrives.
    static void LetServerAnswer() { Step(5); }
    // Coins are what is left after a pick's price has been taken, and Pending is that price until
    // a refund or a completed send ends it: 460 and 40 after a 40 coin pick out of 500.
    static int Coins() { return User()->m_nCoin; }
    static int Pending() { return User()->m_nPendingSpendCoin; }

    CMenuScene* m_pMenu = nullptr;  // held by the director
    std::size_t m_nRequestsBeforeSend = 0;
};

// ---- Screen -------------------------------------------------------------------------------------------

TEST_F(GiftShopLayerTest, EnteringShowsTheCaptionsReportsViewSixAndListsTheOwnCardThenTheFriends)
{
    OpenShop();
    EXPECT_EQ(JavaCalls("TrackView").back(), "\"선물\"");
    ExpectUnlocked();
    const CUserCardTableLayerCell* const own = Recipient(0);
    ASSERT_NE(own, nullptr);
    EXPECT_FALSE(own->HasFriend());
    EXPECT_TRUE(own->m_pCaptionLabel->isVisible());
    EXPECT_FALSE(own->m_pNameLabel->isVisible());
    EXPECT_EQ(own->m_pBackground->color(), kOwnRow);
    const CUserCardTableLayerCell* const ann = Recipient(1);
    const CUserCardTableLayerCell* const bob = Recipient(2);
    ASSERT_NE(ann, nullptr);
    ASSERT_NE(bob, nullptr);
    EXPECT_EQ(ann->m_pNameLabel->string(), "Ann");
    EXPECT_EQ(ann->m_pLevelLabel->string(), "Lv.7");
    EXPECT_EQ(ann->m_pBackground->color(), kEvenRow) << "row 2";
    EXPECT_EQ(bob->m_pBackground->color(), kOddRow) << "row 3";
    EXPECT_FALSE(ann->m_pPhoto->isVisible()) << "no photo loaded";
    EXPECT_TRUE(ann->m_pPhotoFrame->isVisible());

    // The own card cannot be chosen; Back returns to the main menu.
    Tap(UserCard(0));
    EXPECT_EQ(Shop()->GetSelectedUser(), "");
    Tap(kBack);
    EXPECT_EQ(m_pMenu->m_nCurViewID, CMenuScene::eVIEW_ID_MENU);
}

// Has no SetUp of its own, so the gift tutorial is still open when the shop is first entered.
class GiftShopFirstVisitTest : public GiftScreensTest
{
};

TEST_F(GiftShopFirstVisitTest, TheFirstEnablingShowsTutorialTenAndKeepsBackOffUntilTheNextEnabling)
{
    CMenuScene* const menu = EnterMenu();
    Tap(kGiftButton);
    Step();
    auto* const shop = dynamic_cast<CGiftShopCBLayer*>(menu->GetLayer(CMenuScene::eLAYER_TAG_GIFTSHOP));
    ASSERT_NE(shop, nullptr);
    EXPECT_NE(menu->GetLayer(CGameScene::eLAYER_TAG_TUTORIAL), nullptr);
    // The tutorial is recorded as completed as soon as it shows, before the tap that dismisses it.
    EXPECT_TRUE(CSingleton<CTutorialManager>::GetSingleton()->IsCompleteTutorial(
        CTutorialManager::eTUTORIAL_ID_GIFT));
    EXPECT_FALSE(shop->isKeypadEnabled());
    Tap({160, 240});  // the overlay goes
    Step();
    EXPECT_FALSE(shop->isKeypadEnabled()) << "still off after the tutorial";
    // With the keypad off the Back key is ignored and the view stays. The on-screen button does
    // not depend on the keypad, so it is the way out until the shop is entered again.
    BackKey();
    EXPECT_EQ(menu->m_nCurViewID, CMenuScene::eVIEW_ID_GIFT_SHOP);
    Tap(kBack);  // the button still works
    EXPECT_EQ(menu->m_nCurViewID, CMenuScene::eVIEW_ID_MENU);
    Tap(kGiftButton);
    Step();
    // The tutorial layer may be gone or merely hidden; both count as not shown.
    EXPECT_EQ(menu->GetLayer(CGameScene::eLAYER_TAG_TUTORIAL) == nullptr ||
                  !menu->GetLayer(CGameScene::eLAYER_TAG_TUTORIAL)->isVisible(),
              true);
    EXPECT_TRUE(shop->isKeypadEnabled());
    BackKey();
    EXPECT_EQ(menu->m_nCurViewID, CMenuScene::eVIEW_ID_MENU);
}

// ---- Picks --------------------------------------------------------------------------------------------

TEST_F(GiftShopLayerTest, APaidPickTakesTheCoinsAsPendingAndTakingItBackRefundsThem)
{
    OpenShop();
    Tap(Card(1));  // item 1, 40 coins
    EXPECT_EQ(Shop()->GetSelectedItem(), 1);
    EXPECT_EQ(Coins(), 460);
    EXPECT_EQ(Pending(), 40);
    EXPECT_EQ(ItemCard(1)->Nodes().m_pCard->color(), kGreen);
    EXPECT_EQ(ItemCard(3)->Nodes().m_pCard->color(), kWhite);
    // A save meanwhile writes the coins before the payment.
    User()->SaveUserData();
    // The saved figure is the coins plus the pending sum, 460 + 40 = 500, so a game that ends with
    // an item still picked has not lost its price.
    EXPECT_EQ(SavedCoins(), 500);
    // The top bar counts towards the new value over several frames, so it is read only after it
    // has had time to arrive.
    Step(40);
    EXPECT_EQ(TopBar()->GetShownCoins(), 460);

    // Another item: the first is refunded, the second paid.
    Tap(Card(0));  // item 3, 30 coins
    EXPECT_EQ(Shop()->GetSelectedItem(), 3);
    // The refund comes with the new payment: 460 + 40 - 30 = 470, and the pending sum is the new
    // price alone, not 70.
    EXPECT_EQ(Coins(), 470);
    EXPECT_EQ(Pending(), 30);
    // The same again takes it back.
    Tap(Card(0));
    EXPECT_EQ(Shop()->GetSelectedItem(), 0);
    EXPECT_EQ(Coins(), 500);
    EXPECT_EQ(Pending(), 0);
    Step(40);
    EXPECT_EQ(TopBar()->GetShownCoins(), 500);
}

// At the cap a take-back gives back less than its pick took; the pick's whole claim ends all the same, so
// the paid send that follows leaves memory and disk on the same coins.
TEST_F(GiftShopLayerTest, ATakeBackAtTheCapEndsThePicksWholeClaimSoMemoryAndDiskAgree)
{
    User()->m_nCoin = 999'990;
    OpenShop();
    Tap(Card(1));  // item 1, 40 coins
    EXPECT_EQ(Coins(), 999'950);
    EXPECT_EQ(Pending(), 40);
    // A credit while the item is picked fills the coins to the cap.
    EXPECT_EQ(User()->AddCoin(50), 50);
    Tap(Card(1));
    EXPECT_EQ(Shop()->GetSelectedItem(), 0);
    EXPECT_EQ(Coins(), 1'000'000) << "no room for the refund";
    // If the unrefunded 40 stayed pending, the next pick would raise the sum to 80 and the send
    // would clear only 40 of it. A save would then write 999,960 + 40 while memory holds 999,960.
    EXPECT_EQ(Pending(), 0);

    // Picked again and sent to Ann: 40 coins spent for good.
    StartSend(1, 1);
    SocialResult(eSOCIAL_MESSAGE_INVITE_FRIEND);
    LetServerAnswer();
    EXPECT_EQ(Coins(), 999'960);
    EXPECT_EQ(Pending(), 0);
    EXPECT_EQ(SavedCoins(), 999'960);
}

TEST_F(GiftShopLayerTest, LeavingWithAPaidPickRefundsIt)
{
    OpenShop();
    Tap(Card(2));  // item 2, 50 coins
    EXPECT_EQ(Coins(), 450);
    Tap(kBack);
    EXPECT_EQ(Coins(), 500);
    EXPECT_EQ(Pending(), 0);
    // The shop layer stays with the menu after Back, so it can still be asked for its pick.
    EXPECT_EQ(Shop()->GetSelectedItem(), 0);
}

TEST_F(GiftShopLayerTest, AnOwnedItemShowsOneLessWhilePickedAndCostsNothing)
{
    User()->m_mapItemCount[1] = 3;
    OpenShop();
    EXPECT_EQ(ItemCard(1)->Nodes().m_pLabel->string(), "3");
    Tap(Card(1));
    // The shop's own count leaves out the picked piece, 3 - 1 = 2. The player's stock itself is
    // not reduced until the server has answered a send.
    EXPECT_EQ(Shop()->GetItemOwnCount(1), 2);
    EXPECT_EQ(ItemCard(1)->Nodes().m_pLabel->string(), "2");
    EXPECT_EQ(Coins(), 500);
    EXPECT_EQ(Pending(), 0);
    Tap(Card(1));
    EXPECT_EQ(Shop()->GetItemOwnCount(1), 3);
}

TEST_F(GiftShopLayerTest, AnUnaffordableItemAsksForCoinsWhoseOKOpensTheCoinShopAndBackReturns)
{
    // Five coins short of item 1's price. The refusal must come before anything is taken, so there
    // is no pick and the coins stay at 35.
    User()->m_nCoin = 35;
    OpenShop();
    Tap(Card(1));  // 40 coins
    EXPECT_EQ(PopupText(), Text(59));
    EXPECT_EQ(Shop()->GetSelectedItem(), 0);
    EXPECT_EQ(Coins(), 35);
    TapPopupOK();
    Step();
    EXPECT_EQ(m_pMenu->m_nCurViewID, CMenuScene::eVIEW_ID_COIN_SHOP);
    // Back leads to the view the coin shop was opened from, here the gift shop and not the main
    // menu.
    m_pMenu->ViewBeforeLayer();  // the coin shop's Back
    EXPECT_EQ(m_pMenu->m_nCurViewID, CMenuScene::eVIEW_ID_GIFT_SHOP);
}

TEST_F(GiftShopLayerTest, ItemsWithoutAGiftIdAreIgnored)
{
    // With one piece owned the pick is free, so the coins stay at 500 and a charge by one of the
    // ignored items would show.
    User()->m_mapItemCount[1] = 1;
    OpenShop();
    Tap(Card(1));
    ASSERT_EQ(Shop()->GetSelectedItem(), 1);
    for (const int itemId : {8, 9, 10}) {
        // Calling the shop directly goes round the card's lock and proves that SelectItem itself
        // refuses these ids and keeps the earlier pick.
        Shop()->SelectItem(itemId);  // what the strip would ask, were the card not locked
        EXPECT_EQ(Shop()->GetSelectedItem(), 1) << itemId;
    }
    // Scrolled into view, their cards are locked and a touch on them changes nothing.
    Began(Card(3));
    // Ten moves of 20 points drag the strip 200 points to the left, from x 275 to 75, which brings
    // the later cards into view.
    for (int step = 1; step <= 10; ++step) {
        Moved({Card(3).x - 20.0f * static_cast<float>(step), 145});
    }
    Ended({Card(3).x - 200.0f, 145});
    for (const int itemId : {8, 9}) {
        CGiftItemTableLayerCell* const card = ItemCard(itemId);
        ASSERT_NE(card, nullptr) << itemId;
        EXPECT_TRUE(card->IsLock());
    }
    EXPECT_EQ(Coins(), 500);
    EXPECT_EQ(Shop()->GetSelectedItem(), 1);
}

TEST_F(GiftShopLayerTest, AFriendOnCoolDownCountsDownWhenTouchedAndTheChosenCardTurnsGreen)
{
    // Half of the one hour cool-down has passed, so 1800 seconds are left. The label reads one
    // second under 30:00 after the first frame.
    User()->SetFirendGiftRequestCheckTime("fa", kNow - 1800);
    OpenShop();
    Tap(UserCard(1));
    EXPECT_EQ(Shop()->GetSelectedUser(), "");
    Step();
    EXPECT_TRUE(Recipient(1)->m_pTimeLabel->isVisible());
    EXPECT_EQ(Recipient(1)->m_pTimeLabel->string(), "29:59");
    Tap(UserCard(2));
    EXPECT_EQ(Shop()->GetSelectedUser(), "102");
    EXPECT_EQ(Recipient(2)->m_pBackground->color(), kGreen);
    EXPECT_EQ(Recipient(1)->m_pBackground->color(), kEvenRow) << "the reload ended the countdown";
    EXPECT_FALSE(Recipient(1)->m_pTimeLabel->isVisible());

    // Leaving while a card counts: the list goes with its cells and nothing runs on.
    Tap(UserCard(1));
    Step(2);
    ASSERT_TRUE(Recipient(1)->m_pTimeLabel->isVisible());
    Tap(kBack);
    // These frames give a countdown that was still running the chance to reach its removed cell.
    Step(90);
    EXPECT_EQ(Shop()->GetUserCardTable(), nullptr);
}

TEST_F(GiftShopLayerTest, ACardWhoseFriendLeftTheRecordsIgnoresTouches)
{
    OpenShop();
    // Bob is removed from both the friend map and the rank list after the cards were built, so his
    // card stands in the list but no longer has a record behind it.
    User()->m_mapPlayFriend.erase("fb");
    User()->m_listRank.clear();
    Tap(UserCard(2));
    EXPECT_EQ(Shop()->GetSelectedUser(), "");
    EXPECT_FALSE(Recipient(2)->m_pTimeLabel->isVisible());
}

// ---- Send ---------------------------------------------------------------------------------------------

TEST_F(GiftShopLayerTest, NoFriendOrNoItemGivesItsNoticeAndAFriendGoneClearsThePick)
{
    OpenShop();
    // Send checks the friend before the item: with neither chosen it gives text 73, and text 74
    // appears only once a friend is chosen.
    Tap(kSend);
    EXPECT_EQ(PopupText(), Text(73));
    TapPopupOK();
    Tap(UserCard(1));
    Tap(kSend);
    EXPECT_EQ(PopupText(), Text(74));
    TapPopupOK();
    Tap(Card(1));
    // The chosen id outlives the friend's record. Send looks the friend up again, so the missing
    // record leads to the friend notice and clears the recipient, while the paid item stays
    // picked.
    User()->m_mapPlayFriend.erase("fa");
    User()->m_listRank.clear();
    Tap(kSend);
    EXPECT_EQ(PopupText(), Text(73));
    EXPECT_EQ(Shop()->GetSelectedUser(), "");
    EXPECT_EQ(Shop()->GetSelectedItem(), 1);
    EXPECT_EQ(Hub()->GetSocialDelegate(eSOCIAL_DELEGATE_KEY_GIFTSHOP_SEND), nullptr);
}

TEST_F(GiftShopLayerTest, APaidGiftIsAskedRequestedPostedAndCompletedByTheServersReply)
{
    OpenShop();
    Tap(Card(1));  // item 1, 40 coins
    Tap(UserCard(1));
    Tap(kSend);
    EXPECT_EQ(PopupText(), "Send this gift to Ann?");
    // The reference is read only before OK is tapped, as the popup's entry may go with the answer.
    const CPopupCBLayer::stPopupInfo& question = *Popups()->m_listPopup.front();
    ASSERT_NE(question.pNode, nullptr);
    const auto* const icon = dynamic_cast<const engine::Sprite*>(question.pNode);
    ASSERT_NE(icon, nullptr);
    EXPECT_TRUE(icon->isFrameDisplayed(CSingleton<CSpriteManager>::GetSingleton()->GetSpriteFrame(44)));
    EXPECT_EQ(icon->position(), engine::Point(160, 260));
    EXPECT_EQ(question.ptOffset, engine::Point(0, -30));
    // The lists lock with the question, before a request exists, so the picks it asks about cannot
    // change while it shows.
    EXPECT_TRUE(ListsLocked());

    TapPopupOK();
    Step();
    ExpectLocked();
    EXPECT_EQ(JavaCalls("facebookRequestFriend").size(), m_nRequestsBeforeSend + 1);
    EXPECT_EQ(JavaCalls("facebookRequestFriend").back(), "\"fa\" | \"" + Text(76) + "\"");
    // The post waits for the social answer; otherwise a request the player then cancels would
    // still deliver a gift.
    EXPECT_TRUE(Bodies("post_gift").empty());
    // Taps meanwhile change nothing: the overlay takes them, the top bar's coin button included.
    Tap(Card(0));
    Tap(UserCard(2));
    Tap({298, 462});
    EXPECT_EQ(Shop()->GetSelectedItem(), 1);
    EXPECT_EQ(Shop()->GetSelectedUser(), "101");
    EXPECT_EQ(m_pMenu->m_nCurViewID, CMenuScene::eVIEW_ID_GIFT_SHOP);

    // Drops the sounds of the taps so far, so that effect 21 below can only come from what
    // follows.
    ClearSounds();
    SocialResult(eSOCIAL_MESSAGE_INVITE_FRIEND);
    Step();
    const Lines posts = Bodies("post_gift");
    ASSERT_EQ(posts.size(), 1u);
    // The post names the friend by the second id, 101, not by "fa", and carries a gift id that
    // depends on the item: 55_11 for item 1, and 55_12 for item 2 in the cancel test.
    EXPECT_NE(posts[0].find("101"), std::string::npos) << posts[0];
    EXPECT_NE(posts[0].find("55_11"), std::string::npos) << posts[0];
    LetServerAnswer();

    // The price was taken at the pick, so completion leaves the coins alone and only clears the
    // pending sum. From then on a save writes 460. The paid gift does not pass through the
    // player's own stock.
    EXPECT_EQ(Coins(), 460);
    EXPECT_EQ(Pending(), 0);
    EXPECT_EQ(SavedCoins(), 460);
    EXPECT_EQ(User()->GetItemCount(1), 0);
    EXPECT_EQ(User()->GetFirendGiftRequestCheckTime("fa"), kNow);
    EXPECT_EQ(JavaCalls("TrackEvent").back(), "\"선물선택\" | \"선택\" | \"블랙홀\" | 0");
    EXPECT_EQ(PlayedEffects(), (std::vector<int>{21}));
    EXPECT_EQ(Shop()->GetSelectedItem(), 0);
    EXPECT_EQ(Shop()->GetSelectedUser(), "");
    ExpectUnlocked();
    EXPECT_EQ(Hub()->GetSocialDelegate(eSOCIAL_DELEGATE_KEY_GIFTSHOP_SEND), nullptr);

    // Ann is now on cool-down.
    s_now += 1;
    Tap(UserCard(1));
    Step();
    EXPECT_EQ(Shop()->GetSelectedUser(), "");
    // One second after the stamp 3599 seconds are left, 59:59, and the label again reads one
    // second less.
    EXPECT_EQ(Recipient(1)->m_pTimeLabel->string(), "59:58");
}

TEST_F(GiftShopLayerTest, AnOwnedGiftIsTakenFromTheStockOnlyWhenTheServerAnswers)
{
    User()->m_mapItemCount[3] = 2;
    OpenShop();
    StartSend(0, 2);  // item 3 to Bob
    SocialResult(eSOCIAL_MESSAGE_INVITE_FRIEND);
    // The social answer alone must not use up the piece, because the server can still refuse the
    // gift.
    EXPECT_EQ(User()->GetItemCount(3), 2);
    LetServerAnswer();
    EXPECT_EQ(User()->GetItemCount(3), 1);
    EXPECT_EQ(Coins(), 500);
    EXPECT_EQ(Shop()->GetItemOwnCount(3), 1);
    EXPECT_EQ(User()->GetFirendGiftRequestCheckTime("fb"), kNow);
    EXPECT_EQ(JavaCalls("TrackEvent").back(), "\"선물선택\" | \"선택\" | \"페인트\" | 0");
}

TEST_F(GiftShopLayerTest, CancelDropsTheListenerAndASecondSendPostsItsOwnGiftToItsOwnFriend)
{
    OpenShop();
    Tap(Card(1));
    Tap(UserCard(1));
    Tap(kSend);
    TapPopupCancel();
    Step();
    // The listener is registered for the question and must go with Cancel, so that the next send
    // has one of its own and a single post.
    EXPECT_EQ(Hub()->GetSocialDelegate(eSOCIAL_DELEGATE_KEY_GIFTSHOP_SEND), nullptr);
    ExpectUnlocked();
    EXPECT_EQ(Shop()->GetSelectedItem(), 1) << "the picks stay";
    EXPECT_EQ(JavaCalls("facebookRequestFriend").size(), m_nRequestsBeforeSend);

    Tap(Card(2));  // item 2
    Tap(UserCard(2));
    Tap(kSend);
    TapPopupOK();
    Step();
    SocialResult(eSOCIAL_MESSAGE_INVITE_FRIEND);
    LetServerAnswer();
    const Lines posts = Bodies("post_gift");
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_NE(posts[0].find("102"), std::string::npos) << posts[0];
    EXPECT_NE(posts[0].find("55_12"), std::string::npos) << posts[0];
    // Changing the pick refunds item 1 and charges item 2: 460 + 40 - 50 = 450.
    EXPECT_EQ(Coins(), 450);
    EXPECT_EQ(Pending(), 0);
    EXPECT_EQ(User()->GetFirendGiftRequestCheckTime("fa"), 0);
    EXPECT_EQ(User()->GetFirendGiftRequestCheckTime("fb"), kNow);
}

TEST_F(GiftShopLayerTest, ASocialErrorOrCancelAfterOKEndsTheSendWithNothingPostedAndThePicksKept)
{
    for (const int kind : {eSOCIAL_MESSAGE_ERROR, eSOCIAL_MESSAGE_CANCEL}) {
        SCOPED_TRACE(kind);
        // The first pass opens the shop and makes the picks. The second pass taps Send alone,
        // because the picks were kept and another tap on the item card would take it back.
        if (m_pMenu == nullptr) {
            OpenShop();
            StartSend(1, 1);
        } else {
            Tap(kSend);
            TapPopupOK();
            Step();
        }
        ExpectLocked();
        SocialResult(kind);
        Step(5);
        EXPECT_TRUE(Bodies("post_gift").empty());
        ExpectUnlocked();
        EXPECT_EQ(Shop()->GetSelectedItem(), 1);
        EXPECT_EQ(Shop()->GetSelectedUser(), "101");
        EXPECT_EQ(Coins(), 460);
        // The item is still picked, so its price stays pending. The state is the one before Send
        // was tapped, and the player can try again or leave for a refund.
        EXPECT_EQ(Pending(), 40);
        EXPECT_EQ(User()->GetFirendGiftRequestCheckTime("fa"), 0);
        EXPECT_EQ(Hub()->GetSocialDelegate(eSOCIAL_DELEGATE_KEY_GIFTSHOP_SEND), nullptr);
    }
}

TEST_F(GiftShopLayerTest, AServerErrorUsesNothingStampsNothingAndUnlocks)
{
    User()->m_mapItemCount[1] = 1;
    m_http.script("post_gift", {.body = "error&busy"});
    OpenShop();
    StartSend(1, 1);
    SocialResult(eSOCIAL_MESSAGE_INVITE_FRIEND);
    LetServerAnswer();
    // The post did go out, so the failure tested here is the server's answer and not a send that
    // stopped earlier.
    EXPECT_EQ(Bodies("post_gift").size(), 1u);
    EXPECT_EQ(User()->GetItemCount(1), 1);
    EXPECT_EQ(User()->GetFirendGiftRequestCheckTime("fa"), 0);
    ExpectUnlocked();
    EXPECT_EQ(Shop()->GetSelectedItem(), 1);
    // The stock still holds 1 and the shop shows 1 - 1 = 0, since the failed send keeps the pick.
    EXPECT_EQ(Shop()->GetItemOwnCount(1), 0) << "still picked";
}

TEST_F(GiftShopLayerTest, ABackgroundReturnDuringTheFlightRefundsNothingAndTheReplyCompletesItOnce)
{
    // Ten frames of delay keep the post in flight across the second return, which comes after two
    // frames. The 15 frames that follow then take in the reply.
    m_http.script("post_gift", {.body = "", .afterFrames = 10});
    OpenShop();
    StartSend(1, 1);
    m_pMenu->SetScenePause(false);  // a return from the background re-applies view 16
    ExpectLocked();
    EXPECT_EQ(Coins(), 460);
    EXPECT_EQ(Pending(), 40);
    EXPECT_EQ(Shop()->GetSelectedItem(), 1);
    SocialResult(eSOCIAL_MESSAGE_INVITE_FRIEND);
    Step(2);
    m_pMenu->SetScenePause(false);
    ExpectLocked();
    ClearSounds();
    Step(15);
    EXPECT_EQ(Coins(), 460);
    EXPECT_EQ(Pending(), 0);
    // One sound and a pending sum of 0 show that the completion ran once, although the view was
    // applied twice during the send.
    EXPECT_EQ(PlayedEffects(), (std::vector<int>{21}));
    ExpectUnlocked();
}

// A return from the background while the send question shows applies view 16 again; the question keeps
// its picks, their payment and its listener, its OK sends the gift, and the shop works after the reply.
TEST_F(GiftShopLayerTest, ABackgroundReturnWhileTheQuestionShowsKeepsItsPicksAndItsOKSends)
{
    OpenShop();
    Tap(Card(1));  // item 1, 40 coins
    Tap(UserCard(1));
    Tap(kSend);
    EnterBackground();
    EnterForeground();
    Step();
    EXPECT_EQ(m_pMenu->m_nCurViewID, CMenuScene::eVIEW_ID_GIFT_SHOP);
    EXPECT_EQ(PopupText(), "Send this gift to Ann?");
    EXPECT_EQ(Shop()->GetSelectedItem(), 1);
    EXPECT_EQ(Shop()->GetSelectedUser(), "101");
    EXPECT_EQ(Coins(), 460);
    EXPECT_EQ(Pending(), 40);
    // Without this listener the answer to the request sent by OK would not reach the shop, and the
    // gift would not be posted.
    EXPECT_NE(Hub()->GetSocialDelegate(eSOCIAL_DELEGATE_KEY_GIFTSHOP_SEND), nullptr);
    EXPECT_TRUE(ListsLocked());

    TapPopupOK();
    Step();
    ExpectLocked();
    EXPECT_EQ(JavaCalls("facebookRequestFriend").size(), m_nRequestsBeforeSend + 1);
    SocialResult(eSOCIAL_MESSAGE_INVITE_FRIEND);
    LetServerAnswer();
    const Lines posts = Bodies("post_gift");
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_NE(posts[0].find("101"), std::string::npos) << posts[0];
    EXPECT_EQ(Coins(), 460);
    EXPECT_EQ(Pending(), 0);
    EXPECT_EQ(SavedCoins(), 460);
    EXPECT_EQ(User()->GetFirendGiftRequestCheckTime("fa"), kNow);
    ExpectUnlocked();
    Tap(kBack);
    Step();
    EXPECT_NE(m_pMenu->m_nCurViewID, CMenuScene::eVIEW_ID_GIFT_SHOP);
}

// A real leave while the question shows (the friends list's answer opens view 7) ends the picks as ever:
// refunded, no listener; the question's OK then sends no request and locks nothing.
TEST_F(GiftShopLayerTest, AQuestionThatOutlivesARealLeaveSendsNothingOnOK)
{
    OpenShop();
    Tap(Card(1));
    Tap(UserCard(1));
    Tap(kSend);
    SocialResult(eSOCIAL_MESSAGE_FRINED_NOT_PLAYING);
    ASSERT_EQ(m_pMenu->m_nCurViewID, CMenuScene::eVIEW_ID_FRIENDS);
    EXPECT_EQ(Coins(), 500);
    EXPECT_EQ(Pending(), 0);
    EXPECT_EQ(Hub()->GetSocialDelegate(eSOCIAL_DELEGATE_KEY_GIFTSHOP_SEND), nullptr);

    // The popup outlives the shop's view, so its OK has to notice that the picks have ended. A
    // lock set here would have no send to end it.
    TapPopupOK();
    Step();
    EXPECT_FALSE(Overlay());
    EXPECT_EQ(JavaCalls("facebookRequestFriend").size(), m_nRequestsBeforeSend);
    EXPECT_FALSE(Shop()->IsSending());
    SocialResult(eSOCIAL_MESSAGE_INVITE_FRIEND);
    Step(5);
    EXPECT_TRUE(Bodies("post_gift").empty());

    m_pMenu->ViewBeforeLayer();
    Step();
    ASSERT_EQ(m_pMenu->m_nCurViewID, CMenuScene::eVIEW_ID_GIFT_SHOP);
    ExpectUnlocked();
    EXPECT_EQ(Shop()->GetSelectedItem(), 0);
    EXPECT_EQ(Coins(), 500);
}

TEST_F(GiftShopLayerTest, AStrayErrorReplyOfAnotherKindIsIgnoredAndThePostsReplyCompletesTheStoredPicks)
{
    m_http.script("post_gift", {.body = "", .afterFrames = 10});
    OpenShop();
    StartSend(1, 1);
    SocialResult(eSOCIAL_MESSAGE_INVITE_FRIEND);
    // An error reply is handed over while the post is in flight. The shop must go by the message's
    // kind, or this reply would unlock it and end the send too early.
    Reply(CServerMessage(eMESSAGE_CHECK_TOUR), "error&busy");
    ExpectLocked();
    EXPECT_EQ(Pending(), 40);
    Step(15);
    EXPECT_EQ(Pending(), 0);
    EXPECT_EQ(User()->GetFirendGiftRequestCheckTime("fa"), kNow);
    ExpectUnlocked();
}

TEST_F(GiftShopLayerTest, LeavingBeforeTheSocialAnswerRefundsAndPostsNothing)
{
    OpenShop();
    StartSend(1, 1);
    // The director holds the scene, and leaving may free it. The extra reference keeps the menu
    // and its shop alive, so a late answer would find a shop that was still listening; release()
    // at the end balances it.
    m_pMenu->retain();
    m_pMenu->LeaveTo(CSceneManager::eSCENE_ID_LOGIN);  // as a log-out the network reports
    // Nothing has been posted yet, so the gift can still be withdrawn: the 40 coins come back and
    // Ann gets no cool-down.
    EXPECT_EQ(Coins(), 500);
    EXPECT_EQ(Pending(), 0);
    EXPECT_EQ(Hub()->GetSocialDelegate(eSOCIAL_DELEGATE_KEY_GIFTSHOP_SEND), nullptr);
    SocialResult(eSOCIAL_MESSAGE_INVITE_FRIEND);
    Step(10);
    EXPECT_TRUE(Bodies("post_gift").empty());
    EXPECT_EQ(User()->GetFirendGiftRequestCheckTime("fa"), 0);
    m_pMenu->release();
}

TEST_F(GiftShopLayerTest, LeavingAfterThePostIsQueuedMakesTheSendFinalWithoutSound)
{
    // The reply takes 30 frames, so the scene is left while the post is still on its way.
    m_http.script("post_gift", {.body = "", .afterFrames = 30});
    OpenShop();
    StartSend(1, 1);
    SocialResult(eSOCIAL_MESSAGE_INVITE_FRIEND);
    m_pMenu->retain();
    ClearSounds();
    m_pMenu->LeaveTo(CSceneManager::eSCENE_ID_LOGIN);
    // A queued post can still reach the server, so a refund would give the gift away free. The
    // leave itself completes the send, clearing the pending sum, saving 460 and stamping Ann,
    // without waiting for the reply.
    EXPECT_EQ(Coins(), 460);
    EXPECT_EQ(Pending(), 0);
    EXPECT_EQ(SavedCoins(), 460);
    EXPECT_EQ(User()->GetFirendGiftRequestCheckTime("fa"), kNow);
    EXPECT_TRUE(PlayedEffects().empty());
    // Runs past the 30 frame delay to show that the late reply neither charges nor refunds again.
    Step(40);
    EXPECT_EQ(Coins(), 460);
    m_pMenu->release();
}

}  // namespace
}  // namespace screens_test
