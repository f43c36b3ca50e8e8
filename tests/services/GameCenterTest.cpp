/*
 * Checks that the leaderboard manager creates its back end on Start and not on earlier calls,
 * keeps the same object on a second Start, and does not report itself as started in either case.
 */
#include <gtest/gtest.h>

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

}  // namespace
