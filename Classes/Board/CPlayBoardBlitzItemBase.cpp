/*
 * Builds the lists of blocks that a Blitz item removes. A shape is gathered by stepping from block
 * to block over the board's grid, then InputOriginList copies it to the removal list and
 * AddChainBlocks adds the chain, so that a block in both appears once. The steps need the board
 * from SetPlayBoard; without one they find no neighbours.
 */
#include "Board/CPlayBoardBlitzItemBase.h"

#include <algorithm>

#include "Board/CBlock.h"
#include "Framework/CEffectManager.h"
#include "Framework/CSingleton.h"

namespace {

constexpr int kItemEffectZOrder = 5;
// Room for any shape: a whole grid of 8 x 7 and then some.
constexpr std::size_t kShapeRoom = 64;

}  // namespace

CPlayBoardBlitzItemBase::CPlayBoardBlitzItemBase()
{
    m_vecShape.reserve(kShapeRoom);
    m_vecShapeFar.reserve(kShapeRoom);
}

CPlayBoardBlitzItemBase::~CPlayBoardBlitzItemBase() = default;

void CPlayBoardBlitzItemBase::SetPlayBoard(CPlayBoard* const board)
{
    m_pPlayBoard = board;
}

CBlock* CPlayBoardBlitzItemBase::GetNearBlock(const int direction, const CBlock* const block) const
{
    return NearBlockOf(m_pPlayBoard, direction, block);
}

void CPlayBoardBlitzItemBase::InputAvoidList(CBlock* const block, std::vector<CBlock*>& list)
{
    // A linear search that keeps the first position of a block, so the order of discovery survives
    // repeated calls.
    if (std::find(list.begin(), list.end(), block) == list.end()) {
        list.push_back(block);
    }
}

void CPlayBoardBlitzItemBase::GetNearCrossBlock(CBlock* const block, std::vector<CBlock*>& list) const
{
    NearCrossBlockOf(m_pPlayBoard, block, list);
}

// The two lists must be different vectors, since appending to the one being walked would
// invalidate the loop.
void CPlayBoardBlitzItemBase::InputOriginList(std::vector<CBlock*>& out, const std::vector<CBlock*>& in)
{
    for (CBlock* const block : in) {
        // A block whose removal is already running is left out, so it is not started a second
        // time.
        if (block->GetState() != CBlock::eBLOCK_STATE_REMOVING) {
            out.push_back(block);
        }
    }
}

CBlock* CPlayBoardBlitzItemBase::NearBlockOf(const CPlayBoard* const board, const int direction,
                                             const CBlock* const block)
{
    if (board == nullptr || block == nullptr) {
        return nullptr;
    }
    int row = block->GetRow();
    int column = block->GetColumn();
    switch (direction) {
        case eDIRECTION_UP:
            ++row;
            break;
        case eDIRECTION_DOWN:
            --row;
            break;
        case eDIRECTION_LEFT:
            --column;
            break;
        case eDIRECTION_RIGHT:
            ++column;
            break;
        default:
            return nullptr;
    }
    // Row and column may be -1 or one past the end here; GetBlock does the range check.
    return board->GetBlock(row, column);  // null outside the grid
}

void CPlayBoardBlitzItemBase::NearCrossBlockOf(const CPlayBoard* const board, CBlock* const block,
                                               std::vector<CBlock*>& list)
{
    if (block == nullptr) {
        return;
    }
    // When GetDiamond passes a block taken from the list itself, this adds nothing and only the
    // neighbours can be new.
    InputAvoidList(block, list);
    for (const int direction : {eDIRECTION_UP, eDIRECTION_DOWN, eDIRECTION_LEFT, eDIRECTION_RIGHT}) {
        if (CBlock* const near = NearBlockOf(board, direction, block)) {
            InputAvoidList(near, list);
        }
    }
}

void CPlayBoardBlitzItemBase::GetDiamond(CBlock* const centre, const int radius,
                                         std::vector<CBlock*>& list) const
{
    list.clear();
    if (centre == nullptr) {
        return;
    }
    // Away from the edges the list grows from 1 block to 5 at radius 1 and 13 at radius 2; at an
    // edge the cells outside the grid are missing.
    list.push_back(centre);
    for (int ring = 0; ring < radius; ++ring) {
        // Every block of the smaller diamond, by index: the list grows while it is walked.
        const std::size_t inner = list.size();
        // Stopping at the old size makes each pass widen the diamond by exactly one step; blocks
        // found in this pass wait for the next.
        for (std::size_t i = 0; i < inner; ++i) {
            GetNearCrossBlock(list[i], list);
        }
    }
}

void CPlayBoardBlitzItemBase::AddChainBlocks(const std::vector<CBlock*>& chain, std::vector<CBlock*>& removal)
{
    for (CBlock* const block : chain) {
        InputAvoidList(block, removal);
    }
}

void CPlayBoardBlitzItemBase::ShowEffect(const int effectId, const engine::Point& position,
                                         const float stopTime) const
{
    CSingleton<CEffectManager>::GetSingleton()->CreateParticleEffect(m_pPlayBoard, effectId, position,
                                                                     kItemEffectZOrder, stopTime);
}
