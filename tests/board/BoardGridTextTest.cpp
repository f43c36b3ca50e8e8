// The board's grid as a print shows it: letters of colours, item blocks, bombs' seconds, empty cells.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Board/CBlock.h"
#include "Board/CPlayBoard.h"
#include "Framework/UTIL.h"
#include "board/support/BoardWorld.h"

using namespace board_test;

TEST(BoardGridText, RowsTopFirstGiveEachCellsColourLetterItemBombSecondsOrEmptiness)
{
    BoardWorld world;
    world.Build(5);
    world.Settle();
    CPlayBoard& board = world.Board();
    // Colour 1 + (row + column) mod 5 everywhere: R B G Y P in turn along a row.
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            board.GetBlock(row, column)->ChangeBlockByID(1 + (row + column) % 5);
        }
    }
    board.GetBlock(0, 0)->CreateBlockItem(CBlock::eBLOCK_TYPE_LASER);
    CBlock* const gold = board.GetBlock(7, 5);
    gold->CreateBlockItem(CBlock::eBLOCK_TYPE_GOLD_BOMB);
    gold->SetBombTime(3.6f);  // shows 4
    CBlock* const bomb = board.GetBlock(7, 6);
    bomb->CreateBlockItem(CBlock::eBLOCK_TYPE_BOMB);
    bomb->SetBombTime(12.4f);  // shows 12
    board.GetBlock(3, 3)->RemoveEnd();

    std::vector<std::string> lines{"kept"};
    board.DescribeGrid(lines);
    EXPECT_EQ(lines, (std::vector<std::string>{"kept", "play board 8 rows x 7 columns, top row first",
                                               "  G  Y  P  R  B *4 12", "  B  G  Y  P  R  B  G",
                                               "  R  B  G  Y  P  R  B", "  P  R  B  G  Y  P  R",
                                               "  Y  P  R  .  G  Y  P", "  G  Y  P  R  B  G  Y",
                                               "  B  G  Y  P  R  B  G", "  r  B  G  Y  P  R  B"}));
    UTIL::StopRandReplayForTest();
}
