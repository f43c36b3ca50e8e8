/*
 * Builds the rows of the received-gift list. Index 0 is the header; later rows read the owner's
 * gift list, look the sender up among the playing friends and pass name, gift id and photo to the
 * cell. No gift is kept here, so each request sees the list as it stands.
 */
#include "Scenes/MenuScene/Tables/CMessageTableLayer.h"

#include "Framework/CSingleton.h"
#include "Scenes/MenuScene/MessageBoxLayer/CMessageBoxCBLayer.h"
#include "Scenes/MenuScene/Tables/CMessageTableLayerCell.h"
#include "Services/CSocialManager.h"
#include "Services/CUserDataManager.h"

CMessageTableLayer* CMessageTableLayer::create()
{
    CMessageTableLayer* const layer = new CMessageTableLayer();
    layer->init();
    layer->autorelease();
    return layer;
}

engine::TableViewCell* CMessageTableLayer::tableCellAtIndex(engine::TableView& table,
                                                            const unsigned int index)
{
    auto* cell = static_cast<CMessageTableLayerCell*>(table.dequeueCell());
    if (cell == nullptr) {
        cell = new CMessageTableLayerCell(m_cellCenter);
        cell->autorelease();
    }
    // Hidden first, so that the early returns below leave a reused cell blank instead of showing
    // its former gift.
    cell->setVisible(false);
    if (index == 0) {
        cell->setVisible(true);
        cell->SetData(1, std::string(), 0, nullptr);
        return cell;
    }
    if (m_pOwner == nullptr) {
        return cell;
    }
    const auto& gifts = m_pOwner->m_listGift;
    if (gifts.empty()) {
        // Asked for by the list itself: no sender's name can stand for it.
        cell->setVisible(true);
        cell->SetNoneMessage();
        return cell;
    }
    // The header takes index 0: with 3 gifts, index 3 reads gifts[2] and index 4 stays blank.
    if (index - 1 >= gifts.size()) {
        return cell;
    }
    const CMessageBoxCBLayer::stGiftInfo& gift = *gifts[index - 1];
    const CUserDataManager::stUserInfo* const sender =
        CSingleton<CUserDataManager>::GetSingleton()->GetPlayFriendInfoAtDBID(gift.strSenderDBID);
    if (sender == nullptr) {
        return cell;  // a sender no longer among the friends who play: a blank row in its place
    }
    cell->setVisible(true);
    // The cell counts rows from 1, so index 1 becomes row 2 and is not taken for the header.
    cell->SetData(static_cast<int>(index) + 1, sender->strName, gift.nGiftID,
                  CSingleton<CSocialManager>::GetSingleton()->GetPhotoTexture(sender->strFBID));
    return cell;
}
