/*
 * Drives the coin shop through taps at screen positions and checks what the player and the store
 * would see: labels, popups, the waiting overlay, recorded Java calls, sounds and the coin
 * balance. A purchase runs from a row's buy button through a confirming popup to a
 * "requestPurchase" call. The tests then play the store by handing an answer to the billing
 * manager, whose result is delivered on the next frame. Balance and billing live in singletons, so
 * tests that depend on an exact balance set it themselves.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Engine/input/KeyDispatcher.h"
#include "Engine/platform/AudioEngine.h"
#include "Engine/platform/MessageBox.h"
#include "Engine/text/TextLabel.h"
#include "Engine/widgets/ControlButton.h"
#include "Framework/CSceneManager.h"
#include "Framework/CSingleton.h"
#include "Framework/CTextManager.h"
#include "Scenes/MenuScene/CoinShopLayer/CCoinShopCBLayer.h"
#include "Scenes/MenuScene/CoinShopLayer/CCoinShop_BillingDelegate.h"
#include "Services/CBillingManager.h"
#include "Services/CUserDataManager.h"
#include "scenes/support/MenuScreenTest.h"

namespace {

using Lines = std::vector<std::string>;

constexpr int kShopView = 9;
constexpr int kShopTag = 5;
const engine::Point kBackButton{80, 50};
// Has to stay on the button's place in the layout: a tap that misses also opens no popup, so the
// check on the hidden button would prove nothing.
const engine::Point kFreeChargeButton{240, 50};

// Rows stand 60 points apart from the top down: pack 1 is at y 380, pack 5 at 380 - 60 * 4 = 140.
engine::Point BuyButton(const int pack)
{
    return {255, static_cast<float>(380 - 60 * (pack - 1))};
}

std::string Text(const int id)
{
    return CSingleton<CTextManager>::GetSingleton()->GetText(id);
}

CUserDataManager* User()
{
    return CSingleton<CUserDataManager>::GetSingleton();
}

CBillingManager* Billing()
{
    return CSingleton<CBillingManager>::GetSingleton();
}

// Open comes first in a test, since RowLabel dereferences m_pLayer, which is null until then.
class CoinShopLayerTest : public screens_test::MenuScreenTest
{
protected:
    CCoinShopCBLayer* Open()
    {
        m_pLayer = dynamic_cast<CCoinShopCBLayer*>(
            Load<CCoinShopCBLayerLoader>("CoinShop.ccbi", "CCoinShopCBLayer", kShopTag, kShopView));
        EXPECT_NE(m_pLayer, nullptr);
        // View 4 is shown before the shop so that the shop has a view to return to; the back test
        // expects exactly this one.
        m_pScene->ViewLayer(4, true);
        m_pScene->ViewLayer(kShopView, true);
        Step();
        return m_pLayer;
    }
    std::string RowLabel(const int row, const int tag) const
    {
        engine::Node* const node = m_pLayer->childByTag(row);
        const engine::TextLabel* const label =
            engine::TextLabel::fromNode(node != nullptr ? node->childByTag(tag) : nullptr);
        return label != nullptr ? label->string() : "<none>";
    }
    // Answers the store's way: from outside the frame, delivered by the next frame's pump.
    void StoreAnswers(const int result, const char* const productId)
    {
        Billing()->ResponsePurchase(result, productId);
        Step();
    }
    // Leaves the purchase waiting for the store. It needs an open shop and a balance that still
    // has room for the pack, otherwise the popup is the cap notice and OK buys nothing.
    void BuyPackOne()
    {
        Tap(BuyButton(1));
        TapPopupOK();
    }

    CCoinShopCBLayer* m_pLayer = nullptr;  // kept by the scene
};

TEST_F(CoinShopLayerTest, RowsShowTheirCaptionsPricesAndTheirPacksCoins)
{
    ASSERT_NE(Open(), nullptr);
    EXPECT_TRUE(engine::MessageBox::shown().empty());
    EXPECT_EQ(Analytics(), (Lines{"view 코인상점"}));
    EXPECT_EQ(RowLabel(10, 11), "Coin pack") << "the first row keeps its file's caption";
    for (int row = 11; row <= 14; ++row) {
        EXPECT_EQ(RowLabel(row, 11), Text(12)) << row;
    }
    EXPECT_EQ(RowLabel(10, 12), "US $0.99");
    for (int row = 10; row <= 14; ++row) {
        // Row tags 10 to 14 stand for packs 1 to 5.
        const int pack = row - 9;
        EXPECT_EQ(RowLabel(row, 12), Billing()->GetPriceString(pack)) << row;
        ASSERT_NE(Billing()->GetItemInfo(pack), nullptr);
        EXPECT_EQ(RowLabel(row, 13), std::to_string(Billing()->GetItemInfo(pack)->nCoin)) << row;
        const auto* const buy =
            dynamic_cast<engine::ControlButton*>(m_pLayer->childByTag(row)->childByTag(10));
        ASSERT_NE(buy, nullptr);
        EXPECT_EQ(buy->titleForState(engine::ControlState::Normal), Text(13));
    }
    const auto* const freeCharge = dynamic_cast<engine::ControlButton*>(m_pLayer->childByTag(17));
    ASSERT_NE(freeCharge, nullptr);
    EXPECT_FALSE(freeCharge->isVisible());
    EXPECT_FALSE(freeCharge->isEnabled());
    // The tap goes to where the hidden button lies and must open neither a popup nor a purchase.
    Tap(kFreeChargeButton);
    EXPECT_EQ(PopupText(), "");
    EXPECT_TRUE(JavaCalls("requestPurchase").empty());
}

TEST_F(CoinShopLayerTest, ThePressChecksTheCap)
{
    ASSERT_NE(Open(), nullptr);
    struct Case
    {
        int coins;
        bool asked;
    };
    // Pack 1 brings 400 coins: 999,600 + 400 reaches exactly 1,000,000 and is still offered, while
    // one coin more is refused with text 58.
    for (const Case c : {Case{999'600, true}, Case{999'601, false}}) {
        SCOPED_TRACE(c.coins);
        // Set after the shop has opened, so the check has to read the balance at the moment of the
        // press.
        User()->m_nCoin = c.coins;
        Tap(BuyButton(1));
        if (c.asked) {
            EXPECT_NE(PopupText().find("400"), std::string::npos) << PopupText();
            EXPECT_NE(PopupText().find("US $0.99"), std::string::npos) << PopupText();
            TapPopupCancel();
        } else {
            EXPECT_EQ(PopupText(), Text(58));
            TapPopupOK();
        }
        // Gives a wrongly sent request a few frames to appear before its absence is checked.
        Step(3);
        EXPECT_TRUE(JavaCalls("requestPurchase").empty());
        EXPECT_FALSE(OverlayShown());
    }
}

TEST_F(CoinShopLayerTest, OKBuysThroughTheStoreAndTheSuccessIsCreditedByTheBillingManager)
{
    User()->m_nCoin = 1'000;
    ASSERT_NE(Open(), nullptr);
    Tap(BuyButton(1));
    TapPopupOK();
    EXPECT_TRUE(OverlayShown());
    EXPECT_EQ(JavaCalls("requestPurchase"), (Lines{"\"qvx_coin_1\""}));

    // Drops the sounds of the taps so far, because the list compared below must hold the coin
    // sound alone.
    engine::AudioEngine::shared().clearRecord();
    StoreAnswers(1, "qvx_coin_1");
    EXPECT_EQ(User()->m_nCoin, 1'400);
    EXPECT_FALSE(OverlayShown());
    EXPECT_NE(PopupText().find("400"), std::string::npos) << PopupText();
    EXPECT_EQ(PlayedFiles(), (Lines{"effect SE_GetCoin"}));
    TapPopupOK();

    // The same answer again is a stray success: credited once more, and nobody waits for it.
    StoreAnswers(1, "qvx_coin_1");
    EXPECT_EQ(User()->m_nCoin, 1'800);
    EXPECT_TRUE(LogHolds("qvx_coin_1"));
}

TEST_F(CoinShopLayerTest, StoreFailuresShowTheirNotices)
{
    ASSERT_NE(Open(), nullptr);
    for (const auto& [result, text] : {std::pair{2, 92}, std::pair{5, 91}}) {
        SCOPED_TRACE(result);
        BuyPackOne();
        StoreAnswers(result, "qvx_coin_1");
        EXPECT_EQ(PopupText(), Text(text));
        // A failed purchase leaves the starting balance untouched.
        EXPECT_EQ(User()->m_nCoin, CUserDataManager::START_COIN);
        TapPopupOK();
    }
}

// A store that never answers: two minutes of frames after the store was asked, the failure notice shows
// and the overlay is gone; the shop then buys again through its buttons, and the first purchase's late
// success is credited as any success with no purchase waiting.
TEST_F(CoinShopLayerTest, AnUnansweredPurchaseShowsTheFailureAfterTwoMinutesAndTheShopBuysAgain)
{
    User()->m_nCoin = 1'000;
    ASSERT_NE(Open(), nullptr);
    BuyPackOne();
    ASSERT_EQ(JavaCalls("requestPurchase").size(), 1u);
    // At 60 frames a second this is 119 seconds, just short of the limit; the next 60 frames
    // complete the 120.
    Step(60 * 119);
    EXPECT_TRUE(OverlayShown());
    Step(60);
    EXPECT_FALSE(OverlayShown());
    EXPECT_EQ(PopupText(), Text(91));
    TapPopupOK();

    BuyPackOne();
    EXPECT_TRUE(OverlayShown());
    // The record keeps the first request, so the second purchase makes two equal entries.
    EXPECT_EQ(JavaCalls("requestPurchase"), (Lines{"\"qvx_coin_1\"", "\"qvx_coin_1\""}));
    // Both requests name the same product, so this answer settles the purchase now waiting: 1,000
    // + 400 = 1,400. The later one adds another 400 with nothing waiting.
    StoreAnswers(1, "qvx_coin_1");
    EXPECT_EQ(User()->m_nCoin, 1'400);
    EXPECT_FALSE(OverlayShown());
    TapPopupOK();

    StoreAnswers(1, "qvx_coin_1");  // the first purchase's answer, at last
    EXPECT_EQ(User()->m_nCoin, 1'800);
    EXPECT_FALSE(OverlayShown());
}

TEST_F(CoinShopLayerTest, ARowOfNoPackIsIgnored)
{
    std::ifstream in(std::string(QVX_SOURCE_DIR) + "/Resources/ccb/CoinShop.ccbi");
    std::string file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // The buy button inside a row has tag 10 too, so the search text runs on to "children" to find
    // the row itself.
    const std::string row = "\"tag\": 10\n        },\n        \"children\"";
    const std::size_t at = file.find(row);
    ASSERT_NE(at, std::string::npos);
    // Replaces the tag part alone and keeps the rest of the match. Row 18 would mean pack 18 - 9 =
    // 9, which does not exist.
    file.replace(at, std::string("\"tag\": 10").size(), "\"tag\": 18");
    // Must come before Open, which loads the scene file.
    UseSceneFileText("CoinShop.ccbi", file);

    ASSERT_NE(Open(), nullptr);
    Tap(BuyButton(1));
    EXPECT_EQ(PopupText(), "");
    EXPECT_TRUE(LogHolds("row 18"));
    Step(2);
    EXPECT_TRUE(JavaCalls("requestPurchase").empty());
}

TEST_F(CoinShopLayerTest, BackReturnsToTheViewThatOpenedTheShop)
{
    ASSERT_NE(Open(), nullptr);
    Tap(kBackButton);
    EXPECT_EQ(m_pScene->m_nCurViewID, 4);
    // The button has closed the shop, so it is shown again to try the back key from the same
    // state.
    m_pScene->ViewLayer(kShopView, true);
    engine::KeyDispatcher::shared().backKey();
    EXPECT_EQ(m_pScene->m_nCurViewID, 4);
}

TEST_F(CoinShopLayerTest, OnlyFailuresReachTheShopsListener)
{
    // Called directly, without a shop or a purchase: a success stays silent here, and result 0
    // gets the same notice as store result 5.
    CCoinShop_BillingDelegate delegate;
    delegate.ResponsePurchase(CBillingManager::ePURCHASE_RESULT_OK);
    EXPECT_EQ(PopupText(), "");
    delegate.ResponsePurchase(0);
    EXPECT_EQ(PopupText(), Text(91));
}

}  // namespace
