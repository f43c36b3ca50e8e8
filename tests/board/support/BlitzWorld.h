#pragma once

// A board set up as the Blitz play layer sets it up: play mode 2 (so the board's init() makes the Blitz
// rule), the item records of the start-up, the player's equipped items, three colours, a delegate that
// records every Blitz call, hints armed when the game starts and disarmed at every touch. BlitzClock adds
// the layer's game clock: 60 s (or the rule's longer play time) and the colour count raised to 4 at 40 s
// left and to 5 at 15 s.

#include <array>
#include <string>
#include <vector>

#include "Board/CPlayBoardBlitzRule.h"
#include "Board/CPlayBoardBlitzRuleDelegate.h"
#include "board/support/BoardWorld.h"
#include "board/support/TestPlayer.h"

namespace board_test {

// Every call of the Blitz rule's delegate, with the frame it came in (the director's frame count).
class BlitzRecordingDelegate : public CPlayBoardBlitzRuleDelegate
{
public:
    struct Call
    {
        std::string name;
        std::vector<int> args;
        unsigned frame = 0;
    };

    void ComboReset() override;
    void UpdateComboCount(int combo) override;
    void UpdateScore(int shownScore) override;
    void NoMoves() override;
    void UpgradeFever(int level) override;
    void UpdateFeverGage(int level, int gauge, int step) override;
    void MaxFever(int level) override;
    void ResetFeverMode() override;
    void StartFever(int step) override;
    void MaxFeverCountdown(float fraction) override;

    // The fever calls (UpgradeFever, UpdateFeverGage, MaxFever, ResetFeverMode, StartFever) and
    // ComboReset, in order. Scores, combo counts and count-downs are kept apart.
    std::vector<Call> calls;
    std::vector<int> scores;
    std::vector<int> comboCounts;
    std::vector<float> countdowns;
    int noMoves = 0;

    // The calls named `name`, in order.
    std::vector<Call> Named(const std::string& name) const;
    void Clear();

private:
    void Add(const std::string& name, std::vector<int> args);
};

// The play modes' item rows (id, kind) as the start-up registers them.
void RegisterItemRecords();

class BlitzWorld
{
public:
    // The three equip slots (item ids, 0 empty); the items are registered and the play mode set to Blitz.
    explicit BlitzWorld(std::array<int, 3> equipSlots = {0, 0, 0});

    // Seeds the generator, makes the board through init() and builds its blocks (see BoardWorld::Build;
    // a layout needs a remix without draws of the rule, so no board item may be equipped with one), lets
    // them land and arms the hint, as the layer's game start does.
    void Build(long seed, const std::vector<std::string>& layout = {});

    BoardWorld& World() { return m_world; }
    CPlayBoard& Board() const { return m_world.Board(); }
    CPlayBoardBlitzRule& Rule() const;
    BlitzRecordingDelegate& Delegate() { return m_delegate; }
    CBlock* At(int row, int column) const { return m_world.At(row, column); }

    void Step(int frames = 1) { m_world.Step(frames); }
    // Turns the grid block of a cell into an item block of the block type.
    void PutItem(int row, int column, int blockType) const;
    // Gives the grid block of a cell a colour and no item.
    void Paint(int row, int column, int colour) const;
    // Releases a chain of cells (row, column), dragged through the real touch path.
    void Drag(const std::vector<std::array<int, 2>>& cells);
    // One release of a 3-block chain: a path the test player finds, or, when there is none, the three
    // lowest cells of column 0 painted one colour. Returns the removed count of the release.
    int PlayRemoval();
    TestPlayer& Player() { return m_player; }

private:
    BlitzRecordingDelegate m_delegate;  // declared first: the world hands it to the rule
    BoardWorld m_world;
    TestPlayer m_player{m_world};
};

// The frame in which the last of back-to-back interval actions (durations in seconds) ends, stepped as a
// sequence steps them: each part sums its own float time, and the time a part runs past its end carries
// into the next one in the same frame. A callback after them runs in that frame.
int FramesUntilSequenceEnds(const std::vector<float>& durations);

// The Blitz layer's clock over a built world: every Step is one frame of play; the colour count of the
// board's template rises to 4 at 40 s left and to 5 at 15 s, and the game is over at 0.
class BlitzClock
{
public:
    explicit BlitzClock(BlitzWorld& world);
    // One frame; false once the game is over (the board is no longer stepped then).
    bool Step();
    float Remaining() const { return m_fRemaining; }
    bool Over() const { return m_fRemaining <= 0.0f; }

private:
    BlitzWorld& m_world;
    float m_fRemaining = 0.0f;
    int m_nColorCount = 3;
};

}  // namespace board_test
