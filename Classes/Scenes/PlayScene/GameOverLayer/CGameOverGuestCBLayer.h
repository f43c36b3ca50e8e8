#pragma once

#include "Scenes/PlayScene/GameOverLayer/CGameOverCBLayer.h"

// A game-over layer whose bonus line shows the bonus without thousands commas.
// No scene registers a loader for it.
class CGameOverGuestCBLayer : public CGameOverCBLayer
{
public:
    const char* kindName() const override { return "CGameOverGuestCBLayer"; }

protected:
    std::string BonusLine(int bonus, float bonusRate) const override;
};
