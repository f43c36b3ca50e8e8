#pragma once

#include <string>
#include <vector>

#include "Services/CGameCenter.h"

// A leaderboard back-end that keeps every call it gets, in order: "start", "report <score>", "show".
class CRecordingGameCenter : public CGameCenter
{
public:
    void Start() override { m_vecCalls.emplace_back("start"); }
    void ReportScore(const int score) override { m_vecCalls.push_back("report " + std::to_string(score)); }
    void ShowLeaderboard() override { m_vecCalls.emplace_back("show"); }

    std::vector<std::string> m_vecCalls;
};
