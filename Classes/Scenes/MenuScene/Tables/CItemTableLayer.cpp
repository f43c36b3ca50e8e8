/*
 * Fills the item strip for the current play mode and hands touched items to the owner screen. Each
 * card's tag holds its item id, set when the card is filled; touches and lookups both rely on it,
 * so it must change together with the card's data.
 */
#include "Scenes/MenuScene/Tables/CItemTableLayer.h"

#include "Engine/lists/TableView.h"
#include "Framework/CSingleton.h"
#include "Scenes/MenuScene/Tables/CItemTableLayerCell.h"
#include "Scenes/MenuScene/Tables/ItemStrip.h"
#include "Services/CContentManager.h"
#include "Services/CItemDataManager.h"

CItemTableLayer* CItemTableLayer::create()
{
    CItemTableLayer* const layer = new CItemTableLayer();
    layer->init();
    layer->autorelease();
    return layer;
}

engine::TableViewCell* CItemTableLayer::tableCellAtIndex(engine::TableView& table, const unsigned int index)
{
    auto* cell = static_cast<CItemTableLayerCell*>(table.dequeueCell());
    if (cell == nullptr) {
        cell = new CItemTableLayerCell(m_cellCenter);
        cell->autorelease();
    }
    const CContentManager* const content = CSingleton<CContentManager>::GetSingleton();
    // The play mode is read on every call, so the same index can give another item after the mode
    // changes.
    const int itemId =
        content->GetOrderContentValue(CContentManager::eCONTENT_TYPE_ITEM, content->m_nPlayMode, static_cast<int>(index));
    if (CSingleton<CItemDataManager>::GetSingleton()->GetItemInfo(itemId) == nullptr) {
        // The reused card keeps its old picture here, as SetData is skipped; hiding it makes the
        // touch handler ignore it, and tag 0 removes the old item's id.
        cell->setVisible(false);
        cell->setTag(0);
        return cell;
    }
    cell->setVisible(true);
    cell->SetData(itemId, m_pOwner != nullptr ? m_pOwner->GetItemOwnCount(itemId) : 0);
    cell->setTag(itemId);
    return cell;
}

void CItemTableLayer::tableCellTouched(engine::TableView& /*table*/, engine::TableViewCell& cell)
{
    if (!m_bCellTouchEnable || !cell.isVisible() || m_pOwner == nullptr) {
        return;
    }
    m_pOwner->SetEquipItem(cell.tag());
}

CItemTableLayerCell* CItemTableLayer::GetItemTableLayerCell(const int itemId) const
{
    return VisibleCardOfItem<CItemTableLayerCell>(m_pTableView, itemId);
}

void CItemTableLayer::SetEnableAllCell(const bool enable) const
{
    if (m_pTableView == nullptr) {
        return;
    }
    // Reaches the cards in view at this moment, hidden ones included; cards waiting for reuse keep
    // the look they had.
    for (engine::TableViewCell* const cell : m_pTableView->cellsInView()) {
        static_cast<CItemTableLayerCell*>(cell)->SetEnable(enable);
    }
}
