#pragma once

#include <vector>

#include "Board/CPlayBoard.h"

class CBlock;

// The base of the Blitz board items. An item acts when the player releases a chain that holds its item
// block: it replaces the chain's removal by its own shape of blocks, with its own timing, sounds, effects
// and board shake, and the board then drops and refills whatever the item put into the removal list. The
// Blitz rule owns one object per item; an item holds nothing but its board and the scratch lists of its
// shapes, reserved once so that a release never allocates them.
class CPlayBoardBlitzItemBase
{
public:
    // The neighbour directions of GetNearBlock.
    enum eDIRECTION
    {
        eDIRECTION_UP = 1,     // row + 1
        eDIRECTION_DOWN = 2,   // row - 1
        eDIRECTION_LEFT = 3,   // column - 1
        eDIRECTION_RIGHT = 4,  // column + 1
    };

    CPlayBoardBlitzItemBase();
    virtual ~CPlayBoardBlitzItemBase();
    CPlayBoardBlitzItemBase(const CPlayBoardBlitzItemBase&) = delete;
    CPlayBoardBlitzItemBase& operator=(const CPlayBoardBlitzItemBase&) = delete;

    // itemBlock is the chain's first non-plain block, chain the rule's copy of the released chain and
    // removal the board's removal list, which the item empties and fills with what it removes (starting
    // their removal). The item sets the delay step, removal time and total delay of the working
    // configuration and always clears its delay-from-step flag.
    virtual void CheckBlockRemove(CBlock* itemBlock, std::vector<CBlock*>& chain,
                                  std::vector<CBlock*>& removal, CPlayBoard::stConfig& config) = 0;

    void SetPlayBoard(CPlayBoard* board);

    // The grid block next to the block in an eDIRECTION; null for a null block, a cell outside the grid or
    // another direction.
    CBlock* GetNearBlock(int direction, const CBlock* block) const;
    // Appends the block unless the list already holds it.
    static void InputAvoidList(CBlock* block, std::vector<CBlock*>& list);
    // The block, then its neighbours above, below, left and right, each appended unless present.
    void GetNearCrossBlock(CBlock* block, std::vector<CBlock*>& list) const;
    // Appends every block of `in` that is not being removed, in order; `out` is not checked for repeats.
    static void InputOriginList(std::vector<CBlock*>& out, const std::vector<CBlock*>& in);

    // The same neighbour helpers for any board: the Blitz rule widens its fever removals with them.
    static CBlock* NearBlockOf(const CPlayBoard* board, int direction, const CBlock* block);
    static void NearCrossBlockOf(const CPlayBoard* board, CBlock* block, std::vector<CBlock*>& list);

protected:
    // The diamond of the radius around the centre (radius 0: the centre alone), in the order of discovery;
    // the list is emptied first.
    void GetDiamond(CBlock* centre, int radius, std::vector<CBlock*>& list) const;
    // Appends every chain block that the removal list does not hold yet.
    static void AddChainBlocks(const std::vector<CBlock*>& chain, std::vector<CBlock*>& removal);
    // Particle effect id on the board at the position, z-order 5, ending after stopTime seconds.
    void ShowEffect(int effectId, const engine::Point& position, float stopTime) const;

    CPlayBoard* m_pPlayBoard = nullptr;  // borrowed: the board owns the rule that owns this item
    std::vector<CBlock*> m_vecShape;     // scratch: the item's shape, a line of it, or the nearer ring
    std::vector<CBlock*> m_vecShapeFar;  // scratch: a second ring
};
