// The Blitz rule on a board set up as the Blitz layer sets it up: equipped items and start items, scores
// and multiples, the fever and its top level, combo breaks, and the item blocks that come in.
#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>
#include <vector>

#include "Board/CBlock.h"
#include "Board/CPlayBoardBlitzRule.h"
#include "Engine/runtime/Director.h"
#include "Framework/UTIL.h"
#include "Services/CItemDataManager.h"
#include "board/support/BlitzWorld.h"

using namespace board_test;

namespace {

// Frames between the removals of one run: the blocks have landed by then (0.25 s of delay, a fall of
// 0.15 s and at most 0.14 s of drop-index delay), well within the combo's 1.8 s.
constexpr int kFramesBetweenRemovals = 40;

unsigned FrameNow()
{
    return static_cast<unsigned>(engine::Director::shared().frameCount());
}

// The fever timer: decreased every frame at the top level, and over once it is 0 or less.
int FramesUntilAtOrBelowZero(const float seconds)
{
    float timer = seconds;
    int frames = 0;
    do {
        timer -= kDt;
        ++frames;
    } while (timer > 0.0f);
    return frames;
}

// The score of a removal as the rule counts it, with the multiple of the fever level it was made at.
int ExpectedScore(const int chained, const int removed, const float multiple)
{
    const int base = 200 * chained + 200 * removed - 600;
    if (multiple > 1.0f) {
        const auto value = static_cast<float>(base);
        return static_cast<int>(value + value * multiple);
    }
    return base;
}

constexpr float kBlockMultiple[] = {1.0f, 1.5f, 2.0f, 3.0f};
constexpr float kItemMultiple[] = {2.0f, 3.0f, 4.0f, 5.0f};

std::string Describe(const BlitzRecordingDelegate::Call& call)
{
    std::string text = call.name;
    for (const int arg : call.args) {
        text += " " + std::to_string(arg);
    }
    return text;
}

// The fever and combo-break calls that came in after the first `from` calls.
std::vector<std::string> CallsSince(const BlitzRecordingDelegate& delegate, const std::size_t from)
{
    std::vector<std::string> texts;
    for (std::size_t i = from; i < delegate.calls.size(); ++i) {
        texts.push_back(Describe(delegate.calls[i]));
    }
    return texts;
}

class BlitzRule : public ::testing::Test
{
protected:
    void TearDown() override { UTIL::StopRandReplayForTest(); }

    // Removals of one run, each checked for its score; returns the fever calls of each removal.
    std::vector<std::vector<std::string>> PlayRun(BlitzWorld& world, const int removals)
    {
        std::vector<std::vector<std::string>> perRemoval;
        for (int i = 0; i < removals; ++i) {
            const int level = world.Rule().GetFeverLevel();
            const int before = world.Rule().m_nTotalScore;
            const std::size_t calls = world.Delegate().calls.size();
            const int removed = world.PlayRemoval();
            EXPECT_GE(removed, 3);
            EXPECT_EQ(world.Rule().m_nTotalScore - before,
                      ExpectedScore(world.Board().m_nSelectCount, removed, kBlockMultiple[level]))
                << "removal " << i + 1 << " at fever level " << level;
            perRemoval.push_back(CallsSince(world.Delegate(), calls));
            world.Step(kFramesBetweenRemovals);
        }
        return perRemoval;
    }
};

// A straight line of letter 'a' in row 0 from column `from` for `length` cells, on a board without groups
// elsewhere.
std::vector<std::string> RowLineLayout(const int from, const int length)
{
    std::vector<std::string> layout = DiagonalLayout();
    for (int c = from; c < from + length; ++c) {
        SetCell(layout, 0, c, 'a');
    }
    // Keep the line's neighbours off its colour, so the line is exactly the group the player drags.
    for (int c = 0; c < kColumns; ++c) {
        if (c < from || c >= from + length) {
            SetCell(layout, 0, c, c % 2 == 0 ? 'b' : 'c');
        }
        SetCell(layout, 1, c, c % 2 == 0 ? 'c' : 'b');
    }
    return layout;
}

std::vector<std::array<int, 2>> RowCells(const int row, const int from, const int length)
{
    std::vector<std::array<int, 2>> cells;
    for (int c = from; c < from + length; ++c) {
        cells.push_back({row, c});
    }
    return cells;
}

}  // namespace

TEST_F(BlitzRule, TheBoardOfPlayModeTwoGetsTheBlitzRuleWithItsFiveItems)
{
    BlitzWorld world;
    world.Build(11);
    CPlayBoardBlitzRule& rule = world.Rule();
    EXPECT_EQ(rule.m_pPlayBoard, &world.Board());
    for (const int id : {1, 2, 3, 4, 5}) {
        EXPECT_NE(rule.GetItem(id), nullptr) << "item " << id;
    }
    EXPECT_EQ(rule.GetItem(6), nullptr);
    EXPECT_EQ(rule.GetItem(8), nullptr);
    EXPECT_FLOAT_EQ(rule.m_fPlayTime, 60.0f);
    EXPECT_EQ(rule.GetFeverStep(), 10);
    EXPECT_EQ(rule.GetCreateBlockTypeCount(), 1);
    // The layer's template and hint fields, as the Blitz layer writes them.
    EXPECT_EQ(world.Board().m_stTemplateConfig.nColorCount, 3);
    EXPECT_EQ(world.Board().m_nHintEnable, 1);
    EXPECT_TRUE(world.Board().m_bHintPending);
}

struct EquipCase
{
    std::array<int, 3> slots;
    std::vector<int> boardItems;
    std::vector<int> startItems;
    float playTime;
    int feverStep;
};

class BlitzEquip : public BlitzRule, public ::testing::WithParamInterface<EquipCase>
{
};

TEST_P(BlitzEquip, EquippedItemsSortByKindInSlotOrderAndStartItemsApply)
{
    const EquipCase& c = GetParam();
    BlitzWorld world(c.slots);
    world.Build(12);
    EXPECT_EQ(world.Rule().GetBoardItems(), c.boardItems);
    EXPECT_EQ(world.Rule().GetStartItems(), c.startItems);
    EXPECT_FLOAT_EQ(world.Rule().m_fPlayTime, c.playTime);
    EXPECT_EQ(world.Rule().GetFeverStep(), c.feverStep);
}

INSTANTIATE_TEST_SUITE_P(Slots, BlitzEquip,
                         ::testing::Values(EquipCase{{0, 0, 0}, {}, {}, 60.0f, 10},
                                           EquipCase{{4, 0, 1}, {4, 1}, {}, 60.0f, 10},
                                           // item 11 is of kind 3 and item 12 has no record: both are ignored
                                           EquipCase{{6, 2, 11}, {2}, {6}, 65.0f, 10},
                                           EquipCase{{6, 12, 6}, {}, {6, 6}, 70.0f, 10},
                                           EquipCase{{7, 8, 0}, {8}, {7}, 60.0f, 8},
                                           EquipCase{{7, 6, 7}, {}, {7, 6, 7}, 65.0f, 6}),
                         [](const ::testing::TestParamInfo<EquipCase>& info) {
                             const auto& slots = info.param.slots;
                             return "Slots" + std::to_string(slots[0]) + "_" + std::to_string(slots[1]) +
                                    "_" + std::to_string(slots[2]);
                         });

struct ScoreCase
{
    int from;
    int length;
    int score;
};

class BlitzPlainScore : public BlitzRule, public ::testing::WithParamInterface<ScoreCase>
{
};

TEST_P(BlitzPlainScore, APlainChainAtLevelZeroScoresByItsLength)
{
    const ScoreCase& c = GetParam();
    BlitzWorld world;
    world.Build(13, RowLineLayout(c.from, c.length));
    world.Drag(RowCells(0, c.from, c.length));
    EXPECT_EQ(world.Board().m_nRemoveCount, c.length);
    EXPECT_EQ(world.Rule().m_nTotalScore, c.score);
    world.World().Settle();
    ASSERT_FALSE(world.Delegate().scores.empty());
    EXPECT_EQ(world.Delegate().scores.back(), c.score);
    EXPECT_EQ(world.World().InvariantFault(), "");
}

INSTANTIATE_TEST_SUITE_P(Lengths, BlitzPlainScore,
                         ::testing::Values(ScoreCase{0, 3, 600}, ScoreCase{2, 5, 1400}),
                         [](const ::testing::TestParamInfo<ScoreCase>& info) {
                             return "ChainOf" + std::to_string(info.param.length);
                         });

TEST_F(BlitzRule, AChainOfThreeWithALaserRemovingTwentyOneBlocksScores12600)
{
    BlitzWorld world;
    world.Build(14, RowLineLayout(0, 3));
    world.PutItem(0, 1, CBlock::eBLOCK_TYPE_LASER);
    UTIL::ReplayRandForTest({3, 5});  // the laser's two more rows
    world.Drag(RowCells(0, 0, 3));
    EXPECT_EQ(world.Board().m_nRemoveCount, 21);
    EXPECT_EQ(world.Rule().GetCurrentItemID(), 2);
    EXPECT_EQ(world.Rule().m_nTotalScore, 12600);
}

TEST_F(BlitzRule, ABlockOfItemEightIsRemovedPlainlyButScoresWithTheItemMultiple)
{
    BlitzWorld world;
    world.Build(15, RowLineLayout(0, 3));
    world.PutItem(0, 2, CBlock::eBLOCK_TYPE_ITEM8);
    const std::array<CBlock*, 3> chain{world.At(0, 0), world.At(0, 1), world.At(0, 2)};
    world.World().ClearSounds();
    world.Drag(RowCells(0, 0, 3));
    EXPECT_EQ(world.Board().m_nRemoveCount, 3);
    for (const CBlock* const block : chain) {
        EXPECT_EQ(block->GetState(), CBlock::eBLOCK_STATE_REMOVING);
    }
    EXPECT_EQ(world.Rule().GetCurrentItemID(), 8);
    EXPECT_EQ(world.Rule().m_nTotalScore, 600 + 600 * 2);
    world.Step();
    EXPECT_EQ(world.World().PlayedSounds(), std::vector<int>{1});  // the plain removal sound, once
}

struct FeverCase
{
    std::array<int, 3> slots;
    int step;
};

class BlitzFever : public BlitzRule, public ::testing::WithParamInterface<FeverCase>
{
};

TEST_P(BlitzFever, LevelsRiseEveryStepComboRemovalsAndMultiplyTheScore)
{
    const FeverCase& c = GetParam();
    const int step = c.step;
    BlitzWorld world(c.slots);
    world.Build(21);
    ASSERT_EQ(world.Rule().GetFeverStep(), step);

    const auto run = PlayRun(world, 3 * step);
    using Calls = std::vector<std::string>;
    const auto gauge = [step](const int level, const int value) {
        return "UpdateFeverGage " + std::to_string(level) + " " + std::to_string(value) + " " +
               std::to_string(step);
    };
    EXPECT_EQ(run[0], Calls{"StartFever " + std::to_string(step)});
    EXPECT_EQ(run[1], Calls{gauge(0, 2)});
    EXPECT_EQ(run[static_cast<std::size_t>(step - 2)], Calls{gauge(0, step - 1)});
    EXPECT_EQ(run[static_cast<std::size_t>(step - 1)], (Calls{"UpgradeFever 1", gauge(1, step)}));
    EXPECT_EQ(run[static_cast<std::size_t>(step)], Calls{gauge(1, step + 1)});
    EXPECT_EQ(run[static_cast<std::size_t>(2 * step - 1)], (Calls{"UpgradeFever 2", gauge(2, 2 * step)}));
    EXPECT_EQ(run[static_cast<std::size_t>(3 * step - 2)], Calls{gauge(2, 3 * step - 1)});
    EXPECT_EQ(run[static_cast<std::size_t>(3 * step - 1)], (Calls{"UpgradeFever 3", "MaxFever 3"}));
    EXPECT_EQ(world.Rule().GetFeverLevel(), 3);
    EXPECT_EQ(world.Rule().GetFeverGauge(), 3 * step);
    EXPECT_TRUE(world.Delegate().Named("ResetFeverMode").empty());
    EXPECT_TRUE(world.Delegate().Named("ComboReset").empty());
    EXPECT_EQ(world.Delegate().comboCounts.size(), static_cast<std::size_t>(3 * step - 1));
    EXPECT_EQ(world.World().InvariantFault(), "");
}

INSTANTIATE_TEST_SUITE_P(Steps, BlitzFever,
                         ::testing::Values(FeverCase{{0, 0, 0}, 10}, FeverCase{{7, 0, 0}, 8}),
                         [](const ::testing::TestParamInfo<FeverCase>& info) {
                             return "Step" + std::to_string(info.param.step);
                         });

TEST_F(BlitzRule, EachFeverLevelHasItsBlockAndItemMultiple)
{
    BlitzWorld world;
    world.Build(22);
    for (int level = 0; level <= 3; ++level) {
        SCOPED_TRACE(level);
        if (level > 0) {
            PlayRun(world, level == 1 ? 9 : 10);  // gauge 10, 20, 30
        }
        ASSERT_EQ(world.Rule().GetFeverLevel(), level);
        EXPECT_FLOAT_EQ(world.Rule().GetBlockMultiple(), kBlockMultiple[level]);
        EXPECT_FLOAT_EQ(world.Rule().GetItemMultiple(), kItemMultiple[level]);
        if (level == 0) {
            PlayRun(world, 1);  // gauge 1: the run begins
        }
    }
}

TEST_F(BlitzRule, AtLevelTwoAPlainChainOfFiveWidenedToTwelveScores8400)
{
    BlitzWorld world;
    world.Build(23);
    PlayRun(world, 20);
    ASSERT_EQ(world.Rule().GetFeverLevel(), 2);
    // A line of five in row 0, columns 1 to 5: widened by the five above it and one at each end.
    const int colour = world.At(0, 1)->GetColor();
    for (int c = 1; c <= 5; ++c) {
        world.Paint(0, c, colour);
    }
    const int before = world.Rule().m_nTotalScore;
    world.Drag(RowCells(0, 1, 5));
    EXPECT_EQ(world.Board().m_nSelectCount, 5);
    EXPECT_EQ(world.Board().m_nRemoveCount, 12);
    EXPECT_EQ(world.Rule().m_nTotalScore - before, 8400);
}

TEST_F(BlitzRule, AtLevelOneAStraightChainOfThreeInTheMiddleWidensToEleven)
{
    BlitzWorld world;
    world.Build(24);
    PlayRun(world, 10);
    ASSERT_EQ(world.Rule().GetFeverLevel(), 1);
    const int colour = world.At(4, 2)->GetColor();
    for (int c = 2; c <= 4; ++c) {
        world.Paint(4, c, colour);
    }
    std::set<const CBlock*> expected;
    for (int c = 2; c <= 4; ++c) {
        expected.insert({world.At(4, c), world.At(3, c), world.At(5, c)});
    }
    expected.insert({world.At(4, 1), world.At(4, 5)});
    world.World().ClearSounds();
    world.Drag(RowCells(4, 2, 3));
    EXPECT_EQ(world.Board().m_nRemoveCount, 11);
    for (const CBlock* const block : expected) {
        EXPECT_EQ(block->GetState(), CBlock::eBLOCK_STATE_REMOVING);
    }
    world.Step();
    EXPECT_EQ(world.World().PlayedSounds(), std::vector<int>{2});  // the fever's removal sound, once
}

TEST_F(BlitzRule, TheTopLevelLastsTenSecondsOfFramesThenTheGaugeCountsAgainFromTwo)
{
    BlitzWorld world;
    world.Build(25);
    PlayRun(world, 29);
    const std::size_t callsBefore = world.Delegate().calls.size();
    world.PlayRemoval();  // the 30th: level 3
    ASSERT_EQ(CallsSince(world.Delegate(), callsBefore),
              (std::vector<std::string>{"UpgradeFever 3", "MaxFever 3"}));
    const unsigned reached = FrameNow();
    const int frames = FramesUntilAtOrBelowZero(10.0f);

    // The combo goes on; the frame after the reset, one more removal follows.
    int removals = 0;
    while (world.Delegate().Named("ResetFeverMode").empty() && FrameNow() < reached + 2 * 600) {
        world.Step();
        if ((FrameNow() - reached) % kFramesBetweenRemovals == 0 &&
            world.Delegate().Named("ResetFeverMode").empty()) {
            const std::size_t calls = world.Delegate().calls.size();
            world.PlayRemoval();
            ++removals;
            const int gauge = 30 + removals;
            const std::vector<std::string> expected =
                gauge % 10 == 0 ? std::vector<std::string>{"MaxFever 3"} : std::vector<std::string>{};
            EXPECT_EQ(CallsSince(world.Delegate(), calls), expected) << "gauge " << gauge;
        }
    }
    const auto resets = world.Delegate().Named("ResetFeverMode");
    ASSERT_EQ(resets.size(), 1u);
    EXPECT_EQ(resets[0].frame, reached + static_cast<unsigned>(frames));
    EXPECT_TRUE(world.Delegate().Named("ComboReset").empty());
    EXPECT_GE(removals, 10);  // the refill at gauge 40 came within the top level

    // One count-down per frame of the top level but the last, from (10 - dt) / 10 down.
    const std::vector<float>& countdowns = world.Delegate().countdowns;
    ASSERT_EQ(countdowns.size(), static_cast<std::size_t>(frames - 1));
    EXPECT_EQ(countdowns.front(), (10.0f - kDt) / 10.0f);
    EXPECT_GT(countdowns.back(), 0.0f);
    EXPECT_LT(countdowns.back(), kDt);
    EXPECT_EQ(world.Rule().GetFeverLevel(), 0);
    EXPECT_EQ(world.Rule().GetFeverGauge(), 1);
    EXPECT_FLOAT_EQ(world.Rule().GetFeverTimer(), 10.0f);

    // The next removal of the run, once the last one has landed.
    while ((FrameNow() - reached) % kFramesBetweenRemovals != 0) {
        world.Step();
    }
    const std::size_t calls = world.Delegate().calls.size();
    world.PlayRemoval();
    EXPECT_EQ(CallsSince(world.Delegate(), calls), std::vector<std::string>{"UpdateFeverGage 0 2 10"});
    EXPECT_EQ(world.World().InvariantFault(), "");
}

class BlitzComboBreak : public BlitzRule, public ::testing::WithParamInterface<int>
{
};

TEST_P(BlitzComboBreak, ABrokenComboEndsTheFeverAtEveryLevel)
{
    const int level = GetParam();
    BlitzWorld world;
    world.Build(31);
    PlayRun(world, level == 0 ? 0 : 10 * level - 1);
    world.PlayRemoval();  // the last removal of the run
    ASSERT_EQ(world.Rule().GetFeverLevel(), level);
    const unsigned last = FrameNow();
    const std::size_t calls = world.Delegate().calls.size();

    const int frames = FramesUntilBelowZero(1.8f);
    world.Step(frames - 1);
    EXPECT_EQ(CallsSince(world.Delegate(), calls), std::vector<std::string>{});
    world.Step();
    EXPECT_EQ(CallsSince(world.Delegate(), calls),
              (std::vector<std::string>{"ComboReset", "ResetFeverMode"}));
    EXPECT_EQ(world.Delegate().calls.back().frame, last + static_cast<unsigned>(frames));
    EXPECT_EQ(world.Rule().GetFeverLevel(), 0);
    EXPECT_EQ(world.Rule().GetFeverGauge(), 1);
    EXPECT_FLOAT_EQ(world.Rule().GetFeverTimer(), 10.0f);

    // The next removal starts a new run.
    const std::size_t after = world.Delegate().calls.size();
    world.PlayRemoval();
    EXPECT_EQ(CallsSince(world.Delegate(), after), std::vector<std::string>{"StartFever 10"});
}

INSTANTIATE_TEST_SUITE_P(Levels, BlitzComboBreak, ::testing::Values(0, 1, 2, 3));

struct ArrivalCase
{
    std::array<int, 3> slots;
    long chance;  // the first draw, taken modulo 100
    long pick;    // the second draw picks the item, modulo the number of board items
    bool force;
    int type;  // the block type that comes in
    std::size_t draws;
};

class BlitzArrival : public BlitzRule, public ::testing::WithParamInterface<ArrivalCase>
{
};

TEST_P(BlitzArrival, AnItemBlockComesInWithAChanceOfTwentySixInAHundredPerBoardItem)
{
    const ArrivalCase& c = GetParam();
    BlitzWorld world(c.slots);
    world.Build(41);
    UTIL::ReplayRandForTest({c.chance, c.pick});
    EXPECT_EQ(world.Rule().GetCreateBlockType(c.force), c.type);
    EXPECT_EQ(UTIL::GetRandDrawCountForTest(), c.draws);
}

INSTANTIATE_TEST_SUITE_P(
    Draws, BlitzArrival,
    ::testing::Values(
        // no board item: plain without a draw, also for a remix
        ArrivalCase{{6, 7, 0}, 0, 0, false, 1, 0}, ArrivalCase{{0, 0, 0}, 0, 0, true, 1, 0},
        // one: 0 to 25 of 100
        ArrivalCase{{2, 0, 0}, 25, 7, false, 3, 2}, ArrivalCase{{2, 0, 0}, 26, 0, false, 1, 1},
        ArrivalCase{{2, 0, 0}, 126, 0, false, 1, 1},  // 126 is 26 modulo 100
        // two: 0 to 50
        ArrivalCase{{1, 6, 4}, 50, 1, false, 5, 2}, ArrivalCase{{1, 6, 4}, 51, 1, false, 1, 1},
        // three: 0 to 75; the second draw picks in slot order
        ArrivalCase{{3, 5, 4}, 75, 4, false, 6, 2}, ArrivalCase{{3, 5, 4}, 76, 4, false, 1, 1},
        ArrivalCase{{3, 5, 4}, 0, 2, false, 5, 2},
        // a remix always places one
        ArrivalCase{{2, 0, 0}, 99, 0, true, 3, 2},
        // the Bomb item 8 comes in as block type 7
        ArrivalCase{{8, 0, 0}, 3, 0, false, 7, 2}),
    [](const ::testing::TestParamInfo<ArrivalCase>& info) {
        const ArrivalCase& c = info.param;
        return "Slots" + std::to_string(c.slots[0]) + "_" + std::to_string(c.slots[1]) + "_" +
               std::to_string(c.slots[2]) + "Draw" + std::to_string(c.chance) +
               (c.force ? "Remix" : "Release");
    });

TEST_F(BlitzRule, AReleaseBringsTheDrawnItemBlockAboveTheTwoLowestNewBlocks)
{
    for (const long chance : {25L, 26L}) {
        SCOPED_TRACE(chance);
        BlitzWorld world({2, 0, 0});
        world.Build(42);
        const int colour = world.At(0, 3)->GetColor();
        for (int row = 0; row < 3; ++row) {
            world.Paint(row, 3, colour);
        }
        // The item chance and pick, the special column (of one), then the item position (3 new blocks:
        // 0 mod 1 + 2, the top one).
        UTIL::ReplayRandForTest({chance, 0, 0, 0});
        world.Drag({{0, 3}, {1, 3}, {2, 3}});
        EXPECT_EQ(world.Board().m_nRemoveCount, 3);
        EXPECT_EQ(world.At(5, 3)->GetItemType(), CBlock::eBLOCK_TYPE_NORMAL);
        EXPECT_EQ(world.At(6, 3)->GetItemType(), CBlock::eBLOCK_TYPE_NORMAL);
        EXPECT_EQ(world.At(7, 3)->GetItemType(),
                  chance == 25 ? CBlock::eBLOCK_TYPE_LASER : CBlock::eBLOCK_TYPE_NORMAL);
        world.World().Settle();
        EXPECT_EQ(world.World().InvariantFault(), "");
        UTIL::StopRandReplayForTest();
    }
}

TEST_F(BlitzRule, ARemixWithBoardItemsTakesSixtyDrawsAndPlacesTheDrawnItem)
{
    BlitzWorld world({1, 4, 0});
    world.Build(43);
    world.World().Settle();
    // chance (any, forced), pick 1 (item 4, the meteor), special column 5, special row 3 mod 6 + 2 = 5,
    // then 56 colours.
    std::vector<long> values{99, 1, 5, 3};
    values.resize(60, 0);
    UTIL::ReplayRandForTest(values);
    world.Board().m_bHintPending = false;  // as the layer's remix button does
    world.Board().RemixBlocks();
    EXPECT_EQ(UTIL::GetRandDrawCountForTest(), 60u);
    int items = 0;
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            items += world.At(r, c)->GetItemType() != CBlock::eBLOCK_TYPE_NORMAL ? 1 : 0;
        }
    }
    EXPECT_EQ(items, 1);
    EXPECT_EQ(world.At(5, 5)->GetItemType(), CBlock::eBLOCK_TYPE_METEOR);
}

TEST_F(BlitzRule, WithoutBoardItemsNoItemBlockEverComesIn)
{
    BlitzWorld world({6, 7, 0});
    world.Build(44);
    const auto itemBlocks = [&world] {
        int count = 0;
        for (const CBlock* const block : world.Board().GetAllBlocks()) {
            count += block->GetItemType() != CBlock::eBLOCK_TYPE_NORMAL ? 1 : 0;
        }
        return count;
    };
    EXPECT_EQ(itemBlocks(), 0);
    PlayRun(world, 12);
    EXPECT_EQ(itemBlocks(), 0);
    UTIL::ReplayRandForTest(std::vector<long>(58, 0));
    world.Board().RemixBlocks();
    EXPECT_EQ(UTIL::GetRandDrawCountForTest(), 58u);
    EXPECT_EQ(itemBlocks(), 0);
}
