#pragma once

#include "Framework/CGameTableLayer.h"

// Last week's tournament result on the tournament-end screen: one row per tournament entry that names a
// playing friend or the player. Rows take no touch.
class CTourTableLayer : public CGameTableLayer
{
public:
    static CTourTableLayer* create();

    engine::TableViewCell* tableCellAtIndex(engine::TableView& table, unsigned int index) override;
};
