/*
 * Clears three board rows in one release. CheckBlockRemove picks the rows, sorts them, then for
 * each one gathers its blocks into the shared scratch vector, appends them to the removal list and
 * starts their removal one step later than the row before. The board shake comes last because it
 * needs the total delay that the row loop has built up.
 */
#include "Board/CPlayBoardBlitzItemLaser.h"

#include <algorithm>
#include <array>
#include <utility>

#include "Board/CBlock.h"
#include "Framework/CEffectManager.h"
#include "Framework/CSoundManager.h"
#include "Framework/UTIL.h"

namespace {

constexpr std::size_t kRowCount = 3;
constexpr float kDelayStep = 0.07f;
constexpr float kRemoveTime = 0.17f;
constexpr float kShakeStrength = 3.0f;
constexpr float kBeamX = 160.0f;  // the middle of the screen

}  // namespace

CPlayBoardBlitzItemLaser::~CPlayBoardBlitzItemLaser() = default;

void CPlayBoardBlitzItemLaser::CheckBlockRemove(CBlock* const itemBlock, std::vector<CBlock*>& /*chain*/,
                                                std::vector<CBlock*>& removal, CPlayBoard::stConfig& config)
{
    removal.clear();
    config.bDelayFromStep = false;
    if (m_pPlayBoard == nullptr) {
        return;
    }
    const int boardRows = m_pPlayBoard->GetRowCount();
    const int boardColumns = m_pPlayBoard->GetColumnCount();

    // The item's row and two more distinct rows, drawn again on a repeat (fewer on a board of fewer rows).
    std::array<int, kRowCount> rows{};
    // With zero rows this still gives 1, so the drawing loop is skipped and its modulo by
    // boardRows is not reached.
    const std::size_t rowCount = std::min(kRowCount, static_cast<std::size_t>(std::max(boardRows, 1)));
    std::size_t taken = 0;
    rows[taken++] = itemBlock->GetRow();
    while (taken < rowCount) {
        const int drawn = UTIL::GetRand100() % boardRows;
        if (std::find(rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(taken), drawn) ==
            rows.begin() + static_cast<std::ptrdiff_t>(taken)) {
            rows[taken++] = drawn;
        }
    }
    // Bottom row first, whatever the item's row.
    for (std::size_t i = 1; i < rowCount; ++i) {
        for (std::size_t j = i; j > 0 && rows[j - 1] > rows[j]; --j) {
            std::swap(rows[j - 1], rows[j]);
        }
    }

    config.fDelayStep = kDelayStep;
    config.fRemoveTime = kRemoveTime;
    const float step = config.fDelayStep;
    std::vector<CBlock*>& line = m_vecShape;
    for (std::size_t k = 0; k < rowCount; ++k) {
        const int row = rows[k];
        line.clear();
        for (int column = 0; column < boardColumns; ++column) {
            if (CBlock* const block = m_pPlayBoard->GetBlock(row, column)) {
                line.push_back(block);
            }
        }
        // Marks where this row's blocks begin in removal, so the loop below leaves earlier rows
        // alone and gives the sound to the row's first block. Rows 5, 2 and 7 are sorted to 2, 5
        // and 7 and start at 0, 0.07 and 0.14 s.
        const std::size_t first = removal.size();
        InputOriginList(removal, line);
        for (std::size_t j = first; j < removal.size(); ++j) {
            removal[j]->Removing(static_cast<float>(k) * step, config.fRemoveTime,
                                 j == first ? CSoundManager::eSOUND_ID_ITEM_LASER : 0,
                                 CEffectManager::eEFFECT_ID_BOOM_001);
        }
        // Adds to the total the caller passed in, 0.21 s over three rows. A row without blocks
        // still takes its step and shows its beam.
        config.fTotalDelay += step;
        ShowEffect(CEffectManager::eEFFECT_ID_LASER, engine::Point(kBeamX, m_pPlayBoard->GetRowHeight(row)),
                   config.fTotalDelay);
    }
    m_pPlayBoard->ShakeBoard(config.fTotalDelay, kShakeStrength);
}
