/*
 * Blasts a diamond of blocks and the rest of the chain in a single step. The diamond is collected
 * first and the chain appended to it, then every block gets the same delay, so the order of the
 * list does not affect the timing. The shake and the effect take their times from the total
 * computed after the removal loop.
 */
#include "Board/CPlayBoardBlitzItemNuclear.h"

#include "Board/CBlock.h"
#include "Framework/CEffectManager.h"
#include "Framework/CSingleton.h"
#include "Framework/CSoundManager.h"

namespace {

constexpr int kRadius = 3;
constexpr float kDelayStep = 0.1f;
constexpr float kRemoveTime = 0.3f;
constexpr float kShakeStrength = 4.0f;

}  // namespace

CPlayBoardBlitzItemNuclear::~CPlayBoardBlitzItemNuclear() = default;

void CPlayBoardBlitzItemNuclear::CheckBlockRemove(CBlock* const itemBlock, std::vector<CBlock*>& chain,
                                                  std::vector<CBlock*>& removal, CPlayBoard::stConfig& config)
{
    std::vector<CBlock*>& shape = m_vecShape;
    GetDiamond(itemBlock, kRadius, shape);
    removal.clear();
    InputOriginList(removal, shape);
    AddChainBlocks(chain, removal);

    config.bDelayFromStep = false;
    config.fDelayStep = kDelayStep;
    config.fRemoveTime = kRemoveTime;
    // Everything goes at once, silently; the blast sounds once for all.
    for (CBlock* const block : removal) {
        block->Removing(config.fDelayStep, config.fRemoveTime, 0, CEffectManager::eEFFECT_ID_BOOM_NUCLEAR);
    }
    CSingleton<CSoundManager>::GetSingleton()->PlayEffect(CSoundManager::eSOUND_ID_ITEM_NUCLEAR);

    // Set outright, not added up per block, because the blocks share one delay: 0.1 + 0.3 = 0.4 s.
    config.fTotalDelay = config.fDelayStep + config.fRemoveTime;
    if (m_pPlayBoard != nullptr) {
        m_pPlayBoard->ShakeBoard(config.fTotalDelay, kShakeStrength);
    }
    // Subtracting the delay again leaves the removal time, 0.3 s.
    ShowEffect(CEffectManager::eEFFECT_ID_NUCLEAR, itemBlock->GetPosition(),
               config.fTotalDelay - config.fDelayStep);
}
