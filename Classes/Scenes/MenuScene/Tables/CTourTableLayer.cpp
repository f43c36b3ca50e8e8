/*
 * Joins each tournament entry, which brings an id, rank and total, with a user record that
 * supplies the name and the photo id. The record is sought among the playing friends first, then
 * in the player's own data; an entry found in neither gives a hidden row.
 */
#include "Scenes/MenuScene/Tables/CTourTableLayer.h"

#include "Framework/CSingleton.h"
#include "Scenes/MenuScene/Tables/CTourTableLayerCell.h"
#include "Services/CSocialManager.h"
#include "Services/CTourManager.h"
#include "Services/CUserDataManager.h"

CTourTableLayer* CTourTableLayer::create()
{
    CTourTableLayer* const layer = new CTourTableLayer();
    layer->init();
    layer->autorelease();
    return layer;
}

engine::TableViewCell* CTourTableLayer::tableCellAtIndex(engine::TableView& table, const unsigned int index)
{
    auto* cell = static_cast<CTourTableLayerCell*>(table.dequeueCell());
    if (cell == nullptr) {
        cell = new CTourTableLayerCell(m_cellCenter);
        cell->autorelease();
    }
    cell->setVisible(false);
    const int i = static_cast<int>(index);
    // Set before the early returns, so that a hidden row does not keep its former index.
    cell->setTag(i);
    const CTourManager::stTourBestScoreInfo* const entry =
        CSingleton<CTourManager>::GetSingleton()->GetBestScoreInfo(i);
    if (entry == nullptr) {
        return cell;
    }
    CUserDataManager* const user = CSingleton<CUserDataManager>::GetSingleton();
    const CUserDataManager::stUserInfo* record = user->GetPlayFriendInfoAtDBID(entry->strID);
    // The own record only under a real server id: "0" and the empty id stand for none, and every
    // unknown entry would otherwise become the player.
    if (record == nullptr && !entry->strID.empty() && entry->strID != "0" && entry->strID == user->m_MyInfo.strDBID) {
        record = &user->m_MyInfo;
    }
    // The blank row keeps its place: later entries stay at their own index and do not move up.
    if (record == nullptr) {
        return cell;
    }
    cell->setVisible(true);
    // Compared by strFBID and not by which lookup succeeded, so the player is also recognised in a
    // record from the friend list.
    const bool own = record->strFBID == user->m_MyInfo.strFBID;
    cell->SetData(i + 1, record->strName, CSingleton<CSocialManager>::GetSingleton()->GetPhotoTexture(record->strFBID),
                  entry->nRank, entry->nTotal, own);
    return cell;
}
