#pragma once

#include "Board/CPlayBoardBlitzItemBase.h"

// Item 3: removes nothing; the item block's colour spreads over the blocks within distance 2 of it, which
// lose any item they carried.
class CPlayBoardBlitzItemPaint : public CPlayBoardBlitzItemBase
{
public:
    CPlayBoardBlitzItemPaint() = default;
    ~CPlayBoardBlitzItemPaint() override;

    void CheckBlockRemove(CBlock* itemBlock, std::vector<CBlock*>& chain, std::vector<CBlock*>& removal,
                          CPlayBoard::stConfig& config) override;
};
