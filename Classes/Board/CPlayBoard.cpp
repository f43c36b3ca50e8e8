#include "Board/CPlayBoard.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>

#include "Board/CBlock.h"
#include "Board/CPlayBoardBlitzRule.h"
#include "Board/CPlayBoardBombRule.h"
#include "Board/CPlayBoardRule.h"
#include "Board/CShakeAction.h"
#include "Engine/actions/Actions.h"
#include "Engine/graphics/Sprite.h"
#include "Engine/graphics/SpriteBatchNode.h"
#include "Engine/runtime/Scheduler.h"
#include "Framework/CEffectManager.h"
#include "Framework/CSingleton.h"
#include "Framework/CSpriteManager.h"
#include "Framework/UTIL.h"
#include "Services/CContentManager.h"

namespace {

// The key under which the batch is made; blocks and chain markers name it to land in the same
// batch.
constexpr int kBatchId = 1;
constexpr const char* kBatchSheet = "Play";
constexpr int kBatchZOrder = 10;
constexpr int kBatchCapacity = 120;

constexpr int kSpriteBlock = 3;
constexpr int kSpriteBackEffect = 62;
constexpr int kBackEffectZOrder = 100;

constexpr int kSpareCount = 50;
// The board's own children: its batch, a bomb label per block, and the effects of a release (a pop per
// removed block and the items' effects) with room to spare.
constexpr std::size_t kEffectRoom = 160;
constexpr int kStartColorCount = 5;
constexpr float kChainShake = 0.05f;

// Shorthand for the shared sprite manager.
CSpriteManager& Sprites()
{
    return *CSingleton<CSpriteManager>::GetSingleton();
}

// The rule of a play mode: Blitz (2) or Bomb (4); null for any other mode.
std::unique_ptr<CPlayBoardRule> CreatePlayRule(const int playMode)
{
    switch (playMode) {
        case CContentManager::ePLAY_MODE_BLITZ:
            return std::make_unique<CPlayBoardBlitzRule>();
        case CContentManager::ePLAY_MODE_BOMB:
            return std::make_unique<CPlayBoardBombRule>();
        default:
            return nullptr;
    }
}

}  // namespace

CPlayBoard::CPlayBoard() = default;

CPlayBoard::~CPlayBoard()
{
    // The rule goes first: it may still look at the blocks while it is destroyed.
    m_pRule.reset();
    // Each block is released once, through the list that holds them all; doing the same for the
    // grid or the spare queue would release blocks twice.
    for (CBlock* const block : m_vecAllBlock) {
        block->release();
    }
    // Markers in use and spare markers each carry one reference, and a marker is in only one of
    // the two lists.
    for (engine::Sprite* const effect : m_vecBackEffect) {
        effect->release();
    }
    for (engine::Sprite* const effect : m_vecSpareBackEffect) {
        effect->release();
    }
}

bool CPlayBoard::init()
{
    // A play mode without a rule gives null here, and InitWithRule then reports failure.
    return InitWithRule(CreatePlayRule(CSingleton<CContentManager>::GetSingleton()->m_nPlayMode));
}

bool CPlayBoard::InitWithRule(std::unique_ptr<CPlayBoardRule> rule)
{
    if (!Node::init()) {
        return false;
    }
    Sprites().CreateSpriteBatchNode(kBatchId, this, kBatchSheet, kBatchZOrder, kBatchCapacity);
    // Batch 1 may already belong to another board (one not yet destroyed): then nothing was added here,
    // and blocks made in batch 1 would not be ours.
    m_pBatchNode = nullptr;
    for (engine::Node* const child : children()) {
        if (auto* const batch = dynamic_cast<engine::SpriteBatchNode*>(child)) {
            m_pBatchNode = batch;
        }
    }
    if (m_pBatchNode == nullptr || rule == nullptr) {
        return false;
    }
    m_pRule = std::move(rule);
    m_pRule->Init();
    // The rule has to know its board before SetPlayBoardImpl and Start run.
    m_pRule->m_pPlayBoard = this;
    m_pRule->SetPlayBoardImpl();
    m_pRule->Start();
    m_stTemplateConfig.nColorCount = kStartColorCount;
    SetNewBlockIDList({1, 2, 3, 4, 5});
    return true;
}

void CPlayBoard::ReservePools(const int rows, const int columns)
{
    if (rows <= 0 || columns <= 0) {
        return;
    }
    const std::size_t cells = static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns);
    CBlock::ReserveActions(cells + kSpareCount);

    // The most removal effects alive at once. A removed block shows its effect when its removal ends
    // (a bomb two: a pop, then a burst). Only an idle block can be chained, and a removed block's cell is
    // taken by a block that falls for 0.15 s after the release's last removal, so the effects one cell
    // shows start at least 0.15 s apart. An effect of life L (its emission, then its longest particle,
    // then the frame in which it leaves) thus has at most ceil(L / 0.15) of a cell's alive at once, all
    // of one id at worst: for the board, cells x that. With the game's descriptions: EF_Boom001 to 004
    // and EF_BoomBomb (0.75 s) 6 a cell, 336; EF_Boom_BlackHole and EF_Boom_Meteor (0.95 s) 7, 392;
    // EF_Boom_Nuclear (1.15 s) 8, 448; EF_Pop (0.45 s) 4, 224.
    constexpr float kRefillSeconds = 0.15f;
    constexpr float kFrameSeconds = 1.0f / 60.0f;
    CEffectManager* const effects = CSingleton<CEffectManager>::GetSingleton();
    std::size_t boardEffects = 0;
    const auto reserveRemovalEffects = [&](const int id) {
        const float life = effects->LongestEffectSeconds(id);
        if (life <= 0.0f) {
            return;
        }
        const auto perCell = static_cast<std::size_t>(std::ceil((life + kFrameSeconds) / kRefillSeconds));
        effects->ReserveEffects(id, perCell * cells);
        boardEffects += perCell * cells;
    };
    // The effects that stand for an item or the fever: one item at a time, each at most two effects
    // (a board effect and the meteor's carrier), or a laser's beam on each of the 8 rows; the fever's
    // four and those of the levels before still dying out.
    constexpr std::size_t kFewEffects = 8;
    const int mode = CSingleton<CContentManager>::GetSingleton()->m_nPlayMode;
    if (mode == CContentManager::ePLAY_MODE_BLITZ) {
        for (const int id : {CEffectManager::eEFFECT_ID_BOOM_001, CEffectManager::eEFFECT_ID_BOOM_002,
                             CEffectManager::eEFFECT_ID_BOOM_003, CEffectManager::eEFFECT_ID_BOOM_004,
                             CEffectManager::eEFFECT_ID_BOOM_BLACKHOLE, CEffectManager::eEFFECT_ID_BOOM_METEOR,
                             CEffectManager::eEFFECT_ID_BOOM_NUCLEAR}) {
            reserveRemovalEffects(id);
        }
        for (int id = CEffectManager::eEFFECT_ID_FEVER_1; id <= CEffectManager::eEFFECT_ID_NUCLEAR; ++id) {
            effects->ReserveEffects(id, kFewEffects);
        }
        boardEffects += 2 * kFewEffects;
    } else if (mode == CContentManager::ePLAY_MODE_BOMB) {
        for (const int id : {CEffectManager::eEFFECT_ID_BOOM_001, CEffectManager::eEFFECT_ID_POP,
                             CEffectManager::eEFFECT_ID_BOOMBOMB}) {
            reserveRemovalEffects(id);
        }
        // The last explosion sets off every bomb once.
        effects->ReserveEffects(CEffectManager::eEFFECT_ID_BOOM_LASTBOMB, cells);
        boardEffects += cells;
    }
    // Each bomb counts down in a callback of its own, beside the screen's; a callback removed waits for
    // the list's next compaction, so twice that.
    constexpr std::size_t kScreenCallbacks = 32;
    engine::Scheduler::shared().reserve(2 * (cells + kSpareCount + kScreenCallbacks));
    // The effects are the board's children, besides its batch and its bomb labels.
    reserveChildren(1 + cells + kSpareCount + boardEffects);
}

void CPlayBoard::CreateBlocks(const int rows, const int columns, const float originY)
{
    if (!m_vecAllBlock.empty() || rows <= 0 || columns <= 0) {
        return;  // the blocks are built once per board
    }
    m_nRow = rows;
    m_nColumn = columns;
    m_vecGrid.assign(static_cast<std::size_t>(rows), std::vector<CBlock*>(static_cast<std::size_t>(columns)));
    m_vecRowHeight.assign(static_cast<std::size_t>(rows), 0.0f);
    m_ptOrigin.y = originY;

    const std::size_t cells = static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns);
    m_vecAllBlock.reserve(cells + kSpareCount);
    reserveChildren(1 + cells + kSpareCount + kEffectRoom);
    if (m_pBatchNode != nullptr) {
        m_pBatchNode->reserveChildren(2 * cells + kSpareCount);  // the blocks and a chain's markers
    }
    // One more than the queue holds: a refill appends before it takes from the front.
    m_vecSpareBlock.reserve(kSpareCount + 1);
    m_vecSelectBlock.reserve(cells);
    m_vecFocusBlock.reserve(cells);
    m_vecBackEffect.reserve(cells);
    m_vecSpareBackEffect.reserve(cells);
    // A chain can mark every cell: its markers are made now, not while it is drawn.
    while (m_vecSpareBackEffect.size() < cells) {
        engine::Sprite* const marker = Sprites().CreateSprite(kSpriteBackEffect);
        if (marker == nullptr) {
            break;
        }
        marker->retain();
        m_vecSpareBackEffect.push_back(marker);
    }
    m_vecGroup.reserve(cells);
    m_vecGroupBlocks.reserve(cells);
    m_vecGroupStart.reserve(cells);
    m_vecColumnRemoved.reserve(static_cast<std::size_t>(rows));
    m_vecLowestBlock.reserve(static_cast<std::size_t>(columns));
    m_vecSpecialColumn.reserve(static_cast<std::size_t>(columns));
    m_mapVisited.assign(static_cast<std::size_t>(rows), std::vector<bool>(static_cast<std::size_t>(columns)));

    for (int c = 0; c < columns; ++c) {
        for (int r = 0; r < rows; ++r) {
            const engine::Point position(m_ptOrigin.x + static_cast<float>(c) * m_szCell.width,
                                         m_ptOrigin.y + static_cast<float>(r) * m_szCell.height);
            CBlock* const block = CreateBlock(m_stTemplateConfig.nColorCount, r, c, position, columns - r);
            m_vecRowHeight[static_cast<std::size_t>(r)] = position.y;
            m_vecGrid[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = block;
            m_vecAllBlock.push_back(block);
        }
    }
    for (int i = 0; i < kSpareCount; ++i) {
        CBlock* const block =
            CreateBlock(m_stTemplateConfig.nColorCount, 0, 0, engine::Point(-100.0f, -100.0f), 0);
        block->SetVisible(false);
        m_vecSpareBlock.push_back(block);
        m_vecAllBlock.push_back(block);
    }
    RemixBlocks();
}

// Makes a block that works even if its sprite could not be created. The caller must put it into
// m_vecAllBlock, or nothing will release it.
CBlock* CPlayBoard::CreateBlock(int /*unused*/, const int row, const int column,
                                const engine::Point& position, const int order)
{
    engine::Sprite* const sprite = Sprites().CreateSprite(kSpriteBlock, kBatchId, order);
    if (sprite != nullptr) {
        sprite->setPosition(position);
    }
    auto* const block = new CBlock();
    block->Init();
    block->SetPlayBoard(this);
    block->SetBlockSprite(sprite);
    block->SetRow(row);
    block->SetColumn(column);
    // Comes after SetBlockSprite, so that the idle scale and draw order reach the sprite.
    block->Reset();
    return block;
}

// Stores the colours in random order, each once. Because GetNewBlockID may use only the front of
// the list, the order decides which colours are in play.
void CPlayBoard::SetNewBlockIDList(const std::vector<int>& colours)
{
    std::vector<int> distinct;
    for (const int colour : colours) {
        if (std::find(distinct.begin(), distinct.end(), colour) == distinct.end()) {
            distinct.push_back(colour);
        }
    }
    m_vecBlockID.clear();
    // Draws until every distinct colour has come up, skipping repeats. From {1, 2, 3, 4, 5} a draw
    // of 703 takes index 3, colour 4. An empty input skips the loop, so there is no division by
    // zero.
    while (m_vecBlockID.size() < distinct.size()) {
        const int drawn = colours[static_cast<std::size_t>(UTIL::GetRand1000()) % colours.size()];
        if (std::find(m_vecBlockID.begin(), m_vecBlockID.end(), drawn) == m_vecBlockID.end()) {
            m_vecBlockID.push_back(drawn);
        }
    }
}

// Picks one of the first count colours. With the list {4, 1, 5, 2, 3}, count 3 and a draw of 704,
// the index is 704 % 3 = 2 and the colour 5.
int CPlayBoard::GetNewBlockID(const int count)
{
    // Drawn before the empty check, so each call uses up exactly one random number.
    const int drawn = UTIL::GetRand1000();
    if (m_vecBlockID.empty()) {
        return 1;
    }
    const int size = static_cast<int>(m_vecBlockID.size());
    // A count of 0 becomes 1 and one above the list size becomes that size, which keeps the
    // remainder and the index valid.
    const int usable = std::clamp(count, 1, size);
    return m_vecBlockID[static_cast<std::size_t>(drawn % usable)];
}

float CPlayBoard::GetBlockCreateStartPosY() const
{
    // Two cells above the top row: with 7 rows the top one is row 6, and new blocks start at the
    // height of row 8.
    return static_cast<float>(m_nRow + 1) * m_szCell.height + m_ptOrigin.y;
}

// ---------------------------------------------------------------- chain selection

void CPlayBoard::TouchBegan(const engine::Point& point)
{
    // Once the loss is decided no chain starts.
    if (m_pRule != nullptr && m_pRule->IsBoardLocked()) {
        return;
    }
    // A chain whose release never came ends here, so its blocks do not stay selected.
    if (!m_vecSelectBlock.empty()) {
        CancelSelectBlocks();
    }
    m_nRemoveCount = 0;
    m_nSelectCount = 0;
    m_vecSelectBlock.clear();
    ResetFocusBlocks();

    CBlock* const block = FindTouchedBlock(point);
    // A touch that hits no block leaves the chain empty, and TouchMoved then ignores the rest of
    // the gesture.
    if (block == nullptr) {
        return;
    }
    block->Selected();
    AddSelectBlock(block);
    CreateBlockBackEffect(block->GetPosition());
}

void CPlayBoard::TouchMoved(const engine::Point& point)
{
    // A chain left over from before the loss was decided grows no further (its markers are gone).
    if (m_vecSelectBlock.empty() || (m_pRule != nullptr && m_pRule->IsBoardLocked())) {
        return;
    }
    const engine::Point boardPoint = ToBoardSpace(point);
    for (const CBlock* const chained : m_vecSelectBlock) {
        if (ContainsPoint(chained, boardPoint)) {
            return;  // the chain never shrinks and never takes a block twice
        }
    }
    CBlock* const block = FindTouchedBlock(point);
    if (block == nullptr) {
        return;
    }
    // Compared with the first block, whose colour stands for the whole chain.
    if (std::find(m_vecSelectBlock.begin(), m_vecSelectBlock.end(), block) != m_vecSelectBlock.end() ||
        block->GetColor() != m_vecSelectBlock.front()->GetColor()) {
        return;
    }
    // Only the last block counts, so a finger that jumps over a cell adds nothing until it returns
    // beside the chain's end.
    if (!IsNeighbour(m_vecSelectBlock.back(), block)) {
        return;
    }
    block->Selected();
    AddSelectBlock(block);
    CreateBlockBackEffect(block->GetPosition());
    // From the third block on the whole chain shakes. The call at three starts the first two as
    // well; later calls leave those already shaking alone.
    if (m_vecSelectBlock.size() > 2) {
        for (CBlock* const chained : m_vecSelectBlock) {
            chained->Shake(kChainShake);
        }
    }
}

void CPlayBoard::TouchEnded(const engine::Point& /*point*/)
{
    // No length is checked here; even an empty or single-block chain is passed on.
    RemoveBlocks(m_vecSelectBlock);
}

void CPlayBoard::AddSelectBlock(CBlock* const block)
{
    m_vecSelectBlock.push_back(block);
}

// Returns a spare marker already placed in the batch, or null if a new one is needed. The caller
// takes over the reference that comes with it.
engine::Sprite* CPlayBoard::ReuseBackEffect()
{
    // The batch that CreateSprite puts the markers into, while it is still ours.
    engine::SpriteBatchNode* const batch = m_pBatchNode != nullptr && m_pBatchNode->parent() == this ? m_pBatchNode : nullptr;
    while (batch != nullptr && !m_vecSpareBackEffect.empty()) {
        engine::Sprite* const spare = m_vecSpareBackEffect.back();
        m_vecSpareBackEffect.pop_back();
        if (spare->resetWithFrame(Sprites().GetSpriteFrame(kSpriteBackEffect))) {
            batch->addChild(spare, kBackEffectZOrder);
            if (spare->parent() == batch) {
                return spare;  // keeps the spare's reference
            }
        }
        spare->release();  // a batch of another sheet refuses it: made anew below
    }
    return nullptr;
}

// Puts a turning marker behind the chain's newest member and keeps it in m_vecBackEffect with one
// reference, whether reused or new.
void CPlayBoard::CreateBlockBackEffect(const engine::Point& position)
{
    engine::Sprite* effect = ReuseBackEffect();
    if (effect == nullptr) {
        effect = Sprites().CreateSprite(kSpriteBackEffect, kBatchId, kBackEffectZOrder);
        if (effect == nullptr) {
            return;
        }
        effect->retain();
    }
    effect->setPosition(position);
    // Scale, spin and opacity are set for reused markers too. At 30 degrees in 0.2 s a full turn
    // takes 2.4 s.
    effect->setScale(1.1f);
    effect->runAction(engine::RepeatForever::create(engine::RotateBy::create(0.2f, 30.0f)));
    effect->setOpacity(210);
    m_vecBackEffect.push_back(effect);
}

void CPlayBoard::RemoveAllBlockBackEffects()
{
    // Kept for the next chain (up to a grid's worth), which then makes no new sprite.
    for (engine::Sprite* const effect : m_vecBackEffect) {
        // The list's own reference keeps the marker alive after it leaves the batch, and passes to
        // the spare list with it.
        effect->removeFromParent();
        if (m_vecSpareBackEffect.size() < m_vecSpareBackEffect.capacity()) {
            m_vecSpareBackEffect.push_back(effect);
        } else {
            effect->release();
        }
    }
    m_vecBackEffect.clear();
}

void CPlayBoard::ResetFocusBlocks()
{
    for (CBlock* const block : m_vecFocusBlock) {
        ResetOrStopShake(block);
    }
    m_vecFocusBlock.clear();
}

void CPlayBoard::SetPause(const bool pause)
{
    if (m_pRule != nullptr) {
        m_pRule->SetPause(pause);
    }
}

void CPlayBoard::ShakeBoard(const float duration, const float strength)
{
    // A new shake replaces the one running; any other action on the board node ends as well.
    stopAllActions();
    runAction(CShakeAction::create(duration, strength));
}

// ---------------------------------------------------------------- reading the board

CBlock* CPlayBoard::GetBlock(const int row, const int column) const
{
    // Cells off the grid give null, which lets callers such as IsNeighbour ask beyond the edge.
    if (row < 0 || row >= m_nRow || column < 0 || column >= m_nColumn) {
        return nullptr;
    }
    return m_vecGrid[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
}

void CPlayBoard::DescribeGrid(std::vector<std::string>& lines) const
{
    static constexpr char kColourLetters[] = {'R', 'B', 'G', 'Y', 'P'};
    lines.push_back("play board " + std::to_string(m_nRow) + " rows x " + std::to_string(m_nColumn) +
                    " columns, top row first");
    for (int row = m_nRow - 1; row >= 0; --row) {
        std::string line;
        for (int column = 0; column < m_nColumn; ++column) {
            const CBlock* const block = GetBlock(row, column);
            // Each cell right-aligned in three characters, at least one blank before it.
            char cell[16] = ".";
            if (block != nullptr && block->GetState() != CBlock::eBLOCK_STATE_REMOVED &&
                block->GetColor() > 0) {
                const int colour = block->GetColor();
                const char letter = colour <= 5 ? kColourLetters[colour - 1] : '?';
                if (block->IsBomb()) {
                    std::snprintf(cell, sizeof cell, "%s%d",
                                  block->GetItemType() == CBlock::eBLOCK_TYPE_GOLD_BOMB ? "*" : "",
                                  block->GetShownBombSeconds());
                } else if (block->GetKind() == CBlock::eBLOCK_KIND_ITEM) {
                    cell[0] = letter == '?' ? letter : static_cast<char>(letter - 'A' + 'a');
                    cell[1] = '\0';
                } else {
                    cell[0] = letter;
                    cell[1] = '\0';
                }
            }
            char padded[24];
            const int width = std::strlen(cell) < 3 ? 3 : static_cast<int>(std::strlen(cell)) + 1;
            std::snprintf(padded, sizeof padded, "%*s", width, cell);
            line += padded;
        }
        lines.push_back(line);
    }
}

// Gives the y position of the row's blocks, not the size of a row; 0 for a row off the grid.
float CPlayBoard::GetRowHeight(const int row) const
{
    if (row < 0 || row >= m_nRow) {
        return 0.0f;
    }
    return m_vecRowHeight[static_cast<std::size_t>(row)];
}

float CPlayBoard::GetColumnX(const int column) const
{
    // Worked out from the origin without a range check, so column -1 lies one cell to the left of
    // the grid.
    return m_ptOrigin.x + static_cast<float>(column) * m_szCell.width;
}

// ---------------------------------------------------------------- helpers

void CPlayBoard::CancelSelectBlocks()
{
    for (CBlock* const block : m_vecSelectBlock) {
        ResetOrStopShake(block);
    }
    RemoveAllBlockBackEffects();
    m_vecSelectBlock.clear();
}

void CPlayBoard::ResetOrStopShake(CBlock* const block)
{
    // Reset would cut a fall, a removal or a flip short; such a block only stops shaking.
    if (block->GetState() == CBlock::eBLOCK_STATE_IDLE) {
        block->Reset();
    } else {
        block->StopShake();
    }
}

// Looks up the four cells around from in the grid, so diagonals do not count. The argument to must
// not be null, as it would match a cell off the edge.
bool CPlayBoard::IsNeighbour(const CBlock* const from, const CBlock* const to) const
{
    const int row = from->GetRow();
    const int column = from->GetColumn();
    return GetBlock(row + 1, column) == to || GetBlock(row - 1, column) == to ||
           GetBlock(row, column - 1) == to || GetBlock(row, column + 1) == to;
}

CBlock* CPlayBoard::FindTouchedBlock(const engine::Point& point) const
{
    const engine::Point boardPoint = ToBoardSpace(point);
    // The first idle block under the point wins. Falling, flipping and leaving blocks are passed
    // over, and so are those with a bomb mark.
    for (CBlock* const block : m_vecAllBlock) {
        if (block->GetState() == CBlock::eBLOCK_STATE_IDLE && !block->IsBombMark() &&
            ContainsPoint(block, boardPoint)) {
            return block;
        }
    }
    return nullptr;
}

bool CPlayBoard::ContainsPoint(const CBlock* const block, const engine::Point& boardPoint) const
{
    const engine::Sprite* const sprite = block->GetBlockSprite();
    // The bounding box is in the space of the sprite's parent, so the point has to go through
    // ToBoardSpace first. A block without a sprite cannot be hit.
    return sprite != nullptr && sprite->boundingBox().containsPoint(boardPoint);
}

engine::Point CPlayBoard::ToBoardSpace(const engine::Point& worldPoint) const
{
    // The block sprites live in the batch node, which sits at the board's origin.
    return m_pBatchNode != nullptr ? m_pBatchNode->convertToNodeSpace(worldPoint)
                                   : convertToNodeSpace(worldPoint);
}

// Clears the marks but keeps the map's size, so a new search allocates nothing.
void CPlayBoard::ClearVisited(VisitedMap& visited) const
{
    for (std::vector<bool>& row : visited) {
        std::fill(row.begin(), row.end(), false);
    }
}

bool CPlayBoard::IsInSpareQueue(const CBlock* const block) const
{
    return std::find(m_vecSpareBlock.begin(), m_vecSpareBlock.end(), block) != m_vecSpareBlock.end();
}
