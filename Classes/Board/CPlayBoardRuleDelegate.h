#pragma once

// What a play rule reports to its play layer, in both modes. Every call does nothing by default.
class CPlayBoardRuleDelegate
{
public:
    CPlayBoardRuleDelegate() = default;
    virtual ~CPlayBoardRuleDelegate();

    // The combo timer ran out while a combo was running.
    virtual void ComboReset();
    // A removal continued a combo; combo is 2 or more.
    virtual void UpdateComboCount(int combo);
    // Every frame while the shown score rolls towards the total.
    virtual void UpdateScore(int shownScore);
    // No removable group is left on the board.
    virtual void NoMoves();
};
