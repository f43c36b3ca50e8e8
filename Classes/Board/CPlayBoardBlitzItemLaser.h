#pragma once

#include "Board/CPlayBoardBlitzItemBase.h"

// Item 2: three whole rows (the item block's and two more drawn at random) are removed, bottom row first.
// Chain blocks outside those rows stay.
class CPlayBoardBlitzItemLaser : public CPlayBoardBlitzItemBase
{
public:
    CPlayBoardBlitzItemLaser() = default;
    ~CPlayBoardBlitzItemLaser() override;

    void CheckBlockRemove(CBlock* itemBlock, std::vector<CBlock*>& chain, std::vector<CBlock*>& removal,
                          CPlayBoard::stConfig& config) override;
};
