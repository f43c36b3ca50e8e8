// Whole games in a bare scene: the grid's invariant under random play, and the same game twice.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>

#include "Board/CBlock.h"
#include "Board/CPlayBoard.h"
#include "Engine/graphics/Sprite.h"
#include "board/support/BoardWorld.h"
#include "board/support/TestPlayer.h"

using namespace board_test;

namespace {

// A small generator of the test's own choices, apart from the game's sequence.
class Choices
{
public:
    // The seed alone fixes the sequence, so two generators with equal seeds give equal numbers.
    explicit Choices(const unsigned seed) : m_state(seed) {}
    // Returns a value from 0 to bound - 1. The bound must not be zero, because it is used as a
    // divisor.
    unsigned Next(const unsigned bound)
    {
        // Unsigned arithmetic wraps on overflow, so this step is well defined for every state.
        m_state = m_state * 1103515245u + 12345u;
        // The upper bits are used because the low bits of such a generator repeat after very short
        // periods; bit 0 simply alternates.
        return (m_state >> 16) % bound;
    }

private:
    unsigned m_state;
};

using CellPath = std::vector<std::pair<int, int>>;

}  // namespace

TEST(BoardPlay, ManyReleasesDuringFallsKeepEveryBlockInExactlyOnePlace)
{
    BoardWorld world({.nColorCount = 4, .bLoadSheet = true, .bHint = true});
    world.Build(2024);
    world.Settle();
    TestPlayer player(world);
    Choices choices(99);
    const int types[] = {CBlock::eBLOCK_TYPE_NORMAL, CBlock::eBLOCK_TYPE_LASER, CBlock::eBLOCK_TYPE_BOMB};

    int releases = 0;
    // Two limits: 120 releases end the run early, and 200 turns end it even if many turns go to
    // remixes, which count as turns but not as releases.
    for (int turn = 0; turn < 200 && releases < 120; ++turn) {
        world.Rule().nCreateCount = static_cast<int>(choices.Next(3));
        world.Rule().nCreateType = types[choices.Next(3)];
        // The second argument runs from 3 to 6, as Next(4) gives 0 to 3.
        const std::vector<CBlock*> path = player.AnyPath(3, 3 + choices.Next(4));
        if (path.empty()) {
            // Without a path there is nothing to drag, so the board is remixed and given 90 frames
            // before the next search.
            world.Board().RemixBlocks();
            world.Step(90);
            continue;
        }
        player.Drag(path);
        ++releases;
        // Checked straight after the release, before a single frame runs, while the removed and
        // refilled blocks are still on their way.
        ASSERT_EQ(world.InvariantFault(), "") << "after release " << releases;
        // Often well before the last drop has landed.
        world.Step(static_cast<int>(choices.Next(25)));
    }
    // Guards against a run that passes by mostly remixing: it needs at least 80 real releases in
    // at most 200 turns.
    EXPECT_GE(releases, 80);

    world.Settle();
    ASSERT_EQ(world.InvariantFault(), "");
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            const CBlock* const block = world.At(r, c);
            EXPECT_EQ(block->GetState(), CBlock::eBLOCK_STATE_IDLE);
            EXPECT_EQ(block->GetBlockSprite()->position().y, world.Board().GetRowHeight(r));
            EXPECT_TRUE(block->GetBlockSprite()->isVisible());
            // New blocks only ever take the first four colours of the shuffled list.
            const std::vector<int>& colours = world.Board().GetBlockIDList();
            // The four matches nColorCount above. The search ends at begin() + 4, so a colour from
            // later in the list counts as not found.
            EXPECT_NE(std::find(colours.begin(), colours.begin() + 4, block->GetColor()),
                      colours.begin() + 4);
        }
    }
}

TEST(BoardPlay, TheSameSeedAndTouchesGiveTheSameGameTwice)
{
    // Records the touches when `script` is empty, replays them otherwise; an empty path is a remix.
    const auto play = [](std::vector<CellPath>& script) {
        // Decided once, before the loop. The first recorded turn makes the script non-empty, so
        // asking again inside the loop would switch to replay halfway.
        const bool recording = script.empty();
        BoardWorld world({.nColorCount = 3, .bLoadSheet = true, .bHint = true});
        world.Build(777);
        world.Rule().nCreateType = CBlock::eBLOCK_TYPE_PAINT;
        world.Rule().nCreateCount = 1;
        world.Settle();
        TestPlayer player(world);
        for (std::size_t turn = 0; turn < 30; ++turn) {
            CellPath cells;
            if (recording) {
                // Cells are stored rather than block pointers, since the second run builds its own
                // world with other blocks.
                for (const CBlock* const block : player.AnyPath(3, 5)) {
                    cells.emplace_back(block->GetRow(), block->GetColumn());
                }
                script.push_back(cells);
            } else {
                cells = script[turn];
            }
            if (cells.empty()) {
                world.Board().RemixBlocks();
            } else {
                world.Began(world.Cell(cells.front().first, cells.front().second));
                // The first cell is sent twice, as the press and again as the first move, in both
                // runs alike.
                for (const auto& [row, column] : cells) {
                    world.Moved(world.Cell(row, column));
                }
                world.Ended(world.Cell(cells.back().first, cells.back().second));
            }
            // Waits of 20 to 26 frames vary the moment at which the next touch meets the falling
            // blocks.
            world.Step(static_cast<int>(20 + turn % 7));
            world.Log().push_back(world.GridText());
            world.Log().push_back("score " + std::to_string(world.Rule().m_nTotalScore));
            for (const int sound : world.PlayedSounds()) {
                world.Log().push_back("sound " + std::to_string(sound));
            }
            // Emptied after copying, so a sound is logged in the turn that played it and not again
            // later.
            world.ClearSounds();
        }
        world.Step(300);
        // The lambda returns the log by value, so it outlives the world, which is destroyed here.
        return world.Log();
    };

    std::vector<CellPath> script;
    const EventLog first = play(script);
    const EventLog second = play(script);
    EXPECT_EQ(first, second);
    // Grid and score lines alone make 2 x 30 = 60 entries. The rest must come from sounds and
    // logged calls, so two nearly empty logs can't pass as equal.
    EXPECT_GT(first.size(), 200u);
    EXPECT_NE(std::find(first.begin(), first.end(), "sound 1"), first.end());
    EXPECT_NE(std::find(first.begin(), first.end(), "delegate UpdateComboCount 2"), first.end());
}
