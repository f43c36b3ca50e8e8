/*
 * Runs a game in which bombs count down among the blocks and are scored by bringing them to the
 * bottom. CheckBlockRemove collects the bombs a chain frees and sums their worth, and GetNowScore
 * turns that into points, reports it and sets the difficulty. New bombs either fall in through
 * GetCreateBlockType or are made from resting blocks by CreateBomb once the board has settled; the
 * two share one count per turn. Update watches for an expired bomb, starts the chain of explosions
 * and ends the game when its wait has run out.
 */
#include "Board/CPlayBoardBombRule.h"

#include <algorithm>

#include "Board/CBlock.h"
#include "Board/CPlayBoard.h"
#include "Board/CPlayBoardBombRuleDelegate.h"
#include "Framework/UTIL.h"
#include "Scenes/PlayScene/CPlayLayer.h"

namespace {

// Room for every block a board owns (56 on the grid and 50 spares), so the scans never grow.
constexpr std::size_t kScratchSize = 128;
constexpr std::size_t kMaxColumns = 16;

constexpr int kBombScore = 500;
constexpr int kGoldBombScore = 1000;
constexpr int kMaxMultiple = 10;
constexpr int kMaxBombs = 10;
constexpr int kUpperHalfRow = 4;
constexpr int kFallInChance = 50;  // a draw of 0 to 99 up to this lets the bomb fall in with the new blocks
constexpr float kBottomY = 20.0f;

constexpr float kBombRemoveTime = 0.15f;
constexpr float kFlipStep = 0.07f;
constexpr float kAddedBombTime = 11.0f;

// The explosion chain: the first bomb swells for 1 s and shakes for 1 s; the others follow 0.2 s apart.
constexpr float kFirstBoomDuration = 1.0f;
constexpr float kFirstBoomScale = 2.0f;
constexpr float kOtherBoomDelay = 1.8f;
constexpr float kOtherBoomStep = 0.2f;
constexpr float kOtherBoomDuration = 0.3f;
constexpr float kOtherBoomScale = 1.5f;
constexpr int kBoomSound = 4;
constexpr int kBoomEffect = 8;

// The item ids this rule acts on; ActiveBombItem ignores others.
constexpr int kItemPaint = 3;
constexpr int kItemTime = 6;
constexpr int kItemFreeze = 8;
constexpr int kItemGold = 9;
constexpr int kItemRemove = 10;

bool IsGold(const CBlock* const block)
{
    return block->GetItemType() == CBlock::eBLOCK_TYPE_GOLD_BOMB;
}

bool IsFrozen(const CBlock* const block)
{
    return block->GetBombState() == CBlock::eBOMB_STATE_FROZEN;
}

}  // namespace

CPlayBoardBombRule::CPlayBoardBombRule()
{
    m_vecBombRemoveInfo.reserve(kMaxColumns);
    m_vecCandidate.reserve(kScratchSize);
    m_vecChosen.reserve(kScratchSize);
    m_vecItemBlocks.reserve(kScratchSize);
    m_vecCollectedBombs.reserve(kScratchSize);
}

CPlayBoardBombRule::~CPlayBoardBombRule() = default;

void CPlayBoardBombRule::Init() {}

void CPlayBoardBombRule::Start() {}

void CPlayBoardBombRule::SetPlayBoardImpl() {}

void CPlayBoardBombRule::CheckBlockRemove(std::vector<CBlock*>& list, CPlayBoard::stConfig& config)
{
    m_nRemoveBombCount = 0;
    m_nBombSum = 0;
    // Emptied by GetNowScore; a removal never scores the bombs of an earlier one.
    m_vecBombRemoveInfo.clear();
    if (m_pPlayBoard == nullptr) {
        return;
    }
    const CPlayBoard& board = *m_pPlayBoard;

    // The bombs a chain carries out: above each of its bottom-row blocks, up to the first block that is
    // neither a bomb nor in the chain.
    m_vecCollectedBombs.clear();
    // With chain blocks in rows 0 and 1, bombs in rows 2 and 3 and a plain block in row 4, both
    // bombs are collected. A column has a single row 0 block, so a chain without duplicates
    // collects no bomb twice.
    for (const CBlock* const chained : list) {
        if (chained->GetRow() != 0) {
            continue;
        }
        for (int row = 1; row < board.GetRowCount(); ++row) {
            CBlock* const above = board.GetBlock(row, chained->GetColumn());
            if (above == nullptr) {
                break;
            }
            if (above->IsBomb()) {
                m_vecCollectedBombs.push_back(above);
            } else if (std::find(list.begin(), list.end(), above) == list.end()) {
                break;
            }
        }
    }

    int sound = 1;
    for (std::size_t j = 0; j < list.size(); ++j) {
        list[j]->Removing(static_cast<float>(j) * config.fDelayStep, config.fRemoveTime, sound, 1);
        // After the first block the sound is 0, which also silences the bombs removed below.
        if (config.bSingleSound) {
            sound = 0;
        }
    }
    // The bombs start after the total delay and not within the chain's stagger. They join the list
    // so that the scoring loop below finds them.
    for (CBlock* const bomb : m_vecCollectedBombs) {
        bomb->Removing(config.fTotalDelay, kBombRemoveTime, sound, 1);
        list.push_back(bomb);
    }

    for (const CBlock* const block : list) {
        if (!block->IsBomb()) {
            continue;
        }
        const float x = block->GetPosition().x;
        // Bombs count as one column when their x positions are exactly equal.
        auto info = std::find_if(m_vecBombRemoveInfo.begin(), m_vecBombRemoveInfo.end(),
                                 [x](const stBombRemoveInfo& each) { return each.ptPosition.x == x; });
        if (info == m_vecBombRemoveInfo.end()) {
            m_vecBombRemoveInfo.push_back({engine::Point(x, kBottomY), 0});
            info = m_vecBombRemoveInfo.end() - 1;
        }
        info->nScore += IsGold(block) ? kGoldBombScore : kBombScore;
        ++m_nRemoveBombCount;
        // Each further bomb of a column is worth more than the one below it.
        m_nBombSum += info->nScore;
    }
}

// More than a getter: it sets the bomb count and bomb time for coming turns, calls the delegate
// and empties the per-column list. A second call for the same removal would return the same score
// but report no bombs.
int CPlayBoardBombRule::GetNowScore()
{
    // The game gets harder from the total reached before this removal.
    const int total = m_nTotalScore;
    // The tests run from the highest limit down, and a limit itself still belongs to the easier
    // stage: a total of 300000 gives a bomb time of 11, and 300001 gives 8 with two bombs per
    // turn.
    if (total > 400000) {
        m_nBombsPerTurn = 3;
    } else if (total > 300000) {
        m_nBombsPerTurn = 2;
    }
    if (total > 300000) {
        m_nBombTime = 8;
    } else if (total > 250000) {
        m_nBombTime = 11;
    } else if (total > 170000) {
        m_nBombTime = 16;
    } else if (total > 12000) {
        m_nBombTime = 21;
    } else {
        m_nBombTime = 61;
    }

    const int multiple = std::min(m_nRemoveBombCount, kMaxMultiple);
    // Three plain bombs in one column score 3 x 3000 = 9000. From the tenth bomb on the multiple
    // stays at 10, while RemoveBomb is still told the full count.
    const int score = multiple * m_nBombSum;
    auto* const delegate = dynamic_cast<CPlayBoardBombRuleDelegate*>(m_pDelegate);
    if (delegate != nullptr) {
        delegate->UpdateMultiple(multiple);
        for (const stBombRemoveInfo& info : m_vecBombRemoveInfo) {
            delegate->RemoveBomb(info.ptPosition, info.nScore, m_nRemoveBombCount);
        }
    }
    m_vecBombRemoveInfo.clear();
    return score;
}

int CPlayBoardBombRule::GetCreateBlockType(const bool force)
{
    // Sets the turn's quota. A bomb that falls in uses up one, and CreateBomb makes the rest
    // later.
    m_nCreateBombCount = m_nBombsPerTurn;
    const int drawn = UTIL::GetRand100();
    int type = CBlock::eBLOCK_TYPE_NORMAL;

    // Without an idle block on the grid CreateBomb would have nothing to turn into a bomb, so in
    // that case the bomb must fall in.
    bool anyIdle = false;
    if (m_pPlayBoard != nullptr) {
        for (const CBlock* const block : m_pPlayBoard->GetAllBlocks()) {
            if (block->GetState() == CBlock::eBLOCK_STATE_IDLE && IsOnGrid(block)) {
                anyIdle = true;
                break;
            }
        }
    }
    if (drawn <= kFallInChance || force || !anyIdle) {
        --m_nCreateBombCount;
        type = GetBombType();
    }
    // At ten bombs this overrides even a forced bomb. The flag also stops CreateBomb for the rest
    // of the turn.
    if (CountBombs() >= kMaxBombs) {
        m_bTooManyBombs = true;
        type = CBlock::eBLOCK_TYPE_NORMAL;
    }
    return type;
}

int CPlayBoardBombRule::GetCreateBlockTypeCount()
{
    return 1;
}

// The flag is cleared after CreateBomb, which still has to see it for the turn that is ending.
void CPlayBoardBombRule::BlockRemoveAndDownEnd()
{
    CreateBomb();
    m_bTooManyBombs = false;
}

void CPlayBoardBombRule::RemoveBlocks()
{
    CPlayBoardRule::RemoveBlocks();
    CheckNoMove();
}

void CPlayBoardBombRule::SetPause(const bool pause)
{
    // Stored before the board is checked, so IsBombPaused and Update follow the pause even without
    // a board.
    m_bPause = pause;
    if (m_pPlayBoard == nullptr) {
        return;
    }
    // Every bomb the board owns, also one off the grid: it may come back before its count-down is reset.
    for (CBlock* const block : m_pPlayBoard->GetAllBlocks()) {
        if (block->IsBomb()) {
            block->SetPause(pause);
        }
    }
}

void CPlayBoardBombRule::Update(const float dt)
{
    // The shared update runs even while the bombs are paused or the game is ending.
    CPlayBoardRule::Update(dt);
    if (m_bGameOverSent || m_bPause || m_pPlayBoard == nullptr) {
        return;
    }
    if (m_bEnding) {
        m_fGameOverWait -= dt;
        if (m_fGameOverWait < 0.0f) {
            // Set before the owner is told, so GameOver is called once: later frames leave at the
            // first test.
            m_bGameOverSent = true;
            if (m_pPlayBoard->m_pOwner != nullptr) {
                m_pPlayBoard->m_pOwner->GameOver();
            }
        }
        return;
    }
    for (CBlock* const block : m_pPlayBoard->GetAllBlocks()) {
        if (block->IsBomb() && block->IsExplode() && block->GetState() != CBlock::eBLOCK_STATE_REMOVING &&
            IsOnGrid(block)) {
            StartExplosion(block);
            // One expired bomb is enough, since StartExplosion takes the other bombs on the grid
            // along with it.
            return;
        }
    }
}

float CPlayBoardBombRule::GetBombTime() const
{
    return static_cast<float>(m_nBombTime);
}

bool CPlayBoardBombRule::IsBombPaused() const
{
    return m_bPause;
}

bool CPlayBoardBombRule::IsBoardLocked() const
{
    return m_bEnding || m_bGameOverSent;
}

int CPlayBoardBombRule::GetBombType() const
{
    return CBlock::eBLOCK_TYPE_BOMB;
}

void CPlayBoardBombRule::CheckNoMove()
{
    if (m_pPlayBoard != nullptr && !m_pPlayBoard->CheckFocusBlock()) {
        NoMoves();
    }
}

void CPlayBoardBombRule::CreateBomb()
{
    // A count of zero means that the turn's bombs have already fallen in or been made.
    if (m_bTooManyBombs || m_nCreateBombCount <= 0 || m_pPlayBoard == nullptr) {
        return;
    }
    m_vecCandidate.clear();
    for (CBlock* const block : m_pPlayBoard->GetAllBlocks()) {
        if (block->GetState() == CBlock::eBLOCK_STATE_IDLE && !block->IsBomb() &&
            block->GetRow() >= kUpperHalfRow && IsOnGrid(block)) {
            m_vecCandidate.push_back(block);
        }
    }
    if (m_vecCandidate.empty()) {
        return;
    }
    const int candidates = static_cast<int>(m_vecCandidate.size());
    // Without this limit the drawing loop below could not end, as it would look for more distinct
    // blocks than there are. When the two are equal, every candidate is taken without drawing.
    m_nCreateBombCount = std::min(m_nCreateBombCount, candidates);
    m_vecChosen.clear();
    if (m_nCreateBombCount == candidates) {
        m_vecChosen = m_vecCandidate;
        m_nCreateBombCount = 0;
    } else {
        while (m_nCreateBombCount > 0) {
            CBlock* const drawn = m_vecCandidate[static_cast<std::size_t>(UTIL::GetRand1000() % candidates)];
            // A block drawn twice is not counted, so the loop goes on until the wanted number of
            // different blocks is found.
            if (std::find(m_vecChosen.begin(), m_vecChosen.end(), drawn) == m_vecChosen.end()) {
                m_vecChosen.push_back(drawn);
                --m_nCreateBombCount;
            }
        }
    }
    // In candidate order, whatever order they were drawn in.
    for (CBlock* const block : m_vecCandidate) {
        if (std::find(m_vecChosen.begin(), m_vecChosen.end(), block) != m_vecChosen.end()) {
            block->ChangeBombType(GetBombType(), kFlipStep);
        }
    }
}

void CPlayBoardBombRule::ActiveBombItem(const int itemId)
{
    if (m_pPlayBoard == nullptr || IsBoardLocked()) {
        return;
    }
    if (itemId != kItemPaint && itemId != kItemTime && itemId != kItemFreeze && itemId != kItemGold &&
        itemId != kItemRemove) {
        return;
    }
    // A chain being drawn would otherwise stay selected under the item, or be recoloured, removed or turned
    // into bombs by it.
    m_pPlayBoard->CancelSelectBlocks();
    // Collected after the selection is cancelled, since just idle blocks qualify. The colour
    // returned is used by the paint item alone.
    const int paintColour = CollectItemBlocks(itemId);
    if (m_vecItemBlocks.empty()) {
        return;
    }
    switch (itemId) {
        case kItemPaint:
            for (CBlock* const block : m_vecItemBlocks) {
                block->RemoveBlockItem();
                block->ChangeBlockByIDAndFlip(paintColour, 0.0f, kFlipStep);
            }
            break;
        case kItemTime:
            for (CBlock* const bomb : m_vecItemBlocks) {
                // Frozen and gold bombs are left out here, as in the two bomb items below.
                if (!IsFrozen(bomb) && !IsGold(bomb)) {
                    bomb->AddBombTime(kAddedBombTime);
                }
            }
            break;
        case kItemFreeze:
            // The count may be zero from the last turn, which would make CreateBomb return at
            // once. The new bombs take the place of plain blocks, so the board is checked for a
            // remaining move afterwards.
            m_nCreateBombCount = m_nBombsPerTurn;
            for (CBlock* const bomb : m_vecItemBlocks) {
                if (!IsFrozen(bomb) && !IsGold(bomb)) {
                    bomb->RemoveBombTime(kFlipStep);
                }
            }
            CreateBomb();
            CheckNoMove();
            break;
        case kItemGold:
            for (CBlock* const bomb : m_vecItemBlocks) {
                if (!IsFrozen(bomb) && !IsGold(bomb)) {
                    bomb->ChangeBombType(CBlock::eBLOCK_TYPE_GOLD_BOMB, kFlipStep);
                }
            }
            break;
        case kItemRemove:
            m_pPlayBoard->RemoveBlocks(m_vecItemBlocks);
            break;
        default:
            break;
    }
}

// Fills m_vecItemBlocks with what the item acts on: idle blocks of one drawn colour for paint and
// remove, idle bombs for the rest. The result is the colour to paint with, or 0 where there is
// none.
int CPlayBoardBombRule::CollectItemBlocks(const int itemId)
{
    m_vecItemBlocks.clear();
    const CPlayBoard& board = *m_pPlayBoard;
    if (itemId == kItemPaint || itemId == kItemRemove) {
        const std::vector<int>& colours = board.GetBlockIDList();
        if (colours.empty()) {
            return 0;
        }
        // Kept within the list, so both picks are colours of it.
        const int count =
            std::clamp(board.m_stTemplateConfig.nColorCount, 1, static_cast<int>(colours.size()));
        const int drawn = UTIL::GetRand100() % count;
        const int colourX = colours[static_cast<std::size_t>(drawn)];
        // The second colour mirrors the first within the list, so one draw gives both: with six
        // colours, index 1 pairs with index 4.
        const int colourY = colours[static_cast<std::size_t>(count - 1 - drawn)];
        for (CBlock* const block : board.GetAllBlocks()) {
            if (block->GetState() == CBlock::eBLOCK_STATE_IDLE && !block->IsBomb() &&
                block->GetColor() == colourX && IsOnGrid(block)) {
                m_vecItemBlocks.push_back(block);
            }
        }
        return colourY;
    }
    for (CBlock* const block : board.GetAllBlocks()) {
        if (block->GetState() == CBlock::eBLOCK_STATE_IDLE && block->IsBomb() && IsOnGrid(block)) {
            m_vecItemBlocks.push_back(block);
        }
    }
    return 0;
}

// Requires a board, which Update has checked. The first bomb takes 2 s, and the next one starts at
// 1.8 s, just before it is done.
void CPlayBoardBombRule::StartExplosion(CBlock* const first)
{
    first->StopUpdate();
    first->Boom(0.0f, kFirstBoomDuration, kFirstBoomScale, kBoomSound, kBoomEffect);
    float delay = kOtherBoomDelay;
    for (CBlock* const block : m_pPlayBoard->GetAllBlocks()) {
        if (block == first || !block->IsBomb() || block->GetState() == CBlock::eBLOCK_STATE_REMOVING ||
            !IsOnGrid(block)) {
            continue;
        }
        block->StopUpdate();
        block->Boom(delay, kOtherBoomDuration, kOtherBoomScale, kBoomSound, kBoomEffect);
        // Moves on after each bomb, so delay ends one step past the last start. With two further
        // bombs they start at 1.8 and 2.0 s and delay ends at 2.2.
        delay += kOtherBoomStep;
    }
    m_pPlayBoard->RemoveAllBlockBackEffects();
    if (m_pPlayBoard->m_pOwner != nullptr) {
        m_pPlayBoard->m_pOwner->m_bInputEnable = false;
    }
    m_bEnding = true;
    // The last bomb bursts at delay + 2 x 0.3 s; the game ends a little after.
    m_fGameOverWait = delay + 0.5f + 0.3f + 0.5f;
}

bool CPlayBoardBombRule::IsOnGrid(const CBlock* const block) const
{
    // The board's list also holds spare blocks, and their row and column alone do not show that
    // they are in play, so the cell must hold this very block. Callers make sure that there is a
    // board.
    return m_pPlayBoard->GetBlock(block->GetRow(), block->GetColumn()) == block;
}

int CPlayBoardBombRule::CountBombs() const
{
    if (m_pPlayBoard == nullptr) {
        return 0;
    }
    int bombs = 0;
    for (const CBlock* const block : m_pPlayBoard->GetAllBlocks()) {
        // Bombs already being removed are left out, so they do not use up room under the limit of
        // ten.
        if (block->IsBomb() && block->GetState() != CBlock::eBLOCK_STATE_REMOVING && IsOnGrid(block)) {
            ++bombs;
        }
    }
    return bombs;
}
