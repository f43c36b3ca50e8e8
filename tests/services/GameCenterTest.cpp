/*
 * Checks where the leaderboard manager gets its back-end and how it forwards calls to it. The
 * manager has none until Start makes one or SetGameCenter hands one over, and a later Start keeps
 * the one in place. IsStarted is expected to stay false in all three tests, even after Start.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "RecordingGameCenter.h"
#include "Services/CGameCenterManager.h"

namespace {

TEST(GameCenterManager, CallsBeforeStartCreateNoBackEnd)
{
    CGameCenterManager leaderboard;

    leaderboard.ReportScore(1234);
    leaderboard.ShowLeaderboard();

    EXPECT_EQ(leaderboard.GetGameCenter(), nullptr);
    EXPECT_FALSE(leaderboard.IsStarted());
}

TEST(GameCenterManager, RepeatedStartsKeepOneBackEndAndNeverCountAsStarted)
{
    CGameCenterManager leaderboard;

    leaderboard.Start();
    const CGameCenter* const first = leaderboard.GetGameCenter();
    leaderboard.Start();
    leaderboard.ReportScore(1234);

    EXPECT_NE(first, nullptr);
    EXPECT_EQ(leaderboard.GetGameCenter(), first);
    EXPECT_FALSE(leaderboard.IsStarted());
}

// A back-end put in place takes every call, in order, and Start makes no other one.
TEST(GameCenterManager, ABackEndPutInPlaceGetsTheCallsInOrder)
{
    CGameCenterManager leaderboard;
    auto owned = std::make_unique<CRecordingGameCenter>();
    // Taken before the move, which leaves owned null. The manager then owns the recorder, so this
    // pointer is good only while leaderboard lives.
    const CRecordingGameCenter* const backEnd = owned.get();
    leaderboard.SetGameCenter(std::move(owned));

    leaderboard.ReportScore(50'700);
    leaderboard.Start();
    leaderboard.ShowLeaderboard();
    leaderboard.ReportScore(-1);

    EXPECT_EQ(leaderboard.GetGameCenter(), backEnd);
    EXPECT_EQ(backEnd->m_vecCalls, (std::vector<std::string>{"report 50700", "start", "show", "report -1"}));
    EXPECT_FALSE(leaderboard.IsStarted());
}

}  // namespace
