/*
 * Fills the gift shop's recipient list and passes touches on to the shop. Cell 0 is the player's
 * own card and cell i shows play friend i - 1, so cell 1 holds friend 0. Cells are reused, so each
 * path through tableCellAtIndex() sets both the visibility and the data again.
 */
#include "Scenes/MenuScene/Tables/CUserCardTableLayer.h"

#include "Framework/CSingleton.h"
#include "Scenes/MenuScene/GiftShopLayer/CGiftShopCBLayer.h"
#include "Scenes/MenuScene/Tables/CUserCardTableLayerCell.h"
#include "Services/CUserDataManager.h"

CUserCardTableLayer* CUserCardTableLayer::create()
{
    CUserCardTableLayer* const layer = new CUserCardTableLayer();
    layer->init();
    layer->autorelease();
    return layer;
}

engine::TableViewCell* CUserCardTableLayer::tableCellAtIndex(engine::TableView& table,
                                                             const unsigned int index)
{
    auto* cell = static_cast<CUserCardTableLayerCell*>(table.dequeueCell());
    if (cell == nullptr) {
        cell = new CUserCardTableLayerCell(m_cellCenter);
        cell->autorelease();
    }
    const int i = static_cast<int>(index);
    if (i == 0) {
        cell->setVisible(true);
        cell->SetData(1, nullptr, false);
        return cell;
    }
    const CUserDataManager::stUserInfo* const user =
        CSingleton<CUserDataManager>::GetSingleton()->GetPlayFriendInfoAtIndex(i - 1);
    if (user == nullptr) {
        // Nobody to show: an invisible card that nothing selects.
        cell->setVisible(false);
        cell->SetData(i + 1, nullptr, false);
        return cell;
    }
    cell->setVisible(true);
    // Row numbers start at 1, so cell i is row i + 1. Without an owner no card is marked as
    // selected.
    cell->SetData(i + 1, user, m_pOwner != nullptr && m_pOwner->IsSelectedUser(user->strDBID));
    return cell;
}

void CUserCardTableLayer::tableCellTouched(engine::TableView& /*table*/, engine::TableViewCell& cell)
{
    if (!m_bCellTouchEnable || !cell.isVisible() || m_pOwner == nullptr) {
        return;
    }
    auto& card = static_cast<CUserCardTableLayerCell&>(cell);
    // IsSelectEnable() does more than answer: for a friend on cool-down it starts the card's
    // countdown and returns false.
    if (card.IsSelectEnable()) {
        m_pOwner->SelectUser(card.GetServerID());
    }
}
