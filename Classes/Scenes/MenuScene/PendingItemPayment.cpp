/*
 * Keeps the coins, the pending spend and the shown item counts in step while a screen holds picks.
 * Fill copies the stock into the map; ApplyPick then changes the shown count of an owned item or
 * sends an unowned one through PayPendingItem, which writes the coins.
 */
#include "Scenes/MenuScene/PendingItemPayment.h"

#include <algorithm>

#include "Framework/CSingleton.h"
#include "Scenes/TopInfoLayer/CTopInfoCBLayer.h"
#include "Services/CItemDataManager.h"
#include "Services/CUserDataManager.h"

namespace {

constexpr int kLastShownItemId = 10;

}  // namespace

int PayPendingItem(const int price, const bool pay, CTopInfoCBLayer* const topBar)
{
    CUserDataManager* const user = CSingleton<CUserDataManager>::GetSingleton();
    const int before = user->m_nCoin;
    // Summed in long long so a refund on a large balance cannot overflow int before the clamp. A
    // refund of 200 at 50 below the cap adds 50 coins, lowers the pending spend by 200 and returns
    // -50.
    const long long wanted = static_cast<long long>(before) + (pay ? -price : price);
    const int after = static_cast<int>(std::clamp<long long>(wanted, 0, CUserDataManager::MAX_COIN));
    if (topBar != nullptr) {
        topBar->UpdateCoinLabel(before, after - before);
    }
    user->m_nCoin = after;
    // A take-off ends the item's whole claim, what its pick added, even when the cap lets less back in:
    // a remainder left pending would be added to every later save with nothing equipped.
    user->AddPendingSpend(pay ? before - after : -price);
    return before - after;
}

void CShownItemStock::Fill()
{
    m_mapCount.clear();
    const CUserDataManager* const user = CSingleton<CUserDataManager>::GetSingleton();
    for (int id = 0; id <= kLastShownItemId; ++id) {
        m_mapCount[id] = user->GetItemCount(id);
    }
}

int CShownItemStock::Get(const int itemId) const
{
    const auto found = m_mapCount.find(itemId);
    return found != m_mapCount.end() ? found->second : 0;
}

int CShownItemStock::ApplyPick(const int itemId, const bool select, CTopInfoCBLayer* const topBar)
{
    const CItemDataManager::stItemInfo* const info =
        CSingleton<CItemDataManager>::GetSingleton()->GetItemInfo(itemId);
    if (info == nullptr) {
        return 0;
    }
    // The real stock decides, not the shown count: with one owned, a pick shows 0, yet the undo
    // still finds 1 and restores it instead of refunding coins.
    const int owned = CSingleton<CUserDataManager>::GetSingleton()->GetItemCount(itemId);
    if (owned < 1) {
        return PayPendingItem(info->nPrice, select, topBar);
    }
    m_mapCount[itemId] = select ? owned - 1 : owned;
    return 0;
}
