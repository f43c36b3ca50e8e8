#pragma once

#include "Framework/CGameLayer.h"

// The game-over view of the play scenes (tag 2). The play layer's result step hands it the game's
// figures; the layer itself comes with the end screens.
class CGameOverCBLayer : public CGameLayer
{
public:
    const char* kindName() const override { return "CGameOverCBLayer"; }

    // The finished game: its score and maximum combo, the coins and experience it earned, the level
    // bonus that was applied, and whether it set a new week best and raised the level.
    virtual void SetData(int score, int maxCombo, int coins, int exp, float bonus, bool newBest,
                         bool levelUp) = 0;
};
