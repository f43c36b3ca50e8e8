#pragma once

#include "Framework/CGameTableLayerCell.h"
#include "Scenes/MenuScene/Tables/RankRowNodes.h"
#include "Services/CUserDataManager.h"

// One row of the menus' ranking: a ranked player, the row that invites friends (logged-in play), or in
// guest play the player's own row and the row that offers the social-network log-in.
class CRankTableLayerCell : public CGameTableLayerCell
{
public:
    explicit CRankTableLayerCell(const engine::Point& center);
    ~CRankTableLayerCell() override;

    // Row numbers start at 1. A null user is the invite row (logged-in play); in guest play the row
    // number alone says what the row shows. The record is read here only: it may be deleted while the
    // cell waits for reuse.
    void SetData(int row, CUserDataManager::stUserInfo* user);

    const stRankRowNodes& Nodes() const { return m_nodes; }

private:
    void SetGuestRow(int row);
    void SetInviteRow();
    void SetRankedRow(int row, const CUserDataManager::stUserInfo& user);

    stRankRowNodes m_nodes;
    CUserDataManager::stUserInfo* m_pUserInfo = nullptr;  // borrowed from the user data; read in SetData only
};
