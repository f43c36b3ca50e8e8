// CPlayBoard: what follows a release (removal, drop, refill), the hint and the remix.
#include <algorithm>

#include "Board/CBlock.h"
#include "Board/CPlayBoard.h"
#include "Board/CPlayBoardRule.h"
#include "Framework/UTIL.h"

namespace {

constexpr float kHintAfterRelease = 1.5f;
constexpr float kHintShake = 0.1f;
constexpr int kMinGroup = 3;

}  // namespace

void CPlayBoard::Update(const float dt)
{
    if (m_pRule != nullptr) {
        m_pRule->Update(dt);
    }
    if (!m_bHintPending || m_nHintEnable != 1) {
        return;
    }
    if (m_fHintTimer >= 0.0f) {
        m_fHintTimer -= dt;
    }
    // The hint fires in the frame in which its timer goes below 0.
    if (m_fHintTimer < 0.0f) {
        if (!DisplayFocusBlock() && m_pRule != nullptr) {
            m_pRule->NoMoves();
        }
        m_bHintPending = false;
    }
}

void CPlayBoard::RemoveBlocks(const std::vector<CBlock*>& list)
{
    // Once the loss is decided nothing is removed or scored.
    if (m_pRule != nullptr && m_pRule->IsBoardLocked()) {
        return;
    }
    // A removal that removes nothing never scores the one before it again.
    m_nRemoveCount = 0;
    m_nSelectCount = 0;
    if (&list != &m_vecSelectBlock) {
        m_vecSelectBlock.assign(list.begin(), list.end());
    }
    m_stConfig = m_stTemplateConfig;
    m_nSelectCount = static_cast<int>(m_vecSelectBlock.size());

    if (m_vecSelectBlock.size() >= kMinGroup) {
        int type = CBlock::eBLOCK_TYPE_NORMAL;
        int count = 0;
        if (m_pRule != nullptr) {
            m_pRule->CheckBlockRemove(m_vecSelectBlock, m_stConfig);
            type = m_pRule->GetCreateBlockType(false);
            count = m_pRule->GetCreateBlockTypeCount();
        }
        BlockRemoveAndDown(m_stConfig, type, count);
        if (m_pRule != nullptr) {
            m_pRule->BlockRemoveAndDownEnd();
        }
    } else {
        for (CBlock* const block : m_vecSelectBlock) {
            block->Reset();
        }
    }

    if (m_pRule != nullptr) {
        m_pRule->RemoveBlocks();
    }
    m_fHintTimer = m_stConfig.fTotalDelay + kHintAfterRelease;
    m_bHintPending = true;
    m_vecSelectBlock.clear();
    RemoveAllBlockBackEffects();
    ResetFocusBlocks();
}

void CPlayBoard::BlockRemoveAndDown(stConfig& config, const int type, const int count)
{
    const std::vector<CBlock*>& list = m_vecSelectBlock;
    if (list.empty()) {
        return;
    }
    m_nRemoveCount = static_cast<int>(list.size());
    m_ptLastRemove = list.back()->GetPosition();
    if (config.bDelayFromStep) {
        config.fTotalDelay = config.fDelayStep * static_cast<float>(list.size() - 1);
    }

    GetSelectedLastBlockList(list, m_vecLowestBlock);
    const std::vector<CBlock*>& columns = m_vecLowestBlock;
    if (columns.empty()) {
        return;
    }

    // Distinct positions in `columns`, drawn again on a repeat.
    m_vecSpecialColumn.clear();
    const int columnCount = static_cast<int>(columns.size());
    const int specials = std::min(std::max(count, 0), columnCount);
    while (static_cast<int>(m_vecSpecialColumn.size()) < specials) {
        const int drawn = UTIL::GetRand100() % columnCount;
        if (std::find(m_vecSpecialColumn.begin(), m_vecSpecialColumn.end(), drawn) ==
            m_vecSpecialColumn.end()) {
            m_vecSpecialColumn.push_back(drawn);
        }
    }

    int dropIndex = 0;
    for (int entry = 0; entry < columnCount; ++entry) {
        CBlock* const lowest = columns[static_cast<std::size_t>(entry)];
        const int column = lowest->GetColumn();
        if (config.bSingleSound) {
            dropIndex = 0;  // every column falls at the same time
        }
        int freeRow = lowest->GetRow();
        m_vecColumnRemoved.clear();
        m_vecColumnRemoved.push_back(lowest);
        for (int row = freeRow + 1; row < m_nRow; ++row) {
            CBlock* const block = m_vecGrid[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
            const int state = block->GetState();
            if (state == CBlock::eBLOCK_STATE_IDLE || state == CBlock::eBLOCK_STATE_DOWN ||
                state == CBlock::eBLOCK_STATE_FLIP) {
                block->MoveDown(config.fTotalDelay, dropIndex, freeRow,
                                m_vecRowHeight[static_cast<std::size_t>(freeRow)], m_nRow - freeRow,
                                config.bFall);
                m_vecGrid[static_cast<std::size_t>(freeRow)][static_cast<std::size_t>(column)] = block;
                ++freeRow;
                ++dropIndex;
            } else {
                // Removed with this list, or passed over: either way a hole that a new block fills, so
                // every cell up to the top is written and no block is ever left in two places.
                m_vecColumnRemoved.push_back(block);
            }
        }
        const bool special = std::find(m_vecSpecialColumn.begin(), m_vecSpecialColumn.end(), entry) !=
                             m_vecSpecialColumn.end();
        InputNewBlock(dropIndex, freeRow, m_vecColumnRemoved, special ? type : CBlock::eBLOCK_TYPE_NORMAL,
                      config);
    }
}

std::vector<CBlock*> CPlayBoard::GetSelectedLastBlockList(const std::vector<CBlock*>& list) const
{
    std::vector<CBlock*> lowest;
    GetSelectedLastBlockList(list, lowest);
    return lowest;
}

void CPlayBoard::GetSelectedLastBlockList(const std::vector<CBlock*>& list, std::vector<CBlock*>& lowest) const
{
    lowest.assign(static_cast<std::size_t>(std::max(m_nColumn, 0)), nullptr);
    for (CBlock* const block : list) {
        // Only blocks that stand in their own cell can open a gap.
        if (GetBlock(block->GetRow(), block->GetColumn()) != block) {
            continue;
        }
        CBlock*& slot = lowest[static_cast<std::size_t>(block->GetColumn())];
        if (slot == nullptr || block->GetRow() < slot->GetRow()) {
            slot = block;
        }
    }
    lowest.erase(std::remove(lowest.begin(), lowest.end(), nullptr), lowest.end());
}

void CPlayBoard::InputNewBlock(int& dropIndex, int& freeRow, const std::vector<CBlock*>& removed,
                               const int type, const stConfig& config)
{
    const int count = static_cast<int>(removed.size());
    if (count == 0) {
        return;
    }
    const int column = removed.front()->GetColumn();
    const float x = GetColumnX(column);
    // In a column that gets 3 or more new blocks the special one is never among the lowest two.
    const int low = count > 2 ? 2 : 0;
    const int itemPosition = UTIL::GetRand100() % (count - low) + low;

    for (int i = 0; i < count && freeRow < m_nRow; ++i) {
        CBlock* const gone = removed[static_cast<std::size_t>(i)];
        // A block joins the queue once, however it came to be passed over.
        if (!IsInSpareQueue(gone)) {
            m_vecSpareBlock.push_back(gone);
        }
        if (m_vecSpareBlock.empty()) {
            break;
        }
        CBlock* const block = m_vecSpareBlock.front();
        m_vecSpareBlock.erase(m_vecSpareBlock.begin());

        block->Reset();
        // An overlay left from a removal that never finished goes with it.
        block->RemoveBlockItem();
        block->ChangeBlockByID(GetNewBlockID(m_stTemplateConfig.nColorCount));
        if (i == itemPosition) {
            block->CreateBlockItem(type);
        }
        block->SetOpacity(0);
        block->SetRow(freeRow);
        block->SetColumn(column);
        block->SetPosition(engine::Point(x, GetBlockCreateStartPosY()));
        block->MoveDown(config.fTotalDelay, dropIndex, freeRow,
                        m_vecRowHeight[static_cast<std::size_t>(freeRow)], m_nRow - freeRow, config.bFall);
        m_vecGrid[static_cast<std::size_t>(freeRow)][static_cast<std::size_t>(column)] = block;
        ++freeRow;
        ++dropIndex;
    }
}

// ---------------------------------------------------------------- groups and the hint

void CPlayBoard::CheckSameBlock(CBlock* const block, std::vector<CBlock*>& group, VisitedMap& visited) const
{
    if (block == nullptr || GetBlock(block->GetRow(), block->GetColumn()) != block) {
        return;
    }
    const int row = block->GetRow();
    const int column = block->GetColumn();
    const int neighbours[4][2] = {{row + 1, column}, {row - 1, column}, {row, column - 1}, {row, column + 1}};
    for (const auto& cell : neighbours) {
        CBlock* const next = GetBlock(cell[0], cell[1]);
        if (next == nullptr) {
            continue;
        }
        const auto r = static_cast<std::size_t>(cell[0]);
        const auto c = static_cast<std::size_t>(cell[1]);
        // Checked again after each deeper search, so a block joins its group once.
        if (r >= visited.size() || c >= visited[r].size() || visited[r][c]) {
            continue;
        }
        if (next->GetColor() != block->GetColor() || next->IsBomb()) {
            continue;
        }
        group.push_back(next);
        visited[r][c] = true;
        CheckSameBlock(next, group, visited);
    }
}

bool CPlayBoard::DisplayFocusBlock()
{
    if (!m_vecFocusBlock.empty()) {
        return true;
    }
    ClearVisited(m_mapVisited);
    m_vecGroupBlocks.clear();
    m_vecGroupStart.clear();
    for (CBlock* const block : m_vecAllBlock) {
        if (block->GetState() != CBlock::eBLOCK_STATE_IDLE ||
            GetBlock(block->GetRow(), block->GetColumn()) != block) {
            continue;
        }
        const auto r = static_cast<std::size_t>(block->GetRow());
        const auto c = static_cast<std::size_t>(block->GetColumn());
        if (m_mapVisited[r][c]) {
            continue;
        }
        m_mapVisited[r][c] = true;
        m_vecGroup.clear();
        m_vecGroup.push_back(block);
        CheckSameBlock(block, m_vecGroup, m_mapVisited);
        if (m_vecGroup.size() >= kMinGroup) {
            m_vecGroupStart.push_back(m_vecGroupBlocks.size());
            m_vecGroupBlocks.insert(m_vecGroupBlocks.end(), m_vecGroup.begin(), m_vecGroup.end());
        }
    }
    if (m_vecGroupStart.empty()) {
        return false;
    }
    const std::size_t picked = static_cast<std::size_t>(UTIL::GetRand100()) % m_vecGroupStart.size();
    const std::size_t begin = m_vecGroupStart[picked];
    const std::size_t end =
        picked + 1 < m_vecGroupStart.size() ? m_vecGroupStart[picked + 1] : m_vecGroupBlocks.size();
    for (std::size_t i = begin; i < end; ++i) {
        CBlock* const block = m_vecGroupBlocks[i];
        // A shake stops every action: a block that is not idle keeps its fall, removal or flip.
        if (block->GetState() == CBlock::eBLOCK_STATE_IDLE) {
            block->Shake(kHintShake);
            m_vecFocusBlock.push_back(block);
        }
    }
    return true;
}

bool CPlayBoard::CheckFocusBlock()
{
    // The hint's blocks are let go properly, so none is left shaking outside the hint list.
    ResetFocusBlocks();
    ClearVisited(m_mapVisited);
    for (CBlock* const block : m_vecAllBlock) {
        const int state = block->GetState();
        if ((state != CBlock::eBLOCK_STATE_IDLE && state != CBlock::eBLOCK_STATE_DOWN &&
             state != CBlock::eBLOCK_STATE_FLIP) ||
            block->IsBomb() || GetBlock(block->GetRow(), block->GetColumn()) != block) {
            continue;
        }
        const auto r = static_cast<std::size_t>(block->GetRow());
        const auto c = static_cast<std::size_t>(block->GetColumn());
        if (m_mapVisited[r][c]) {
            continue;
        }
        m_mapVisited[r][c] = true;
        m_vecGroup.clear();
        m_vecGroup.push_back(block);
        CheckSameBlock(block, m_vecGroup, m_mapVisited);
        if (m_vecGroup.size() >= kMinGroup) {
            return true;
        }
    }
    return false;
}

// ---------------------------------------------------------------- remix

void CPlayBoard::RemixBlocks()
{
    // A chain in progress and a shown hint end here: every grid block is about to be reset.
    if (!m_vecSelectBlock.empty()) {
        CancelSelectBlocks();
    }
    ResetFocusBlocks();
    if (m_nRow <= 0 || m_nColumn <= 0) {
        return;
    }

    const int specialType =
        m_pRule != nullptr ? m_pRule->GetCreateBlockType(true) : CBlock::eBLOCK_TYPE_NORMAL;
    const int specialColumn = UTIL::GetRand100() % m_nColumn;
    // Never in the two bottom rows (a board of two rows or fewer has no other place).
    const int specialRow = m_nRow > 2 ? UTIL::GetRand100() % (m_nRow - 2) + 2 : UTIL::GetRand100() % m_nRow;
    const float startY = GetBlockCreateStartPosY();

    for (int c = 0; c < m_nColumn; ++c) {
        for (int r = 0; r < m_nRow; ++r) {
            CBlock* const block = m_vecGrid[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
            block->Reset();
            block->RemoveBlockItem();
            block->ChangeBlockByID(GetNewBlockID(m_stTemplateConfig.nColorCount));
            if (c == specialColumn && r == specialRow) {
                block->CreateBlockItem(specialType);
            }
            block->SetColumn(c);
            block->SetPosition(engine::Point(GetColumnX(c), startY));
            block->SetOpacity(0);
            block->MoveDown(0.0f, r + m_nRow * c, r, m_vecRowHeight[static_cast<std::size_t>(r)], m_nRow - r,
                            false);
        }
    }
}
