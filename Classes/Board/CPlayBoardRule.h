#pragma once

#include <vector>

#include "Board/CPlayBoard.h"

class CBlock;
class CPlayBoardRuleDelegate;

// The base of the play rules: what a released chain removes, which special blocks come in, how a removal
// scores and what happens over time. It holds the combo and the rolling score that both modes share and
// gives every hook a default. The board owns its rule and calls its hooks; the rule reports to the play
// layer only through its delegate, and every delegate call is skipped while none is set.
class CPlayBoardRule
{
public:
    CPlayBoardRule() = default;
    virtual ~CPlayBoardRule();
    CPlayBoardRule(const CPlayBoardRule&) = delete;
    CPlayBoardRule& operator=(const CPlayBoardRule&) = delete;

    virtual void Init();
    // The combo timer and the score roll.
    virtual void Update(float dt);
    virtual void Start();
    virtual int GetFirstBlockType();
    // Combo and score of the last removal, only when it removed 3 or more blocks.
    virtual void RemoveBlocks();
    // Starts the removal of what the released chain removes; may widen, replace or empty the list and
    // change the working configuration. The base removes nothing.
    virtual void CheckBlockRemove(std::vector<CBlock*>& list, CPlayBoard::stConfig& config);
    virtual void BlockRemoveAndDownEnd();
    // The block type of the special block of a removal (force: of a remix); 1 is plain.
    virtual int GetCreateBlockType(bool force);
    // How many special blocks a removal brings in.
    virtual int GetCreateBlockTypeCount();
    virtual void SetPlayBoardImpl();
    virtual void SetPause(bool pause);
    virtual void NoMoves();
    virtual void ComboReset();
    // The score of the last removal.
    virtual int GetNowScore();

    // What a block asks when it becomes a bomb: the seconds a new bomb gets and whether bombs are held.
    static constexpr float kDefaultBombTime = 10.0f;
    virtual float GetBombTime() const;
    virtual bool IsBombPaused() const;
    // True once the game's loss is decided: the board then starts no chain and removes nothing.
    virtual bool IsBoardLocked() const;

    // A removal continues the combo (or starts one) and sets its timer to 1.8 s.
    void UpdateCombo();

    int GetCombo() const { return m_nCombo; }
    float GetComboTimer() const { return m_fComboTimer; }
    int GetShowScore() const { return m_nShowScore; }
    float GetPendingScore() const { return m_fPendingScore; }

    // Read and written by the board and the play layers.
    CPlayBoard* m_pPlayBoard = nullptr;             // borrowed: the board that owns this rule
    CPlayBoardRuleDelegate* m_pDelegate = nullptr;  // borrowed: the play layer's, set after loading
    int m_nMaxCombo = 0;                            // the highest combo of the game
    int m_nTotalScore = 0;                          // the game's score

protected:
    int m_nCombo = 0;              // removals in the current combo
    float m_fComboTimer = 0.0f;    // seconds left for the next removal to continue the combo
    int m_nShowScore = 0;          // the score shown so far, rolling towards the total
    float m_fPendingScore = 0.0f;  // score not shown yet
    float m_fRollSpeed = 0.0f;     // points per second of the roll
};
