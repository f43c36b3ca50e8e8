// Drawing a chain: where it may start, which blocks it takes, its look.
#include <gtest/gtest.h>

#include "Board/CBlock.h"
#include "Board/CPlayBoard.h"
#include "Engine/graphics/Sprite.h"
#include "Framework/CSingleton.h"
#include "Framework/CSpriteManager.h"
#include "board/support/BoardWorld.h"

using namespace board_test;

namespace {

// Compares the displayed frame with the one the sprite manager holds for the id, so it tests the
// picture and not the block's state.
bool Shows(const CBlock* const block, const int spriteId)
{
    return block->GetBlockSprite()->isFrameDisplayed(
        CSingleton<CSpriteManager>::GetSingleton()->GetSpriteFrame(spriteId));
}

// A shake is an action with a fixed tag on the block's sprite; finding that tag is enough to know
// that it runs.
bool Shaking(const CBlock* const block)
{
    return block->GetBlockSprite()->actionByTag(CBlock::kShakeTag) != nullptr;
}

// Row 0 holds a run of four 'a' from column 0 and (1, 2) is 'a' too; nothing else touches its colour:
//   row 1:  b c a b c a b        (1,2) 'a' above (0,2)
//   row 0:  a a a a b c a
std::vector<std::string> RunLayout()
{
    // The diagonal layout has no two equal neighbours. Setting (0, 1) and (0, 2) joins them to the
    // 'a' cells already at (0, 0), (0, 3) and (1, 2), and the rest stays without a match.
    std::vector<std::string> layout = DiagonalLayout();
    SetCell(layout, 0, 1, 'a');
    SetCell(layout, 0, 2, 'a');
    return layout;
}

class BoardChain : public ::testing::Test
{
protected:
    // The blocks must have landed, because a chain starts on an idle block.
    void SetUp() override
    {
        world.Build(7, RunLayout());
        world.Settle();
    }

    // Reads the board's present chain, so a check after a move sees what that move did.
    const std::vector<CBlock*>& Chain() const { return world.Board().GetSelectBlocks(); }

    BoardWorld world;
};

}  // namespace

// A block joins when it has the chain's colour and lies directly beside, above or below the last
// block. Going back over the chain takes nothing off it.
TEST_F(BoardChain, GrowsOnlyOntoNeighboursOfItsLastBlockAndNeverShrinks)
{
    CBlock* const b00 = world.At(0, 0);
    CBlock* const b01 = world.At(0, 1);
    CBlock* const b02 = world.At(0, 2);
    CBlock* const b12 = world.At(1, 2);

    world.Began(world.Cell(0, 0));
    ASSERT_EQ(Chain(), (std::vector<CBlock*>{b00}));
    EXPECT_TRUE(Shows(b00, b00->GetColor() + 12));
    EXPECT_EQ(world.Board().GetBackEffectCount(), 1u);

    struct Move
    {
        int row;
        int column;
        std::size_t chainAfter;
        const char* why;
    };
    // The rows depend on their order, since each continues the chain left by the one before. (1,
    // 2) is refused while (0, 1) is last, being diagonal to it, and accepted once (0, 2) is.
    const Move moves[] = {
        {0, 0, 1, "back on the chain: nothing"},
        {0, 2, 1, "a jump over (0, 1): not a neighbour of the last block (the left lookup stays inside)"},
        {1, 1, 1, "another colour"},
        {0, 1, 2, "the neighbour to the right"},
        {1, 2, 2, "a diagonal of the last block, of the chain's colour"},
        {0, 2, 3, "the third block"},
        {1, 2, 4, "the block above: the chain turns a corner"},
        {0, 1, 4, "moving back over the chain"},
        {1, 3, 4, "another colour next to the last block"},
    };
    for (const Move& move : moves) {
        SCOPED_TRACE(move.why);
        world.Moved(world.Cell(move.row, move.column));
        EXPECT_EQ(Chain().size(), move.chainAfter);
        // Two blocks do not shake yet. The shaking begins with the third, which is when a release
        // would remove the chain.
        if (move.chainAfter == 2) {
            EXPECT_FALSE(Shaking(b00));
            EXPECT_FALSE(Shaking(b01));
        }
    }
    EXPECT_EQ(Chain(), (std::vector<CBlock*>{b00, b01, b02, b12}));
    for (const CBlock* const block : Chain()) {
        EXPECT_TRUE(Shaking(block));
        // While in the chain a block is drawn 100 above its own order, in front of its neighbours.
        // GetZOrder keeps the old value, from which the sprite is put back later.
        EXPECT_EQ(block->GetZOrder() + 100, block->GetBlockSprite()->zOrder());
    }
    // One back effect for each block of the chain.
    EXPECT_EQ(world.Board().GetBackEffectCount(), 4u);
}

TEST_F(BoardChain, ColourIsFixedByTheFirstBlock)
{
    // (1, 1) is 'c' and (1, 0) is 'b': starting on 'b' at (1, 0), the 'a' below it is refused.
    world.Began(world.Cell(1, 0));
    // The refused block lies directly below and could start a chain itself, so it is the colour
    // alone that keeps it out.
    world.Moved(world.Cell(0, 0));
    EXPECT_EQ(Chain().size(), 1u);
    EXPECT_EQ(Chain().front(), world.At(1, 0));
}

TEST_F(BoardChain, StartsOnlyOnAnIdleBlockThatIsNotABomb)
{
    CPlayBoard& board = world.Board();
    CBlock* const falling = world.At(0, 0);
    CBlock* const removing = world.At(0, 1);
    CBlock* const flipping = world.At(0, 2);
    CBlock* const bomb = world.At(0, 3);
    // The delays of 5 s hold the three blocks in their states for the whole test, which steps no
    // frames itself.
    falling->MoveDown(5.0f, 0, 0, board.GetRowHeight(0), 8, true);
    removing->Removing(5.0f, 0.1f, 0, 0);
    // Flips to the colour it already has, so that the state and not a changed colour is what
    // refuses the touch.
    flipping->ChangeBlockByIDAndFlip(flipping->GetColor(), 5.0f, 0.07f);
    bomb->CreateBlockItem(CBlock::eBLOCK_TYPE_BOMB);

    struct Start
    {
        engine::Point point;
        engine::Point next;  // an idle 'a' next to it
        const char* what;
    };
    // A point 22.25 to the right of the first column's x belongs to no cell, so a touch on the
    // board may hit no block.
    const engine::Point between(board.GetColumnX(0) + 22.25f, board.GetRowHeight(0));
    const Start starts[] = {
        {world.Cell(0, 0), world.Cell(0, 1), "a falling block"},
        {world.Cell(0, 1), world.Cell(1, 2), "a block being removed"},
        {world.Cell(0, 2), world.Cell(1, 2), "a flipping block"},
        {world.Cell(0, 3), world.Cell(0, 2), "a bomb"},
        {between, world.Cell(0, 1), "the gap between two cells"},
    };
    for (const Start& start : starts) {
        SCOPED_TRACE(start.what);
        world.Began(start.point);
        EXPECT_TRUE(board.GetSelectBlocks().empty());
        // A touch that started no chain must not start one later by moving onto a neighbour.
        world.Moved(start.next);
        EXPECT_TRUE(board.GetSelectBlocks().empty());
        // Ends the touch so that the next case begins with a new one.
        world.Ended(start.next);
        EXPECT_EQ(board.GetBackEffectCount(), 0u);
    }
}

TEST_F(BoardChain, ANewTouchEndsAChainWhoseReleaseNeverCame)
{
    CPlayBoard& board = world.Board();
    CBlock* const b00 = world.At(0, 0);
    CBlock* const b01 = world.At(0, 1);
    CBlock* const b02 = world.At(0, 2);
    // Draws a chain of three and leaves out the release, as happens when the end of a touch is
    // lost.
    board.TouchBegan(world.Cell(0, 0));
    board.TouchMoved(world.Cell(0, 1));
    board.TouchMoved(world.Cell(0, 2));
    ASSERT_TRUE(Shaking(b00));

    board.TouchBegan(world.Cell(2, 5));
    // The new touch first drops the old chain and then starts its own, so the list and the back
    // effects count one and not four.
    EXPECT_EQ(board.GetSelectBlocks(), (std::vector<CBlock*>{world.At(2, 5)}));
    EXPECT_EQ(board.GetBackEffectCount(), 1u);
    for (const CBlock* const block : {b00, b01, b02}) {
        // The old blocks are put back and not removed, although three would be enough on a
        // release: the shake stops, the frame returns to colour + 2 and the sprite to its own
        // order.
        EXPECT_FALSE(Shaking(block));
        EXPECT_TRUE(Shows(block, block->GetColor() + 2));
        EXPECT_EQ(block->GetBlockSprite()->zOrder(), block->GetZOrder());
        EXPECT_EQ(block->GetState(), CBlock::eBLOCK_STATE_IDLE);
    }
}
