#include "Board/CPlayBoardBlitzItemPaint.h"

#include <algorithm>

#include "Board/CBlock.h"

namespace {

constexpr float kFlipTime = 0.07f;

void Without(std::vector<CBlock*>& list, const CBlock* const block)
{
    list.erase(std::remove(list.begin(), list.end(), block), list.end());
}

}  // namespace

CPlayBoardBlitzItemPaint::~CPlayBoardBlitzItemPaint() = default;

void CPlayBoardBlitzItemPaint::CheckBlockRemove(CBlock* const itemBlock, std::vector<CBlock*>& /*chain*/,
                                                std::vector<CBlock*>& removal, CPlayBoard::stConfig& config)
{
    config.bDelayFromStep = false;
    // Nothing is removed, so the board drops nothing and the release scores nothing.
    for (CBlock* const block : removal) {
        block->Reset();
    }
    removal.clear();

    const int colour = itemBlock->GetColor();
    std::vector<CBlock*>& near = m_vecShape;  // distance 1
    near.clear();
    GetNearCrossBlock(itemBlock, near);
    std::vector<CBlock*>& far = m_vecShapeFar;  // distance 2, once the nearer blocks are taken out
    far.assign(near.begin(), near.end());
    for (std::size_t i = 0; i < near.size(); ++i) {
        GetNearCrossBlock(near[i], far);
    }
    Without(near, itemBlock);
    Without(far, itemBlock);
    for (const CBlock* const block : near) {
        Without(far, block);
    }

    // The item is used up; items and bombs on the painted blocks are lost with it.
    itemBlock->RemoveBlockItem();
    itemBlock->ChangeBlockByIDAndFlip(colour, 0.0f, kFlipTime);
    for (CBlock* const block : near) {
        block->RemoveBlockItem();
        block->ChangeBlockByIDAndFlip(colour, kFlipTime, kFlipTime);
    }
    for (CBlock* const block : far) {
        block->RemoveBlockItem();
        block->ChangeBlockByIDAndFlip(colour, 2.0f * kFlipTime, kFlipTime);
    }
}
