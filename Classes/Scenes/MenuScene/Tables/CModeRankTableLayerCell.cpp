/*
 * Builds the nodes for a mode-ranking row once and hands each player to the shared
 * FillRankedEntry; a null user leaves those nodes as they were.
 */
#include "Scenes/MenuScene/Tables/CModeRankTableLayerCell.h"

CModeRankTableLayerCell::CModeRankTableLayerCell(const engine::Point& center) : CGameTableLayerCell(center)
{
    m_nodes.Build(*this, stRankRowNodes::eKIND_MODE_RANK);
}

CModeRankTableLayerCell::~CModeRankTableLayerCell() = default;

void CModeRankTableLayerCell::SetData(const int row, const int score, CUserDataManager::stUserInfo* const user)
{
    m_pUserInfo = user;
    if (user == nullptr) {
        return;
    }
    m_nodes.FillRankedEntry(row, score, *user);
}
