// Building a board: init, the rule's set-up order, the blocks, the colour list.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>

#include "Board/CBlock.h"
#include "Board/CPlayBoard.h"
#include "Engine/graphics/Sprite.h"
#include "Engine/graphics/SpriteBatchNode.h"
#include "Framework/CSingleton.h"
#include "Framework/UTIL.h"
#include "Services/CContentManager.h"
#include "board/support/BoardWorld.h"

using namespace board_test;

namespace {

class BoardSetUp : public ::testing::Test
{
protected:
    // Ends the replay even when an ASSERT leaves the test early, so the next test doesn't inherit
    // scripted draws.
    void TearDown() override { UTIL::StopRandReplayForTest(); }
};

}  // namespace

TEST_F(BoardSetUp, InitWithoutARuleForThePlayModeFails)
{
    BoardWorld world;  // loads the sheet, so only the missing rule can fail
    for (const int mode : {0, 1, 3, 5}) {
        SCOPED_TRACE(mode);
        // init() takes the rule from this global play mode, so it has to be set before each
        // attempt.
        CSingleton<CContentManager>::GetSingleton()->m_nPlayMode = mode;
        CPlayBoard* const board = new CPlayBoard();
        EXPECT_FALSE(board->init());
        EXPECT_EQ(board->m_pRule, nullptr);
        // The board was made with new and is owned by this test, so it is released by hand even
        // though init() failed.
        board->release();
        world.DestroyBoard();  // frees batch 1 for the next attempt
    }
}

TEST_F(BoardSetUp, RuleIsSetUpInOrderAndTheColourListIsAShuffleOfFive)
{
    BoardWorld world;
    // The shuffle draws GetRand1000() mod 5 until every colour is in: 3, 3 (again), 0, 4, 1, 0 (again), 2.
    UTIL::ReplayRandForTest({3, 8, 1000, 4, 6, 5, 2});
    auto rule = std::make_unique<TestRule>();
    rule->pLog = &world.Log();
    // The rule is about to be moved into the board. This plain pointer stays usable until the
    // board is released.
    TestRule* const observed = rule.get();
    CPlayBoard* const board = new CPlayBoard();
    ASSERT_TRUE(board->InitWithRule(std::move(rule)));
    EXPECT_EQ(UTIL::GetRandDrawCountForTest(), 7u);
    EXPECT_EQ(board->GetBlockIDList(), (std::vector<int>{4, 1, 5, 2, 3}));
    // The rule's Init runs before it knows its board, so code there can't reach the board; Start
    // comes last, when it can.
    EXPECT_EQ(world.Log(), (EventLog{"Init board unset", "SetPlayBoardImpl board set", "Start"}));
    EXPECT_EQ(observed->m_pPlayBoard, board);
    EXPECT_EQ(board->m_stTemplateConfig.nColorCount, 5);
    ASSERT_NE(board->GetBatchNode(), nullptr);
    EXPECT_EQ(board->GetBatchNode()->parent(), board);
    EXPECT_EQ(board->GetBatchNode()->zOrder(), 10);
    board->release();
}

TEST_F(BoardSetUp, ConstructionValuesOfTheRecordsAndTheHint)
{
    // Constructed but not initialised, so these are the constructor's own values before a rule has
    // changed any of them.
    const CPlayBoard board;
    for (const CPlayBoard::stConfig* const config : {&board.m_stTemplateConfig, &board.GetWorkingConfig()}) {
        EXPECT_EQ(config->fTotalDelay, 0.0f);
        EXPECT_EQ(config->fDelayStep, 0.0f);
        EXPECT_EQ(config->fRemoveTime, 0.0f);
        EXPECT_TRUE(config->bFall);
        EXPECT_TRUE(config->bDelayFromStep);
        EXPECT_FALSE(config->bSingleSound);
        EXPECT_EQ(config->nColorCount, 0);
        EXPECT_FALSE(config->bLast);
    }
    EXPECT_EQ(board.GetHintTimer(), 2.5f);
    EXPECT_FALSE(board.m_bHintPending);
    EXPECT_EQ(board.m_nHintEnable, 0);
}

TEST_F(BoardSetUp, ASecondBoardCannotTakeBatchOneUntilTheFirstIsGone)
{
    BoardWorld world;
    world.Build(11);
    CPlayBoard* const second = new CPlayBoard();
    // The first board still holds the batch, so set-up fails and, as the next check shows, the
    // rule handed in isn't kept.
    EXPECT_FALSE(second->InitWithRule(std::make_unique<TestRule>()));
    EXPECT_EQ(second->m_pRule, nullptr);
    second->release();

    world.DestroyBoard();
    CPlayBoard* const third = new CPlayBoard();
    // The same call succeeds once the first board is gone, so the earlier failure came from the
    // occupied batch and not from the rule.
    EXPECT_TRUE(third->InitWithRule(std::make_unique<TestRule>()));
    third->release();
}

TEST_F(BoardSetUp, CreateBlocksBuildsTheGridAndFiftySparesOnce)
{
    BoardWorld world;
    world.Build(5);
    const CPlayBoard& board = world.Board();
    EXPECT_EQ(board.GetRowCount(), 8);
    EXPECT_EQ(board.GetColumnCount(), 7);
    // 8 rows x 7 columns make 56 grid blocks, plus 50 spares.
    EXPECT_EQ(board.GetAllBlocks().size(), 106u);
    EXPECT_EQ(board.GetSpareBlocks().size(), 50u);
    for (int r = 0; r < 8; ++r) {
        // Row 0 lies at 68 and row 7 at 68 + 7 x 44.5 = 379.5.
        EXPECT_FLOAT_EQ(board.GetRowHeight(r), 68.0f + 44.5f * static_cast<float>(r));
    }
    // Grid blocks come first in the list, column by column, bottom to top.
    EXPECT_EQ(board.GetAllBlocks()[0], board.GetBlock(0, 0));
    // The index is column x 8 + row, here 1 x 8 + 1 = 9. The spares follow from index 56.
    EXPECT_EQ(board.GetAllBlocks()[9], board.GetBlock(1, 1));
    EXPECT_EQ(board.GetAllBlocks()[56], board.GetSpareBlocks().front());
    // Two rows above the top row, at 468.5, so new blocks start outside the grid.
    EXPECT_FLOAT_EQ(board.GetBlockCreateStartPosY(), 9.0f * 44.5f + 68.0f);
    for (const CBlock* const spare : board.GetSpareBlocks()) {
        EXPECT_FALSE(spare->GetBlockSprite()->isVisible());
    }
    EXPECT_EQ(world.InvariantFault(), "");

    // A second call with the same arguments must add nothing; the list would otherwise grow to
    // 212.
    world.Board().CreateBlocks(8, 7, 68.0f);
    EXPECT_EQ(board.GetAllBlocks().size(), 106u);
}

TEST_F(BoardSetUp, BlocksWithoutPicturesStillPlay)
{
    // Without the sheet the blocks have no sprites, so every later step has to work with null
    // ones.
    BoardWorld world({.nColorCount = 3, .bLoadSheet = false, .bHint = true});
    world.Build(21);
    const CBlock* const block = world.At(0, 0);
    EXPECT_EQ(block->GetBlockSprite(), nullptr);
    EXPECT_GE(block->GetColor(), 1);
    world.Settle();
    world.Began(world.Cell(0, 0));
    world.Moved(world.Cell(1, 0));
    world.Ended(world.Cell(1, 0));
    world.Step(200);
    EXPECT_EQ(world.InvariantFault(), "");
}

TEST_F(BoardSetUp, ColourListIsSafeForEmptyListsRepeatsAndCountsOutOfRange)
{
    BoardWorld world;
    world.Build(3);
    CPlayBoard& board = world.Board();

    // Repeats count once: 7, 7, 9 shuffles into two colours.
    UTIL::ReplayRandForTest({0, 1, 2});
    board.SetNewBlockIDList({7, 7, 9});
    EXPECT_EQ(board.GetBlockIDList(), (std::vector<int>{7, 9}));
    EXPECT_EQ(UTIL::GetRandDrawCountForTest(), 3u);

    struct Case
    {
        int count;
        long raw;
        int colour;
    };
    // The count is kept within 1 and the list's size.
    for (const Case c : {Case{0, 5, 7}, Case{-3, 1, 7}, Case{1, 999, 7}, Case{2, 3, 9}, Case{9, 3, 9}}) {
        SCOPED_TRACE(c.count);
        UTIL::ReplayRandForTest({c.raw});
        EXPECT_EQ(board.GetNewBlockID(c.count), c.colour);
        EXPECT_EQ(UTIL::GetRandDrawCountForTest(), 1u);
    }

    UTIL::ReplayRandForTest({});
    // The shuffle draws until all colours are in. With none to place it must finish at once,
    // without a draw.
    board.SetNewBlockIDList({});
    EXPECT_TRUE(board.GetBlockIDList().empty());
    EXPECT_EQ(UTIL::GetRandDrawCountForTest(), 0u);
    UTIL::ReplayRandForTest({4});
    EXPECT_EQ(board.GetNewBlockID(3), 1);  // a colour all the same, from one draw
    EXPECT_EQ(UTIL::GetRandDrawCountForTest(), 1u);
}
