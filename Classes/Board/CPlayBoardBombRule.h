#pragma once

#include <vector>

#include "Board/CPlayBoardRule.h"
#include "Engine/base/Geometry.h"

class CBlock;

// The rule of the Bomb mode. Chains score nothing by themselves: points come only from the bombs a chain
// carries out through the bottom row (the bombs standing above a bottom-row chain block, with nothing but
// chain blocks and bombs between). After every removal new bombs come in, falling in with the new blocks
// or turning up on an idle block of the upper half, with less time as the score grows. When a bomb's time
// runs out every bomb explodes one after the other and the game ends through the board's owner.
//
// "The board's blocks" of every scan here are the blocks that stand on the grid, in the board's all-blocks
// order; the spare pool is never looked at, except by SetPause, which reaches every bomb the board owns.
// Once the explosion chain has started the rule locks the board: no chain starts, no removal runs and no
// item acts, so nothing removes blocks or scores after the loss is decided.
class CPlayBoardBombRule : public CPlayBoardRule
{
public:
    // The bombs of one column of the last removal.
    struct stBombRemoveInfo
    {
        engine::Point ptPosition;  // x of the column's first removed bomb; y the bottom of the board
        int nScore = 0;            // 500 per bomb, 1,000 per gold bomb
    };

    CPlayBoardBombRule();
    ~CPlayBoardBombRule() override;

    void Init() override;
    void Start() override;
    void SetPlayBoardImpl() override;
    // Starts the removal of the chain and of the bombs it carries out, and adds those bombs to the list.
    void CheckBlockRemove(std::vector<CBlock*>& list, CPlayBoard::stConfig& config) override;
    // The bombs' score of the last removal; also makes the game harder as the total grows.
    int GetNowScore() override;
    // Bomb (8) when a bomb falls in with the new blocks, else plain (1); always one draw.
    int GetCreateBlockType(bool force) override;
    int GetCreateBlockTypeCount() override;
    void BlockRemoveAndDownEnd() override;
    // Combo and score, then the check for a move left.
    void RemoveBlocks() override;
    // Holds or frees every count-down and this rule's update.
    void SetPause(bool pause) override;
    // The explosion chain and the game's end.
    void Update(float dt) override;
    float GetBombTime() const override;
    bool IsBombPaused() const override;
    bool IsBoardLocked() const override;

    int GetBombType() const;
    // Reports no moves when no group of 3 is left.
    void CheckNoMove();
    // Turns idle blocks of the upper half into bombs, as many as are still to come.
    void CreateBomb();
    // An item button of the Bomb layer: 3 recolours, 6 adds time, 8 defuses, 9 gilds, 10 removes.
    void ActiveBombItem(int itemId);

    // --- reading the rule
    bool IsEnding() const { return m_bEnding; }
    bool IsGameOverSent() const { return m_bGameOverSent; }
    float GetGameOverWait() const { return m_fGameOverWait; }
    int GetRemoveBombCount() const { return m_nRemoveBombCount; }
    int GetBombSum() const { return m_nBombSum; }
    int GetBombsPerTurn() const { return m_nBombsPerTurn; }
    int GetCreateBombCount() const { return m_nCreateBombCount; }
    int GetNewBombTime() const { return m_nBombTime; }
    bool IsPause() const { return m_bPause; }
    bool IsTooManyBombs() const { return m_bTooManyBombs; }
    const std::vector<stBombRemoveInfo>& GetBombRemoveInfos() const { return m_vecBombRemoveInfo; }

private:
    bool IsOnGrid(const CBlock* block) const;
    // Bombs on the grid that are not being removed; frozen bombs count.
    int CountBombs() const;
    // The blocks an item acts on, into m_vecItemBlocks; answers the colour the paint item gives them (0
    // for the bomb items).
    int CollectItemBlocks(int itemId);
    void StartExplosion(CBlock* first);

    std::vector<stBombRemoveInfo> m_vecBombRemoveInfo;  // one per column of the last removal
    bool m_bEnding = false;                             // the explosion chain has started
    float m_fGameOverWait = 1.5f;  // seconds from the start of the chain to the game over
    bool m_bGameOverSent = false;  // the owner's GameOver() was called
    int m_nRemoveBombCount = 0;    // bombs in the last removal
    int m_nBombSum = 0;            // what the last removal's score multiplies
    int m_nBombsPerTurn = 1;
    int m_nCreateBombCount = 1;  // bombs still to place after the current removal
    int m_nBombTime = 60;        // seconds every new bomb gets
    bool m_bPause = false;
    bool m_bTooManyBombs = false;  // 10 or more bombs stood on the grid

    // Scratch of the scans, reserved once so that a removal or an item never grows them.
    std::vector<CBlock*> m_vecCandidate;
    std::vector<CBlock*> m_vecChosen;
    std::vector<CBlock*> m_vecItemBlocks;
    std::vector<CBlock*> m_vecCollectedBombs;
};
