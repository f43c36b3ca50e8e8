// The Bomb layer's item buttons acting on the board through the Bomb rule: 3 recolours a colour, 6 adds
// time, 8 defuses and brings fresh bombs, 9 gilds, 10 removes a colour as if it were a released chain.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Board/CBlock.h"
#include "Board/CPlayBoardBombRule.h"
#include "Framework/UTIL.h"
#include "board/support/BombWorld.h"

namespace board_test {
namespace {

// 0.28 seconds, the time the paint tests wait for a recoloured block to become idle again.
constexpr float kFlipSeconds = 4 * 0.07f;

class BombItemsTest : public ::testing::Test
{
protected:
    // Options are passed up through the constructor because the world is a member, built before
    // SetUp and the test body run.
    explicit BombItemsTest(BombWorldOptions options = {}) : m_world(std::move(options)) {}

    // A landed board of the layout with its one bomb on the cell, the game started.
    void Start(const std::vector<std::string>& layout, const int bombRow, const int bombColumn)
    {
        // The layout is produced by scripting the remix's draws, not by setting cells. The blocks
        // must then land before the game starts, as the items are tested on idle ones.
        m_world.Build(3, RemixDrawsFor(layout, bombRow, bombColumn));
        m_world.World().Settle();
        m_world.StartGame();
    }

    // The item, with its colour draw (for items 3 and 10) replayed.
    void UseItem(const int itemId, const long colourDraw)
    {
        UTIL::ReplayRandForTest({colourDraw});
        // The replay covers just this call. It is stopped straight afterwards, so steps the test
        // runs later don't draw from the script.
        m_world.Rule().ActiveBombItem(itemId);
        UTIL::StopRandReplayForTest();
    }

    std::vector<CBlock*> BlocksOfColour(const int colour) const
    {
        std::vector<CBlock*> blocks;
        for (int r = 0; r < kRows; ++r) {
            for (int c = 0; c < kColumns; ++c) {
                CBlock* const block = m_world.At(r, c);
                // A bomb has a colour too but is left out even when it matches, so callers get
                // just the plain blocks the paint and remove items are expected to hit.
                if (!block->IsBomb() && block->GetColor() == colour) {
                    blocks.push_back(block);
                }
            }
        }
        return blocks;
    }

    BombWorld m_world;
};

// A plain bomb (the remix's, at (7, 6)), a gold one and a frozen one, all idle on the grid.
class BombItemsOnBombsTest : public BombItemsTest
{
protected:
    void SetUp() override
    {
        // Order matters: the remix's bomb is in place and landed before the others are added, and
        // the game starts after all three exist.
        m_world.Build(3, RemixDrawsFor(StripeLayout(), 7, 6));
        m_world.World().Settle();
        m_pPlain = m_world.At(7, 6);
        m_pGold = m_world.PlaceBomb(6, 4, true);
        m_pFrozen = m_world.PlaceBomb(6, 2);
        // Taking time off while the bomb still has plenty left is what brings it into the frozen
        // state the tests rely on.
        m_pFrozen->RemoveBombTime(0.07f);
        m_world.StartGame();
        m_world.World().Step(30);
    }

    CBlock* m_pPlain = nullptr;
    CBlock* m_pGold = nullptr;
    CBlock* m_pFrozen = nullptr;
};

TEST_F(BombItemsOnBombsTest, TimeItemAddsElevenSecondsToPlainBombsOnly)
{
    // The times are read just before the item is used and no frame runs in between, so the
    // differences below are due to the item alone.
    const float plain = m_pPlain->GetBombTime();
    const float gold = m_pGold->GetBombTime();
    const float frozen = m_pFrozen->GetBombTime();

    m_world.Rule().ActiveBombItem(6);

    EXPECT_EQ(m_pPlain->GetBombTime(), plain + 11.0f);
    EXPECT_EQ(m_pGold->GetBombTime(), gold);
    // A frozen bomb gains no time and stays frozen; adding time must not bring it back to life.
    EXPECT_EQ(m_pFrozen->GetBombTime(), frozen);
    EXPECT_EQ(m_pFrozen->GetBombState(), CBlock::eBOMB_STATE_FROZEN);
}

TEST_F(BombItemsOnBombsTest, GoldItemTurnsPlainBombsGoldKeepingTheirTime)
{
    const float plain = m_pPlain->GetBombTime();
    const float gold = m_pGold->GetBombTime();

    m_world.Rule().ActiveBombItem(9);

    EXPECT_EQ(m_pPlain->GetItemType(), CBlock::eBLOCK_TYPE_GOLD_BOMB);
    // Turning gold swaps the type but doesn't restart the countdown.
    EXPECT_EQ(m_pPlain->GetBombTime(), plain);
    EXPECT_EQ(m_pGold->GetItemType(), CBlock::eBLOCK_TYPE_GOLD_BOMB);
    EXPECT_EQ(m_pGold->GetBombTime(), gold);
    // The frozen bomb keeps its plain type, so the item passes over bombs that are already
    // defused.
    EXPECT_EQ(m_pFrozen->GetItemType(), CBlock::eBLOCK_TYPE_BOMB);
    EXPECT_EQ(m_pFrozen->GetBombState(), CBlock::eBOMB_STATE_FROZEN);
}

TEST_F(BombItemsOnBombsTest, FreezeItemDefusesPlainBombsAndBringsFreshOnesIntoTheUpperHalf)
{
    // Taken before the item acts, so that fresh bombs can be told from old ones by their pointers.
    const std::vector<CBlock*> before = m_world.GridBombs();

    m_world.Rule().ActiveBombItem(8);

    EXPECT_EQ(m_pPlain->GetBombState(), CBlock::eBOMB_STATE_FROZEN);
    // The gold bomb is left ticking; the item freezes the plain one only.
    EXPECT_NE(m_pGold->GetBombState(), CBlock::eBOMB_STATE_FROZEN);
    EXPECT_EQ(m_pFrozen->GetBombState(), CBlock::eBOMB_STATE_FROZEN);
    // One bomb per turn at this score.
    const std::vector<CBlock*> after = m_world.GridBombs();
    // The frozen bombs stay on the grid and still count, so the total rises by the one new bomb.
    ASSERT_EQ(after.size(), before.size() + 1);
    for (CBlock* const bomb : after) {
        if (std::find(before.begin(), before.end(), bomb) == before.end()) {
            // Row 4 is the first row of the upper half of eight. The 60 seconds are exact because
            // no frame has run since the bomb appeared.
            EXPECT_GE(bomb->GetRow(), 4);
            EXPECT_EQ(bomb->GetBombTime(), 60.0f);
        }
    }
    // A frozen bomb never goes off.
    const float frozen = m_pPlain->GetBombTime();
    m_world.World().Step(120);
    EXPECT_EQ(m_pPlain->GetBombTime(), frozen);
}

// One case of the paint test. The board's colours are part of it because the draw must choose
// between the two letters whatever list the board was given.
struct PaintCase
{
    const char* name;
    std::vector<int> vecColours;  // handed to the board
    long nDraw;                   // the item's draw
    char chFrom;                  // the letter that is recoloured
    char chTo;
};

class BombPaintItemTest : public BombItemsTest, public ::testing::WithParamInterface<PaintCase>
{
protected:
    // Runs before the world is built, so the case's colours are already in place when the board
    // draws its list.
    BombPaintItemTest() : BombItemsTest(BombWorldOptions{GetParam().vecColours}) {}
};

TEST_P(BombPaintItemTest, PaintItemFlipsEveryIdleBlockOfOneColourToTheOther)
{
    const PaintCase& c = GetParam();
    Start(StripeLayout(), 7, 6);
    CBlock* const bomb = m_world.At(7, 6);
    const int bombColour = bomb->GetColor();
    const int from = m_world.Colour(c.chFrom);
    const int to = m_world.Colour(c.chTo);
    const std::vector<CBlock*> painted = BlocksOfColour(from);
    // The stripes are columns: four of 'a' make 32 cells, less the bomb at (7, 6), and three of
    // 'b' make 24.
    ASSERT_EQ(painted.size(), c.chFrom == 'a' ? 31u : 24u);

    UseItem(3, c.nDraw);

    for (CBlock* const block : painted) {
        EXPECT_EQ(block->GetColor(), to);
        // The colour changes at once while the flip is still running, so code that reads the
        // colour during the flip sees the new one.
        EXPECT_EQ(block->GetState(), CBlock::eBLOCK_STATE_FLIP);
    }
    EXPECT_TRUE(bomb->IsBomb());
    EXPECT_EQ(bomb->GetColor(), bombColour);
    // Two frames beyond the flip's length, so the check doesn't depend on the exact frame in which
    // it ends.
    m_world.World().Step(FramesUntilElapsed(kFlipSeconds) + 2);
    for (CBlock* const block : painted) {
        EXPECT_EQ(block->GetState(), CBlock::eBLOCK_STATE_IDLE);
    }
    // 31 + 24 = 55: every block but the bomb now has the same colour.
    EXPECT_EQ(BlocksOfColour(to).size(), 55u);
}

// Even draws, 0 and 100, pick 'a', and odd draws, 1 and 37, pick 'b'. The draw therefore counts
// modulo the two letters and not modulo the length of the colour list.
INSTANTIATE_TEST_SUITE_P(Cases, BombPaintItemTest,
                         ::testing::Values(PaintCase{"FirstColour", {1, 2, 3, 4, 5}, 0, 'a', 'b'},
                                           PaintCase{"SecondColour", {1, 2, 3, 4, 5}, 1, 'b', 'a'},
                                           PaintCase{"OddDraw", {1, 2, 3, 4, 5}, 37, 'b', 'a'},
                                           PaintCase{"ItemsEightAndNineEquipped", {1, 4, 5}, 100, 'a', 'b'}),
                         [](const ::testing::TestParamInfo<PaintCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(BombItemsTest, ItemCancelsTheChainBeingDrawn)
{
    Start(StripeLayout(), 7, 6);
    BoardWorld& world = m_world.World();
    // A chain of 'b' in column 1; the item paints 'a'.
    world.Began(world.Cell(0, 1));
    world.Moved(world.Cell(1, 1));
    ASSERT_EQ(m_world.Board().GetSelectBlocks().size(), 2u);

    UseItem(3, 0);

    EXPECT_TRUE(m_world.Board().GetSelectBlocks().empty());
    // The highlights drawn behind the chain must go together with it.
    EXPECT_EQ(m_world.Board().GetBackEffectCount(), 0u);
    // The rest of the drag no longer makes a chain.
    world.Moved(world.Cell(2, 1));
    // The finger is still down when the item acts, so late moves and the release do arrive. They
    // must neither start a new chain nor remove anything.
    world.Ended(world.Cell(2, 1));
    EXPECT_EQ(m_world.Board().m_nRemoveCount, 0);
    EXPECT_EQ(m_world.At(2, 1)->GetState(), CBlock::eBLOCK_STATE_IDLE);
}

TEST_F(BombItemsTest, RemoveItemReleasesEveryIdleBlockOfOneColourAsAChain)
{
    // The remix's bomb is put in a 'b' column here, away from the blocks that will be removed.
    Start(StripeLayout(), 7, 5);
    // Above the 'a' blocks of column 0, which are all in the set: carried out.
    CBlock* const carried = m_world.PlaceBomb(3, 0);
    const std::vector<CBlock*> removed = BlocksOfColour(m_world.Colour('a'));
    // Four columns of 'a' hold 32 blocks; the bomb just placed at (3, 0) takes one of them out.
    ASSERT_EQ(removed.size(), 31u);

    UseItem(10, 0);

    for (CBlock* const block : removed) {
        EXPECT_EQ(block->GetState(), CBlock::eBLOCK_STATE_REMOVING);
    }
    EXPECT_EQ(carried->GetState(), CBlock::eBLOCK_STATE_REMOVING);
    // The 31 blocks and the carried bomb. The other bomb, in column 5, has none of its column
    // removed and stays.
    EXPECT_EQ(m_world.Board().m_nRemoveCount, 32);
    // The whole score is the 500 reported for the carried bomb; the 31 plain blocks add nothing of
    // their own.
    EXPECT_EQ(m_world.Rule().m_nTotalScore, 500);
    EXPECT_EQ(m_world.Rule().GetCombo(), 1);
    ASSERT_EQ(m_world.Delegate().vecRemoveBombs.size(), 1u);
    EXPECT_EQ(m_world.Delegate().vecRemoveBombs[0].ptPosition.x, m_world.Board().GetColumnX(0));
    EXPECT_EQ(m_world.Delegate().vecRemoveBombs[0].nScore, 500);
    EXPECT_EQ(m_world.Delegate().vecRemoveBombs[0].nCount, 1);
    EXPECT_EQ(m_world.World().InvariantFault(), "");
}

TEST_F(BombItemsTest, RemoveItemWithFewerThanThreeBlocksScoresNothing)
{
    // All 'b' but two 'a' blocks.
    std::vector<std::string> layout(kRows, std::string(kColumns, 'b'));
    // Two blocks of 'a' are one short of a chain, and both lie outside the columns touched by the
    // first removal, so they are still there afterwards.
    SetCell(layout, 0, 0, 'a');
    SetCell(layout, 7, 3, 'a');
    Start(layout, 7, 6);

    // First a scoring removal: a bomb over the bottom row, new blocks all 'b'.
    m_world.PlaceBomb(1, 5);
    // Column 5 gets two new blocks because its bomb leaves as well; columns 4 and 6 get one each.
    // All are 'b', so the number of 'a' blocks stays at two.
    UTIL::ReplayRandForTest(FallInDraws(1, {"b", "bb", "b"}));
    m_world.Drag({{0, 4}, {0, 5}, {0, 6}});
    UTIL::StopRandReplayForTest();
    // There must be an earlier score and an earlier report, or the unchanged values below would
    // say nothing about scoring it again.
    ASSERT_EQ(m_world.Rule().m_nTotalScore, 500);
    ASSERT_EQ(m_world.Delegate().vecMultiples.size(), 1u);
    m_world.World().Step(30);

    UseItem(10, 0);

    EXPECT_EQ(m_world.Board().m_nRemoveCount, 0);
    EXPECT_EQ(m_world.Rule().m_nTotalScore, 500);
    EXPECT_EQ(m_world.Rule().GetCombo(), 1);
    EXPECT_EQ(m_world.Delegate().vecMultiples.size(), 1u);
    EXPECT_EQ(m_world.At(0, 0)->GetState(), CBlock::eBLOCK_STATE_IDLE);
    EXPECT_EQ(m_world.At(7, 3)->GetState(), CBlock::eBLOCK_STATE_IDLE);
}

TEST_F(BombItemsTest, ItemWithNothingToActOnDoesNothing)
{
    // All 'b': the paint and remove items' colour 'a' is nowhere. The remix's bomb is taken away.
    Start(std::vector<std::string>(kRows, std::string(kColumns, 'b')), 7, 6);
    // The block stays in its cell and just loses its bomb, which leaves items 6, 8 and 9 without a
    // target.
    m_world.At(7, 6)->RemoveBlockItem();
    ASSERT_TRUE(m_world.GridBombs().empty());
    const std::string grid = m_world.World().GridText();

    // These three look for bombs. Finding none, they must stop before drawing, or an idle button
    // press would change the rest of the game.
    for (const int item : {6, 8, 9}) {
        UTIL::ReplayRandForTest({});
        m_world.Rule().ActiveBombItem(item);
        EXPECT_EQ(UTIL::GetRandDrawCountForTest(), 0u) << item;
        UTIL::StopRandReplayForTest();
    }
    // The colour items are given a draw, unlike the three above, because it picks their colour; 0
    // picks 'a', which no block has.
    UseItem(3, 0);
    UseItem(10, 0);

    EXPECT_TRUE(m_world.GridBombs().empty());
    // Item 8 in particular must not bring fresh bombs when there was nothing to defuse.
    EXPECT_EQ(m_world.World().GridText(), grid);
    EXPECT_EQ(m_world.Rule().m_nTotalScore, 0);
    EXPECT_TRUE(m_world.Delegate().vecMultiples.empty());
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            EXPECT_EQ(m_world.At(r, c)->GetState(), CBlock::eBLOCK_STATE_IDLE);
        }
    }
}

TEST_F(BombItemsTest, ItemsWithoutABoardEffectNeitherDrawNorAct)
{
    Start(StripeLayout(), 7, 6);
    BoardWorld& world = m_world.World();
    // A chain of one block is left open on purpose, to show that these items don't cancel it as
    // item 3 does.
    world.Began(world.Cell(0, 0));
    const std::string grid = world.GridText();

    // Includes ids below and above those with a board effect, so an unknown number must be ignored
    // rather than treated as one of them.
    for (const int item : {-1, 0, 1, 2, 4, 5, 7, 11}) {
        UTIL::ReplayRandForTest({});
        m_world.Rule().ActiveBombItem(item);
        EXPECT_EQ(UTIL::GetRandDrawCountForTest(), 0u) << item;
        UTIL::StopRandReplayForTest();
    }

    EXPECT_EQ(world.GridText(), grid);
    EXPECT_EQ(m_world.GridBombs().size(), 1u);
    // The chain being drawn goes on.
    EXPECT_EQ(m_world.Board().GetSelectBlocks().size(), 1u);
}

}  // namespace
}  // namespace board_test
