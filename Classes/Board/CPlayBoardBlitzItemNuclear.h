#pragma once

#include "Board/CPlayBoardBlitzItemBase.h"

// Item 5: a radius-3 diamond around the item block goes all at once, with whatever chain blocks lie outside
// it.
class CPlayBoardBlitzItemNuclear : public CPlayBoardBlitzItemBase
{
public:
    CPlayBoardBlitzItemNuclear() = default;
    ~CPlayBoardBlitzItemNuclear() override;

    void CheckBlockRemove(CBlock* itemBlock, std::vector<CBlock*>& chain, std::vector<CBlock*>& removal,
                          CPlayBoard::stConfig& config) override;
};
