#pragma once

#include "Framework/CGameTableLayer.h"

class CMessageBoxCBLayer;

// The message box's list of received gifts: a header row, then one row per gift of the owner's gift list
// (entry n in row n + 2), or a single notice row when the list is empty. It only shows: touches do
// nothing.
class CMessageTableLayer : public CGameTableLayer
{
public:
    static CMessageTableLayer* create();

    engine::TableViewCell* tableCellAtIndex(engine::TableView& table, unsigned int index) override;

    CMessageBoxCBLayer* m_pOwner =
        nullptr;  // borrowed: the screen that holds this list; set before the table view
};
