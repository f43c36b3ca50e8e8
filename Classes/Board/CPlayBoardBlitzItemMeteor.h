#pragma once

#include "Board/CPlayBoardBlitzItemBase.h"

// Item 4: the item block's column and its two neighbour columns are removed from the top row down, then
// whatever chain blocks lie outside them.
class CPlayBoardBlitzItemMeteor : public CPlayBoardBlitzItemBase
{
public:
    CPlayBoardBlitzItemMeteor() = default;
    ~CPlayBoardBlitzItemMeteor() override;

    void CheckBlockRemove(CBlock* itemBlock, std::vector<CBlock*>& chain, std::vector<CBlock*>& removal,
                          CPlayBoard::stConfig& config) override;
};
