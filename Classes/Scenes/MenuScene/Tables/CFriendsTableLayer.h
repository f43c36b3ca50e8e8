#pragma once

#include "Framework/CGameTableLayer.h"

// The friends screen's list: the caption row, then one row per friend who does not play yet.
class CFriendsTableLayer : public CGameTableLayer
{
public:
    static CFriendsTableLayer* create();

    engine::TableViewCell* tableCellAtIndex(engine::TableView& table, unsigned int index) override;
    // A touch anywhere on a shown row does what its invite button does. The button's own menu is served
    // before the table and hides the touches it takes, so a tap on the button invites once.
    void tableCellTouched(engine::TableView& table, engine::TableViewCell& cell) override;
};
