#pragma once

#include <memory>

#include "Services/CGameCenter.h"

// The game's side of the platform leaderboard: the menus' leaderboard button and the final score of each
// game go through it. It never counts as started, since no back-end here confirms a start.
class CGameCenterManager
{
public:
    CGameCenterManager() = default;
    virtual ~CGameCenterManager() = default;
    CGameCenterManager(const CGameCenterManager&) = delete;
    CGameCenterManager& operator=(const CGameCenterManager&) = delete;

    // Creates the back-end on the first call and starts it on every call.
    void Start();
    bool IsStarted() const;
    // Both forward to the back-end once it exists; before the first Start they do nothing.
    void ReportScore(int score);
    void ShowLeaderboard();

    // Puts another back-end in place of the one there is (none before the first Start), which it
    // deletes; Start creates none then, and the calls go to this one.
    void SetGameCenter(std::unique_ptr<CGameCenter> gameCenter);
    // The back-end, or null before the first Start.
    const CGameCenter* GetGameCenter() const { return m_pGameCenter.get(); }

private:
    std::unique_ptr<CGameCenter> m_pGameCenter;  // owned; null until Start
    bool m_bStarted = false;                     // a real back-end would set it once its start is confirmed
};
