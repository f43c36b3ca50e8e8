// Releasing a chain: what is removed, how columns drop and refill, the spare queue, the special blocks.
#include <gtest/gtest.h>

#include <algorithm>

#include "Board/CBlock.h"
#include "Board/CPlayBoard.h"
#include "Engine/graphics/Sprite.h"
#include "Framework/UTIL.h"
#include "board/support/BoardWorld.h"
#include "board/support/TestPlayer.h"

using namespace board_test;

namespace {

// Looks for a running action under the shake tag. The block must have a sprite, so this works only
// in a world with the sheet loaded.
bool Shaking(const CBlock* const block)
{
    return block->GetBlockSprite()->actionByTag(CBlock::kShakeTag) != nullptr;
}

// Compares whole entries: "RemoveBlocks removed 0" doesn't match a longer line that merely
// contains it.
bool Logged(const EventLog& log, const std::string& entry)
{
    return std::find(log.begin(), log.end(), entry) != log.end();
}

// Turns (row, column) pairs into touch points in the order given, which is then the order of the
// drag.
std::vector<engine::Point> Cells(const BoardWorld& world, std::initializer_list<std::pair<int, int>> cells)
{
    std::vector<engine::Point> points;
    for (const auto& [row, column] : cells) {
        points.push_back(world.Cell(row, column));
    }
    return points;
}

// Needs at least one point. A single point becomes a press and a release with no move between
// them; with more, the last point is both moved to and released on.
void Drag(BoardWorld& world, const std::vector<engine::Point>& points)
{
    world.Began(points.front());
    for (std::size_t i = 1; i < points.size(); ++i) {
        world.Moved(points[i]);
    }
    world.Ended(points.back());
}

// Row 0 holds 'a' in columns 0 to 3, and (1, 2) is 'a'.
std::vector<std::string> RunLayout()
{
    std::vector<std::string> layout = DiagonalLayout();
    // The other 'a' cells named above, (0, 0), (0, 3) and (1, 2), already come from the diagonal
    // layout; these two close the gap in row 0.
    SetCell(layout, 0, 1, 'a');
    SetCell(layout, 0, 2, 'a');
    return layout;
}

class BoardRelease : public ::testing::Test
{
protected:
    // The scripted draws are global state. Stopping them here also covers a test that leaves early
    // through a failed ASSERT, so they can't leak into the next one.
    void TearDown() override { UTIL::StopRandReplayForTest(); }
    BoardWorld world;
};

}  // namespace

TEST_F(BoardRelease, ReleaseOfOneOrTwoBlocksRemovesNothingAndRearmsTheHint)
{
    world.Build(3, RunLayout());
    world.Settle();
    const std::string grid = world.GridText();
    // Both lengths run on the same board. That works because neither removes anything, so the grid
    // text taken above stays valid for the second round.
    for (const std::size_t length : {1u, 2u}) {
        SCOPED_TRACE(length);
        // Cleared so that entries from the first length can't satisfy or spoil the checks of the
        // second.
        world.Log().clear();
        const std::vector<engine::Point> path = Cells(world, {{0, 0}, {0, 1}});
        // Takes the first one or two points of the path: a tap on (0, 0), then a drag from (0, 0)
        // to (0, 1).
        Drag(world, {path.begin(), path.begin() + static_cast<long>(length)});

        const CPlayBoard& board = world.Board();
        EXPECT_FALSE(Logged(world.Log(), "CheckBlockRemove " + std::to_string(length)));
        EXPECT_TRUE(Logged(world.Log(), "RemoveBlocks removed 0"));
        EXPECT_EQ(board.m_nRemoveCount, 0);
        // The count of the released chain stays readable although the chain itself, checked below,
        // is already empty.
        EXPECT_EQ(board.m_nSelectCount, static_cast<int>(length));
        // The sum is 1.75, which a float holds exactly, so the plain comparison is sound. No frame
        // has run since the release to count it down.
        EXPECT_EQ(board.GetHintTimer(), 0.25f + 1.5f);
        EXPECT_TRUE(board.m_bHintPending);
        EXPECT_TRUE(board.GetSelectBlocks().empty());
        EXPECT_EQ(board.GetBackEffectCount(), 0u);
        for (const CBlock* const block : {world.At(0, 0), world.At(0, 1)}) {
            EXPECT_EQ(block->GetState(), CBlock::eBLOCK_STATE_IDLE);
            EXPECT_FALSE(Shaking(block));
        }
        EXPECT_EQ(world.GridText(), grid);
        EXPECT_EQ(world.Rule().m_nTotalScore, 0);
        EXPECT_EQ(world.Rule().GetCombo(), 0);
    }
}

TEST_F(BoardRelease, RemovalsOfFewerThanThreeNeverScoreTheRemovalBeforeThemAgain)
{
    world.Build(3, RunLayout());
    world.Settle();
    Drag(world, Cells(world, {{0, 0}, {0, 1}, {0, 2}}));
    CPlayBoard& board = world.Board();
    // These three values are the state a later, smaller removal could wrongly score again, so the
    // test stops here if they are not in place.
    ASSERT_EQ(board.m_nRemoveCount, 3);
    ASSERT_EQ(world.Rule().GetCombo(), 1);
    ASSERT_EQ(world.Rule().m_nTotalScore, 600);  // 200 x 3 + 200 x 3 - 600

    // As the Bomb item that releases its own set does, with two blocks; then an empty release.
    board.RemoveBlocks({world.At(2, 5), world.At(2, 6)});
    EXPECT_EQ(board.m_nRemoveCount, 0);
    // A point to the right of column 4's centre, meant to fall between blocks, so that press and
    // release leave an empty chain; the select count of 0 below confirms it.
    const engine::Point between(board.GetColumnX(4) + 22.25f, board.GetRowHeight(3));
    world.Began(between);
    world.Ended(between);
    EXPECT_EQ(board.m_nRemoveCount, 0);
    EXPECT_EQ(board.m_nSelectCount, 0);

    EXPECT_EQ(world.Rule().GetCombo(), 1);
    EXPECT_EQ(world.Rule().m_nTotalScore, 600);
    // The pending score must not grow either: it still holds the 600 of the one real removal.
    EXPECT_EQ(world.Rule().GetPendingScore(), 600.0f);
    EXPECT_TRUE(world.Delegate().vecComboCounts.empty());
}

TEST_F(BoardRelease, EachColumnDropsItsBlocksAndRefillsFromTheSpareQueue)
{
    // (0, 2) 'a' joins (1, 2) and (0, 3): a group of exactly three in two columns.
    std::vector<std::string> layout = DiagonalLayout();
    SetCell(layout, 0, 2, 'a');
    world.Build(9, layout);
    world.Settle();
    CPlayBoard& board = world.Board();

    // The block pointers are kept before the release, because afterwards the grid cells hold other
    // blocks.
    std::vector<CBlock*> column2;
    std::vector<CBlock*> column3;
    for (int r = 0; r < kRows; ++r) {
        column2.push_back(world.At(r, 2));
        column3.push_back(world.At(r, 3));
    }
    // A copy of the queue as it stands before the release, to compare with the live one
    // afterwards.
    const std::vector<CBlock*> spares = board.GetSpareBlocks();

    // Column 2 draws its item position, then two colours; column 3 its item position, then one colour.
    UTIL::ReplayRandForTest({1, 2, 1, 7, 0});
    Drag(world, Cells(world, {{1, 2}, {0, 2}, {0, 3}}));
    // Column 2 takes 1 + 2 draws and column 3 takes 1 + 1, five in all. An extra or a missing draw
    // would shift the random sequence of the rest of a game.
    EXPECT_EQ(UTIL::GetRandDrawCountForTest(), 5u);

    // The blocks above the gap move down; new blocks take the top cells.
    for (int r = 0; r < 6; ++r) {
        EXPECT_EQ(world.At(r, 2), column2[static_cast<std::size_t>(r + 2)]) << "row " << r;
    }
    // Column 3 lost only row 0, so seven blocks move down by one.
    for (int r = 0; r < 7; ++r) {
        EXPECT_EQ(world.At(r, 3), column3[static_cast<std::size_t>(r + 1)]) << "row " << r;
    }
    // Spares are handed out column by column and bottom to top: the first two go to (6, 2) and (7,
    // 2), the third to (7, 3).
    EXPECT_EQ(world.At(6, 2), spares[0]);
    EXPECT_EQ(world.At(7, 2), spares[1]);
    EXPECT_EQ(world.At(7, 3), spares[2]);
    // The colours follow the replayed draws: 2 gives 'c', 1 gives 'b' and 0 gives 'a'.
    EXPECT_EQ(world.At(6, 2)->GetColor(), world.Colour('c'));
    EXPECT_EQ(world.At(7, 2)->GetColor(), world.Colour('b'));
    EXPECT_EQ(world.At(7, 3)->GetColor(), world.Colour('a'));
    for (const CBlock* const block : {spares[0], spares[1], spares[2]}) {
        // The grid already lists the new blocks in their target cells, while their sprites wait
        // invisibly at the start height above the board.
        EXPECT_EQ(block->GetBlockSprite()->opacity(), 0);
        EXPECT_EQ(block->GetBlockSprite()->position().y, board.GetBlockCreateStartPosY());
        EXPECT_EQ(block->GetState(), CBlock::eBLOCK_STATE_DOWN);
    }

    // First in, first out: the three removed blocks wait at the back.
    std::vector<CBlock*> queue(spares.begin() + 3, spares.end());
    // The removed blocks join in grid order, (0, 2), (1, 2), (0, 3), although the drag began at
    // (1, 2).
    queue.insert(queue.end(), {column2[0], column2[1], column3[0]});
    EXPECT_EQ(board.GetSpareBlocks(), queue);
    EXPECT_EQ(world.InvariantFault(), "");

    // Drop index 0 of both columns starts to fall 0.25 s after the release, in the same frame.
    CBlock* const first2 = column2[2];
    CBlock* const first3 = column3[1];
    const float start2 = first2->GetBlockSprite()->position().y;
    const float start3 = first3->GetBlockSprite()->position().y;
    // Zero means "has not moved yet"; frames are counted from 1, so a block that never moves fails
    // the lower limit below.
    int moved2 = 0;
    int moved3 = 0;
    for (int frame = 1; frame <= 30; ++frame) {
        world.Step();
        if (moved2 == 0 && first2->GetBlockSprite()->position().y < start2) {
            moved2 = frame;
        }
        if (moved3 == 0 && first3->GetBlockSprite()->position().y < start3) {
            moved3 = frame;
        }
    }
    const int delayFrames = FramesUntilElapsed(0.25f);
    EXPECT_EQ(moved2, moved3);
    EXPECT_GE(moved2, delayFrames);
    // One frame of slack, for the frame in which the delay ends and the fall first shows.
    EXPECT_LE(moved2, delayFrames + 1);

    world.Settle();
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            const CBlock* const block = world.At(r, c);
            EXPECT_EQ(block->GetState(), CBlock::eBLOCK_STATE_IDLE);
            EXPECT_EQ(block->GetBlockSprite()->position().y, board.GetRowHeight(r));
            EXPECT_EQ(block->GetBlockSprite()->position().x, board.GetColumnX(c));
            EXPECT_EQ(block->GetBlockSprite()->opacity(), 255);
        }
    }
    // By now the removal has ended as well: the blocks belong to no row and are hidden, ready to
    // be taken from the queue again.
    for (const CBlock* const gone : {column2[0], column2[1], column3[0]}) {
        EXPECT_EQ(gone->GetState(), CBlock::eBLOCK_STATE_REMOVED);
        EXPECT_EQ(gone->GetRow(), -1);
        EXPECT_FALSE(gone->GetBlockSprite()->isVisible());
    }
}

TEST(BoardSpecialBlocks, SpecialColumnsAreDistinctDrawsModuloTheColumnsThatLostBlocks)
{
    // One row of the table: how many special blocks are asked for, the draws that choose their
    // columns, and the columns expected to get one.
    struct Case
    {
        int count;
        std::vector<long> specialDraws;
        std::vector<int> specialColumns;
    };
    // In the last row nine are asked for, but only four columns lost a block: 0 is taken, 4 mod 4
    // repeats it and is drawn again, then 1, 2 and 3 fill the rest and the drawing stops.
    const Case cases[] = {
        {1, {6}, {2}},                       // 6 mod 4
        {2, {5, 9, 2}, {1, 2}},              // 9 mod 4 repeats 1 and is drawn again
        {9, {0, 4, 1, 2, 3}, {0, 1, 2, 3}},  // at most one per column
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        BoardWorld local;
        local.Build(4, RunLayout());
        local.Settle();
        local.Rule().nCreateType = CBlock::eBLOCK_TYPE_BLACK_HOLE;
        local.Rule().nCreateCount = c.count;
        // The column choice comes first in the sequence, ahead of the draws for the columns
        // themselves.
        std::vector<long> draws = c.specialDraws;
        draws.insert(draws.end(), {0, 0, 0, 0, 0, 0, 0, 0});  // per column: item position, colour
        UTIL::ReplayRandForTest(draws);
        Drag(local, Cells(local, {{0, 0}, {0, 1}, {0, 2}, {0, 3}}));
        // Four columns with two draws each make the 8. In the second case that is 3 + 8 = 11
        // draws, which shows that a repeated column costs one more draw.
        EXPECT_EQ(UTIL::GetRandDrawCountForTest(), c.specialDraws.size() + 8);
        for (int column = 0; column < 4; ++column) {
            const bool special =
                std::find(c.specialColumns.begin(), c.specialColumns.end(), column) != c.specialColumns.end();
            // Each column lost its one block in row 0, so its one new block stands in row 7.
            EXPECT_EQ(local.At(7, column)->GetItemType(),
                      special ? CBlock::eBLOCK_TYPE_BLACK_HOLE : CBlock::eBLOCK_TYPE_NORMAL)
                << "column " << column;
        }
        local.DestroyBoard();
    }
}

TEST(BoardSpecialBlocks, SpecialBlockIsNeverAmongTheLowestTwoNewBlocksOfAColumn)
{
    // Column 6, rows 0 to 2, all 'a': three new blocks fall into rows 5 to 7.
    std::vector<std::string> layout = DiagonalLayout();
    // The layout already has 'a' at (0, 6), so two more cells complete the vertical chain of
    // three.
    SetCell(layout, 1, 6, 'a');
    SetCell(layout, 2, 6, 'a');
    // With three new blocks and the lowest two ruled out, one position is left. Small and large
    // draws must therefore all lead to the same cell.
    for (const long itemDraw : {0L, 1L, 99L}) {
        SCOPED_TRACE(itemDraw);
        BoardWorld local;
        local.Build(6, layout);
        local.Settle();
        local.Rule().nCreateType = CBlock::eBLOCK_TYPE_LASER;
        local.Rule().nCreateCount = 1;
        // The first draw picks the column, the second the item's position, and the last three the
        // colours of the new blocks.
        UTIL::ReplayRandForTest({0, itemDraw, 0, 0, 0});
        Drag(local, Cells(local, {{0, 6}, {1, 6}, {2, 6}}));
        EXPECT_EQ(local.At(5, 6)->GetItemType(), CBlock::eBLOCK_TYPE_NORMAL);
        EXPECT_EQ(local.At(6, 6)->GetItemType(), CBlock::eBLOCK_TYPE_NORMAL);
        EXPECT_EQ(local.At(7, 6)->GetItemType(), CBlock::eBLOCK_TYPE_LASER);
        EXPECT_EQ(local.At(7, 6)->GetKind(), CBlock::eBLOCK_KIND_ITEM);
        local.DestroyBoard();
    }
}

TEST_F(BoardRelease, ARemovalTheRuleEmptiesDropsNothingAndDrawsOnlyInTheRule)
{
    world.Build(3, RunLayout());
    world.Settle();
    // The chain of three is long enough to be removed, but the rule clears the list, so the board
    // has to cope with an empty one after the removal has begun.
    world.Rule().bEmptyTheList = true;
    // The hook makes exactly one draw, so the count below shows both that the rule was asked and
    // that nothing else drew.
    world.Rule().fnOnCreateType = [] { UTIL::GetRand100(); };
    const std::string grid = world.GridText();
    CBlock* const corner = world.At(7, 6);

    UTIL::ReplayRandForTest({});
    Drag(world, Cells(world, {{0, 0}, {0, 1}, {0, 2}}));
    EXPECT_EQ(UTIL::GetRandDrawCountForTest(), 1u);
    EXPECT_EQ(world.Board().m_nRemoveCount, 0);
    EXPECT_EQ(world.GridText(), grid);
    // Compares the block object itself, so a top block swapped for a spare would be noticed.
    EXPECT_EQ(world.At(7, 6), corner);
    EXPECT_EQ(world.Rule().m_nTotalScore, 0);
    EXPECT_EQ(world.Rule().GetCombo(), 0);
    // The end of the removal is reported even though no block fell.
    EXPECT_TRUE(Logged(world.Log(), "BlockRemoveAndDownEnd"));
    EXPECT_EQ(world.InvariantFault(), "");
}

TEST_F(BoardRelease, ABlockStillFallingFallsAgainAndLandsOnceAtItsNewCell)
{
    // Column 0: 'a' in rows 0 to 2, 'b' in rows 3 to 5.
    std::vector<std::string> layout = DiagonalLayout();
    for (int r = 0; r < 3; ++r) {
        SetCell(layout, r, 0, 'a');
        SetCell(layout, r + 3, 0, 'b');
    }
    world.Build(8, layout);
    world.Settle();
    // The block just above the 'b' group. It drops by three twice: from row 6 to 3, then from row
    // 3 to 0.
    CBlock* const fallen = world.At(6, 0);

    Drag(world, Cells(world, {{3, 0}, {4, 0}, {5, 0}}));
    // The grid is updated at the release, so the block already counts as being in row 3 while its
    // sprite is still higher up.
    ASSERT_EQ(world.At(3, 0), fallen);
    world.Step(5);
    ASSERT_EQ(fallen->GetState(), CBlock::eBLOCK_STATE_DOWN);
    // The 'a' group lies below the falling block and is at rest, so it can be released while the
    // first fall is still going on.
    Drag(world, Cells(world, {{0, 0}, {1, 0}, {2, 0}}));
    EXPECT_EQ(world.At(0, 0), fallen);
    EXPECT_EQ(fallen->GetRow(), 0);
    EXPECT_EQ(world.InvariantFault(), "");

    // Its first fall would have landed 0.4 s after the first release; it lands only at its new cell.
    world.Step(FramesUntilElapsed(0.4f) + 2 - 5);
    EXPECT_EQ(fallen->GetState(), CBlock::eBLOCK_STATE_DOWN);
    world.Settle();
    EXPECT_EQ(fallen->GetState(), CBlock::eBLOCK_STATE_IDLE);
    EXPECT_EQ(fallen->GetBlockSprite()->position().y, world.Board().GetRowHeight(0));
    // Covers the new blocks of both removals: each of them must have become fully visible.
    for (int r = 0; r < kRows; ++r) {
        EXPECT_EQ(world.At(r, 0)->GetBlockSprite()->opacity(), 255);
    }
    EXPECT_EQ(world.InvariantFault(), "");
}

TEST_F(BoardRelease, ABlockTakenFromTheSpareQueueComesWithoutALeftoverOverlay)
{
    world.Build(10, RunLayout());
    world.Settle();
    // The front spare still carries an item, as a block taken back before its removal ended would.
    CBlock* const front = world.Board().GetSpareBlocks().front();
    front->CreateBlockItem(CBlock::eBLOCK_TYPE_NUCLEAR);
    // Makes sure there is an overlay to lose; otherwise the null check at the end would prove
    // nothing.
    ASSERT_NE(front->GetItemSprite(), nullptr);
    Drag(world, Cells(world, {{0, 0}, {0, 1}, {0, 2}}));
    // Column 0 is refilled first and lost one block, so the front spare goes to its top cell.
    ASSERT_EQ(world.At(7, 0), front);
    EXPECT_EQ(front->GetItemType(), CBlock::eBLOCK_TYPE_NORMAL);
    EXPECT_EQ(front->GetItemSprite(), nullptr);
}
