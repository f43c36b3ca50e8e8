#include "Scenes/MenuScene/PendingItemPayment.h"

#include <algorithm>

#include "Framework/CSingleton.h"
#include "Scenes/TopInfoLayer/CTopInfoCBLayer.h"
#include "Services/CUserDataManager.h"

int PayPendingItem(const int price, const bool pay, CTopInfoCBLayer* const topBar)
{
    CUserDataManager* const user = CSingleton<CUserDataManager>::GetSingleton();
    const int before = user->m_nCoin;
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
