#pragma once

// The smallest world in which a board plays: the game's "Play" sheet and bomb font from the resources,
// the sound manager, a running bare scene with a touch layer that forwards to the board as the play layer
// does, a scheduled driver that calls the board's Update every frame, and a small test rule.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Board/CBlock.h"
#include "Board/CPlayBoard.h"
#include "Board/CPlayBoardRule.h"
#include "Board/CPlayBoardRuleDelegate.h"
#include "Engine/base/Geometry.h"
#include "Engine/scene/Layer.h"

namespace board_test {

constexpr float kDt = 1.0f / 60.0f;
constexpr int kRows = 8;
constexpr int kColumns = 7;
constexpr float kOriginY = 68.0f;
// Frames after CreateBlocks by which the remix has landed (the last block starts at 1.1 s).
constexpr int kSettleFrames = 120;

// An event log shared by the rule, the delegate and the world.
using EventLog = std::vector<std::string>;

// A rule that removes a released chain the plain way (each block j after j x delay step, one sound for
// all when the single-sound flag is set) and scores it like a plain Blitz chain: 200 x chained + 200 x
// removed - 600. Its special blocks, bomb time and pause are set by the test.
class TestRule : public CPlayBoardRule
{
public:
    int nCreateType = CBlock::eBLOCK_TYPE_NORMAL;  // GetCreateBlockType(false)
    int nRemixType = CBlock::eBLOCK_TYPE_NORMAL;   // GetCreateBlockType(true)
    int nCreateCount = 0;
    float fBombTime = CPlayBoardRule::kDefaultBombTime;
    bool bBombPaused = false;
    bool bEmptyTheList = false;            // act like the paint item: remove nothing
    std::function<void()> fnOnCreateType;  // runs inside GetCreateBlockType (a rule's draws)
    EventLog* pLog = nullptr;              // borrowed

    void Init() override;
    void Start() override;
    void SetPlayBoardImpl() override;
    void CheckBlockRemove(std::vector<CBlock*>& list, CPlayBoard::stConfig& config) override;
    void BlockRemoveAndDownEnd() override;
    int GetCreateBlockType(bool force) override;
    int GetCreateBlockTypeCount() override;
    void RemoveBlocks() override;
    void ComboReset() override;
    int GetNowScore() override;
    float GetBombTime() const override { return fBombTime; }
    bool IsBombPaused() const override { return bBombPaused; }

private:
    void Log(const std::string& text) const;
};

// Writes every delegate call into the log.
class RecordingDelegate : public CPlayBoardRuleDelegate
{
public:
    explicit RecordingDelegate(EventLog& log) : m_log(log) {}
    void ComboReset() override;
    void UpdateComboCount(int combo) override;
    void UpdateScore(int shownScore) override;
    void NoMoves() override;

    int nNoMoves = 0;
    int nComboResets = 0;
    std::vector<int> vecComboCounts;
    std::vector<int> vecScores;

private:
    EventLog& m_log;
};

// Forwards its claimed touches to the board, as the play layer does.
class TouchForwardLayer : public engine::Layer
{
public:
    static TouchForwardLayer* create();
    void registerWithTouchDispatcher() override;
    bool touchBegan(engine::Touch& touch) override;
    void touchMoved(engine::Touch& touch) override;
    void touchEnded(engine::Touch& touch) override;

    CPlayBoard* pBoard = nullptr;    // borrowed: our child
    bool bClearHintOnBegan = false;  // as the Blitz layer: every touch first disarms the board's hint
    // Borrowed; when set, touches reach the board only while it is true, as the play layer's input flag
    // gates them.
    const bool* pInputGate = nullptr;

private:
    bool InputOn() const { return pInputGate == nullptr || *pInputGate; }
};

struct WorldOptions
{
    int nColorCount = 3;
    bool bLoadSheet = true;  // false: no frames, so no sprite can be made
    bool bHint = false;      // hint enabled := 1 and pending := true once the blocks are built
    // The rule of the current play mode (the board's init()) in place of the test rule; Rule() is then
    // not available.
    bool bPlayModeRule = false;
    CPlayBoardRuleDelegate* pDelegate = nullptr;  // borrowed; null: the world's recording delegate
    bool bClearHintOnTouch = false;               // see TouchForwardLayer::bClearHintOnBegan
    float fOriginY = kOriginY;                    // handed to CreateBlocks
};

// A seeded world with one board.
class BoardWorld
{
public:
    // An empty resource root stands for the game's own resources.
    explicit BoardWorld(WorldOptions options = {}, const std::string& resourceRoot = {});
    ~BoardWorld();
    BoardWorld(const BoardWorld&) = delete;
    BoardWorld& operator=(const BoardWorld&) = delete;

    // Seeds the generator, makes the board with the test rule and builds its blocks. With a layout (one
    // text per row, the top row first, letters 'a', 'b', ... for the first, second, ... colour of the
    // board's colour list) the remix's draws are replayed so that the grid shows it.
    void Build(long seed, const std::vector<std::string>& layout = {});
    // Run by Build: `before` once the template is written (before the driver and the blocks), `after`
    // right after CreateBlocks; set them before Build. This is where a play layer's own set-up goes.
    void SetBlockHooks(std::function<void(CPlayBoard&)> before, std::function<void(CPlayBoard&)> after);
    // Borrowed: see TouchForwardLayer::pInputGate.
    void SetInputGate(const bool* gate);
    // The colour id of a layout letter.
    int Colour(char letter) const;
    // Destroys the board and frees batch 1, as a scene switch does.
    void DestroyBoard();

    void Step(int frames = 1);
    void Settle() { Step(kSettleFrames); }

    // Touches through the engine's dispatcher, in design points.
    void Began(const engine::Point& point);
    void Moved(const engine::Point& point);
    void Ended(const engine::Point& point);
    // The centre of a cell.
    engine::Point Cell(int row, int column) const;

    CPlayBoard& Board() const { return *m_pBoard; }
    TestRule& Rule() const { return *m_pRule; }  // only with the test rule
    RecordingDelegate& Delegate() { return m_delegate; }
    EventLog& Log() { return m_log; }
    CBlock* At(int row, int column) const { return m_pBoard->GetBlock(row, column); }

    // Sound effect ids played since the last clear, from the audio stand-in's record.
    std::vector<int> PlayedSounds() const;
    void ClearSounds() const;

    // The grid as colour digits, top row first.
    std::string GridText() const;
    // Empty when the board keeps its invariant: every cell a distinct block standing in that cell, and a
    // spare queue of 50 distinct blocks none of which is on the grid.
    std::string InvariantFault() const;

private:
    WorldOptions m_options;
    EventLog m_log;
    RecordingDelegate m_delegate{m_log};
    engine::Scene* m_pScene = nullptr;      // retained by the director
    TouchForwardLayer* m_pLayer = nullptr;  // child of the scene
    CPlayBoard* m_pBoard = nullptr;         // child of the layer
    TestRule* m_pRule = nullptr;            // owned by the board
    int m_nDriverToken = 0;                 // the driver's scheduler target
    int m_nTouchId = 0;
    std::function<void(CPlayBoard&)> m_fnBeforeBlocks;
    std::function<void(CPlayBoard&)> m_fnAfterBlocks;
};

// A layout without any group of two: cell (row, column) has letter "abc"[(row + column) mod 3], so only
// diagonal neighbours share a colour.
std::vector<std::string> DiagonalLayout();
// Sets one cell of a layout (row 0 is the bottom row).
void SetCell(std::vector<std::string>& layout, int row, int column, char letter);

// The raw values that make the remix paint a layout (as for Build): special column 0, special row 2
// (0 mod 6 + 2), then one value per cell, column by column, bottom to top.
std::vector<long> RemixValuesFor(const std::vector<std::string>& layout);

// A float timer stepped exactly as the board and the rule step theirs: the number of frames after which
// it has gone below 0 (it only decreases while it is 0 or more).
int FramesUntilBelowZero(float seconds, float dt = kDt);

// Elapsed time of an action summed frame by frame in float: the frame in which it reaches `seconds`.
int FramesUntilElapsed(float seconds, float dt = kDt);

}  // namespace board_test
