/*
 * Drives the item set-up view of the menu with taps at design points and checks the coins, the
 * three equip slots, the pending spend and the saved record. A fixture seeds the offered items,
 * the play mode, 500 coins and an empty stock; the tests then enter the menu and read the outcome
 * back from the shared singletons and the layer. Equipping an unowned item takes its price from
 * the coins at once but keeps it as a pending claim, which the start ends by spending it and a
 * take-off, Back or a scene change ends by refunding it. Tests that need other coins or stock set
 * them before the item view is applied, since that is when remembered items are paid again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/graphics/Sprite.h"
#include "Engine/runtime/Director.h"
#include "Engine/scenefile/NodeLoaderLibrary.h"
#include "Engine/text/BitmapFontLabel.h"
#include "Engine/text/SystemFontLabel.h"
#include "Engine/widgets/ControlButton.h"
#include "Framework/CGameScene.h"
#include "Framework/CPopupCBLayer.h"
#include "Framework/CSceneManager.h"
#include "Framework/CSingleton.h"
#include "Framework/CSpriteManager.h"
#include "Framework/CTextManager.h"
#include "Framework/UTIL.h"
#include "Scenes/MenuScene/CMenuScene.h"
#include "Scenes/MenuScene/CNoticeChargeCoin_PopupDelegate.h"
#include "Scenes/MenuScene/ItemSetLayer/CItemSetCBLayer.h"
#include "Scenes/MenuScene/Tables/CItemTableLayerCell.h"
#include "Scenes/TopInfoLayer/CTopInfoCBLayer.h"
#include "Services/CContentManager.h"
#include "Services/CSocialDefalutMessage.h"
#include "Services/CSocialManager.h"
#include "Services/CSocialMessage.h"
#include "Services/CTourManager.h"
#include "Services/CTutorialManager.h"
#include "Services/CUserDataManager.h"
#include "scenes/support/MenuViewsTest.h"
#include "scenes/support/ScreenTest.h"

namespace {

using engine::Point;

// GetLayer() takes the first of these numbers; the other two are views, for ViewLayer() and
// m_nCurViewID.
constexpr int kTagItemSet = 2;
constexpr int kViewGameSelect = 5;
constexpr int kViewItemSet = 6;

// Where the file puts the buttons, and the strip's cards (scrolled to the start), in design points.
const Point kSlot[3] = {{80, 330}, {160, 330}, {240, 330}};
const Point kBack{85, 85};
const Point kInvite{97, 30};  // the frame's invitation button, a guest's way to the log-in
const Point kStart{225, 85};
// The index is the place in the strip, not the item id: in Blitz Card(0) is item 3 and Card(1) is
// item 1. Cards lie 70 points apart, so Card(2) is tapped at x = 65 + 140 = 205.
Point Card(const int index)
{
    return {65 + 70.0f * index, 185};
}

class ItemSetLayerTest : public screens_test::MenuViewsTest
{
protected:
    void SetUp() override
    {
        // The base set-up runs first so that the values below are written last and stand.
        MenuViewsTest::SetUp();
        // The tournament runs: the main menu shown first at entering checks nothing behind the overlay.
        CSingleton<CTourManager>::GetSingleton()->SetTourLeftTime(86400);
        // Each row is an item id and the modes that offer it: 2 for Blitz, 4 for Bomb, 6 for both.
        // The row order is also the strip order, so Blitz keeps 3, 1, 2, 6, 7, 5, 4; moving a row
        // changes which item a Card() tap hits.
        constexpr int kRows[][2] = {{3, 6}, {1, 2}, {2, 2},  {6, 6}, {8, 4},
                                    {9, 4}, {7, 2}, {10, 4}, {5, 2}, {4, 2}};
        for (const auto& row : kRows) {
            Content().AddContenctInfo(CContentManager::eCONTENT_TYPE_ITEM, row[0], row[1]);
        }
        Content().m_nPlayMode = CContentManager::ePLAY_MODE_BLITZ;
        CSingleton<CTutorialManager>::GetSingleton()->CompleteTutorial(CTutorialManager::eTUTORIAL_ID_ITEMSET,
                                                                       false);
        User().m_nCoin = 500;
        // With no stock an equipped item has to be paid for; tests of owned items put their own
        // count in before they enter.
        for (int id = 1; id <= 11; ++id) {
            User().m_mapItemCount[id] = 0;
        }
    }

    // Enters the menu's layers with the item set-up shown.
    void Enter(const int viewId = kViewItemSet) { m_pScene = EnterMenuAt(viewId); }

    // The scene pointer is null until Enter() has run, and callers use the result unchecked, so
    // this is for use after Enter().
    CItemSetCBLayer* Layer() const { return dynamic_cast<CItemSetCBLayer*>(m_pScene->GetLayer(kTagItemSet)); }
    static CContentManager& Content() { return *CSingleton<CContentManager>::GetSingleton(); }
    static CUserDataManager& User() { return *CSingleton<CUserDataManager>::GetSingleton(); }
    // Item descriptions and random tips are written into the same label, so this reads whichever
    // came last.
    std::string Tip() const
    {
        return dynamic_cast<engine::SystemFontLabel*>(Layer()->childByTag(16))->string();
    }
    static std::string Text(const int id) { return CSingleton<CTextManager>::GetSingleton()->GetText(id); }
    // Item ids in slot order, with 0 for a free slot. It is a copy, so a test can hold it and
    // compare it with the slots after later taps.
    std::vector<int> Slots() const { return {User().m_arrEquipSlot.begin(), User().m_arrEquipSlot.end()}; }
    // A scene without a popup layer counts as zero popups, so this can be asked before one was
    // opened.
    std::size_t Popups() const
    {
        auto* const popup = dynamic_cast<CPopupCBLayer*>(m_pScene->childByTag(CGameScene::eLAYER_TAG_POPUP));
        return popup != nullptr ? popup->m_listPopup.size() : 0;
    }
    // The coins the record on disk holds.
    int SavedCoins() const
    {
        CUserDataManager& user = User();
        const int coins = user.m_nCoin;
        // Loading overwrites the live user, so the coins in memory are set aside and put back.
        // Nothing else is restored: the load also drops the pending spend, so a test has to check
        // that before it calls this.
        user.LoadUserData();
        const int saved = user.m_nCoin;
        user.m_nCoin = coins;
        return saved;
    }

    CMenuScene* m_pScene = nullptr;  // held by the director
};

}  // namespace

// Blitz strip: 3 (30 coins), 1 (40), 2 (50), 6 (60), 7, 5, 4.
TEST_F(ItemSetLayerTest, EquipWithExactlyThePriceLeavesNoCoinsAndTheSlotButtonRefunds)
{
    // Exactly the price of item 1, so having just enough must count as enough: 40 - 40 = 0.
    User().m_nCoin = 40;
    Enter();
    Tap(Card(1));
    EXPECT_EQ(Slots(), (std::vector<int>{1, 0, 0}));
    EXPECT_EQ(User().m_nCoin, 0);
    EXPECT_EQ(User().m_nPendingSpendCoin, 40);
    EXPECT_TRUE(Layer()->childByTag(10)->isVisible());
    // The cell is looked up by item id, not by its place in the strip. An equipped item's card is
    // dimmed.
    EXPECT_EQ(Layer()->GetItemTable()->GetItemTableLayerCell(1)->Nodes().m_pCard->opacity(), 120);
    EXPECT_EQ(Tip(), Text(50));

    // Nothing left for item 3 (30 coins): the coin-shop question, nothing equipped.
    Tap(Card(0));
    ASSERT_EQ(Popups(), 1u);
    EXPECT_EQ(Slots(), (std::vector<int>{1, 0, 0}));
    auto* const popup = dynamic_cast<CPopupCBLayer*>(m_pScene->childByTag(CGameScene::eLAYER_TAG_POPUP));
    EXPECT_EQ(popup->m_listPopup.front()->strText, Text(59));
    EXPECT_EQ(popup->m_listPopup.front()->nType, CSceneManager::ePOPUP_TYPE_OK_CANCEL);
    // Its OK is the shared answer that opens the coin shop.
    EXPECT_NE(dynamic_cast<const CNoticeChargeCoin_PopupDelegate*>(popup->m_listPopup.front()->pDelegate),
              nullptr);
    // Cancelling charges and refunds nothing, so the take-off below starts from 0 coins and must
    // arrive at 40.
    popup->_btCancel(nullptr, engine::ControlEvent::TouchUpInside);

    Tap(kSlot[0]);
    EXPECT_EQ(Slots(), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(User().m_nCoin, 40);
    EXPECT_EQ(User().m_nPendingSpendCoin, 0);
    EXPECT_FALSE(Layer()->childByTag(10)->isVisible());
}

// At the cap a take-off gives back less than the item took; its whole claim on the pending spend ends
// all the same, so nothing is left pending with nothing equipped.
TEST_F(ItemSetLayerTest, ATakeOffAtTheCapEndsTheItemsWholePendingClaim)
{
    // Ten below the cap of 1,000,000. Paying 40 gives 999,950 and the credit of 50 fills the coins
    // up, so the refund of 40 finds no room.
    User().m_nCoin = 999'990;
    Enter();
    Tap(Card(1));  // item 1, 40 coins
    EXPECT_EQ(User().m_nCoin, 999'950);
    EXPECT_EQ(User().m_nPendingSpendCoin, 40);
    // A credit while the item is on fills the coins to the cap.
    EXPECT_EQ(User().AddCoin(50), 50);
    Tap(kSlot[0]);
    EXPECT_EQ(Slots(), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(User().m_nCoin, 1'000'000);
    EXPECT_EQ(User().m_nPendingSpendCoin, 0);

    // Item 3 (30 coins) on and started: the start spends it, and memory and disk agree.
    Tap(Card(0));
    EXPECT_EQ(User().m_nPendingSpendCoin, 30);
    Tap(kStart);
    EXPECT_EQ(User().m_nCoin, 999'970);
    // A save adds the pending spend to the coins, so a claim left over from item 1 would make the
    // record differ from memory here.
    EXPECT_EQ(SavedCoins(), 999'970);
}

// Items 3, 1 and 2 leave 380 coins, enough for item 6 at 60, so it is the full slots that refuse
// the fourth item and not its price.
TEST_F(ItemSetLayerTest, AFourthItemDoesNothingNotEvenItsDescription)
{
    Enter();
    for (int i = 0; i < 3; ++i) {
        Tap(Card(i));
    }
    EXPECT_EQ(Slots(), (std::vector<int>{3, 1, 2}));
    EXPECT_EQ(User().m_nCoin, 500 - 30 - 40 - 50);
    const std::string tip = Tip();
    Tap(Card(3));
    EXPECT_EQ(Slots(), (std::vector<int>{3, 1, 2}));
    EXPECT_EQ(User().m_nCoin, 380);
    EXPECT_EQ(Tip(), tip);
}

// Owned stock goes before coins: item 3 costs nothing, and its card shows 2 - 1 = 1 while it is
// equipped. Only item 1 is paid, so the record ends at 500 - 40 = 460.
TEST_F(ItemSetLayerTest, OwnedStockShowsOneLessAndTheStartLeavesOne)
{
    User().m_mapItemCount[3] = 2;
    Enter();
    Tap(Card(0));
    EXPECT_EQ(User().m_nCoin, 500);
    EXPECT_EQ(Layer()->GetItemOwnCount(3), 1);
    EXPECT_EQ(Layer()->GetItemTable()->GetItemTableLayerCell(3)->Nodes().m_pLabel->string(), "1");
    Tap(Card(1));  // item 1, paid
    Tap(kStart);
    EXPECT_EQ(User().m_mapItemCount[3], 1);
    // The equipped ids in slot order, each after an underscore.
    EXPECT_EQ(User().m_strPlayItem, "_3_1");
    EXPECT_EQ(User().m_nPendingSpendCoin, 0);
    EXPECT_EQ(SavedCoins(), 460);
    // A start leaves no choice remembered for the next visit, while Back does.
    EXPECT_TRUE(User().m_mapSaveEquipSlot.empty());
}

// Two paid items show that the refund covers the whole sum, 40 + 50, and not just the last one
// equipped.
TEST_F(ItemSetLayerTest, BackRefundsEveryPaidItemAndGoesToModeSelect)
{
    Enter();
    Tap(Card(1));
    Tap(Card(2));
    EXPECT_EQ(User().m_nCoin, 410);
    Tap(kBack);
    EXPECT_EQ(m_pScene->m_nCurViewID, kViewGameSelect);
    EXPECT_EQ(User().m_nCoin, 500);
    EXPECT_EQ(User().m_nPendingSpendCoin, 0);
    EXPECT_EQ(Slots(), (std::vector<int>{0, 0, 0}));
    // Remembered for the next visit, paid again then.
    m_pScene->ViewLayer(kViewItemSet, true);
    EXPECT_EQ(Slots(), (std::vector<int>{1, 2, 0}));
    EXPECT_EQ(User().m_nCoin, 410);
}

// The price of the remembered set is weighed after the items the mode does not offer have dropped
// out. Counting item 7 too would ask 60 + 30 = 90 of 50 coins and equip nothing.
TEST_F(ItemSetLayerTest, ReEquipCountsOnlyTheOfferedUnownedItems)
{
    // Remembered from Blitz: 7 (Blitz only, 60) and 3 (both modes, 30).
    Content().m_nPlayMode = CContentManager::ePLAY_MODE_BOMB;
    // Entering at mode select leaves time to put the remembered items and the coins in place
    // before the item view applies them.
    Enter(kViewGameSelect);
    User().m_mapSaveEquipSlot = {{0, 7}, {1, 3}};
    User().m_nCoin = 50;
    m_pScene->ViewLayer(kViewItemSet, true);
    // Bomb offers 3 only of the two: 30 of 50 are covered.
    EXPECT_EQ(Slots(), (std::vector<int>{3, 0, 0}));
    EXPECT_EQ(User().m_nCoin, 20);

    // Not covered: nothing at all is equipped.
    m_pScene->ViewLayer(kViewGameSelect, true);
    // These cost 30 + 60 = 90 against 80 coins. Item 3 alone would fit, but the set is equipped
    // whole or not at all.
    User().m_mapSaveEquipSlot = {{0, 3}, {1, 6}};
    User().m_nCoin = 80;
    m_pScene->ViewLayer(kViewItemSet, true);
    EXPECT_EQ(Slots(), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(User().m_nCoin, 80);
}

TEST_F(ItemSetLayerTest, DescriptionsFollowTheItemAndTheMode)
{
    Enter();
    struct Case
    {
        int item;
        int mode;
        int text;
    };
    // Items 3 and 6 are offered in both modes and have a text for each: item 3 gives 52 in Blitz
    // (2) and 114 in Bomb (4). Ids 11 and 0 both end at text 26.
    const Case cases[] = {{1, 2, 50},  {2, 2, 51},   {3, 2, 52},  {3, 4, 114}, {4, 2, 53},
                          {5, 2, 54},  {6, 2, 55},   {6, 4, 105}, {7, 2, 56},  {8, 4, 109},
                          {9, 4, 110}, {10, 4, 111}, {11, 2, 26}, {0, 2, 26}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        Content().m_nPlayMode = c.mode;
        Layer()->SetItemContent(c.item);
        EXPECT_EQ(Tip(), Text(c.text));
    }
}

TEST_F(ItemSetLayerTest, TipIsTheModesEntryPickedByTheRandomDraw)
{
    Enter();
    struct Case
    {
        int mode;
        long draw;
        const char* text;  // null: empty
    };
    const Case cases[] = {{2, 0, "45"}, {2, 7, "96"},  {2, 102, "47"},
                          {4, 3, "46"}, {4, 98, "45"}, {0, 5, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.draw);
        Content().m_nPlayMode = c.mode;
        // The draw is fixed right before the call that uses it, so the tip depends on the listed
        // number alone.
        UTIL::ReplayRandForTest({c.draw});
        Layer()->SetTip();
        // The check for null also keeps std::stoi from being handed a null pointer.
        EXPECT_EQ(Tip(), c.text != nullptr ? Text(std::stoi(c.text)) : std::string());
    }
}

TEST_F(ItemSetLayerTest, StartTwiceChangesTheSceneOnceOnTheNextFrame)
{
    Enter();
    Tap(Card(1));
    Tap(kStart);
    Tap(kStart);
    // Calling the handler directly goes past the button's own state, so the handler itself has to
    // ignore a repeated start.
    Layer()->_btStartBlitz(nullptr, engine::ControlEvent::TouchUpInside);
    // The start only asks for the change; the scene id moves with the next frame.
    EXPECT_EQ(CSingleton<CSceneManager>::GetSingleton()->m_nCurSceneID, CSceneManager::eSCENE_ID_MENU);
    Step();
    EXPECT_EQ(CSingleton<CSceneManager>::GetSingleton()->m_nCurSceneID, CSceneManager::eSCENE_ID_PLAY_BLITZ);
    EXPECT_EQ(User().m_strPlayItem, "_1");
}

// The scene changes a frame after the start, so until then the layer is still there and still gets
// input. The test goes through the back button, the back key, the slots, another card, a
// background return and the enable switch in that gap.
TEST_F(ItemSetLayerTest, AfterTheStartNothingChangesCoinsStockOrSlots)
{
    User().m_mapItemCount[3] = 1;
    Enter();
    Tap(Card(0));  // owned: UseItem takes it to 0
    Tap(Card(1));  // paid
    Tap(kStart);
    const std::vector<int> slots = Slots();
    ASSERT_EQ(slots, (std::vector<int>{3, 1, 0}));
    EXPECT_EQ(User().m_nCoin, 460);
    EXPECT_EQ(User().m_mapItemCount[3], 0);

    Tap(kBack);
    BackKey();
    Tap(kSlot[0]);
    Tap(kSlot[1]);
    Tap(Card(2));
    m_pScene->SetBackground(true);
    m_pScene->ViewLayer(kViewItemSet, true);  // a background return applies the view again
    Layer()->SetEnable(false);
    Layer()->SetEnable(true);
    EXPECT_EQ(Slots(), slots);
    EXPECT_EQ(User().m_nCoin, 460);
    EXPECT_EQ(User().m_mapItemCount[3], 0);
    EXPECT_EQ(User().m_nPendingSpendCoin, 0);
    // The SetEnable(true) above must not unlock the controls again once the game is started.
    EXPECT_FALSE(Layer()->m_pBackCtrlBt->isEnabled());
    EXPECT_FALSE(Layer()->GetItemTable()->m_bCellTouchEnable);
}

// A save writes the coins plus the pending spend, 460 + 40 = 500, so a player whose session ends
// before the start has lost nothing.
TEST_F(ItemSetLayerTest, ASaveWhileAnItemIsPaidForKeepsTheCoinsBeforeThePayment)
{
    Enter();
    Tap(Card(1));
    EXPECT_EQ(User().m_nCoin, 460);
    // Another screen saves meanwhile (a reward popup's OK): the paid coins are still the player's.
    User().SaveUserData();
    EXPECT_EQ(SavedCoins(), 500);
}

// The claim belongs to the record that was in memory. If it outlived the load, the next save would
// write 300 + 100 = 400.
TEST_F(ItemSetLayerTest, ALoadDropsThePendingSpendOfTheRecordBefore)
{
    User().m_nCoin = 300;
    User().SaveUserData();
    User().AddPendingSpend(100);
    User().LoadUserData();
    EXPECT_EQ(User().m_nPendingSpendCoin, 0);
    User().SaveUserData();
    EXPECT_EQ(SavedCoins(), 300);

    // The pending spend is held between 0 and the coin cap: -5 leaves it at 0 and 2,000,000 stops
    // at MAX_COIN.
    User().AddPendingSpend(-5);
    EXPECT_EQ(User().m_nPendingSpendCoin, 0);
    User().AddPendingSpend(2'000'000);
    EXPECT_EQ(User().m_nPendingSpendCoin, CUserDataManager::MAX_COIN);
    User().ResetMyInfo();
    EXPECT_EQ(User().m_nPendingSpendCoin, 0);
}

TEST_F(ItemSetLayerTest, LeavingTheMenuUnstartedRefundsOnceBeforeTheNextScene)
{
    Enter();
    // The extra reference keeps the scene alive after the director has let it go, so isRunning()
    // can still be asked; the release() at the end pairs with it.
    m_pScene->retain();
    Tap(Card(1));
    ASSERT_EQ(User().m_nCoin, 460);
    m_pScene->LeaveTo(CSceneManager::eSCENE_ID_LOGIN);
    EXPECT_EQ(User().m_nCoin, 500);
    EXPECT_EQ(User().m_nPendingSpendCoin, 0);
    EXPECT_EQ(Slots(), (std::vector<int>{0, 0, 0}));
    // The menu leaves at the end of the fade: no second refund then.
    for (int i = 0; i < 120 && m_pScene->isRunning(); ++i) {
        Step();
    }
    EXPECT_FALSE(m_pScene->isRunning());
    EXPECT_EQ(User().m_nCoin, 500);
    EXPECT_EQ(User().m_nPendingSpendCoin, 0);
    EXPECT_EQ(SavedCoins(), 500);
    m_pScene->release();
}

TEST_F(ItemSetLayerTest, AGuestsLogInAnsweredInTheFadeFindsThePaidItemRefundedOnce)
{
    Hub()->m_nSocialType = eSOCIAL_TYPE_GUEST;
    User().m_MyInfo.strFBID.clear();
    User().m_MyInfo.strDBID = "0";
    m_http.script("login_user", {.body = "id=55&left_tt=3600&end_t=0"});
    Enter();
    m_pScene->retain();
    Tap(Card(1));
    // A reward's OK saves meanwhile: the guest's file holds the coins before the payment.
    User().SaveUserData();

    Tap(kInvite);
    ASSERT_NE(Popups(), 0u);
    dynamic_cast<CPopupCBLayer*>(m_pScene->childByTag(CGameScene::eLAYER_TAG_POPUP))
        ->_btOK(nullptr, engine::ControlEvent::TouchUpInside);
    EXPECT_EQ(CSingleton<CSceneManager>::GetSingleton()->m_nCurSceneID, CSceneManager::eSCENE_ID_LOGIN);
    EXPECT_EQ(User().m_nCoin, 500) << "refunded before the log-in scene runs";
    EXPECT_EQ(User().m_nPendingSpendCoin, 0);

    // The network answers the log-in, the profile and the friends at once, and the server's log-in names
    // a new server id: the player's own record is loaded, all within ten frames, while the menu fades out.
    const std::vector<CSocialMessage*> answers = {new CSocialMessage(eSOCIAL_MESSAGE_LOGIN),
                                                  new CSocialDefalutMessage(eSOCIAL_MESSAGE_ME, "fb1", "Ann"),
                                                  new CSocialMessage(eSOCIAL_MESSAGE_FRINED_PLAYING)};
    for (CSocialMessage* const answer : answers) {
        Hub()->RecvSocialMessage(answer);
    }
    // The save name changing from the guest's is the sign that the player's own record is loaded.
    // It has to happen within ten frames, while the menu still runs, because that is when a late
    // refund would go into the wrong record.
    int frames = 0;
    for (; frames < 10 && User().m_strSaveName == CUserDataManager::GUEST_NAME; ++frames) {
        Step();
    }
    ASSERT_NE(User().m_strSaveName, CUserDataManager::GUEST_NAME) << "the log-in did not load the record";
    EXPECT_TRUE(m_pScene->isRunning()) << "inside the fade";
    // Taken after the load, so a refund at the end of the fade would show as a difference.
    const int ownCoins = User().m_nCoin;
    for (int i = 0; i < 120 && m_pScene->isRunning(); ++i) {
        Step();
    }
    EXPECT_FALSE(m_pScene->isRunning());
    EXPECT_EQ(User().m_nCoin, ownCoins) << "no refund into the record loaded";
    EXPECT_EQ(User().m_nPendingSpendCoin, 0);

    User().SaveUserData();
    // The name is switched by hand so that the load reads the guest's file, after the player's own
    // record has been saved under its name.
    User().m_strSaveName = CUserDataManager::GUEST_NAME;
    User().LoadUserData();
    EXPECT_EQ(User().m_nCoin, 500) << "the guest's file: one refund";
    m_pScene->release();
}

// Ten coins do not cover item 3 at 30. Accepting the question switches to view 9 and turns the
// item layer off, with nothing charged or equipped.
TEST_F(ItemSetLayerTest, TheOkOfTheCoinQuestionOpensTheCoinShop)
{
    User().m_nCoin = 10;
    Enter();
    Tap(Card(0));
    auto* const popup = dynamic_cast<CPopupCBLayer*>(m_pScene->childByTag(CGameScene::eLAYER_TAG_POPUP));
    ASSERT_NE(popup, nullptr);
    popup->_btOK(nullptr, engine::ControlEvent::TouchUpInside);
    EXPECT_EQ(m_pScene->m_nCurViewID, 9);
    EXPECT_FALSE(Layer()->m_bEnable);
    EXPECT_EQ(User().m_nCoin, 10);
    EXPECT_EQ(Slots(), (std::vector<int>{0, 0, 0}));
}
