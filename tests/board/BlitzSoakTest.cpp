// Whole Blitz games played by the test player: seeded 60-second games (longer with time items) with
// random equipped items, moves at random moments, the remix pressed whenever no move is left. Nothing may
// crash, and the board keeps its grid invariant throughout.
#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>

#include "Board/CPlayBoardBlitzRule.h"
#include "board/support/BlitzWorld.h"

using namespace board_test;

namespace {

constexpr int kBatches = 6;
constexpr int kGamesPerBatch = 5;
constexpr int kInvariantEveryFrames = 10;

struct GameTally
{
    int releases = 0;
    int itemReleases = 0;
    int remixes = 0;
};

// One game: returns what happened; every fault is reported with the seed and the frame.
GameTally PlayGame(const long seed)
{
    // The player's own choices come from a generator apart from the game's, so they never shift its draws.
    std::mt19937 choices(static_cast<std::mt19937::result_type>(seed));
    std::array<int, 3> slots{};
    for (int& slot : slots) {
        slot = static_cast<int>(choices() % 9);  // 0 empty, 1 to 5 board items, 6 and 7 start items, 8
    }
    BlitzWorld world(slots);
    world.Build(seed);
    BlitzClock clock(world);
    const std::string where = "seed " + std::to_string(seed);

    GameTally tally;
    int noMovesSeen = 0;
    int frame = 0;
    int nextMove = static_cast<int>(choices() % 30);
    while (clock.Step()) {
        ++frame;
        if (world.Delegate().noMoves > noMovesSeen) {
            // The layer's remix button, which the player presses once it pulses.
            noMovesSeen = world.Delegate().noMoves;
            world.Board().m_bHintPending = false;
            world.Board().RemixBlocks();
            ++tally.remixes;
        }
        if (--nextMove <= 0) {
            const std::vector<CBlock*> path = world.Player().AnyPath(3, 3 + choices() % 4);
            if (!path.empty()) {
                world.Player().Drag(path);
                ++tally.releases;
                tally.itemReleases += world.Rule().GetCurrentItemID() != 0 ? 1 : 0;
                const std::string fault = world.World().InvariantFault();
                EXPECT_EQ(fault, "") << where << ", release at frame " << frame;
                if (!fault.empty()) {
                    return tally;
                }
            }
            nextMove = 1 + static_cast<int>(choices() % 40);
        }
        if (frame % kInvariantEveryFrames == 0) {
            const std::string fault = world.World().InvariantFault();
            EXPECT_EQ(fault, "") << where << ", frame " << frame;
            if (!fault.empty()) {
                return tally;
            }
        }
    }
    EXPECT_GE(static_cast<float>(frame) * kDt, world.Rule().m_fPlayTime - kDt) << where;

    world.World().Settle();
    EXPECT_EQ(world.World().InvariantFault(), "") << where << ", after the game";
    EXPECT_GT(tally.releases, 20) << where;
    EXPECT_GT(world.Rule().m_nTotalScore, 0) << where;
    EXPECT_FALSE(world.Delegate().scores.empty()) << where;
    if (!world.Delegate().scores.empty()) {
        EXPECT_EQ(world.Delegate().scores.back(), world.Rule().m_nTotalScore)
            << where << ": the roll ends on the total";
    }
    return tally;
}

class BlitzSoak : public ::testing::TestWithParam<int>
{
};

}  // namespace

TEST_P(BlitzSoak, SeededGamesWithRandomItemsNeverBreakTheGrid)
{
    GameTally total;
    for (int game = 0; game < kGamesPerBatch; ++game) {
        const GameTally tally = PlayGame(7000 + GetParam() * kGamesPerBatch + game);
        total.releases += tally.releases;
        total.itemReleases += tally.itemReleases;
        total.remixes += tally.remixes;
    }
    // The games did use their items.
    EXPECT_GT(total.itemReleases, 0);
    RecordProperty("releases", total.releases);
    RecordProperty("item_releases", total.itemReleases);
    RecordProperty("remixes", total.remixes);
}

INSTANTIATE_TEST_SUITE_P(Batches, BlitzSoak, ::testing::Range(0, kBatches));
