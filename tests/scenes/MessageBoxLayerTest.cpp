/*
 * Drives the message box from the main menu as a player would: taps and keys go in, scripted or
 * hand-delivered server answers come back, and the tests read the gift list, rows, buttons, result
 * panel, coins and items. The fixture enters the menu with five friends known; Open() brings up
 * the box with a chosen gift list, and Close() returns to the menu so that Open() can run again. A
 * receive either gets a scripted answer or is held by ReceiveAllHeld() until ReceiveAnswer()
 * delivers one. Coins, items and the gift count are read from singletons, separately from what the
 * box displays.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/graphics/Sprite.h"
#include "Engine/text/SystemFontLabel.h"
#include "Engine/text/TextLabel.h"
#include "Engine/widgets/ControlButton.h"
#include "Framework/CGameScene.h"
#include "Framework/CSceneManager.h"
#include "Framework/CSingleton.h"
#include "Framework/CSpriteManager.h"
#include "Framework/CTextManager.h"
#include "Scenes/MenuScene/CMenuScene.h"
#include "Scenes/MenuScene/MessageBoxLayer/CMessageBoxCBLayer.h"
#include "Scenes/MenuScene/Tables/CMessageTableLayer.h"
#include "Scenes/MenuScene/Tables/CMessageTableLayerCell.h"
#include "Scenes/TopInfoLayer/CTopInfoCBLayer.h"
#include "Services/CGiftManager.h"
#include "Services/CServerMessage.h"
#include "Services/CUserDataManager.h"
#include "scenes/support/GiftScreensTest.h"

namespace screens_test {
namespace {

using Lines = std::vector<std::string>;

// The frame's message-box button, the box's buttons and the result panel's, in design points.
const engine::Point kMessageBoxButton{160, 30};
// Close and receive-all stand side by side while gifts wait; an empty list has a single centred
// close button instead, so a tap must match the state of the list.
const engine::Point kClose{95, 60};
const engine::Point kReceiveAll{225, 60};
const engine::Point kCloseEmpty{160, 60};
const engine::Point kResultOK{160, 135};

// The header has its own colour. Gifts alternate from the even colour at list index 0, while the
// notice of an empty list takes the odd colour although it stands in the same table row as a first
// gift.
constexpr engine::Color3 kOwnRow{177, 95, 255};
constexpr engine::Color3 kOddRow{217, 241, 255};
constexpr engine::Color3 kEvenRow{166, 219, 255};
constexpr engine::Color3 kWhite{255, 255, 255};
constexpr engine::Color3 kBlue{0, 102, 204};

std::string Text(const int id)
{
    return CSingleton<CTextManager>::GetSingleton()->GetText(id);
}

class MessageBoxLayerTest : public GiftScreensTest
{
protected:
    void SetUp() override
    {
        // The third argument of AddPlayFriend is the ID that gift replies put before the
        // underscore: "101_12" is gift 12 from Ann.
        GiftScreensTest::SetUp();
        AddPlayFriend("fa", "Ann", "101");
        AddPlayFriend("fb", "Bob", "102");
        AddPlayFriend("fc", "Cid", "123");
        AddPlayFriend("fd", "Dee", "456");
        AddPlayFriend("fe", "Eve", "789");
        m_pMenu = EnterMenu();
    }

    // The frame's button, with the gift list the server answers.
    void Open(const std::string& giftReply)
    {
        // The answer has to be scripted before the tap, because the tap is what leads to the
        // request; the steps after it give the reply time to arrive.
        m_http.scriptOnce("get_gift", {.body = giftReply});
        Tap(kMessageBoxButton);
        Step(3);
        // A failed ASSERT leaves just this helper, not the test that called it.
        ASSERT_EQ(m_pMenu->m_nCurViewID, CMenuScene::eVIEW_ID_MESSAGE_BOX);
    }
    // Back to the main menu through the shown close button.
    void Close()
    {
        // The choice follows the list held by the box, so this works after a receive has emptied
        // it too.
        Tap(Box()->m_listGift.empty() ? kCloseEmpty : kClose);
        ASSERT_EQ(m_pMenu->m_nCurViewID, CMenuScene::eVIEW_ID_MENU);
    }
    CMessageBoxCBLayer* Box() const
    {
        return dynamic_cast<CMessageBoxCBLayer*>(m_pMenu->GetLayer(CMenuScene::eLAYER_TAG_MESSAGEBOX));
    }
    CMessageTableLayerCell* Row(const int index) const
    {
        // Row 0 is the header, so the gift at list index i is in row i + 1.
        return static_cast<CMessageTableLayerCell*>(CellAt(Box()->GetTable(), index));
    }
    const engine::ControlButton* Button(const int tag) const
    {
        return dynamic_cast<const engine::ControlButton*>(Box()->childByTag(tag));
    }
    // Both conditions count: a button can be hidden by the state of the list or merely disabled
    // during a receive, and tests that care which one it is ask Button() directly.
    bool Usable(const int tag) const { return Button(tag)->isVisible() && Button(tag)->isEnabled(); }
    const engine::Node* Panel() const { return Box()->childByTag(CMessageBoxCBLayer::eTAG_RESULT_PANEL); }
    std::string PanelCount(const int tag) const
    {
        const engine::TextLabel* const label = engine::TextLabel::fromNode(Panel()->childByTag(tag));
        return label != nullptr ? label->string() : "<none>";
    }
    static bool Overlay() { return LayerOfCurrentScene(CGameScene::eLAYER_TAG_LOADING) != nullptr; }
    static bool IconIs(const engine::Sprite* icon, const int spriteId)
    {
        // Compares the displayed frame with the one the sprite manager gives for the ID, so the
        // icon may be any sprite object.
        return icon != nullptr &&
               icon->isFrameDisplayed(CSingleton<CSpriteManager>::GetSingleton()->GetSpriteFrame(spriteId));
    }
    std::vector<int> GiftIds() const
    {
        std::vector<int> ids;
        for (const auto& gift : Box()->m_listGift) {
            ids.push_back(gift->nGiftID);
        }
        return ids;
    }
    // Listing and receiving share the "get_gift" request; "type=1" in the body marks a receive, so
    // the request made by Open() is not counted.
    std::size_t ReceiveRequests() const
    {
        std::size_t count = 0;
        for (const std::string& body : Bodies("get_gift")) {
            count += body.find("type=1") != std::string::npos ? 1 : 0;
        }
        return count;
    }
    // Receive-all with its answer held back; the test hands the answer in.
    void ReceiveAllHeld()
    {
        // A lost request gets no answer of its own, which keeps the box in its receiving state for
        // as long as the test needs.
        m_http.scriptOnce("get_gift", {.body = "", .lost = true});
        Tap(kReceiveAll);
        Step(2);
    }
    static void ReceiveAnswer(const std::string& text)
    {
        // Goes straight to the message handling without the HTTP script, so a test can also
        // deliver the same answer twice. "55" is the value the request body is checked for as
        // well.
        Reply(CServerGift_Message(eMESSAGE_RECEIVE_ALL_GIFT, "55", "", ""), text);
    }

    CMenuScene* m_pMenu = nullptr;  // held by the director
};

// ---- Lists --------------------------------------------------------------------------------------------

TEST_F(MessageBoxLayerTest, GiftListRepliesAsATable)
{
    struct Case
    {
        const char* reply;
        std::vector<int> gifts;  // in list order: the reply's last item first
        const char* firstSender;
        // True when the list holds a gift ID this version does not know; such an ID is stored as
        // 1000.
        bool updateNeeded;
        // The header plus one cell per gift, or the header plus the notice: three gifts give 4,
        // while one gift and no gift both give 2.
        unsigned int cells;
    };
    // IDs 10, 11 and 17 are kept as they are. 0, 18, 1000, a non-number and a missing ID all
    // become 1000, and the gift stays in the list with its sender.
    const Case cases[] = {
        {"gift=123_11,456_11,789_10,", {10, 11, 11}, "789", false, 4},
        {"gift=None,", {}, "", false, 2},
        {"", {}, "", false, 2},
        {"gift=5_0,", {1000}, "5", true, 2},
        {"gift=5_abc,", {1000}, "5", true, 2},
        {"gift=5_18,", {1000}, "5", true, 2},
        {"gift=5_1000,", {1000}, "5", true, 2},
        {"gift=77,", {1000}, "77", true, 2},
        {"gift=5_17,6_10,", {10, 17}, "6", false, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        Open(c.reply);
        EXPECT_EQ(GiftIds(), c.gifts);
        if (!c.gifts.empty()) {
            EXPECT_EQ(Box()->m_listGift.front()->strSenderDBID, c.firstSender);
        }
        EXPECT_EQ(Box()->IsUpdateNeeded(), c.updateNeeded);
        EXPECT_EQ(CellCount(Box()->GetTable()), c.cells);
        // The manager's count includes unknown gifts, so "gift=5_18," still counts as 1.
        EXPECT_EQ(CSingleton<CGiftManager>::GetSingleton()->m_nGiftCount, static_cast<int>(c.gifts.size()));
        const bool waiting = !c.gifts.empty();
        EXPECT_EQ(Usable(CMessageBoxCBLayer::eTAG_CLOSE), waiting);
        EXPECT_EQ(Usable(CMessageBoxCBLayer::eTAG_RECEIVE_ALL), waiting);
        EXPECT_EQ(Usable(CMessageBoxCBLayer::eTAG_CLOSE_EMPTY), !waiting);
        EXPECT_FALSE(Overlay());
        EXPECT_EQ(JavaCalls("TrackView").back(), "\"메세지박스\"");
        // The next pass taps the menu's button again, so the box has to be closed first.
        Close();
    }
}

TEST_F(MessageBoxLayerTest, AGiftListErrorEmptiesTheShownList)
{
    // The error must meet a filled list; starting from an empty one, the test could not tell
    // clearing from doing nothing.
    Open("gift=123_11,");
    ASSERT_EQ(Box()->m_listGift.size(), 1u);
    Close();
    Open("error&busy");
    EXPECT_TRUE(Box()->m_listGift.empty());
    EXPECT_EQ(CellCount(Box()->GetTable()), 2u);
    EXPECT_TRUE(Usable(CMessageBoxCBLayer::eTAG_CLOSE_EMPTY));
    EXPECT_FALSE(Button(CMessageBoxCBLayer::eTAG_RECEIVE_ALL)->isVisible());
}

// ---- Rows ---------------------------------------------------------------------------------------------

TEST_F(MessageBoxLayerTest, AnEmptyListShowsTheHeaderAndTheNotice)
{
    Open("gift=None,");
    const CMessageTableLayerCell* const header = Row(0);
    const CMessageTableLayerCell* const notice = Row(1);
    ASSERT_NE(header, nullptr);
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(header->m_pCaptionLabel->string(), Text(35));
    EXPECT_EQ(header->m_pCaptionLabel->color(), kWhite);
    EXPECT_EQ(header->m_pBackground->color(), kOwnRow);
    EXPECT_FALSE(header->m_pSenderLabel->isVisible());
    EXPECT_FALSE(header->m_pGiftIcon->isVisible());
    EXPECT_TRUE(notice->isVisible());
    EXPECT_EQ(notice->m_pCaptionLabel->string(), Text(36));
    EXPECT_EQ(notice->m_pCaptionLabel->color(), kBlue);
    EXPECT_EQ(notice->m_pBackground->color(), kOddRow);
    EXPECT_FALSE(notice->m_pPhotoFrame->isVisible());
}

TEST_F(MessageBoxLayerTest, GiftRowsShowTheSenderTheGiftAndItsIconOnTheirRowColour)
{
    CUserDataManager::stUserInfo odd;
    odd.strFBID = "fn";
    odd.strName = "NoneMessage";
    User()->AddPlayFriendInfo(odd);
    // The ID is set on the stored entry, found by its other ID, and links this friend to the gift
    // "300_1000".
    User()->GetPlayFriendInfoAtFBID("fn")->strDBID = "300";
    // In list order: Ann's 12, Bob's 10, a stranger's 11, and a gift of a newer version from a friend
    // named "NoneMessage".
    Open("gift=300_1000,999_11,102_10,101_12,");
    struct Expected
    {
        int row;
        engine::Color3 colour;
        const char* sender;
        int spriteId;
        int textId;
    };
    // Rows run against the reply: "101_12" comes last and lands in row 1, "300_1000" comes first
    // and lands in row 4. The unknown gift borrows the icon and text of gift 10. Row 3 is checked
    // after the loop.
    const Expected rows[] = {
        {1, kEvenRow, "Ann", 45, 30},
        {2, kOddRow, "Bob", 58, 26},
        {4, kOddRow, "NoneMessage", 58, 26},
    };
    for (const Expected& e : rows) {
        SCOPED_TRACE(e.row);
        const CMessageTableLayerCell* const row = Row(e.row);
        ASSERT_NE(row, nullptr);
        EXPECT_TRUE(row->isVisible());
        EXPECT_FALSE(row->m_pCaptionLabel->isVisible());
        EXPECT_EQ(row->m_pBackground->color(), e.colour);
        EXPECT_EQ(row->m_pSenderLabel->string(), std::string("From ") + e.sender);
        EXPECT_EQ(row->m_pGiftLabel->string(), Text(e.textId));
        EXPECT_TRUE(IconIs(row->m_pGiftIcon, e.spriteId));
        EXPECT_FALSE(row->m_pPhoto->isVisible()) << "no photo loaded";
        EXPECT_TRUE(row->m_pPhotoFrame->isVisible());
    }
    // The stranger's gift keeps its place as a blank row.
    ASSERT_NE(Row(3), nullptr);
    EXPECT_FALSE(Row(3)->isVisible());
}

// ---- Receiving ----------------------------------------------------------------------------------------

TEST_F(MessageBoxLayerTest, AnUnknownGiftAsksForTheUpdateAndSendsNothing)
{
    // One known and one unknown gift: the unknown one blocks the whole receive, so the item from
    // gift 11 is not credited either.
    Open("gift=123_11,5_18,");
    Tap(kReceiveAll);
    EXPECT_EQ(PopupText(), Text(69));
    TapPopupOK();
    Step(3);
    EXPECT_EQ(JavaCalls("openURL"), (Lines{"\"market://details?id=com.brevolt.g.quorvix\""}));
    EXPECT_EQ(ReceiveRequests(), 0u);
    EXPECT_EQ(User()->GetItemCount(1), 0);
}

TEST_F(MessageBoxLayerTest, ReceiveAllCreditsTheShownListOnceAndShowsTheResult)
{
    // A gift 10 is worth 100 coins, so 999,950 lies 50 below the cap and half of the gift is cut
    // off.
    User()->m_nCoin = 999'950;
    Open("gift=123_11,456_11,789_10,");
    // The coins were assigned directly, so the label is brought level by hand; otherwise its later
    // value would say nothing about the count.
    CTopInfoCBLayer::OfCurrentScene()->SetCoinLabel(User()->m_nCoin);
    ClearSounds();
    ReceiveAllHeld();
    EXPECT_EQ(ReceiveRequests(), 1u);
    EXPECT_NE(Bodies("get_gift").back().find("55"), std::string::npos);
    EXPECT_TRUE(Overlay());
    EXPECT_FALSE(Box()->isKeypadEnabled());
    for (const int tag : {10, 13, 14}) {
        EXPECT_FALSE(Button(tag)->isEnabled()) << tag;
    }
    ReceiveAnswer("");

    EXPECT_EQ(User()->GetItemCount(1), 2);
    EXPECT_EQ(User()->m_nCoin, CUserDataManager::MAX_COIN);
    // The record jumps to the new amount at once, while the label still shows the old one and
    // catches up over later frames.
    EXPECT_EQ(CTopInfoCBLayer::OfCurrentScene()->GetShownCoins(), 999'950) << "the label counts the 50 added";
    EXPECT_EQ(SavedCoins(), CUserDataManager::MAX_COIN);
    EXPECT_EQ(CSingleton<CGiftManager>::GetSingleton()->m_nGiftCount, 0);
    EXPECT_EQ(PlayedEffects(), (std::vector<int>{22}));
    EXPECT_FALSE(Overlay());
    EXPECT_TRUE(Panel()->isVisible());
    // Panel labels are tagged by gift ID, apart from the box's own button tags: one gift 10, two
    // gifts 11, and none of 12 to 17.
    EXPECT_EQ(PanelCount(10), "1");
    EXPECT_EQ(PanelCount(11), "2");
    for (int tag = 12; tag <= 17; ++tag) {
        EXPECT_EQ(PanelCount(tag), "-") << tag;
    }
    EXPECT_TRUE(Box()->m_listGift.empty());
    EXPECT_EQ(CellCount(Box()->GetTable()), 2u);
    // Only the panel's button reacts now.
    EXPECT_FALSE(Box()->isKeypadEnabled());
    for (const int tag : {10, 13, 14}) {
        EXPECT_FALSE(Button(tag)->isEnabled()) << tag;
    }
    // The panel is still up, so this tap must not close the box beneath it.
    Tap(kCloseEmpty);
    EXPECT_EQ(m_pMenu->m_nCurViewID, CMenuScene::eVIEW_ID_MESSAGE_BOX);
    Tap(kResultOK);
    EXPECT_FALSE(Panel()->isVisible());
    EXPECT_TRUE(Usable(CMessageBoxCBLayer::eTAG_CLOSE_EMPTY));
    EXPECT_FALSE(Button(CMessageBoxCBLayer::eTAG_RECEIVE_ALL)->isVisible());
    EXPECT_TRUE(Box()->isKeypadEnabled());
    // A second answer credits nothing.
    ReceiveAnswer("");
    EXPECT_EQ(User()->GetItemCount(1), 2);
}

TEST_F(MessageBoxLayerTest, ThreeCoinGiftsAreCountedInThePanelAndTheLabelCountsWhatWasAdded)
{
    // Three gifts would make 1,000,150. The panel still counts all 3, but the label has just the
    // 150 up to the cap to count.
    User()->m_nCoin = 999'850;
    Open("gift=1_10,2_10,3_10,");
    CTopInfoCBLayer::OfCurrentScene()->SetCoinLabel(User()->m_nCoin);
    ReceiveAllHeld();
    ReceiveAnswer("");
    EXPECT_EQ(PanelCount(10), "3");
    EXPECT_EQ(User()->m_nCoin, CUserDataManager::MAX_COIN);
    EXPECT_EQ(CTopInfoCBLayer::OfCurrentScene()->GetShownCoins(), 999'850);
    Step(40);
    EXPECT_EQ(CTopInfoCBLayer::OfCurrentScene()->GetShownCoins(), CUserDataManager::MAX_COIN);
}

TEST_F(MessageBoxLayerTest, AReceiveErrorLeavesListAndCoinsAndOnlyTheReceiveButtonStaysOff)
{
    Open("gift=123_11,789_10,");
    // An answer starting with "error" fails the receive: the list keeps both gifts, the coins stay
    // at the starting 500, and the box can be left again.
    m_http.scriptOnce("get_gift", {.body = "error&busy"});
    Tap(kReceiveAll);
    Step(3);
    EXPECT_EQ(ReceiveRequests(), 1u);
    EXPECT_EQ(Box()->m_listGift.size(), 2u);
    EXPECT_EQ(User()->m_nCoin, 500);
    EXPECT_EQ(User()->GetItemCount(1), 0);
    EXPECT_FALSE(Overlay());
    EXPECT_FALSE(Panel()->isVisible());
    EXPECT_TRUE(Usable(CMessageBoxCBLayer::eTAG_CLOSE));
    EXPECT_FALSE(Button(CMessageBoxCBLayer::eTAG_RECEIVE_ALL)->isEnabled());
    EXPECT_TRUE(Box()->isKeypadEnabled());
    BackKey();
    EXPECT_EQ(m_pMenu->m_nCurViewID, CMenuScene::eVIEW_ID_MENU);
}

TEST_F(MessageBoxLayerTest, BackABackgroundReturnAndAStrayErrorDuringTheReceiveChangeNothing)
{
    Open("gift=789_10,");
    ReceiveAllHeld();
    BackKey();
    m_pMenu->SetScenePause(false);  // a return from the background re-applies view 15
    // This error belongs to another message, so it must not end the receive or lift the overlay.
    Reply(CServerMessage(eMESSAGE_CHECK_TOUR), "error&busy");
    EXPECT_EQ(m_pMenu->m_nCurViewID, CMenuScene::eVIEW_ID_MESSAGE_BOX);
    EXPECT_TRUE(Box()->IsReceiving());
    EXPECT_TRUE(Overlay());
    EXPECT_FALSE(Box()->isKeypadEnabled());
    for (const int tag : {10, 13, 14}) {
        EXPECT_FALSE(Button(tag)->isEnabled()) << tag;
    }
    ReceiveAnswer("");
    // 500 coins at the start plus 100 for the single gift 10.
    EXPECT_EQ(User()->m_nCoin, 600);
    ReceiveAnswer("");
    EXPECT_EQ(User()->m_nCoin, 600) << "credited once";
}

TEST_F(MessageBoxLayerTest, ThePanelIsGoneAfterLeavingAndComingBack)
{
    Open("gift=789_10,");
    m_http.scriptOnce("get_gift", {.body = ""});
    Tap(kReceiveAll);
    Step(3);
    ASSERT_TRUE(Panel()->isVisible());
    // Leaves with the panel still open. Close() would not do here, since the box's buttons do not
    // react until the panel's OK.
    m_pMenu->ViewLayer(CMenuScene::eVIEW_ID_MENU, true);
    Open("gift=None,");
    EXPECT_FALSE(Panel()->isVisible());
    EXPECT_TRUE(Usable(CMessageBoxCBLayer::eTAG_CLOSE_EMPTY));
    EXPECT_TRUE(Box()->isKeypadEnabled());
}

}  // namespace
}  // namespace screens_test
