/*
 * Fills the friends list from the user data, reusing the cells the table gives back and making a
 * new one when there is none. A touch on a row is passed to its cell, which decides what to do.
 */
#include "Scenes/MenuScene/Tables/CFriendsTableLayer.h"

#include "Engine/lists/TableView.h"
#include "Framework/CSingleton.h"
#include "Scenes/MenuScene/Tables/CFriendsTableLayerCell.h"
#include "Services/CSocialManager.h"
#include "Services/CUserDataManager.h"

CFriendsTableLayer* CFriendsTableLayer::create()
{
    CFriendsTableLayer* const layer = new CFriendsTableLayer();
    layer->init();
    layer->autorelease();
    return layer;
}

engine::TableViewCell* CFriendsTableLayer::tableCellAtIndex(engine::TableView& table,
                                                            const unsigned int index)
{
    auto* cell = static_cast<CFriendsTableLayerCell*>(table.dequeueCell());
    if (cell == nullptr) {
        cell = new CFriendsTableLayerCell(m_cellCenter);
        cell->autorelease();
    }
    const int i = static_cast<int>(index);
    // Index 0 is the caption, so friends are shifted by one: index 1 reads friend 0 and becomes
    // row 2, index 2 reads friend 1 and becomes row 3.
    if (i == 0) {
        cell->setVisible(true);
        cell->SetData(1, "", "", nullptr);
        return cell;
    }
    const CUserDataManager::stUserInfo* const info =
        CSingleton<CUserDataManager>::GetSingleton()->GetFriendInfoAtIndex(i - 1);
    // No friend stands at this index, so the row is hidden. A reused cell may be hidden from
    // before, which is why the other paths show it explicitly.
    if (info == nullptr) {
        cell->setVisible(false);
        return cell;
    }
    cell->setVisible(true);
    engine::Texture* const photo = CSingleton<CSocialManager>::GetSingleton()->GetPhotoTexture(info->strFBID);
    cell->SetData(i + 1, info->strFBID, info->strName, photo);
    return cell;
}

void CFriendsTableLayer::tableCellTouched(engine::TableView& /*table*/, engine::TableViewCell& cell)
{
    // A hidden row (past a list that shrank) may still hold the friend it showed before.
    if (!cell.isVisible()) {
        return;
    }
    static_cast<CFriendsTableLayerCell&>(cell)._btInvite(nullptr);
}
