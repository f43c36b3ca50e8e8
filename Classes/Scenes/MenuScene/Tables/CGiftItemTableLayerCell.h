#pragma once

#include "Framework/CGameTableLayerCell.h"
#include "Scenes/MenuScene/Tables/ItemCardNodes.h"

// One card of the gift shop's strip: the item card, tinted green while it is the chosen gift, locked for
// an item that cannot be given.
class CGiftItemTableLayerCell : public CGameTableLayerCell
{
public:
    explicit CGiftItemTableLayerCell(const engine::Point& center);
    ~CGiftItemTableLayerCell() override;

    // The item id becomes 0 and nothing else changes for an id without an item record.
    void SetData(int itemId, int ownCount, bool selected);
    // True while the lock overlay shows: the card cannot be chosen.
    bool IsLock() const;
    int GetItemID() const { return m_nItemID; }

    const stItemCardNodes& Nodes() const { return m_nodes; }

private:
    stItemCardNodes m_nodes;
    int m_nItemID = 0;
};
