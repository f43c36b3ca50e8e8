/*
 * Clears a three-column strip around the item block and drops a meteor effect down the middle of
 * it. CheckBlockRemove collects the strip from the top row down, appends the chain, then staggers
 * the removal by row. The total delay built up in that loop sets both the length of the shake and
 * the fall time of the effect, so those two calls must follow it.
 */
#include "Board/CPlayBoardBlitzItemMeteor.h"

#include <algorithm>

#include "Board/CBlock.h"
#include "Engine/actions/Actions.h"
#include "Framework/CEffectManager.h"
#include "Framework/CSingleton.h"
#include "Framework/CSoundManager.h"

namespace {

constexpr float kDelayStep = 0.05f;
constexpr float kRemoveTime = 0.1f;
constexpr float kShakeStrength = 4.0f;
constexpr int kEffectZOrder = 5;
constexpr float kFallFromY = 480.0f;  // the top of the screen
constexpr float kFallEarly = 0.15f;   // the meteor lands this long before the blocks start to fall

}  // namespace

CPlayBoardBlitzItemMeteor::~CPlayBoardBlitzItemMeteor() = default;

void CPlayBoardBlitzItemMeteor::CheckBlockRemove(CBlock* const itemBlock, std::vector<CBlock*>& chain,
                                                 std::vector<CBlock*>& removal, CPlayBoard::stConfig& config)
{
    removal.clear();
    config.bDelayFromStep = false;
    if (m_pPlayBoard == nullptr) {
        return;
    }
    const int itemColumn = itemBlock->GetColumn();
    std::vector<CBlock*>& shape = m_vecShape;
    shape.clear();
    for (int row = m_pPlayBoard->GetRowCount() - 1; row >= 0; --row) {
        // At the board's edge one of these columns lies outside the grid; a null from GetBlock is
        // skipped.
        for (int column = itemColumn - 1; column <= itemColumn + 1; ++column) {
            if (CBlock* const block = m_pPlayBoard->GetBlock(row, column)) {
                shape.push_back(block);
            }
        }
    }
    InputOriginList(removal, shape);
    AddChainBlocks(chain, removal);

    config.fDelayStep = kDelayStep;
    config.fRemoveTime = kRemoveTime;
    const float step = config.fDelayStep;
    // The first block opens the first row: it sounds, and every row, the first included, adds one step to
    // the total delay.
    int rowIndex = -1;
    int lastRow = 0;
    for (std::size_t i = 0; i < removal.size(); ++i) {
        CBlock* const block = removal[i];
        int sound = 0;
        // A change of row opens a new step, so this counts row changes and not distinct rows.
        // Blocks in rows 7, 7, 7, 6 get the indexes 0, 0, 0, 1, and chain blocks added at the end
        // open further steps whenever their row differs from the previous block's.
        if (i == 0 || block->GetRow() != lastRow) {
            ++rowIndex;
            lastRow = block->GetRow();
            sound = CSoundManager::eSOUND_ID_ITEM_METEOR;
            config.fTotalDelay += step;
        }
        block->Removing(static_cast<float>(rowIndex) * step, config.fRemoveTime, sound,
                        CEffectManager::eEFFECT_ID_BOOM_METEOR);
    }

    m_pPlayBoard->ShakeBoard(config.fTotalDelay, kShakeStrength);
    const float x = itemBlock->GetPosition().x;
    // Eight steps give a total of 0.4 s and a fall of 0.25 s. With three steps or fewer the
    // difference is zero or less, and max keeps the duration from going negative.
    CSingleton<CEffectManager>::GetSingleton()->CreateActionParticleEffect(
        m_pPlayBoard, CEffectManager::eEFFECT_ID_METEOR, engine::Point(x, kFallFromY),
        engine::MoveTo::create(std::max(config.fTotalDelay - kFallEarly, 0.0f), engine::Point(x, 0.0f)),
        kEffectZOrder, config.fTotalDelay);
}
