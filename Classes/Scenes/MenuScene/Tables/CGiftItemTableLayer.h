#pragma once

#include "Framework/CGameTableLayer.h"

// What the gift strip asks of the screen it stands on (the gift shop).
class CGiftItemTableOwner
{
public:
    virtual ~CGiftItemTableOwner() = default;
    // How many of the item the screen shows as owned.
    virtual int GetItemOwnCount(int itemId) = 0;
    // Whether the item is the chosen gift.
    virtual bool IsSelectedItem(int itemId) = 0;
    // A card that can be given was touched: choose it.
    virtual void SelectItem(int itemId) = 0;
};

class CGiftItemTableLayerCell;

// The gift shop's strip: one card per item of either mode, the chosen gift tinted green.
class CGiftItemTableLayer : public CGameTableLayer
{
public:
    static CGiftItemTableLayer* create();

    engine::TableViewCell* tableCellAtIndex(engine::TableView& table, unsigned int index) override;
    // While the list is unlocked, a card that is not locked asks the owner to choose its item.
    void tableCellTouched(engine::TableView& table, engine::TableViewCell& cell) override;

    // The card of the item in view, or null when it is not in view.
    CGiftItemTableLayerCell* GetItemTableLayerCell(int itemId) const;

    CGiftItemTableOwner* m_pOwner = nullptr;  // borrowed: the screen that holds this list; set before the table view
};
