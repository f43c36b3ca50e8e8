// Many seeded Bomb games played to their end by the test player, with the item buttons and the pause
// used now and then: no crash, the grid invariant after every action, and each game ending exactly once,
// either by no moves or by the explosion chain's game over.
#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>

#include "Board/CBlock.h"
#include "Board/CPlayBoardBombRule.h"
#include "board/support/BombWorld.h"
#include "board/support/TestPlayer.h"

namespace board_test {
namespace {

constexpr int kFramesPerTurn = 15;       // the player acts every quarter second
constexpr int kMaxFrames = 60 * 60 * 8;  // far beyond any game: bomb times only shrink
constexpr int kFramesAfterEnd = 60 * 8;

struct ItemSlot
{
    int nItemId;
    int nCoolDownFrames;  // as the Bomb layer's buttons
    int nReadyIn = 0;
};

class BombSoakTest : public ::testing::TestWithParam<long>
{
};

TEST_P(BombSoakTest, SeededGamePlaysToExactlyOneEnd)
{
    const long seed = GetParam();
    BombWorldOptions options;
    if (seed % 3 == 0) {
        options.vecColours = {1, 4, 5};  // items 8 and 9 equipped
    }
    BombWorld world(options);
    world.Build(seed);
    world.World().Settle();
    world.StartGame();
    TestPlayer player(world.World());
    // The player's own choices; the board's draws stay with the game's generator.
    std::mt19937 choices(static_cast<unsigned>(seed));
    std::array<ItemSlot, 5> items{{{3, 30 * 60}, {6, 15 * 60}, {8, 20 * 60}, {9, 10 * 60}, {10, 30 * 60}}};

    const TestBombOwner& owner = world.Owner();
    const CPlayBoardBombRule& rule = world.Rule();
    int frames = 0;
    int releases = 0;
    while (!owner.m_bGameOver && frames < kMaxFrames) {
        world.World().Step(kFramesPerTurn);
        frames += kFramesPerTurn;
        for (ItemSlot& slot : items) {
            slot.nReadyIn -= kFramesPerTurn;
        }
        if (owner.m_bGameOver || !owner.m_bInputEnable) {
            continue;
        }
        const unsigned roll = choices() % 100;
        if (roll < 5) {
            ItemSlot& slot = items[choices() % items.size()];
            if (slot.nReadyIn <= 0) {
                world.Rule().ActiveBombItem(slot.nItemId);
                slot.nReadyIn = slot.nCoolDownFrames;
            }
        } else if (roll < 7) {
            world.Owner().SetPause(true);
            world.World().Step(20);
            world.Owner().SetPause(false);
        } else {
            const std::vector<CBlock*> path = player.AnyPath(3, 3 + choices() % 6);
            if (!path.empty()) {
                player.Drag(path);
                ++releases;
            }
        }
        if (!rule.IsEnding()) {
            ASSERT_EQ(world.World().InvariantFault(), "") << "seed " << seed << " after frame " << frames;
        }
    }
    ASSERT_TRUE(owner.m_bGameOver) << "seed " << seed << ": no end after " << frames << " frames";
    EXPECT_GT(releases, 0);

    if (owner.nGameOver == 1) {
        // The game over comes after the last bomb has burst.
        EXPECT_TRUE(rule.IsGameOverSent());
        EXPECT_TRUE(world.GridBombs().empty());
    }
    world.World().Step(kFramesAfterEnd);
    EXPECT_EQ(owner.nGameOver + owner.nNoMoves, 1) << "seed " << seed;
    EXPECT_EQ(world.Delegate().nNoMoves, owner.nNoMoves);
    RecordProperty("end", owner.nGameOver == 1 ? "explosion" : "no moves");
    RecordProperty("seconds", std::to_string(frames / 60));
}

INSTANTIATE_TEST_SUITE_P(Seeds, BombSoakTest, ::testing::Range(1L, 25L));

}  // namespace
}  // namespace board_test
