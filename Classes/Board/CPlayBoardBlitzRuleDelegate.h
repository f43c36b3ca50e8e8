#pragma once

#include "Board/CPlayBoardRuleDelegate.h"

// What the Blitz rule reports beyond the shared calls: the fever. Every call does nothing by default.
class CPlayBoardBlitzRuleDelegate : public CPlayBoardRuleDelegate
{
public:
    CPlayBoardBlitzRuleDelegate() = default;
    ~CPlayBoardBlitzRuleDelegate() override;

    // The fever rose during a combo to this level, 1 to 3.
    virtual void UpgradeFever(int level);
    // Fever progress below the top level: level 0 to 2, the gauge count and the combos per level.
    virtual void UpdateFeverGage(int level, int gauge, int step);
    // The top level (always 3) was reached or refilled.
    virtual void MaxFever(int level);
    // The fever ended: the top-level time ran out or the combo broke.
    virtual void ResetFeverMode();
    // A new combo began; the gauge restarts with this many combos per level.
    virtual void StartFever(int step);
    // Every frame at the top level: the remaining top-level time / 10, from 1 towards 0.
    virtual void MaxFeverCountdown(float fraction);
};
