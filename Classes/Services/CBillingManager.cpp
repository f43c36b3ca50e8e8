/*
 * Sells coin packs through the platform's store and turns a successful answer into saved coins.
 * PurchaseItem and ResponsePurchase only record what happened, in m_bRequest, m_oLocalResult and
 * m_queueResult; Update, driven by the scheduler, acts on those records, so listeners are called
 * and coins credited inside a frame step. Init has to come before a purchase, because it fills the
 * pack table and creates the pump that would end the purchase. Both ways of ending one, a store
 * answer or a result made here, go through EndPurchase, while crediting is a separate step that
 * needs no listener.
 */
#include "Services/CBillingManager.h"

#include <cmath>
#include <cstdio>

#include "Engine/runtime/Scheduler.h"
#include "Framework/CSceneManager.h"
#include "Framework/CSingleton.h"
#include "Framework/CSoundManager.h"
#include "Framework/CTextManager.h"
#include "Framework/GameLog.h"
#include "Framework/UTIL.h"
#include "Scenes/TopInfoLayer/CTopInfoCBLayer.h"
#include "Services/CAnalyticsManager.h"
#include "Services/CUserDataManager.h"
#include "Services/PlatformBridges.h"

namespace {

struct stPackRow
{
    int nID;
    const char* szProductID;
    float fPriceWon;
    float fPriceDollar;
    int nCoin;
};

// The product names must equal those the store sends back, since CompletePurchase finds the pack
// to credit by that name.
constexpr stPackRow kPackRows[] = {
    {1, "qvx_coin_1", 1100.0f, 0.99f, 400},     {2, "qvx_coin_2", 2200.0f, 1.99f, 880},
    {3, "qvx_coin_3", 5500.0f, 4.99f, 2400},    {4, "qvx_coin_4", 11000.0f, 9.99f, 5200},
    {5, "qvx_coin_5", 22000.0f, 19.99f, 11200},
};

// The whole part of a price. Clamped to the int range, NaN giving 0, since converting a float the range
// cannot hold is undefined.
int WholePart(const float price)
{
    if (std::isnan(price)) {
        return 0;
    }
    // The bound is 2^31 because a float cannot hold 2147483647 exactly; 2^31 itself is already one
    // too large for an int.
    if (price >= 2147483648.0f) {
        return 2147483647;
    }
    if (price <= -2147483648.0f) {
        // Written as a subtraction because 2147483648 does not fit an int, so the negated literal
        // would have a wider type.
        return -2147483647 - 1;
    }
    return static_cast<int>(price);
}

constexpr int kPurchaseLoadingText = 26;
constexpr int kPurchaseNoticeText = 93;
constexpr int kPurchaseSound = 22;

}  // namespace

CBillingManagerUpdate::CBillingManagerUpdate(CBillingManager& owner) : m_owner(owner)
{
    engine::Scheduler::shared().schedule(this, "Update", [this](const float dt) { Update(dt); });
}

CBillingManagerUpdate::~CBillingManagerUpdate()
{
    // The scheduled callback holds a raw `this`, so it has to be gone before the object is.
    engine::Scheduler::shared().unscheduleAll(this);
}

void CBillingManagerUpdate::Update(const float dt)
{
    m_owner.Update(dt);
}

CBillingManager::CBillingManager() = default;

// Members go in reverse order of declaration, so the pump leaves the scheduler before the listener
// and the packs are destroyed. A listener still waiting is deleted without a call.
CBillingManager::~CBillingManager() = default;

void CBillingManager::Init()
{
    // The language must not change after this. GetPriceString reads the flag again, so pack 2
    // registered at 1.99 dollars would then be shown as "1원".
    const bool korean = CSingleton<CTextManager>::GetSingleton()->m_bKorean;
    for (const stPackRow& row : kPackRows) {
        AddItemInfo(row.nID, row.szProductID, korean ? row.fPriceWon : row.fPriceDollar, row.nCoin);
    }
    if (!m_pUpdate) {
        m_pUpdate = std::make_unique<CBillingManagerUpdate>(*this);
    }
}

void CBillingManager::AddItemInfo(const int id, const std::string& productId, const float price,
                                  const int coins)
{
    if (m_mapItemInfo.contains(id)) {
        return;
    }
    m_mapItemInfo.emplace(id, std::make_unique<stItemInfo>(stItemInfo{id, productId, price, coins}));
}

const CBillingManager::stItemInfo* CBillingManager::GetItemInfo(const int id) const
{
    const auto found = m_mapItemInfo.find(id);
    return found != m_mapItemInfo.end() ? found->second.get() : nullptr;
}

const CBillingManager::stItemInfo* CBillingManager::GetItemInfo(const std::string& productId) const
{
    for (const auto& [id, info] : m_mapItemInfo) {
        if (info->strProductID == productId) {
            return info.get();
        }
    }
    return nullptr;
}

std::string CBillingManager::CoinsAndPriceText(const int textId, const int coins, const std::string& price)
{
    const char* const format = CSingleton<CTextManager>::GetSingleton()->GetText(textId);
    if (format == nullptr || !UTIL::IsFormatOf(format, "ds")) {
        GameLog("text %d is not a coins-and-price format", textId);
        return std::to_string(coins) + " " + price;
    }
    char text[512] = {};
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    // The format is our own text table's, checked above to take an int and a text in this order.
    std::snprintf(text, sizeof(text), format, coins, price.c_str());
#pragma GCC diagnostic pop
    return text;
}

std::string CBillingManager::GetPriceString(const int id) const
{
    const stItemInfo* const info = GetItemInfo(id);
    if (info == nullptr) {
        return {};
    }
    if (CSingleton<CTextManager>::GetSingleton()->m_bKorean) {
        return std::string(UTIL::GetNumberStringByComma(WholePart(info->fPrice))) + "원";
    }
    char text[64] = {};
    // Two decimals hide the float's error: 0.99f widens to about 0.99000001 and still prints as
    // "US $0.99".
    std::snprintf(text, sizeof(text), "US $%0.2f", static_cast<double>(info->fPrice));
    return text;
}

void CBillingManager::Start()
{
    if (m_bStart) {
        return;
    }
    m_bStart = true;
    GamePurchaseInit();
}

void CBillingManager::PurchaseItem(const int id, CBillingDelegate* const delegate)
{
    // Ownership is taken before the checks, so each early return below deletes the listener.
    std::unique_ptr<CBillingDelegate> owned(delegate);
    if (m_bRequest || m_pDelegate) {
        // One purchase at a time: the overlay and the listener belong to the one running.
        GameLog("purchase of pack %d refused: another purchase is running", id);
        return;
    }
    if (!owned) {
        return;
    }
    CSingleton<CSceneManager>::GetSingleton()->ShowLoading(kPurchaseLoadingText);
    m_pDelegate = std::move(owned);
    const stItemInfo* const pack = GetItemInfo(id);
    if (pack != nullptr) {
        m_strRequestProductID = pack->strProductID;
        m_bRequest = true;
    } else {
        m_strRequestProductID.clear();
        // The result is left for the next Update, so the listener is not called back while its own
        // PurchaseItem call is still running.
        m_oLocalResult = ePURCHASE_RESULT_NOT_REGISTERED;
    }
}

void CBillingManager::ResponsePurchase(const int result, const char* const productId)
{
    // This may run on a store thread, so it touches nothing but the queue. Null is replaced
    // because building a std::string from it is undefined.
    m_queueResult.push({result, productId != nullptr ? productId : ""});
}

void CBillingManager::Update(const float dt)
{
    if (m_bRequest) {
        m_bRequest = false;
        m_dWaitSeconds = 0.0;
        // GamePurchase logs the missing method; the purchase fails now instead of waiting for good.
        if (!GamePurchase(m_strRequestProductID.c_str())) {
            m_oLocalResult = ePURCHASE_RESULT_FAIL;
        }
    } else if (m_pDelegate && !m_oLocalResult) {
        // The frame that asks the store only resets the count; adding starts with the frame after.
        m_dWaitSeconds += static_cast<double>(dt);
    }
    if (m_oLocalResult) {
        const int result = *m_oLocalResult;
        // Cleared before the listener runs: it may ask for an unregistered pack at once, and a
        // later reset would wipe out that new result.
        m_oLocalResult.reset();
        EndPurchase(result);
        return;
    }
    // Taken before the time limit is tested, so a matching answer picked up on the frame the count
    // reaches 120 still decides the purchase.
    if (std::optional<stPurchaseResult> result = m_queueResult.takeOne()) {
        DeliverStoreResult(*result);
    }
    // The m_bRequest test spares a purchase that the listener started during the delivery above,
    // as the count still belongs to the previous one until the next Update.
    if (m_pDelegate && !m_bRequest && m_dWaitSeconds >= static_cast<double>(PURCHASE_TIMEOUT_SECONDS)) {
        GameLog("store unanswered after %.0f s for %s: the purchase failed", PURCHASE_TIMEOUT_SECONDS,
                m_strRequestProductID.c_str());
        EndPurchase(ePURCHASE_RESULT_FAIL);
    }
}

void CBillingManager::EndPurchase(const int result)
{
    CSingleton<CSceneManager>::GetSingleton()->HideLoading();
    // The listener is moved out and the overlay hidden before the call, so the listener can start
    // another purchase from inside it: PurchaseItem finds the slot free, and the new overlay stays
    // up. The local pointer deletes the old listener on return.
    const std::unique_ptr<CBillingDelegate> delegate = std::move(m_pDelegate);
    m_strRequestProductID.clear();
    if (delegate) {
        delegate->ResponsePurchase(result);
    }
}

void CBillingManager::DeliverStoreResult(const stPurchaseResult& result)
{
    // Set before either path below, since CompletePurchase reads the result from this member.
    m_nResult = result.nResult;
    if (m_pDelegate && !m_bRequest && result.strProductID == m_strRequestProductID) {
        EndPurchase(result.nResult);
        // Uses the answer's own product name, because EndPurchase has cleared
        // m_strRequestProductID or a new purchase has refilled it. After a failure this call
        // returns at once.
        CompletePurchase(result.strProductID);
        return;
    }
    if (result.nResult != ePURCHASE_RESULT_OK) {
        GameLog("store failure %d for %s dropped: no purchase of it waits", result.nResult,
                result.strProductID.c_str());
        return;
    }
    // A paid delivery is never lost, even when nobody waits for it any more.
    GameLog("store success for %s with no purchase of it waiting: credited", result.strProductID.c_str());
    CompletePurchase(result.strProductID);
}

void CBillingManager::CompletePurchase(const std::string& productId)
{
    if (m_nResult != ePURCHASE_RESULT_OK) {
        return;
    }
    const stItemInfo* const pack = GetItemInfo(productId);
    if (pack == nullptr) {
        GameLog("store success for %s credits nothing: no pack has that product", productId.c_str());
        return;
    }
    char item[32] = {};
    char coins[32] = {};
    // The first label carries the pack's id and the second its coins: pack 2 gives "coin2" and
    // "coin880".
    std::snprintf(item, sizeof(item), "coin%d", pack->nID);
    std::snprintf(coins, sizeof(coins), "coin%d", pack->nCoin);
    CSingleton<CAnalyticsManager>::GetSingleton()->TrackTransaction(item, productId.c_str(), coins,
                                                                    "CoinShop", pack->fPrice);

    CUserDataManager* const user = CSingleton<CUserDataManager>::GetSingleton();
    // Read before AddCoin, as the top bar needs the old total to count up from.
    const int before = user->m_nCoin;
    const int added = user->AddCoin(pack->nCoin);
    user->SaveUserData();
    // The bar counts what was really added, so its label ends on the coins stored.
    if (CSingleton<CSceneManager>::GetSingleton()->m_nCurSceneID == CSceneManager::eSCENE_ID_MENU) {
        if (CTopInfoCBLayer* const topInfo = CTopInfoCBLayer::OfCurrentScene()) {
            topInfo->UpdateCoinLabel(before, added);
        }
    }

    CSingleton<CSoundManager>::GetSingleton()->PlayEffect(kPurchaseSound);
    CSingleton<CSceneManager>::GetSingleton()->ShowPopup(
        CSceneManager::ePOPUP_TYPE_OK,
        CoinsAndPriceText(kPurchaseNoticeText, pack->nCoin, GetPriceString(pack->nID)));
}
