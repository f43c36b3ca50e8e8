#pragma once

#include "Framework/CGameTableLayer.h"

// The ranking of the main menu and the guest menu, by week total: one row per entry of the rank list and
// a last row that invites friends; in guest play the player's own row and a row offering the log-in.
class CRankTableLayer : public CGameTableLayer
{
public:
    static CRankTableLayer* create();

    engine::TableViewCell* tableCellAtIndex(engine::TableView& table, unsigned int index) override;
    // Only the guest's log-in row reacts: it asks whether to log in with the social network.
    void tableCellTouched(engine::TableView& table, engine::TableViewCell& cell) override;
};
