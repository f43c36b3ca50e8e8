/*
 * The empty bodies let a play layer override just the reports it cares about.
 */
#include "Board/CPlayBoardRuleDelegate.h"

CPlayBoardRuleDelegate::~CPlayBoardRuleDelegate() = default;

void CPlayBoardRuleDelegate::ComboReset() {}

void CPlayBoardRuleDelegate::UpdateComboCount(int /*combo*/) {}

void CPlayBoardRuleDelegate::UpdateScore(int /*shownScore*/) {}

void CPlayBoardRuleDelegate::NoMoves() {}
