/*
 * Fills a list of coin packs with captions and prices and turns a press on a row's button into a
 * purchase question. nodeLoaded writes the texts and hides the free-coins button; after that
 * SetEnableImpl switches the controls as the layer comes and goes. A press reaches _btBuy through
 * resolveControlHandler; it finds the row from the button, the pack from the row's tag, and checks
 * the coin cap before it asks. The row tag then travels on in the popup's delegate.
 */
#include "Scenes/MenuScene/CoinShopLayer/CCoinShopCBLayer.h"

#include <string>

#include "Engine/text/TextLabel.h"
#include "Engine/widgets/ControlButton.h"
#include "Framework/CGameScene.h"
#include "Framework/CSceneManager.h"
#include "Framework/CSingleton.h"
#include "Framework/CTextManager.h"
#include "Framework/GameLog.h"
#include "Scenes/MenuScene/CoinShopLayer/CCoinShop_PopupDelegate.h"
#include "Services/CAnalyticsManager.h"
#include "Services/CBillingManager.h"
#include "Services/CUserDataManager.h"

namespace {

// These are text ids for CTextManager, except kAnalyticsView, which goes to TrackView.
constexpr int kRowCaptionText = 12;
constexpr int kBuyText = 13;
constexpr int kCaptionText = 15;
constexpr int kFreeChargeText = 32;
constexpr int kCapNoticeText = 58;
constexpr int kAskPurchaseText = 62;
constexpr int kAnalyticsView = 9;

const char* Text(const int id)
{
    return CSingleton<CTextManager>::GetSingleton()->GetText(id);
}

}  // namespace

int CCoinShopCBLayer::ConvertItemIDFromTag(const int tag)
{
    if (tag < eTAG_FIRST_ROW || tag > eTAG_LAST_ROW) {
        return 0;
    }
    // Tag 12 gives 12 - 10 + 1 = pack 3. Packs count from 1, which keeps 0 free to mean "no pack".
    return tag - eTAG_FIRST_ROW + 1;
}

engine::ControlButton* CCoinShopCBLayer::BuyButton(const int rowTag) const
{
    // The search goes through the row because buy buttons and the first row share the tag 10:
    // asked of the layer itself, 10 would give the row.
    engine::Node* const row = childByTag(rowTag);
    return row != nullptr ? dynamic_cast<engine::ControlButton*>(row->childByTag(eROW_TAG_BUY)) : nullptr;
}

void CCoinShopCBLayer::_btBuy(engine::RefCounted* const sender, engine::ControlEvent /*event*/)
{
    // The buttons share one tag, so the pack is told by the parent's tag. A null sender or a
    // button without a parent ends as row 0, product 0 and a null pack, and stops at the log line
    // below.
    const auto* const button = dynamic_cast<engine::Node*>(sender);
    const engine::Node* const row = button != nullptr ? button->parent() : nullptr;
    const int rowTag = row != nullptr ? row->tag() : 0;
    const int product = ConvertItemIDFromTag(rowTag);
    const CBillingManager* const billing = CSingleton<CBillingManager>::GetSingleton();
    const CBillingManager::stItemInfo* const pack = product != 0 ? billing->GetItemInfo(product) : nullptr;
    if (pack == nullptr) {
        GameLog("coin shop: a buy button in row %d names no pack", rowTag);
        return;
    }
    CSceneManager* const scenes = CSingleton<CSceneManager>::GetSingleton();
    // The cast comes before the addition, so the sum is made in long long and cannot wrap round to
    // a value below the cap.
    const long long after =
        static_cast<long long>(CSingleton<CUserDataManager>::GetSingleton()->m_nCoin) + pack->nCoin;
    // Landing exactly on MAX_COIN is still allowed. The notice for a higher sum carries no
    // delegate, so its OK starts no purchase.
    if (after <= CUserDataManager::MAX_COIN) {
        const std::string question = CBillingManager::CoinsAndPriceText(kAskPurchaseText, pack->nCoin,
                                                                        billing->GetPriceString(product));
        // The delegate stores the row tag, not the pack number: 12 for pack 3.
        scenes->ShowPopup(CSceneManager::ePOPUP_TYPE_OK_CANCEL, question,
                          new CCoinShop_PopupDelegate(rowTag));
    } else {
        scenes->ShowPopup(CSceneManager::ePOPUP_TYPE_OK, Text(kCapNoticeText));
    }
}

void CCoinShopCBLayer::_btFreeCharge(engine::RefCounted* /*sender*/, engine::ControlEvent /*event*/) {}

void CCoinShopCBLayer::GoBack()
{
    if (auto* const scene = dynamic_cast<CGameScene*>(parent())) {
        scene->ViewBeforeLayer();
    }
}

void CCoinShopCBLayer::_btBack(engine::RefCounted* /*sender*/, engine::ControlEvent /*event*/)
{
    GoBack();
}

void CCoinShopCBLayer::backKeyPressed()
{
    GoBack();
}

void CCoinShopCBLayer::SetEnableImpl(const bool enable)
{
    setKeypadEnabled(enable);
    for (int row = eTAG_FIRST_ROW; row <= eTAG_LAST_ROW; ++row) {
        // A missing row or button gives null and is passed over quietly, as nodeLoaded has already
        // logged it.
        if (engine::ControlButton* const buy = BuyButton(row)) {
            buy->setEnabled(enable);
        }
    }
    if (auto* const back = dynamic_cast<engine::ControlButton*>(childByTag(eTAG_BACK))) {
        back->setEnabled(enable);
    }
    // Runs at every enabling, so Start is called again on each return to the shop and each return
    // counts as a view.
    if (enable) {
        CSingleton<CBillingManager>::GetSingleton()->Start();
        CSingleton<CAnalyticsManager>::GetSingleton()->TrackView(kAnalyticsView);
    }
}

engine::ControlHandler CCoinShopCBLayer::resolveControlHandler(engine::RefCounted* const target,
                                                               const std::string& name)
{
    if (target != this) {
        return {};
    }
    if (name == "_btBuy") {
        return MakeControlHandler(this, &CCoinShopCBLayer::_btBuy);
    }
    if (name == "_btFreeCharge") {
        return MakeControlHandler(this, &CCoinShopCBLayer::_btFreeCharge);
    }
    if (name == "_btBack") {
        return MakeControlHandler(this, &CCoinShopCBLayer::_btBack);
    }
    return {};
}

void CCoinShopCBLayer::nodeLoaded(engine::Node* /*node*/, engine::NodeLoader* /*loader*/)
{
    const CBillingManager* const billing = CSingleton<CBillingManager>::GetSingleton();
    for (int rowTag = eTAG_FIRST_ROW; rowTag <= eTAG_LAST_ROW; ++rowTag) {
        engine::Node* const row = childByTag(rowTag);
        // A missing row or part is logged and skipped, so the remaining rows still get their
        // texts.
        if (row == nullptr) {
            GameLog("coin shop: row %d is missing", rowTag);
            continue;
        }
        // The first row keeps the caption of its file.
        if (rowTag != eTAG_FIRST_ROW) {
            if (engine::TextLabel* const caption =
                    engine::TextLabel::fromNode(row->childByTag(eROW_TAG_CAPTION))) {
                caption->setString(Text(kRowCaptionText));
            } else {
                GameLog("coin shop: row %d has no caption", rowTag);
            }
        }
        if (engine::ControlButton* const buy = BuyButton(rowTag)) {
            buy->setTitleForState(Text(kBuyText), engine::ControlState::Normal);
            buy->needsLayout();
        } else {
            GameLog("coin shop: row %d has no buy button", rowTag);
        }
        if (engine::TextLabel* const price = engine::TextLabel::fromNode(row->childByTag(eROW_TAG_PRICE))) {
            // The label keeps the price string read here, while _btBuy asks for it again when it
            // builds the question.
            price->setString(billing->GetPriceString(ConvertItemIDFromTag(rowTag)));
        } else {
            GameLog("coin shop: row %d has no price", rowTag);
        }
    }
    auto* const freeCharge = dynamic_cast<engine::ControlButton*>(childByTag(eTAG_FREE_CHARGE));
    if (freeCharge != nullptr) {
        freeCharge->setTitleForState(Text(kFreeChargeText), engine::ControlState::Normal);
        freeCharge->needsLayout();
    } else {
        GameLog("coin shop: button %d is missing", static_cast<int>(eTAG_FREE_CHARGE));
    }
    if (engine::TextLabel* const caption = engine::TextLabel::fromNode(childByTag(eTAG_CAPTION))) {
        caption->setString(Text(kCaptionText));
    } else {
        GameLog("coin shop: label %d is missing", static_cast<int>(eTAG_CAPTION));
    }
    // SetEnableImpl leaves this button out, so enabling the layer does not bring it back.
    if (freeCharge != nullptr) {
        freeCharge->setEnabled(false);
        freeCharge->setVisible(false);
    }
}

engine::Node* CCoinShopCBLayerLoader::createNode(engine::Node* /*parent*/,
                                                 engine::SceneFileReader& /*reader*/)
{
    return engine::createAutoreleased<CCoinShopCBLayer>();
}
