#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Engine/base/Geometry.h"
#include "Engine/scene/Node.h"

namespace engine {
class Sprite;
class SpriteBatchNode;
}  // namespace engine

class CBlock;
class CPlayBoardRule;
class CPlayLayer;

// The play field: a grid of blocks (row 0 at the bottom), a pool of spare blocks that refill the gaps, the
// chain the player is drawing, the hint, and the play rule that decides what a released chain removes.
//
// The board never schedules itself: its play layer calls Update every frame and forwards the touches
// (world coordinates) while its input is on. No block is created or destroyed while a game runs:
// CreateBlocks builds them all once and removals recycle them through the spare queue, first in, first
// out. All random draws come from UTIL's sequence in a fixed order, so a seed and a touch script give the
// same game every time.
class CPlayBoard : public engine::Node
{
public:
    // The timing and colour record of one removal. The play layers write the template; every release
    // works on a copy that the rule may change.
    struct stConfig
    {
        float fTotalDelay = 0.0f;    // seconds from the release until the first block falls
        float fDelayStep = 0.0f;     // seconds between the removal starts of successive blocks
        float fRemoveTime = 0.0f;    // duration handed to CBlock::Removing
        bool bFall = true;           // handed to every MoveDown; has no effect there
        bool bDelayFromStep = true;  // total delay := delay step x (removed - 1) before the drop
        bool bSingleSound = false;   // one removal sound; every column's drop indices restart at 0
        int nColorCount = 0;         // new blocks take the first this many colours of the colour list
        bool bLast = false;          // carried with the record; nothing reads it
    };

    // Marks of one group search, visited[row][column]; rows x columns, all false at the start.
    using VisitedMap = std::vector<std::vector<bool>>;

    CPlayBoard();
    ~CPlayBoard() override;

    // Creates the block batch node and the rule of the current play mode (CContentManager). False when
    // the mode has no rule or the batch node could not be made as this board's child.
    bool init() override;
    // init() with the given rule in place of the play mode's: the one seam through which a rule reaches
    // the board. False, with no rule kept, for a null rule or when the batch node could not be made.
    bool InitWithRule(std::unique_ptr<CPlayBoardRule> rule);

    // Sizes the effect and action pools for a board of rows x columns in the current play mode, so that
    // once the screen is built no frame of play allocates (the counts are worked out in CPlayBoard.cpp).
    void ReservePools(int rows, int columns);
    // Builds rows x columns grid blocks and 50 spares once, then remixes the grid in.
    void CreateBlocks(int rows, int columns, float originY);
    // A block on a new sprite (sprite id 3 in batch 1 at z order), reset and idle. The first argument is
    // not used.
    CBlock* CreateBlock(int unused, int row, int column, const engine::Point& position, int order);

    // The colour list becomes a random order of the given colours (repeats count once); an empty list
    // empties it.
    void SetNewBlockIDList(const std::vector<int>& colours);
    // One of the first `count` colours of the list (count kept within 1 and the list's size); 1 when the
    // list is empty. Always one draw.
    int GetNewBlockID(int count);
    // The height from which new blocks fall in.
    float GetBlockCreateStartPosY() const;

    // The chain: a touch begins on an idle block that is not a bomb, grows over its same-coloured
    // neighbours and is released on TouchEnded. Points in world coordinates.
    void TouchBegan(const engine::Point& point);
    void TouchMoved(const engine::Point& point);
    void TouchEnded(const engine::Point& point);
    void AddSelectBlock(CBlock* block);
    // Ends a chain that never got its release: its idle blocks get their look back. Also for a rule whose
    // action would otherwise change a chain being drawn.
    void CancelSelectBlocks();

    void CreateBlockBackEffect(const engine::Point& position);
    void RemoveAllBlockBackEffects();
    // Ends the hint: the hint blocks that are still idle get their idle look back, the others just stop
    // shaking.
    void ResetFocusBlocks();
    void SetPause(bool pause);
    // Stops every action of the board and shakes it.
    void ShakeBoard(float duration, float strength);

    // --- removal, drop, hints and remix
    // The rule first, then the hint count-down: the hint fires in the frame in which its timer goes below
    // 0, and reports no moves (once per arming) when no group of 3 is left.
    void Update(float dt);
    // The release step: the rule removes what it decides, the board drops and refills, and the hint is
    // armed again. Also used by rules with a list of their own.
    void RemoveBlocks(const std::vector<CBlock*>& list);
    void BlockRemoveAndDown(stConfig& config, int type, int count);
    // For every column that holds blocks of the list, its lowest one; ascending column order.
    std::vector<CBlock*> GetSelectedLastBlockList(const std::vector<CBlock*>& list) const;
    // The same into `lowest`, which keeps its room.
    void GetSelectedLastBlockList(const std::vector<CBlock*>& list, std::vector<CBlock*>& lowest) const;
    void InputNewBlock(int& dropIndex, int& freeRow, const std::vector<CBlock*>& removed, int type,
                       const stConfig& config);
    // Appends the unvisited 4-connected blocks of the block's colour (bombs left out), depth first in
    // the order above, below, left, right, marking them. The block itself is not appended.
    void CheckSameBlock(CBlock* block, std::vector<CBlock*>& group, VisitedMap& visited) const;
    // Shakes the idle blocks of one random group of 3 or more (true at once while a hint shows); false
    // when there is no such group.
    bool DisplayFocusBlock();
    // Whether any removable group exists; no draws.
    bool CheckFocusBlock();
    // New colours for the whole grid, dropped in column by column; one special block above row 1.
    void RemixBlocks();

    // --- reading the board
    int GetRowCount() const { return m_nRow; }
    int GetColumnCount() const { return m_nColumn; }
    // The grid block of a cell, or null outside the grid.
    CBlock* GetBlock(int row, int column) const;
    float GetRowHeight(int row) const;
    // The x of a column's blocks.
    float GetColumnX(int column) const;
    const engine::Size& GetCellSize() const { return m_szCell; }
    const std::vector<CBlock*>& GetAllBlocks() const { return m_vecAllBlock; }
    const std::vector<CBlock*>& GetSelectBlocks() const { return m_vecSelectBlock; }
    const std::vector<CBlock*>& GetSpareBlocks() const { return m_vecSpareBlock; }
    const std::vector<CBlock*>& GetFocusBlocks() const { return m_vecFocusBlock; }
    const std::vector<int>& GetBlockIDList() const { return m_vecBlockID; }
    std::size_t GetBackEffectCount() const { return m_vecBackEffect.size(); }
    const stConfig& GetWorkingConfig() const { return m_stConfig; }
    float GetHintTimer() const { return m_fHintTimer; }
    // The batch node of the block sprites; a child of this board.
    engine::SpriteBatchNode* GetBatchNode() const { return m_pBatchNode; }
    // The grid as text for a person, appended to `lines`: a header ("play board 8 rows x 7 columns, top row
    // first"), then one line per row, the top row
    // first, one cell per column, each cell three characters wide. A cell is the letter of its block's
    // colour (R, B, G, Y, P for colours 1 to 5; "?" beyond), lower case for an item block; a bomb gives
    // the seconds its label shows, led by "*" for a gold bomb; "." is a cell without a block.
    void DescribeGrid(std::vector<std::string>& lines) const;

    stConfig m_stTemplateConfig;              // written by the play layer, copied at every release
    CPlayLayer* m_pOwner = nullptr;           // borrowed: the play layer that owns this board
    std::unique_ptr<CPlayBoardRule> m_pRule;  // owned; null until init()
    int m_nRemoveCount = 0;                   // blocks of the last removal (after the rule widened it)
    int m_nSelectCount = 0;                   // blocks the player chained in the last release
    engine::Point m_ptLastRemove;             // the last block of the last removal list
    bool m_bHintPending = false;              // a hint count-down is armed
    int m_nHintEnable = 0;                    // the hint runs only while this is 1

private:
    // The hint and the chain end the same way: idle blocks are reset, the others only stop shaking.
    static void ResetOrStopShake(CBlock* block);
    bool IsNeighbour(const CBlock* from, const CBlock* to) const;
    CBlock* FindTouchedBlock(const engine::Point& point) const;
    bool ContainsPoint(const CBlock* block, const engine::Point& boardPoint) const;
    engine::Point ToBoardSpace(const engine::Point& worldPoint) const;
    void ClearVisited(VisitedMap& visited) const;
    bool IsInSpareQueue(const CBlock* block) const;
    // A kept marker, reset and back in the batch, or null.
    engine::Sprite* ReuseBackEffect();

    std::vector<std::vector<CBlock*>> m_vecGrid;   // [row][column]; borrowed from m_vecAllBlock
    std::vector<float> m_vecRowHeight;             // the y of each row's blocks
    std::vector<CBlock*> m_vecAllBlock;            // owned (one reference each): grid blocks, then spares
    std::vector<CBlock*> m_vecSelectBlock;         // the chain; also the removal list while one runs
    std::vector<CBlock*> m_vecSpareBlock;          // blocks off the grid, first in first out
    std::vector<CBlock*> m_vecFocusBlock;          // the blocks shaking as a hint
    std::vector<engine::Sprite*> m_vecBackEffect;  // retained: the markers behind the chain's blocks
    std::vector<engine::Sprite*> m_vecSpareBackEffect;  // retained: markers out of the tree, for reuse
    std::vector<int> m_vecBlockID;                 // the colour list, in random order
    stConfig m_stConfig;                           // the working copy of the current removal
    int m_nRow = 0;
    int m_nColumn = 0;
    engine::Point m_ptOrigin{27.0f, 47.0f};  // centre of the bottom-left cell
    engine::Size m_szCell{44.5f, 44.5f};
    float m_fHintTimer = 2.5f;                        // seconds until the hint shows
    engine::SpriteBatchNode* m_pBatchNode = nullptr;  // borrowed: our child, made by the sprite manager

    // Scratch of the searches and the drop, reserved at set-up so that a release or a hint never grows
    // them.
    VisitedMap m_mapVisited;
    std::vector<CBlock*> m_vecGroup;
    std::vector<CBlock*> m_vecGroupBlocks;     // every collected group, one after the other
    std::vector<std::size_t> m_vecGroupStart;  // where each collected group begins
    std::vector<CBlock*> m_vecColumnRemoved;
    std::vector<CBlock*> m_vecLowestBlock;     // the drop's lowest removed block of each column
    std::vector<int> m_vecSpecialColumn;
};
