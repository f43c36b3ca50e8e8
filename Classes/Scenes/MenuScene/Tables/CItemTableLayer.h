#pragma once

#include "Framework/CGameTableLayer.h"

class CItemTableLayerCell;

// What the item strip asks of the screen it stands on (the item set-up).
class CItemTableOwner
{
public:
    virtual ~CItemTableOwner() = default;
    // How many of the item the screen shows as owned.
    virtual int GetItemOwnCount(int itemId) = 0;
    // A card was touched: put the item into an equip slot.
    virtual void SetEquipItem(int itemId) = 0;
};

// The item strip of the item set-up: one card per item the current mode offers, in registration order.
class CItemTableLayer : public CGameTableLayer
{
public:
    static CItemTableLayer* create();

    engine::TableViewCell* tableCellAtIndex(engine::TableView& table, unsigned int index) override;
    // While the list is unlocked, a visible card asks the owner to equip its item.
    void tableCellTouched(engine::TableView& table, engine::TableViewCell& cell) override;

    // The card of the item in view, or null when it is not in view.
    CItemTableLayerCell* GetItemTableLayerCell(int itemId) const;
    // Dims or restores every card in view.
    void SetEnableAllCell(bool enable) const;

    CItemTableOwner* m_pOwner = nullptr;  // borrowed: the screen that holds this list; set before the table view
};
