#pragma once

// A Bomb game in the board test world, set up as the Bomb layer sets its board up: the rule of play mode
// 4 from the board's init(), colour count 2, a test owner layer and a recording Bomb delegate, the colour
// list that the equipped items leave, CreateBlocks(8, 7, 62) with the board paused right after, and the
// game started (board resumed, hints off) by StartGame. Touches reach the board only while the owner's
// input is on, as the play layer forwards them.

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "Board/CPlayBoardBombRule.h"
#include "Board/CPlayBoardBombRuleDelegate.h"
#include "Scenes/PlayScene/CPlayLayer.h"
#include "board/support/BoardWorld.h"

namespace board_test {

constexpr float kBombOriginY = 62.0f;

// The board's owner, doing what the Bomb layer does at the end and on pause: the board is paused, the
// common end runs, and pausing switches input off (resuming on again).
class TestBombOwner : public CPlayLayer
{
public:
    const char* kindName() const override { return "TestBombOwner"; }
    // The end after the explosion chain.
    void GameOver() override;
    // The end when no move is left (the delegate's NoMoves).
    void NoMoves() override;
    void SetPauseImpl(bool pause) override;

    CPlayBoard* pBoard = nullptr;  // borrowed
    EventLog* pLog = nullptr;      // borrowed
    int nGameOver = 0;
    int nNoMoves = 0;
};

// Writes every call into the log; NoMoves ends the game through the owner.
class RecordingBombDelegate : public CPlayBoardBombRuleDelegate
{
public:
    struct stRemoveBomb
    {
        engine::Point ptPosition;
        int nScore = 0;
        int nCount = 0;
    };

    explicit RecordingBombDelegate(EventLog& log) : m_log(log) {}
    void ComboReset() override;
    void UpdateComboCount(int combo) override;
    void UpdateScore(int shownScore) override;
    void NoMoves() override;
    void UpdateMultiple(int multiple) override;
    void RemoveBomb(const engine::Point& point, int score, int count) override;

    TestBombOwner* pOwner = nullptr;  // borrowed
    std::vector<int> vecComboCounts;
    std::vector<int> vecMultiples;
    std::vector<stRemoveBomb> vecRemoveBombs;
    int nNoMoves = 0;

private:
    EventLog& m_log;
};

struct BombWorldOptions
{
    // What the Bomb layer hands the board: all five colours less those the equipped items take away.
    std::vector<int> vecColours{1, 2, 3, 4, 5};
    bool bLoadSheet = true;
};

class BombWorld
{
public:
    explicit BombWorld(BombWorldOptions options = {});
    ~BombWorld();
    BombWorld(const BombWorld&) = delete;
    BombWorld& operator=(const BombWorld&) = delete;

    // Seeds the generator and sets the board up. With draws, the blocks' remix takes them (see
    // RemixDrawsFor), the rest of the game the seeded generator.
    void Build(long seed, const std::vector<long>& remixDraws = {});
    // The draws the blocks' remix took, when Build replayed them.
    std::size_t RemixDraws() const { return m_nRemixDraws; }
    // The Bomb layer's game start: hints off, the board resumed.
    void StartGame();

    BoardWorld& World() { return m_world; }
    CPlayBoard& Board() const { return m_world.Board(); }
    CPlayBoardBombRule& Rule() const;
    TestBombOwner& Owner() const { return *m_pOwner; }
    RecordingBombDelegate& Delegate() { return m_delegate; }
    CBlock* At(int row, int column) const { return m_world.At(row, column); }
    int Colour(char letter) const { return m_world.Colour(letter); }

    // The bombs standing on the grid, in all-blocks order.
    std::vector<CBlock*> GridBombs() const;
    // Makes the grid block of a cell a bomb (gold when asked) with the rule's current bomb time.
    CBlock* PlaceBomb(int row, int column, bool gold = false);
    // Drags through the cells (row, column), one after the other.
    void Drag(const std::vector<std::pair<int, int>>& cells);

private:
    BombWorldOptions m_options;
    EventLog m_log;
    RecordingBombDelegate m_delegate{m_log};
    TestBombOwner* m_pOwner = nullptr;  // retained
    std::size_t m_nRemixDraws = 0;
    BoardWorld m_world;
};

// The draws that make the Bomb remix paint a layout (one text per row, top row first, letters for the
// colour list's first and second colour) with its bomb on the cell (bombRow >= 2, bombColumn): the rule's
// draw, the bomb's column and row, then one colour per cell, column by column, bottom to top.
std::vector<long> RemixDrawsFor(const std::vector<std::string>& layout, int bombRow, int bombColumn);
// The draws of a release whose bomb falls in with the new blocks: four for each bomb carried out, the
// rule's draw (0: the bomb falls in), the special column (0: the removal's first column), then for each
// column of the removal, in ascending order, its item position (0) and the letters of its new blocks from
// the bottom up. The bomb is the lowest new block of the first column (the third when it gets 3 or more).
std::vector<long> FallInDraws(int carriedBombs, const std::vector<std::string>& newLetters);
// Columns of one letter each: 'a' in the even columns, 'b' in the odd ones.
std::vector<std::string> StripeLayout();
// No two neighbours of one letter: 'a' where row + column is even.
std::vector<std::string> CheckerLayout();

}  // namespace board_test
