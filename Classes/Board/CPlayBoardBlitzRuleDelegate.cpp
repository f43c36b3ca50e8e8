/*
 * Gives the fever reports empty bodies, so that a listener overrides just those it needs, and
 * defines the virtual destructor out of line.
 */
#include "Board/CPlayBoardBlitzRuleDelegate.h"

CPlayBoardBlitzRuleDelegate::~CPlayBoardBlitzRuleDelegate() = default;

void CPlayBoardBlitzRuleDelegate::UpgradeFever(int /*level*/) {}

void CPlayBoardBlitzRuleDelegate::UpdateFeverGage(int /*level*/, int /*gauge*/, int /*step*/) {}

void CPlayBoardBlitzRuleDelegate::MaxFever(int /*level*/) {}

void CPlayBoardBlitzRuleDelegate::ResetFeverMode() {}

void CPlayBoardBlitzRuleDelegate::StartFever(int /*step*/) {}

void CPlayBoardBlitzRuleDelegate::MaxFeverCountdown(float /*fraction*/) {}
