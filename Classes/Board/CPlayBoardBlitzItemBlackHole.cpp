/*
 * Removes a diamond of blocks around the item block together with the rest of the chain, one after
 * the other, while each block shrinks and flies to the centre. The position in the removal list
 * sets all the timing, so blocks near the centre go first and chain blocks outside the diamond
 * last.
 */
#include "Board/CPlayBoardBlitzItemBlackHole.h"

#include "Board/CBlock.h"
#include "Engine/actions/Actions.h"
#include "Framework/CEffectManager.h"
#include "Framework/CSoundManager.h"

namespace {

constexpr int kRadius = 2;
constexpr float kDelayStep = 0.08f;
constexpr float kRemoveTime = 0.03f;
constexpr float kShakeStrength = 2.0f;

}  // namespace

CPlayBoardBlitzItemBlackHole::~CPlayBoardBlitzItemBlackHole() = default;

void CPlayBoardBlitzItemBlackHole::CheckBlockRemove(CBlock* const itemBlock, std::vector<CBlock*>& chain,
                                                    std::vector<CBlock*>& removal,
                                                    CPlayBoard::stConfig& config)
{
    std::vector<CBlock*>& shape = m_vecShape;
    GetDiamond(itemBlock, kRadius, shape);
    // Emptied before the chain is read, so chain must be a separate list and not the board's own.
    removal.clear();
    InputOriginList(removal, shape);
    AddChainBlocks(chain, removal);

    // Cleared so that the total delay set below stands.
    config.bDelayFromStep = false;
    config.fDelayStep = kDelayStep;
    config.fRemoveTime = kRemoveTime;
    const float step = config.fDelayStep;
    const float pull = config.fRemoveTime;
    const engine::Point centre = itemBlock->GetPosition();

    for (std::size_t i = 0; i < removal.size(); ++i) {
        CBlock* const block = removal[i];
        const float index = static_cast<float>(i);
        block->Removing(index * step, pull, CSoundManager::eSOUND_ID_ITEM_BLACK_HOLE,
                        CEffectManager::eEFFECT_ID_BOOM_BLACKHOLE);
        if (block == itemBlock) {
            continue;
        }
        // Drawn into the hole after Removing (which stops every earlier action), so that block i reaches the
        // centre just as its removal starts at i x step.
        const float start = index * step - index * pull;
        const float duration = index * pull;
        block->RunAction(engine::Sequence::create(
            {engine::DelayTime::create(start), engine::MoveTo::create(duration, centre)}));
        block->RunAction(engine::Sequence::create(
            {engine::DelayTime::create(start), engine::ScaleTo::create(duration, 0.0f)}));
    }

    // The start time of the last removal: 13 blocks give 12 x 0.08 = 0.96 s, which the shake and
    // the particle effect also last.
    config.fTotalDelay = removal.empty() ? 0.0f : static_cast<float>(removal.size() - 1) * step;
    if (m_pPlayBoard != nullptr) {
        m_pPlayBoard->ShakeBoard(config.fTotalDelay, kShakeStrength);
    }
    ShowEffect(CEffectManager::eEFFECT_ID_BLACKHOLE, centre, config.fTotalDelay);
}
