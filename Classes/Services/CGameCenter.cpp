#include "Services/CGameCenter.h"

// No leaderboard service on this platform: connecting, reporting and showing do nothing.

void CGameCenter::Start() {}

void CGameCenter::ReportScore(const int /*score*/) {}

void CGameCenter::ShowLeaderboard() {}
