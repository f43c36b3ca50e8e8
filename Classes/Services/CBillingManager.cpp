#include "Services/CBillingManager.h"

#include <cmath>
#include <cstdio>

#include "Engine/runtime/Scheduler.h"
#include "Framework/CSingleton.h"
#include "Framework/CTextManager.h"
#include "Framework/UTIL.h"

namespace {

struct stPackRow
{
    int nID;
    const char* szProductID;
    float fPriceWon;
    float fPriceDollar;
    int nCoin;
};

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
    if (price >= 2147483648.0f) {
        return 2147483647;
    }
    if (price <= -2147483648.0f) {
        return -2147483647 - 1;
    }
    return static_cast<int>(price);
}

}  // namespace

CBillingManagerUpdate::CBillingManagerUpdate(CBillingManager& owner) : m_owner(owner)
{
    engine::Scheduler::shared().schedule(this, "Update", [this](const float dt) { Update(dt); });
}

CBillingManagerUpdate::~CBillingManagerUpdate()
{
    engine::Scheduler::shared().unscheduleAll(this);
}

void CBillingManagerUpdate::Update(const float dt)
{
    m_owner.Update(dt);
}

CBillingManager::CBillingManager() = default;

CBillingManager::~CBillingManager() = default;

void CBillingManager::Init()
{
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
    std::snprintf(text, sizeof(text), "US $%0.2f", static_cast<double>(info->fPrice));
    return text;
}

void CBillingManager::Update(float /*dt*/)
{
    // Hands a waiting request to the store and a waiting result to its screen; both come with the
    // purchase itself.
}
