/*
 * Fills one item card and sets how strongly it shows. SetData picks the unlocked or locked look,
 * stores the icon's normal opacity for that look and ends in SetEnable. SetEnable can also be
 * called alone later, to dim or restore the card without reading the item again.
 */
#include "Scenes/MenuScene/Tables/CItemTableLayerCell.h"

#include "Engine/graphics/Sprite.h"
#include "Engine/text/BitmapFontLabel.h"
#include "Framework/CSingleton.h"
#include "Services/CContentManager.h"
#include "Services/CItemDataManager.h"
#include "Services/CUserDataManager.h"

namespace {

constexpr std::uint8_t kFullOpacity = 255;
constexpr std::uint8_t kLockedIconOpacity = 150;
constexpr std::uint8_t kDimmedOpacity = 120;

void SetOpacity(engine::Node* const node, const std::uint8_t opacity)
{
    if (node != nullptr) {
        node->setOpacity(opacity);
    }
}

}  // namespace

CItemTableLayerCell::CItemTableLayerCell(const engine::Point& center) : CGameTableLayerCell(center)
{
    m_nodes.Build(*this, center);
}

CItemTableLayerCell::~CItemTableLayerCell() = default;

void CItemTableLayerCell::SetData(const int itemId, const int ownCount)
{
    const CItemDataManager::stItemInfo* const info = CSingleton<CItemDataManager>::GetSingleton()->GetItemInfo(itemId);
    if (info == nullptr) {
        return;
    }
    m_nodes.SetIcon(info->nIconSpriteID);
    const CContentManager* const content = CSingleton<CContentManager>::GetSingleton();
    if (content->CheckUnlock(CContentManager::eCONTENT_TYPE_ITEM, itemId, content->m_nPlayMode)) {
        m_nodes.SetUnlockedCard();
        if (ownCount > 0) {
            m_nodes.SetOwned(ownCount);
        } else {
            m_nodes.SetNotOwned(info->nPrice);
        }
        m_nEnableIconOpacity = kFullOpacity;
    } else {
        m_nodes.SetLocked();
        m_nEnableIconOpacity = kLockedIconOpacity;
    }
    // Must come after the branch above, because SetEnable reads m_nEnableIconOpacity. A locked
    // item that is not set gets an icon at 150 on a card at 255; an item already set gets 120 for
    // both.
    SetEnable(!CSingleton<CUserDataManager>::GetSingleton()->CheckAlreadySetItem(itemId));
}

void CItemTableLayerCell::SetEnable(const bool enable)
{
    // Only the icon has a stored normal opacity, since restoring it to 255 would remove the faded
    // look of a locked item.
    SetOpacity(m_nodes.m_pIcon, enable ? m_nEnableIconOpacity : kDimmedOpacity);
    const std::uint8_t rest = enable ? kFullOpacity : kDimmedOpacity;
    SetOpacity(m_nodes.m_pCard, rest);
    SetOpacity(m_nodes.m_pLabel, rest);
    SetOpacity(m_nodes.m_pCoin, rest);
}
