// A block's look, its timed animations and the bomb count-down.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "Board/CBlock.h"
#include "Board/CPlayBoard.h"
#include "Engine/graphics/Sprite.h"
#include "Engine/particles/ParticleSystem.h"
#include "Engine/runtime/Scheduler.h"
#include "Engine/text/BitmapFontLabel.h"
#include "Framework/CSingleton.h"
#include "Framework/CSpriteManager.h"
#include "Framework/UTIL.h"
#include "board/support/BoardWorld.h"

using namespace board_test;

namespace {

// The two label colours: white while the number shown is above 10, red from 10 down.
const engine::Color3 kWhite{255, 255, 255};
const engine::Color3 kRed{255, 0, 0};

// Fetches the expected frame from the shared sprite manager, so a check compares the picture a
// sprite displays and not just an id kept by the block.
engine::SpriteFrame* Frame(const int spriteId)
{
    return CSingleton<CSpriteManager>::GetSingleton()->GetSpriteFrame(spriteId);
}

// std::count returns a signed difference type; the cast lets the result be compared with a plain
// int.
int Count(const std::vector<int>& ids, const int id)
{
    return static_cast<int>(std::count(ids.begin(), ids.end(), id));
}

// GoogleTest builds a new fixture object for each test, so a test may explode blocks or change the
// rule on its own board without touching the board of the next one.
class Block : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The order matters: the grid has to come to rest before a test moves or removes a block,
        // and the sounds are cleared last so that the exact sound lists checked below hold nothing
        // from the build-up.
        world.Build(31);
        world.Settle();
        world.ClearSounds();
    }
    // The random replay is static state in UTIL and would outlive the fixture, so a test that
    // scripts its numbers must not leave them to the next one.
    void TearDown() override { UTIL::StopRandReplayForTest(); }

    // Turns a settled plain block into a bomb. The time goes into the rule first because
    // CreateBlockItem reads it there; set afterwards, it would leave the bomb with the earlier
    // value. The rule keeps the new time for later bombs too.
    CBlock* Bomb(const float seconds, const int row = 4, const int column = 3)
    {
        world.Rule().fBombTime = seconds;
        CBlock* const block = world.At(row, column);
        block->CreateBlockItem(CBlock::eBLOCK_TYPE_BOMB);
        return block;
    }

    static std::string Label(const CBlock* const block) { return block->GetBombLabel()->string(); }

    BoardWorld world;
};

}  // namespace

// The stage is chosen from the rounded number, not from the raw time. With 10.4 s left the label
// reads 10 and the bomb is already in its warning stage, although more than ten seconds remain.
TEST_F(Block, BombLabelShowsTheRoundedTimeAndItsStageFollowsTheNumberShown)
{
    struct Case
    {
        float seconds;
        const char* label;
        int stage;
        engine::Color3 colour;
        int overlay;
    };
    // The values sit around the switch: 10.5 rounds up to 11 and stays white, 10.4 rounds down to
    // 10 and turns red. 0.3 shows that a bomb may read 0 while it still has time left.
    const Case cases[] = {
        {10.4f, "10", CBlock::eBOMB_STATE_WARNING, kRed, 19},
        {10.6f, "11", CBlock::eBOMB_STATE_NORMAL, kWhite, 18},
        {10.5f, "11", CBlock::eBOMB_STATE_NORMAL, kWhite, 18},
        {60.0f, "60", CBlock::eBOMB_STATE_NORMAL, kWhite, 18},
        {0.3f, "0", CBlock::eBOMB_STATE_WARNING, kRed, 19},
    };
    int column = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        // Each case takes the next column of row 5, so it starts from a plain block and not from
        // the bomb of the case before.
        const CBlock* const block = Bomb(c.seconds, 5, column++);
        EXPECT_EQ(block->GetKind(), CBlock::eBLOCK_KIND_BOMB);
        EXPECT_TRUE(block->IsBombMark());
        EXPECT_EQ(block->GetBombTime(), c.seconds);
        EXPECT_EQ(Label(block), c.label);
        EXPECT_EQ(block->GetBombState(), c.stage);
        EXPECT_EQ(block->GetBombLabel()->color(), c.colour);
        EXPECT_TRUE(block->GetBombLabel()->isVisible());
        EXPECT_TRUE(block->GetItemSprite()->isFrameDisplayed(Frame(c.overlay)));
        // The block's own sprite carries one frame for a bomb in either stage; the stage shows in
        // the item sprite on top of it.
        EXPECT_TRUE(block->GetBlockSprite()->isFrameDisplayed(Frame(2)));
    }
    // A gold bomb shows its own frames.
    CBlock* const gold = world.At(6, 6);
    // A plain block changed into a bomb takes its time from the rule, so this must come before
    // ChangeBombItem. 10.4 gives the warning stage, hence frame 22 and not the gold frame 21 of
    // the normal stage.
    world.Rule().fBombTime = 10.4f;
    gold->ChangeBombItem(CBlock::eBLOCK_TYPE_GOLD_BOMB);
    EXPECT_TRUE(gold->GetItemSprite()->isFrameDisplayed(Frame(22)));
    EXPECT_EQ(gold->GetBombLabel()->color(), kRed);
}

// The time drops in whole-second ticks, and the first of them falls in the first frame. One step
// therefore takes a second and one frame off the bomb: 12.0 becomes 11.0 - kDt, which still rounds
// to 11.
TEST_F(Block, CountDownTicksOnItsFirstFrameAndTurnsRedInTheFrameTheLabelShowsTen)
{
    CBlock* const bomb = Bomb(12.0f);
    ASSERT_EQ(Label(bomb), "12");
    world.Step();
    EXPECT_EQ(Label(bomb), "11");  // a fresh block's accumulator starts at 0
    EXPECT_FLOAT_EQ(bomb->GetBombTime(), 11.0f - kDt);

    // 0 means that red has not been seen yet and keeps the loop going. The limit of 130 frames
    // ends it if the label never reaches 10, and the last check then fails on the 0.
    int redFrame = 0;
    for (int frame = 2; frame <= 130 && redFrame == 0; ++frame) {
        world.Step();
        const bool showsTenOrLess = std::stoi(Label(bomb)) <= 10;
        // Compares two truth values in each frame, so a colour that turns too early fails just as
        // one that turns too late.
        EXPECT_EQ(bomb->GetBombLabel()->color() == kRed, showsTenOrLess) << "frame " << frame;
        if (showsTenOrLess) {
            redFrame = frame;
            EXPECT_EQ(Label(bomb), "10");
            EXPECT_EQ(bomb->GetBombState(), CBlock::eBOMB_STATE_WARNING);
            EXPECT_TRUE(bomb->GetItemSprite()->isFrameDisplayed(Frame(19)));
        }
    }
    // The second tick comes one second after the first.
    EXPECT_EQ(redFrame, 1 + FramesUntilBelowZero(1.0f));
}

// A bomb with 1.5 s survives its first tick and goes below zero with the second one, a second
// later. The frozen bomb gets the same time, so the difference comes from its state alone.
TEST_F(Block, ABombExplodesOnceItsTimeGoesBelowZeroButAFrozenOneNever)
{
    CBlock* const bomb = Bomb(1.5f);
    world.Step();  // 0.48 s left
    EXPECT_FALSE(bomb->IsExplode());
    world.Step(FramesUntilBelowZero(1.0f));
    EXPECT_TRUE(bomb->IsExplode());
    // Kept to show that the count-down stops with the explosion: after 120 more frames the value
    // must be exactly the same.
    const float atExplosion = bomb->GetBombTime();
    EXPECT_LT(atExplosion, 0.0f);
    world.Step(120);
    EXPECT_EQ(bomb->GetBombTime(), atExplosion);

    // Uses another cell, because the bomb at (4, 3) has already exploded.
    CBlock* const frozen = Bomb(1.5f, 4, 4);
    frozen->RemoveBombTime(0.07f);
    EXPECT_EQ(frozen->GetBombState(), CBlock::eBOMB_STATE_FROZEN);
    EXPECT_FALSE(frozen->GetBombLabel()->isVisible());
    EXPECT_TRUE(frozen->GetItemSprite()->isFrameDisplayed(Frame(24)));
    // Freezing takes the block's Update off the scheduler. That is why the time can be compared
    // exactly with 1.5 after 240 frames: no tick has subtracted from it.
    EXPECT_FALSE(engine::Scheduler::shared().isScheduled(frozen, "Update"));
    world.Step(240);
    EXPECT_EQ(frozen->GetBombTime(), 1.5f);
    EXPECT_FALSE(frozen->IsExplode());
    EXPECT_EQ(frozen->GetKind(), CBlock::eBLOCK_KIND_BOMB);
    EXPECT_FLOAT_EQ(frozen->GetItemSprite()->scaleX(), 1.0f);

    // Removed, it keeps its frozen frame.
    frozen->Removing(0.0f, 0.15f, 0, 0);
    EXPECT_TRUE(frozen->GetItemSprite()->isFrameDisplayed(Frame(24)));
}

// Blocks are used again after Reset, so the explosion and pause flags must be set afresh when a
// bomb is made. Both ways of making one are tried, CreateBlockItem under a paused rule and
// ChangeBombItem under a running one.
TEST_F(Block, AReusedBlockNeverComesBackAsAnExplodedOrUnpausableBomb)
{
    CBlock* const block = Bomb(0.2f);
    // One frame for the first tick and a second's worth for the next: more than a bomb of 0.2 s
    // can last.
    world.Step(1 + FramesUntilBelowZero(1.0f));
    ASSERT_TRUE(block->IsExplode());
    // Read before Reset for the comparison below. Because the value is carried over, the first
    // tick of a reused block need not come in its first frame, as it does on a fresh one.
    const float accumulator = block->GetSecondAccumulator();

    block->Reset();
    EXPECT_EQ(block->GetKind(), CBlock::eBLOCK_KIND_NORMAL);
    EXPECT_EQ(block->GetItemSprite(), nullptr);
    EXPECT_FALSE(block->GetBombLabel()->isVisible());
    EXPECT_EQ(block->GetSecondAccumulator(), accumulator);  // kept, as said

    // The pause is read when the bomb is made, so the flag is set first. A paused bomb keeps
    // exactly 30.0 through 120 frames.
    world.Rule().bBombPaused = true;
    world.Rule().fBombTime = 30.0f;
    block->CreateBlockItem(CBlock::eBLOCK_TYPE_BOMB);
    EXPECT_FALSE(block->IsExplode());
    EXPECT_TRUE(block->IsPause());
    world.Step(120);
    EXPECT_EQ(block->GetBombTime(), 30.0f);

    // Makes the block plain again, so that the next call starts a new bomb instead of meeting one
    // of the same type, which it would ignore.
    block->RemoveBlockItem();
    world.Rule().bBombPaused = false;
    block->ChangeBombItem(CBlock::eBLOCK_TYPE_BOMB);
    EXPECT_FALSE(block->IsPause());
    EXPECT_FALSE(block->IsExplode());
}

// ChangeBombItem takes two paths: a block that is already a bomb keeps the seconds it has left,
// and a plain one starts with the rule's time.
TEST_F(Block, AGoldBombKeepsItsTimeAndAPlainBlockTakesTheRulesTime)
{
    CBlock* const bomb = Bomb(30.0f);
    // A few frames move the time away from 30, so that the value kept can be told from both the
    // starting time and the rule's new 50.
    world.Step(3);
    const float left = bomb->GetBombTime();
    world.Rule().fBombTime = 50.0f;
    bomb->ChangeBombItem(CBlock::eBLOCK_TYPE_GOLD_BOMB);
    EXPECT_EQ(bomb->GetItemType(), CBlock::eBLOCK_TYPE_GOLD_BOMB);
    EXPECT_EQ(bomb->GetBombTime(), left);
    EXPECT_TRUE(bomb->GetItemSprite()->isFrameDisplayed(Frame(21)));

    CBlock* const plain = world.At(2, 2);
    plain->ChangeBombItem(CBlock::eBLOCK_TYPE_BOMB);
    EXPECT_EQ(plain->GetBombTime(), 50.0f);

    // Only 8 and 9, and only a change.
    plain->ChangeBombItem(CBlock::eBLOCK_TYPE_BOMB);
    plain->ChangeBombItem(CBlock::eBLOCK_TYPE_LASER);
    EXPECT_EQ(plain->GetItemType(), CBlock::eBLOCK_TYPE_BOMB);
    EXPECT_EQ(plain->GetBombTime(), 50.0f);
}

// Asking for the normal type is no way to clear an item: the call returns with type, kind and
// overlay as they were. RemoveBlockItem is what takes an item off.
TEST_F(Block, CreateBlockItemOfThePlainTypeChangesNothing)
{
    CBlock* const plain = world.At(1, 1);
    plain->CreateBlockItem(CBlock::eBLOCK_TYPE_NORMAL);
    EXPECT_EQ(plain->GetItemType(), CBlock::eBLOCK_TYPE_NORMAL);
    EXPECT_EQ(plain->GetItemSprite(), nullptr);

    CBlock* const item = world.At(1, 2);
    item->CreateBlockItem(CBlock::eBLOCK_TYPE_NUCLEAR);
    ASSERT_EQ(item->GetKind(), CBlock::eBLOCK_KIND_ITEM);
    // The pointer is kept to show that the same sprite object survives the later calls, not just
    // an equal picture.
    const engine::Sprite* const overlay = item->GetItemSprite();
    EXPECT_TRUE(overlay->isFrameDisplayed(Frame(29)));
    // A block's frame is its colour plus an offset: 2 for a plain block, 7 for one with an item,
    // 12 while it is in a chain. Colour 1 thus shows frame 3, 8 or 13.
    EXPECT_TRUE(item->GetBlockSprite()->isFrameDisplayed(Frame(item->GetColor() + 7)));
    item->CreateBlockItem(CBlock::eBLOCK_TYPE_NORMAL);
    EXPECT_EQ(item->GetItemType(), CBlock::eBLOCK_TYPE_NUCLEAR);
    EXPECT_EQ(item->GetKind(), CBlock::eBLOCK_KIND_ITEM);
    EXPECT_EQ(item->GetItemSprite(), overlay);

    // Reset keeps an item block's type and overlay but counts it as plain.
    item->Reset();
    EXPECT_EQ(item->GetItemType(), CBlock::eBLOCK_TYPE_NUCLEAR);
    EXPECT_EQ(item->GetItemSprite(), overlay);
    EXPECT_EQ(item->GetKind(), CBlock::eBLOCK_KIND_NORMAL);
}

// A second Shake is ignored while the first one runs, so its length does not change either.
// Comparing the action pointers shows that nothing was restarted.
TEST_F(Block, ShakeOnAShakingBlockKeepsTheRunningShake)
{
    CBlock* const block = world.At(3, 3);
    block->Shake(0.1f);
    const engine::Action* const shake = block->GetBlockSprite()->actionByTag(CBlock::kShakeTag);
    ASSERT_NE(shake, nullptr);
    block->Shake(0.05f);
    EXPECT_EQ(block->GetBlockSprite()->actionByTag(CBlock::kShakeTag), shake);
    world.Step(FramesUntilElapsed(0.1f));
    // 0.98 is a block's scale at rest. At 0.1 s the shake has widened it to 1.1 x 0.98 = 1.078 and
    // flattened it to 0.9 x 0.98 = 0.882; the tolerance allows for a frame that does not end
    // exactly there.
    EXPECT_NEAR(block->GetBlockSprite()->scaleX(), 1.1f * 0.98f, 0.003f);
    EXPECT_NEAR(block->GetBlockSprite()->scaleY(), 0.9f * 0.98f, 0.003f);
}

TEST_F(Block, MoveDownStartsAfterItsDelayAndLandsIdleWithASquash)
{
    CPlayBoard& board = world.Board();
    CBlock* const block = world.At(7, 5);
    const float targetY = board.GetRowHeight(5);
    block->MoveDown(0.25f, 2, 5, targetY, 3, true);
    // State, row and drawing order change in the call itself, while the sprite stays where it was
    // until the delay is over. Row and picture therefore disagree for a time.
    EXPECT_EQ(block->GetState(), CBlock::eBLOCK_STATE_DOWN);
    EXPECT_EQ(block->GetRow(), 5);
    EXPECT_EQ(block->GetZOrder(), 13);
    EXPECT_EQ(block->GetBlockSprite()->zOrder(), 13);

    // Starts at 0.25 + 2 x 0.02 s, lands 0.15 s later.
    const float startY = block->GetBlockSprite()->position().y;
    // Stops one frame short of the start, when the sprite must not have moved at all.
    world.Step(FramesUntilElapsed(0.29f) - 1);
    EXPECT_EQ(block->GetBlockSprite()->position().y, startY);
    world.Step(FramesUntilElapsed(0.15f) - 1);
    EXPECT_EQ(block->GetState(), CBlock::eBLOCK_STATE_DOWN);
    // A few extra frames, because the delay and the fall each round up to whole frames.
    world.Step(3);
    EXPECT_EQ(block->GetState(), CBlock::eBLOCK_STATE_IDLE);
    EXPECT_EQ(block->GetBlockSprite()->position().y, targetY);
    // The squash runs on after the landing, when the block already counts as idle; it ends at the
    // resting scale of 0.98.
    world.Step(FramesUntilElapsed(0.24f));
    EXPECT_FLOAT_EQ(block->GetBlockSprite()->scaleX(), 0.98f);
    EXPECT_FLOAT_EQ(block->GetBlockSprite()->scaleY(), 0.98f);
}

TEST_F(Block, ADropOfTenPlaysTheLandingSoundForEveryFourthIndex)
{
    for (int i = 0; i < 10; ++i) {
        // Fills column 0 with indices 0 to 7 and puts 8 and 9 in column 1. Each block is sent to
        // the height it already has, so just the timing and the landing sound are tested.
        CBlock* const block = world.At(i % kRows, i / kRows);
        block->MoveDown(0.0f, i, block->GetRow(), block->GetBlockSprite()->position().y, 1, true);
    }
    // Long enough for the last one: index 9 starts at 9 x 0.02 = 0.18 s and lands at 0.33 s.
    world.Step(60);
    EXPECT_EQ(Count(world.PlayedSounds(), 3), 3);  // indices 0, 4 and 8
}

// A plain block is gone as soon as its delay of 0.1 s ends; the 0.5 given as second argument does
// not hold it back. The third argument is the sound, played at that moment and not at the call.
TEST_F(Block, RemovingAPlainBlockEndsAfterItsDelayWithItsSound)
{
    CBlock* const block = world.At(2, 4);
    block->Removing(0.1f, 0.5f, 2, 1);
    EXPECT_EQ(block->GetState(), CBlock::eBLOCK_STATE_REMOVING);
    world.Step(FramesUntilElapsed(0.1f) - 1);
    EXPECT_EQ(block->GetState(), CBlock::eBLOCK_STATE_REMOVING);
    EXPECT_TRUE(world.PlayedSounds().empty());
    world.Step(2);
    EXPECT_EQ(block->GetState(), CBlock::eBLOCK_STATE_REMOVED);
    // A removed block gives up its colour and its cell: 0 and -1 are the values that stand for
    // none.
    EXPECT_EQ(block->GetColor(), 0);
    EXPECT_EQ(block->GetRow(), -1);
    EXPECT_EQ(block->GetColumn(), -1);
    EXPECT_FALSE(block->GetBlockSprite()->isVisible());
    EXPECT_EQ(world.PlayedSounds(), (std::vector<int>{2}));
}

TEST_F(Block, RemovingABombDrawsFourNumbersForItsFallDriftAndTurn)
{
    CBlock* const bomb = Bomb(40.0f, 6, 2);
    // Taken before the removal, because the drift is added to the place where the bomb stood.
    const float x = bomb->GetBlockSprite()->position().x;
    // The order of the numbers is the order of the draws: landing height, drift in x, drift in y,
    // turn. Another order in Removing would give other positions.
    UTIL::ReplayRandForTest({13, 9, 20, 35});
    bomb->Removing(0.0f, 0.15f, 1, 1);
    // Checked before any step: the draws are made in the call, so they come before whatever later
    // frames draw.
    EXPECT_EQ(UTIL::GetRandDrawCountForTest(), 4u);
    EXPECT_TRUE(bomb->GetItemSprite()->isFrameDisplayed(Frame(20)));
    EXPECT_FALSE(bomb->GetBombLabel()->isVisible());
    EXPECT_FALSE(engine::Scheduler::shared().isScheduled(bomb, "Update"));

    // Down to 5 + 13 mod 10 = 8 (the drift that follows has barely begun a frame later).
    world.Step(FramesUntilElapsed(0.15f) + 1);
    EXPECT_NEAR(bomb->GetBlockSprite()->position().y, 8.0f, 0.1f);
    world.Step(90);
    // Drift (9 mod 14 - 7, 20 mod 14 - 7) = (2, -1); turn 35 mod 40 - 20 = 15 degrees.
    EXPECT_FLOAT_EQ(bomb->GetBlockSprite()->position().x, x + 2.0f);
    EXPECT_FLOAT_EQ(bomb->GetBlockSprite()->position().y, 7.0f);
    EXPECT_FLOAT_EQ(bomb->GetBlockSprite()->rotation(), 15.0f);
    EXPECT_FLOAT_EQ(bomb->GetBlockSprite()->scaleX(), 0.45f);
    EXPECT_EQ(bomb->GetState(), CBlock::eBLOCK_STATE_REMOVED);
    EXPECT_EQ(bomb->GetItemSprite(), nullptr);
    // A bomb ignores the sound it is given: it pops.
    EXPECT_EQ(world.PlayedSounds(), (std::vector<int>{24}));
}

TEST_F(Block, AFlipTakesTheNewColourAtOnceAndShowsItHalfWay)
{
    CBlock* const block = world.At(3, 1);
    // Gives a colour that differs from the present one: 1 becomes 2, 2 becomes 3 and 3 becomes 1.
    const int colour = block->GetColor() % 3 + 1;
    block->ChangeBlockByIDAndFlip(colour, 0.07f, 0.07f);
    // The colour is new at once but the picture follows later, so code that reads GetColor during
    // a flip gets the coming colour.
    EXPECT_EQ(block->GetColor(), colour);
    EXPECT_EQ(block->GetState(), CBlock::eBLOCK_STATE_FLIP);
    // The two times add up to 0.14 s. At that point the new frame is shown and the block is idle
    // again, while its width still has to grow back to 0.98.
    world.Step(FramesUntilElapsed(0.14f) - 1);
    EXPECT_EQ(block->GetState(), CBlock::eBLOCK_STATE_FLIP);
    world.Step(2);
    EXPECT_EQ(block->GetState(), CBlock::eBLOCK_STATE_IDLE);
    EXPECT_TRUE(block->GetBlockSprite()->isFrameDisplayed(Frame(colour + 2)));
    EXPECT_EQ(world.PlayedSounds(), (std::vector<int>{16}));
    world.Step(30);
    EXPECT_FLOAT_EQ(block->GetBlockSprite()->scaleX(), 0.98f);
}

TEST_F(Block, BoomSwellsShakesAndRemovesABombButLeavesOtherBlocksAlone)
{
    CBlock* const plain = world.At(1, 5);
    // Boom returns without starting an action on a block that is not a bomb.
    plain->Boom(0.0f, 1.0f, 2.0f, 4, 8);
    EXPECT_EQ(plain->GetBlockSprite()->runningActionCount(), 0u);

    CBlock* const bomb = Bomb(40.0f, 5, 5);
    // Stops the count-down, so that no tick runs alongside the swelling.
    bomb->StopUpdate();
    bomb->Boom(0.0f, 1.0f, 2.0f, 4, 8);
    EXPECT_EQ(bomb->GetBlockSprite()->zOrder(), 1000);
    EXPECT_FALSE(bomb->GetBombLabel()->isVisible());
    world.Step(FramesUntilElapsed(1.0f));
    EXPECT_FLOAT_EQ(bomb->GetItemSprite()->scaleX(), 2.0f);

    // One second of shaking: two draws per frame, x then y.
    UTIL::ReplayRandForTest({});
    world.Step(30);
    EXPECT_EQ(UTIL::GetRandDrawCountForTest(), 60u);
    // The rest of the shaking second after the 30 frames already stepped, with one more frame for
    // the removal.
    world.Step(FramesUntilElapsed(1.0f) - 30 + 1);
    EXPECT_EQ(bomb->GetState(), CBlock::eBLOCK_STATE_REMOVED);
    EXPECT_EQ(world.PlayedSounds(), (std::vector<int>{4}));
}

namespace {

// The game's pictures and font, and two particle descriptions of our own, in a folder of the test's.
class EffectResources
{
public:
    EffectResources()
    {
        // mkdtemp writes the final name over the X characters, so it needs a string that can be
        // changed and not a literal.
        std::string pattern = (std::filesystem::temp_directory_path() / "qvx-board-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) {
            m_root = pattern;
        }
        // A link spares copying the pictures; remove_all deletes the link itself and does not
        // follow it into the source folder.
        std::filesystem::create_directory_symlink(std::string(QVX_SOURCE_DIR) + "/Resources/iphone",
                                                  m_root / "iphone");
        std::filesystem::create_directory(m_root / "Particles");
        const char* const description =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
            "<key>duration</key><real>0.5</real><key>particleLifespan</key><real>0.5</real>"
            "<key>emissionRate</key><real>10</real></dict></plist>\n";
        for (const char* const name : {"EF_Pop.plist", "EF_Boom001.plist"}) {
            std::ofstream(m_root / "Particles" / name) << description;
        }
    }
    // A copy would delete the folder while the other object still uses it.
    EffectResources(const EffectResources&) = delete;
    EffectResources& operator=(const EffectResources&) = delete;
    ~EffectResources()
    {
        // With an error code remove_all reports a failure without throwing, which a destructor
        // must not do.
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
    }
    std::string Root() const { return m_root.string(); }

private:
    std::filesystem::path m_root;
};

// Looks through the board's direct children and keeps their order, so the caller can tell the
// earlier effect from the later one by its index.
std::vector<const engine::ParticleSystem*> Effects(const CPlayBoard& board)
{
    std::vector<const engine::ParticleSystem*> effects;
    for (const engine::Node* const child : board.children()) {
        if (const auto* const effect = dynamic_cast<const engine::ParticleSystem*>(child)) {
            effects.push_back(effect);
        }
    }
    return effects;
}

}  // namespace

TEST(BlockEffects, ThePopShowsAtTheBottomWhateverTheHeightAndOtherEffectsAtTheBlock)
{
    // Declared before the world so that it is destroyed after it, and the files stay in place as
    // long as the board exists.
    const EffectResources resources;
    BoardWorld world({}, resources.Root());
    world.Build(51);
    world.Settle();
    CPlayBoard& board = world.Board();

    CBlock* const plain = world.At(3, 3);
    const engine::Point at = plain->GetPosition();
    plain->Removing(0.0f, 0.1f, 0, 1);
    world.Step();
    std::vector<const engine::ParticleSystem*> effects = Effects(board);
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_EQ(effects[0]->position(), at);
    EXPECT_EQ(effects[0]->zOrder(), 1000);

    world.Rule().fBombTime = 40.0f;
    CBlock* const bomb = world.At(6, 5);
    bomb->CreateBlockItem(CBlock::eBLOCK_TYPE_BOMB);
    const float x = bomb->GetPosition().x;
    bomb->Removing(0.0f, 0.15f, 0, 0);
    // The pop appears after the fall of 0.15 s. The first effect emits for 0.5 s and is still on
    // the board then, which makes two.
    world.Step(FramesUntilElapsed(0.15f) + 1);
    effects = Effects(board);
    ASSERT_EQ(effects.size(), 2u);
    // The x is the bomb's own and the y is fixed at 25, although the bomb came from row 6.
    EXPECT_EQ(effects[1]->position(), engine::Point(x, 25.0f));
}
