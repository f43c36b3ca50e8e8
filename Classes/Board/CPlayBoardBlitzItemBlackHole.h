#pragma once

#include "Board/CPlayBoardBlitzItemBase.h"

// Item 1: a radius-2 diamond around the item block is pulled into it, block by block, and then whatever
// chain blocks lie outside the diamond.
class CPlayBoardBlitzItemBlackHole : public CPlayBoardBlitzItemBase
{
public:
    CPlayBoardBlitzItemBlackHole() = default;
    ~CPlayBoardBlitzItemBlackHole() override;

    void CheckBlockRemove(CBlock* itemBlock, std::vector<CBlock*>& chain, std::vector<CBlock*>& removal,
                          CPlayBoard::stConfig& config) override;
};
