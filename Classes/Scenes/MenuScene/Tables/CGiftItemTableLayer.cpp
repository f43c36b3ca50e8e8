/*
 * Fills the gift strip's cards on demand and passes touches on to the owner screen. The table view
 * asks for a card by index, the index is turned into an item id, and the owner supplies the count
 * and whether the item is chosen. The id also becomes the card's tag, by which a card in view is
 * found again.
 */
#include "Scenes/MenuScene/Tables/CGiftItemTableLayer.h"

#include "Engine/lists/TableView.h"
#include "Framework/CSingleton.h"
#include "Scenes/MenuScene/Tables/CGiftItemTableLayerCell.h"
#include "Scenes/MenuScene/Tables/ItemStrip.h"
#include "Services/CContentManager.h"
#include "Services/CItemDataManager.h"

namespace {

// Both mode flags joined, so the strip does not depend on the mode being played.
constexpr int kEitherMode = CContentManager::ePLAY_MODE_BLITZ | CContentManager::ePLAY_MODE_BOMB;

}  // namespace

CGiftItemTableLayer* CGiftItemTableLayer::create()
{
    CGiftItemTableLayer* const layer = new CGiftItemTableLayer();
    layer->init();
    layer->autorelease();
    return layer;
}

engine::TableViewCell* CGiftItemTableLayer::tableCellAtIndex(engine::TableView& table, const unsigned int index)
{
    // A reused card still carries its former item, so both paths below set visibility, tag and
    // data anew.
    auto* cell = static_cast<CGiftItemTableLayerCell*>(table.dequeueCell());
    if (cell == nullptr) {
        cell = new CGiftItemTableLayerCell(m_cellCenter);
        cell->autorelease();
    }
    const int itemId = CSingleton<CContentManager>::GetSingleton()->GetOrderContentValue(
        CContentManager::eCONTENT_TYPE_ANY, kEitherMode, static_cast<int>(index));
    if (CSingleton<CItemDataManager>::GetSingleton()->GetItemInfo(itemId) == nullptr) {
        cell->setVisible(false);
        cell->setTag(0);
        // Drops the former item's id, which the touch handler reads from the card and not from the
        // tag.
        cell->SetData(0, 0, false);
        return cell;
    }
    cell->setVisible(true);
    const int own = m_pOwner != nullptr ? m_pOwner->GetItemOwnCount(itemId) : 0;
    const bool selected = m_pOwner != nullptr && m_pOwner->IsSelectedItem(itemId);
    cell->SetData(itemId, own, selected);
    cell->setTag(itemId);
    return cell;
}

void CGiftItemTableLayer::tableCellTouched(engine::TableView& /*table*/, engine::TableViewCell& cell)
{
    if (!m_bCellTouchEnable || !cell.isVisible() || m_pOwner == nullptr) {
        return;
    }
    const auto& card = static_cast<const CGiftItemTableLayerCell&>(cell);
    if (card.IsLock() || card.GetItemID() == 0) {
        return;
    }
    m_pOwner->SelectItem(card.GetItemID());
}

CGiftItemTableLayerCell* CGiftItemTableLayer::GetItemTableLayerCell(const int itemId) const
{
    return VisibleCardOfItem<CGiftItemTableLayerCell>(m_pTableView, itemId);
}
