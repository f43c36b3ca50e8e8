/*
 * Writes the bonus as plain digits with a whole-percent rate: 12500 at 0.15 gives "12500 (15%)".
 */
#include "Scenes/PlayScene/GameOverLayer/CGameOverGuestCBLayer.h"

#include <cstdio>

std::string CGameOverGuestCBLayer::BonusLine(const int bonus, const float bonusRate) const
{
    char text[64] = {};
    std::snprintf(text, sizeof(text), "%d (%0.0f%%)", bonus, static_cast<double>(bonusRate) * 100.0);
    return text;
}
