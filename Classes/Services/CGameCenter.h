#pragma once

// The back-end that talks to the platform's leaderboard service. This platform has none, so every
// operation is empty.
class CGameCenter
{
public:
    CGameCenter() = default;
    virtual ~CGameCenter() = default;
    CGameCenter(const CGameCenter&) = delete;
    CGameCenter& operator=(const CGameCenter&) = delete;

    void Start();
    void ReportScore(int score);
    void ShowLeaderboard();
};
