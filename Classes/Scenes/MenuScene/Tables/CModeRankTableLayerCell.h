#pragma once

#include "Framework/CGameTableLayerCell.h"
#include "Scenes/MenuScene/Tables/RankRowNodes.h"
#include "Services/CUserDataManager.h"

// One row of a play mode's ranking on the mode-select screen: a player with that mode's week best.
class CModeRankTableLayerCell : public CGameTableLayerCell
{
public:
    explicit CModeRankTableLayerCell(const engine::Point& center);
    ~CModeRankTableLayerCell() override;

    // Row numbers start at 1; a score of -1 is none. A null user changes nothing. The record is read
    // here only.
    void SetData(int row, int score, CUserDataManager::stUserInfo* user);

    const stRankRowNodes& Nodes() const { return m_nodes; }

private:
    stRankRowNodes m_nodes;
    CUserDataManager::stUserInfo* m_pUserInfo = nullptr;  // borrowed from the user data; read in SetData only
};
