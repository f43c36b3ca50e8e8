/*
 * Supplies empty bodies for the Bomb reports, so a listener overrides just those it handles.
 */
#include "Board/CPlayBoardBombRuleDelegate.h"

CPlayBoardBombRuleDelegate::~CPlayBoardBombRuleDelegate() = default;

void CPlayBoardBombRuleDelegate::UpdateMultiple(int /*multiple*/) {}

void CPlayBoardBombRuleDelegate::RemoveBomb(const engine::Point& /*point*/, int /*score*/, int /*count*/) {}
