#pragma once

#include "Framework/CGameTableLayer.h"

// The ranking of one play mode on the mode-select screen, by that mode's week best. Rows take no touch.
class CModeRankTableLayer : public CGameTableLayer
{
public:
    enum eSCORE_COLUMN
    {
        eSCORE_COLUMN_BLITZ = 1,
        eSCORE_COLUMN_BOMB = 2,
    };

    static CModeRankTableLayer* create();

    engine::TableViewCell* tableCellAtIndex(engine::TableView& table, unsigned int index) override;

    // Which week best the rows show: eSCORE_COLUMN, any other value none. Set before CreateTableView.
    int m_nScoreColumn = eSCORE_COLUMN_BLITZ;
};
