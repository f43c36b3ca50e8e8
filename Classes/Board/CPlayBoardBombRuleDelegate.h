#pragma once

#include "Board/CPlayBoardRuleDelegate.h"
#include "Engine/base/Geometry.h"

// What the Bomb rule reports beyond the shared calls: the bombs a removal carried out. Every call does
// nothing by default.
class CPlayBoardBombRuleDelegate : public CPlayBoardRuleDelegate
{
public:
    CPlayBoardBombRuleDelegate() = default;
    ~CPlayBoardBombRuleDelegate() override;

    // The score multiple of the last removal: the number of bombs removed, at most 10.
    virtual void UpdateMultiple(int multiple);
    // One per column with removed bombs: a point in that column, the column's bomb score and the number
    // of bombs removed in all.
    virtual void RemoveBomb(const engine::Point& point, int score, int count);
};
