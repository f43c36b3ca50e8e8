// The hint count-down, the no-moves report and the remix.
#include <gtest/gtest.h>

#include <algorithm>

#include "Board/CBlock.h"
#include "Board/CPlayBoard.h"
#include "Engine/graphics/Sprite.h"
#include "Framework/UTIL.h"
#include "board/support/BoardWorld.h"

using namespace board_test;

namespace {

// The hint shakes its blocks with the same tag as a chain does, so this cannot tell which of the
// two started the shake.
bool Shaking(const CBlock* const block)
{
    return block->GetBlockSprite()->actionByTag(CBlock::kShakeTag) != nullptr;
}

// The only group: row 0 columns 0 to 3 and (1, 2), all 'a'.
std::vector<std::string> OneGroupLayout()
{
    std::vector<std::string> layout = DiagonalLayout();
    SetCell(layout, 0, 1, 'a');
    SetCell(layout, 0, 2, 'a');
    return layout;
}

// There is no SetUp: the hint timer runs from the build, so each test builds its own layout and
// decides itself which frames pass before its checks.
class BoardHint : public ::testing::Test
{
protected:
    void TearDown() override { UTIL::StopRandReplayForTest(); }
    BoardWorld world{{.nColorCount = 3, .bLoadSheet = true, .bHint = true}};
};

}  // namespace

// The hint fires in the frame in which its timer goes below 0: the frame count comes from stepping the
// same float timer by the same dt.
TEST_F(BoardHint, ShowsTwoAndAHalfSecondsAfterTheStartThenOneAndThreeQuartersAfterARelease)
{
    world.Build(12, OneGroupLayout());
    const std::vector<CBlock*> group{world.At(0, 0), world.At(0, 1), world.At(0, 2), world.At(1, 2),
                                     world.At(0, 3)};
    CPlayBoard& board = world.Board();

    // Set after the build, so that the numbers drawn for the grid are not in the count checked
    // below.
    UTIL::ReplayRandForTest({});
    const int startFrames = FramesUntilBelowZero(2.5f);
    // Stops one frame early. Together with the single step that follows, this pins the hint to one
    // exact frame.
    world.Step(startFrames - 1);
    EXPECT_TRUE(board.GetFocusBlocks().empty());
    EXPECT_TRUE(board.m_bHintPending);
    world.Step();
    EXPECT_FALSE(board.m_bHintPending);
    std::vector<CBlock*> shown = board.GetFocusBlocks();
    // Both lists are sorted by pointer because the order in which the board collects a group is of
    // no interest here.
    std::sort(shown.begin(), shown.end());
    std::vector<CBlock*> expected = group;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(shown, expected);
    for (const CBlock* const block : group) {
        EXPECT_TRUE(Shaking(block));
    }
    EXPECT_EQ(UTIL::GetRandDrawCountForTest(), 1u);  // the pick among one group

    // The next touch ends the hint; its release (of one block) arms it again.
    world.Began(world.Cell(3, 3));
    EXPECT_TRUE(board.GetFocusBlocks().empty());
    for (const CBlock* const block : group) {
        EXPECT_FALSE(Shaking(block));
    }
    // A release of one block removes nothing, so the group is still there for the second hint.
    world.Ended(world.Cell(3, 3));
    // After a release the timer starts at 0.25 + 1.5 = 1.75 s, shorter than the 2.5 s after the
    // start.
    const int releaseFrames = FramesUntilBelowZero(0.25f + 1.5f);
    world.Step(releaseFrames - 1);
    EXPECT_TRUE(board.GetFocusBlocks().empty());
    world.Step();
    EXPECT_EQ(board.GetFocusBlocks().size(), 5u);
    EXPECT_EQ(world.Delegate().nNoMoves, 0);
}

// When the timer runs out without a group on the board, the delegate is told and the hint is no
// longer armed. A release arms it again, which allows one more report.
TEST_F(BoardHint, ABoardWithoutMovesIsReportedOncePerArming)
{
    world.Build(13, DiagonalLayout());
    CPlayBoard& board = world.Board();
    const int startFrames = FramesUntilBelowZero(2.5f);
    world.Step(startFrames - 1);
    EXPECT_EQ(world.Delegate().nNoMoves, 0);
    world.Step();
    EXPECT_EQ(world.Delegate().nNoMoves, 1);
    EXPECT_FALSE(board.CheckFocusBlock());
    // 600 frames are far more than either waiting time, so a timer that armed itself again would
    // show up as a second report.
    world.Step(600);
    EXPECT_EQ(world.Delegate().nNoMoves, 1);

    // Touching and releasing a single block changes nothing on the grid but arms the hint, now
    // with the shorter time.
    world.Began(world.Cell(0, 0));
    world.Ended(world.Cell(0, 0));
    world.Step(FramesUntilBelowZero(1.75f));
    EXPECT_EQ(world.Delegate().nNoMoves, 2);
    world.Step(600);
    EXPECT_EQ(world.Delegate().nNoMoves, 2);
}

// CheckFocusBlock just answers whether a group exists. It must not draw a random number, since
// that would shift the sequence for whatever draws next.
TEST_F(BoardHint, MoveCheckFindsAGroupWithoutDrawingOrShaking)
{
    world.Build(14, OneGroupLayout());
    world.Settle();
    UTIL::ReplayRandForTest({});
    EXPECT_TRUE(world.Board().CheckFocusBlock());
    EXPECT_EQ(UTIL::GetRandDrawCountForTest(), 0u);
    EXPECT_FALSE(Shaking(world.At(0, 0)));

    // A bomb at (0, 2) splits the group into pieces of 2, 1 and 1: bombs never count.
    world.At(0, 2)->CreateBlockItem(CBlock::eBLOCK_TYPE_BOMB);
    // The largest piece left has 2 blocks, which is not enough for a move.
    EXPECT_FALSE(world.Board().CheckFocusBlock());
}

TEST_F(BoardHint, RemixRecoloursEveryBlockAndDropsTheGridInColumnByColumn)
{
    world.Build(15, DiagonalLayout());
    world.Settle();
    CPlayBoard& board = world.Board();
    world.Rule().nRemixType = CBlock::eBLOCK_TYPE_BLACK_HOLE;

    // Column 9 mod 7 = 2, row 5 mod 6 + 2 = 7, then the colours column by column, bottom to top.
    std::vector<long> draws{9, 5};
    for (int i = 0; i < kRows * kColumns; ++i) {
        // Gives 1, 2, 0 over and over, so blocks that follow each other in a column get different
        // colours and a shifted draw would be noticed.
        draws.push_back((i * 7 + 1) % 3);
    }
    UTIL::ReplayRandForTest(draws);
    board.RemixBlocks();
    // Two draws for the special cell and 8 x 7 = 56 for the colours.
    EXPECT_EQ(UTIL::GetRandDrawCountForTest(), 58u);
    EXPECT_EQ(world.Log().back(), "GetCreateBlockType force");
    for (int c = 0; c < kColumns; ++c) {
        for (int r = 0; r < kRows; ++r) {
            SCOPED_TRACE(testing::Message() << "cell " << r << "," << c);
            const CBlock* const block = world.At(r, c);
            // Finds the draw that belongs to a cell: past the first two, then eight for each
            // column. Cell (7, 2) uses 2 + 7 + 16 = 25, whose value is 0 and so colour 'a'.
            const int slot = static_cast<int>(draws[static_cast<std::size_t>(2 + r + kRows * c)]);
            EXPECT_EQ(block->GetColor(), world.Colour(static_cast<char>('a' + slot)));
            const bool special = r == 7 && c == 2;
            EXPECT_EQ(block->GetItemType(),
                      special ? CBlock::eBLOCK_TYPE_BLACK_HOLE : CBlock::eBLOCK_TYPE_NORMAL);
            // Right after the call the blocks wait above the grid, invisible, until their turn to
            // fall comes.
            EXPECT_EQ(block->GetBlockSprite()->position().y, board.GetBlockCreateStartPosY());
            EXPECT_EQ(block->GetBlockSprite()->opacity(), 0);
        }
    }

    // The last of the 56 starts 55 x 0.02 = 1.1 s after the remix.
    CBlock* const last = world.At(7, 6);
    world.Step(FramesUntilElapsed(1.1f) - 1);
    EXPECT_EQ(last->GetBlockSprite()->position().y, board.GetBlockCreateStartPosY());
    world.Settle();
    for (int c = 0; c < kColumns; ++c) {
        for (int r = 0; r < kRows; ++r) {
            EXPECT_EQ(world.At(r, c)->GetBlockSprite()->position().y, board.GetRowHeight(r));
            EXPECT_EQ(world.At(r, c)->GetBlockSprite()->opacity(), 255);
            EXPECT_EQ(world.At(r, c)->GetState(), CBlock::eBLOCK_STATE_IDLE);
        }
    }
    EXPECT_EQ(world.InvariantFault(), "");
}

// The row is the draw mod 6 plus 2, which gives rows 2 to 7. Draw 6 wraps round to row 2, and 11
// gives 5 + 2 = 7.
TEST_F(BoardHint, RemixNeverPutsTheSpecialBlockInTheTwoBottomRows)
{
    world.Build(16, DiagonalLayout());
    world.Settle();
    world.Rule().nRemixType = CBlock::eBLOCK_TYPE_METEOR;
    struct Case
    {
        long rowDraw;
        int row;
    };
    for (const Case c : {Case{0, 2}, Case{3, 5}, Case{5, 7}, Case{6, 2}, Case{11, 7}}) {
        SCOPED_TRACE(c.rowDraw);
        // The first number puts the special block in column 0, the column checked below. The
        // colours are drawn after the script has run out.
        UTIL::ReplayRandForTest({0, c.rowDraw});
        world.Board().RemixBlocks();
        for (int r = 0; r < kRows; ++r) {
            // Compares both ways, so a special block left over from the case before would fail as
            // well as a missing one.
            EXPECT_EQ(world.At(r, 0)->GetItemType() == CBlock::eBLOCK_TYPE_METEOR, r == c.row) << "row " << r;
        }
    }
}

TEST_F(BoardHint, RemixAfterNoMovesLeavesTheHintDisarmedAndEndsAChainInProgress)
{
    world.Build(17, DiagonalLayout());
    CPlayBoard& board = world.Board();
    // Lets the timer run out, so that the board has reported and the hint is disarmed before the
    // remix.
    world.Step(FramesUntilBelowZero(2.5f));
    ASSERT_EQ(world.Delegate().nNoMoves, 1);

    world.Began(world.Cell(2, 2));
    ASSERT_EQ(board.GetSelectBlocks().size(), 1u);
    // The remix gives the blocks new colours, so a chain drawn on the old ones is dropped with its
    // back effects.
    board.RemixBlocks();
    EXPECT_TRUE(board.GetSelectBlocks().empty());
    EXPECT_EQ(board.GetBackEffectCount(), 0u);
    // A remix alone does not arm the hint: no second report comes in 600 frames, and it takes a
    // release to start the timer again.
    world.Step(600);
    EXPECT_EQ(world.Delegate().nNoMoves, 1);
    EXPECT_TRUE(board.GetFocusBlocks().empty());
    EXPECT_FALSE(board.m_bHintPending);
}

// Chain and hint share three blocks here. Ending the hint resets the blocks it shook, and this
// must not undo the removal that the same release has started.
TEST_F(BoardHint, AHintThatFiresDuringADragLeavesTheReleasedBlocksToTheirRemoval)
{
    world.Build(18, OneGroupLayout());
    const int startFrames = FramesUntilBelowZero(2.5f);
    // Leaves three frames, so that the hint fires while the finger is still down.
    world.Step(startFrames - 3);
    world.Began(world.Cell(0, 0));
    world.Moved(world.Cell(0, 1));
    world.Moved(world.Cell(0, 2));
    world.Step(3);
    ASSERT_EQ(world.Board().GetFocusBlocks().size(), 5u);
    // Kept as pointers, because after the removal the same cells hold other blocks.
    const std::vector<CBlock*> chain{world.At(0, 0), world.At(0, 1), world.At(0, 2)};
    world.Ended(world.Cell(0, 2));
    EXPECT_TRUE(world.Board().GetFocusBlocks().empty());
    world.Step(30);
    for (const CBlock* const block : chain) {
        EXPECT_EQ(block->GetState(), CBlock::eBLOCK_STATE_REMOVED);
        EXPECT_FALSE(block->GetBlockSprite()->isVisible());
    }
    // The two hint blocks that stayed behind stop shaking.
    EXPECT_FALSE(Shaking(world.At(0, 2)));
    EXPECT_EQ(world.InvariantFault(), "");
}

TEST_F(BoardHint, TheHintNeverStopsTheFallOfABlockOfItsGroup)
{
    world.Build(19, OneGroupLayout());
    CBlock* const falling = world.At(0, 3);
    const int startFrames = FramesUntilBelowZero(2.5f);
    world.Step(startFrames - 1);
    // Begins a fall one frame before the hint. Its delay of 1 s keeps the block in the falling
    // state when the group is collected.
    falling->MoveDown(1.0f, 0, 0, world.Board().GetRowHeight(0), 8, true);
    world.Step();
    // The group has five cells, and the falling block is left out: it would otherwise be shaken
    // and reset in the middle of its move.
    ASSERT_EQ(world.Board().GetFocusBlocks().size(), 4u);
    EXPECT_EQ(
        std::count(world.Board().GetFocusBlocks().begin(), world.Board().GetFocusBlocks().end(), falling), 0);
    // Covers the delay of 1 s and the fall of 0.15 s, after which the block must have landed as
    // usual.
    world.Step(90);
    EXPECT_EQ(falling->GetState(), CBlock::eBLOCK_STATE_IDLE);
}
