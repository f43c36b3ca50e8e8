#pragma once

#include "Framework/CGameTableLayer.h"

class CGiftShopCBLayer;

// The gift shop's recipient list: the player's own card, then one card per friend who plays. Touching a
// friend's card that can be chosen asks the gift shop to make that friend the recipient.
class CUserCardTableLayer : public CGameTableLayer
{
public:
    static CUserCardTableLayer* create();

    engine::TableViewCell* tableCellAtIndex(engine::TableView& table, unsigned int index) override;
    // While the list is unlocked, a friend's card that can be chosen asks the owner to choose him.
    void tableCellTouched(engine::TableView& table, engine::TableViewCell& cell) override;

    CGiftShopCBLayer* m_pOwner =
        nullptr;  // borrowed: the screen that holds this list; set before the table view
};
