/*
 * Drives a board under the Blitz rule and records what the rule reports. The world first writes
 * the item records, the play mode and the equipped items into the shared singletons, because the
 * board picks its rule from them when it is built; Build then lets the blocks land and arms the
 * hint. Chains go in as touches through the inner BoardWorld, and the rule's calls come back to
 * the recording delegate, stamped with the director's frame. The clock wraps the stepping of a
 * built world and raises the colour count as the time runs down.
 */
#include "board/support/BlitzWorld.h"

#include <gtest/gtest.h>

#include "Board/CBlock.h"
#include "Engine/runtime/Director.h"
#include "Framework/CSingleton.h"
#include "Services/CContentManager.h"
#include "Services/CItemDataManager.h"
#include "Services/CUserDataManager.h"

namespace board_test {

namespace {

// The delegate pointer is only passed on here; the board's rule receives it in BoardWorld::Build.
WorldOptions BlitzOptions(CPlayBoardRuleDelegate* const delegate)
{
    WorldOptions options;
    options.nColorCount = 3;
    options.bHint = false;  // armed when the start animation is over, as GameStart does
    options.bPlayModeRule = true;
    options.pDelegate = delegate;
    options.bClearHintOnTouch = true;
    return options;
}

unsigned Frame()
{
    return static_cast<unsigned>(engine::Director::shared().frameCount());
}

}  // namespace

// ---------------------------------------------------------------- BlitzRecordingDelegate

void BlitzRecordingDelegate::Add(const std::string& name, std::vector<int> args)
{
    // The frame is read at the moment of the call, so calls made within one frame carry the same
    // number.
    calls.push_back({name, std::move(args), Frame()});
}

void BlitzRecordingDelegate::ComboReset()
{
    Add("ComboReset", {});
}

void BlitzRecordingDelegate::UpdateComboCount(const int combo)
{
    comboCounts.push_back(combo);
}

void BlitzRecordingDelegate::UpdateScore(const int shownScore)
{
    scores.push_back(shownScore);
}

void BlitzRecordingDelegate::NoMoves()
{
    ++noMoves;
}

void BlitzRecordingDelegate::UpgradeFever(const int level)
{
    Add("UpgradeFever", {level});
}

void BlitzRecordingDelegate::UpdateFeverGage(const int level, const int gauge, const int step)
{
    Add("UpdateFeverGage", {level, gauge, step});
}

void BlitzRecordingDelegate::MaxFever(const int level)
{
    Add("MaxFever", {level});
}

void BlitzRecordingDelegate::ResetFeverMode()
{
    Add("ResetFeverMode", {});
}

void BlitzRecordingDelegate::StartFever(const int step)
{
    Add("StartFever", {step});
}

void BlitzRecordingDelegate::MaxFeverCountdown(const float fraction)
{
    countdowns.push_back(fraction);
}

// Returns copies, which stay valid after Clear or after further calls are recorded.
std::vector<BlitzRecordingDelegate::Call> BlitzRecordingDelegate::Named(const std::string& name) const
{
    std::vector<Call> named;
    for (const Call& call : calls) {
        if (call.name == name) {
            named.push_back(call);
        }
    }
    return named;
}

void BlitzRecordingDelegate::Clear()
{
    calls.clear();
    scores.clear();
    comboCounts.clear();
    countdowns.clear();
    noMoves = 0;
}

// ---------------------------------------------------------------- items

void RegisterItemRecords()
{
    struct Row
    {
        int id;
        int kind;
    };
    // Board items 1 to 5 and the Bomb items 8 to 10 are kind 1, the start items 6 and 7 kind 2, item 11
    // kind 3.
    constexpr Row kRows[] = {{3, 1}, {1, 1},  {2, 1}, {6, 2}, {8, 1}, {9, 1},
                             {7, 2}, {10, 1}, {5, 1}, {4, 1}, {11, 3}};
    CItemDataManager* const items = CSingleton<CItemDataManager>::GetSingleton();
    for (const Row& row : kRows) {
        items->AddItemInfo({row.id, row.kind, 10, 43 + row.id});
    }
}

// ---------------------------------------------------------------- BlitzWorld

BlitzWorld::BlitzWorld(const std::array<int, 3> equipSlots) : m_world(BlitzOptions(&m_delegate))
{
    // These settings live in singletons and must be written before Build, since init() of the
    // board chooses the rule by the play mode.
    RegisterItemRecords();
    CSingleton<CContentManager>::GetSingleton()->m_nPlayMode = CContentManager::ePLAY_MODE_BLITZ;
    CUserDataManager* const user = CSingleton<CUserDataManager>::GetSingleton();
    // Writes all three slots, the zeros too, so that no item equipped by an earlier world stays in
    // the user data.
    for (std::size_t slot = 0; slot < equipSlots.size(); ++slot) {
        user->m_arrEquipSlot[slot] = equipSlots[slot];
    }
}

void BlitzWorld::Build(const long seed, const std::vector<std::string>& layout)
{
    m_world.Build(seed, layout);
    // The start animation: the remix lands before the game starts and the hint is armed.
    m_world.Settle();
    Board().m_nHintEnable = 1;
    Board().m_bHintPending = true;
}

// Needs a built board, and one whose init() made the Blitz rule; any other rule type fails the
// expectation.
CPlayBoardBlitzRule& BlitzWorld::Rule() const
{
    auto* const rule = dynamic_cast<CPlayBoardBlitzRule*>(Board().m_pRule.get());
    EXPECT_NE(rule, nullptr) << "the board of play mode 2 has no Blitz rule";
    return *rule;
}

void BlitzWorld::PutItem(const int row, const int column, const int blockType) const
{
    At(row, column)->CreateBlockItem(blockType);
}

void BlitzWorld::Paint(const int row, const int column, const int colour) const
{
    CBlock* const block = At(row, column);
    block->RemoveBlockItem();
    block->ChangeBlockByID(colour);
}

int BlitzWorld::PlayRemoval()
{
    std::vector<CBlock*> path = m_player.AnyPath(3, 3);
    if (path.empty()) {
        // No path of three was found, so one is made: the colour of the lowest cell is reused for
        // the two cells above it, and items in these three cells are removed. The grid differs
        // from the seeded one afterwards.
        const int colour = At(0, 0)->GetColor();
        for (int row = 0; row < 3; ++row) {
            Paint(row, 0, colour);
        }
        path = {At(0, 0), At(1, 0), At(2, 0)};
    }
    m_player.Drag(path);
    // Read straight after the release, before another frame is stepped.
    return Board().m_nRemoveCount;
}

// The first cell begins the touch, the others move it, and it ends on the last cell. A single cell
// gives a begin and an end on the same spot; an empty list gives no touch.
void BlitzWorld::Drag(const std::vector<std::array<int, 2>>& cells)
{
    if (cells.empty()) {
        return;
    }
    m_world.Began(m_world.Cell(cells.front()[0], cells.front()[1]));
    for (std::size_t i = 1; i < cells.size(); ++i) {
        m_world.Moved(m_world.Cell(cells[i][0], cells[i][1]));
    }
    m_world.Ended(m_world.Cell(cells.back()[0], cells.back()[1]));
}

// Two parts of 0.02 s take 3 frames of 1/60 s, not 2 + 2: the first ends in frame 2 with about
// 0.013 s left over, and the second reaches 0.03 s in frame 3. No parts give 0.
int FramesUntilSequenceEnds(const std::vector<float>& durations)
{
    std::size_t part = 0;
    float elapsed = 0.0f;
    int frames = 0;
    while (part < durations.size()) {
        ++frames;
        float step = kDt;
        while (part < durations.size()) {
            elapsed += step;
            const float duration = durations[part];
            // A part of no length ends at once and hands the whole step on, so several parts can
            // end in one frame.
            if (duration > 0.0f && elapsed < duration) {
                break;
            }
            step = elapsed > duration ? elapsed - duration : 0.0f;
            elapsed = 0.0f;
            ++part;
        }
    }
    return frames;
}

// ---------------------------------------------------------------- BlitzClock

BlitzClock::BlitzClock(BlitzWorld& world) : m_world(world), m_fRemaining(world.Rule().m_fPlayTime) {}

// The time is taken off after the frame has been played, so a new colour count applies from the
// next frame on.
bool BlitzClock::Step()
{
    if (Over()) {
        return false;
    }
    m_world.Step();
    m_fRemaining -= kDt;
    // New blocks come in 4 colours from 40 s left and in 5 from 15 s, whatever the play time.
    if (m_fRemaining <= 15.0f && m_nColorCount <= 4) {
        // The 15 s limit is tested first, so a clock that starts below it goes from 3 colours
        // straight to 5. The count in each condition lets a raise happen once only.
        m_nColorCount = 5;
        m_world.Board().m_stTemplateConfig.nColorCount = m_nColorCount;
    } else if (m_fRemaining <= 40.0f && m_nColorCount <= 3) {
        m_nColorCount = 4;
        m_world.Board().m_stTemplateConfig.nColorCount = m_nColorCount;
    }
    return !Over();
}

}  // namespace board_test
