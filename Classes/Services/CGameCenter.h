#pragma once

// The back-end that talks to the platform's leaderboard service. This platform has none, so every
// operation is empty; a platform's own back-end (or a test's recording one) overrides them.
class CGameCenter
{
public:
    CGameCenter() = default;
    virtual ~CGameCenter() = default;
    CGameCenter(const CGameCenter&) = delete;
    CGameCenter& operator=(const CGameCenter&) = delete;

    virtual void Start();
    virtual void ReportScore(int score);
    virtual void ShowLeaderboard();
};
