/*
 * Shows one gift card in one of three looks: locked, owned with its count, or not owned with its
 * price. SetData picks the look, and the table layer later asks IsLock and the item id whether a
 * touch may choose the card.
 */
#include "Scenes/MenuScene/Tables/CGiftItemTableLayerCell.h"

#include "Engine/graphics/Sprite.h"
#include "Framework/CSingleton.h"
#include "Services/CContentManager.h"
#include "Services/CGiftManager.h"
#include "Services/CItemDataManager.h"

namespace {

constexpr engine::Color3 kSelected{0, 255, 0};
constexpr engine::Color3 kWhite{255, 255, 255};
constexpr int kEitherMode = CContentManager::ePLAY_MODE_BLITZ | CContentManager::ePLAY_MODE_BOMB;

}  // namespace

CGiftItemTableLayerCell::CGiftItemTableLayerCell(const engine::Point& center) : CGameTableLayerCell(center)
{
    m_nodes.Build(*this, center);
}

CGiftItemTableLayerCell::~CGiftItemTableLayerCell() = default;

void CGiftItemTableLayerCell::SetData(const int itemId, const int ownCount, const bool selected)
{
    // Cleared first, so an unknown item leaves the card with id 0, which the table layer refuses
    // to choose.
    m_nItemID = 0;
    const CItemDataManager::stItemInfo* const info = CSingleton<CItemDataManager>::GetSingleton()->GetItemInfo(itemId);
    if (info == nullptr) {
        return;
    }
    m_nItemID = itemId;
    m_nodes.SetIcon(info->nIconSpriteID);
    if (m_nodes.m_pCard != nullptr) {
        m_nodes.m_pCard->setColor(selected ? kSelected : kWhite);
    }
    // An item without a gift id could never be taken from the receiver's message box, so it cannot be
    // chosen either.
    const bool offered =
        CSingleton<CContentManager>::GetSingleton()->CheckUnlock(CContentManager::eCONTENT_TYPE_ITEM, itemId, kEitherMode);
    if (!offered || CGiftManager::GetGiftID(itemId) == CGiftManager::eGIFT_ID_NONE) {
        m_nodes.SetLocked();
        return;
    }
    m_nodes.SetUnlockedCard();
    // A count of 3 shows the card as owned with 3; a count of 0 shows the item's price.
    if (ownCount > 0) {
        m_nodes.SetOwned(ownCount);
    } else {
        m_nodes.SetNotOwned(info->nPrice);
    }
}

bool CGiftItemTableLayerCell::IsLock() const
{
    // The lock picture itself holds the state, so showing or hiding it also changes whether the
    // card can be chosen.
    return m_nodes.m_pLock != nullptr && m_nodes.m_pLock->isVisible();
}
