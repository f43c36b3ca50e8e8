/*
 * Passes leaderboard calls on to one owned back-end, which Start creates unless SetGameCenter has
 * already supplied one.
 */
#include "Services/CGameCenterManager.h"

#include <utility>

void CGameCenterManager::Start()
{
    if (!m_pGameCenter) {
        m_pGameCenter = std::make_unique<CGameCenter>();
    }
    m_pGameCenter->Start();
}

void CGameCenterManager::SetGameCenter(std::unique_ptr<CGameCenter> gameCenter)
{
    // Passing null empties the slot, so calls are dropped until the next Start creates a plain
    // CGameCenter.
    m_pGameCenter = std::move(gameCenter);
}

bool CGameCenterManager::IsStarted() const
{
    return m_bStarted;
}

void CGameCenterManager::ReportScore(const int score)
{
    if (m_pGameCenter) {
        m_pGameCenter->ReportScore(score);
    }
}

void CGameCenterManager::ShowLeaderboard()
{
    if (m_pGameCenter) {
        m_pGameCenter->ShowLeaderboard();
    }
}
