#pragma once

#include <cstdint>

#include "Framework/CGameTableLayerCell.h"
#include "Scenes/MenuScene/Tables/ItemCardNodes.h"

// One card of the item set-up's strip: the item's icon with the owned count, or its price when none is
// owned, or the locked card when the current mode does not offer it. Equipped items are dimmed.
class CItemTableLayerCell : public CGameTableLayerCell
{
public:
    explicit CItemTableLayerCell(const engine::Point& center);
    ~CItemTableLayerCell() override;

    // Nothing changes for an id without an item record.
    void SetData(int itemId, int ownCount);
    // Dims the card (opacity 120) or gives it back its full look; the overlay and the mark keep theirs.
    void SetEnable(bool enable);

    const stItemCardNodes& Nodes() const { return m_nodes; }

private:
    stItemCardNodes m_nodes;
    std::uint8_t m_nEnableIconOpacity = 255;  // the icon's opacity when not dimmed: 150 on a locked card
};
