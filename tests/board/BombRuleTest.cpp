// The Bomb rule on a board set up as the Bomb layer sets it up: bombs carried out through the bottom row,
// new bombs after every removal, the thresholds of the score, the explosion chain and the game's end.
//
// Frame order: the board's driver was scheduled before any bomb's count-down, so in a frame the rule looks
// at the bombs before they count down; a bomb whose time runs out in frame n starts the chain in frame
// n + 1.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "Board/CBlock.h"
#include "Board/CPlayBoardBombRule.h"
#include "Engine/scenefile/NodeLoader.h"
#include "Framework/UTIL.h"
#include "board/support/BombWorld.h"

namespace board_test {
namespace {

using Cells = std::vector<std::pair<int, int>>;

// Row 0 all 'a', every other row all 'b': the bottom row is one chain and the rest keeps moves.
std::vector<std::string> BottomRowLayout()
{
    std::vector<std::string> layout(kRows, std::string(kColumns, 'b'));
    layout.back() = std::string(kColumns, 'a');
    return layout;
}

class BombRuleTest : public ::testing::Test
{
protected:
    // A landed board of the layout with its one bomb on the cell, the game started.
    void Start(const std::vector<std::string>& layout, const int bombRow, const int bombColumn)
    {
        m_world.Build(7, RemixDrawsFor(layout, bombRow, bombColumn));
        m_world.World().Settle();
        m_world.StartGame();
    }

    // A drag whose release takes the given draws first.
    void Release(const Cells& chain, const std::vector<long>& draws)
    {
        UTIL::ReplayRandForTest(draws);
        m_world.Drag(chain);
        UTIL::StopRandReplayForTest();
    }

    int BombCount() const { return static_cast<int>(m_world.GridBombs().size()); }

    BombWorld m_world;
};

TEST(PlayLayerTest, InputIsOnUntilTheGameIsOver)
{
    CPlayLayer* const layer = engine::createAutoreleased<CPlayLayer>();
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(layer->m_bInputEnable);
    EXPECT_FALSE(layer->m_bGameOver);
    layer->GameOver();
    EXPECT_FALSE(layer->m_bInputEnable);
    EXPECT_TRUE(layer->m_bGameOver);
}

TEST_F(BombRuleTest, PlayModeFourGivesTheBoardTheBombRule)
{
    m_world.Build(1);
    EXPECT_NE(dynamic_cast<CPlayBoardBombRule*>(m_world.Board().m_pRule.get()), nullptr);
    EXPECT_EQ(m_world.Rule().GetCreateBlockTypeCount(), 1);
    EXPECT_EQ(m_world.Rule().GetBombType(), CBlock::eBLOCK_TYPE_BOMB);
}

TEST_F(BombRuleTest, RemixDrawsForTheRuleFirstThenLikeTheBoard)
{
    // The rule's draw, the bomb's column and row, 56 colours.
    std::vector<std::string> layout = StripeLayout();
    SetCell(layout, 3, 5, 'a');
    m_world.Build(5, RemixDrawsFor(layout, 6, 1));
    EXPECT_EQ(m_world.RemixDraws(), 59u);
    const std::vector<CBlock*> bombs = m_world.GridBombs();
    ASSERT_EQ(bombs.size(), 1u);
    EXPECT_EQ(bombs.front(), m_world.At(6, 1));
    EXPECT_EQ(m_world.At(3, 5)->GetColor(), m_world.Colour('a'));
    EXPECT_EQ(m_world.At(3, 4)->GetColor(), m_world.Colour('a'));
    EXPECT_EQ(m_world.At(3, 3)->GetColor(), m_world.Colour('b'));
}

TEST_F(BombRuleTest, BoardStartsWithOneBombOfSixtySecondsHeldUntilTheGameStarts)
{
    m_world.Build(11);
    const std::vector<CBlock*> bombs = m_world.GridBombs();
    ASSERT_EQ(bombs.size(), 1u);
    CBlock* const bomb = bombs.front();
    EXPECT_GE(bomb->GetRow(), 2);
    EXPECT_EQ(bomb->GetBombTime(), 60.0f);
    EXPECT_TRUE(bomb->IsPause());

    // The start animation runs with the board held: the bomb waits.
    m_world.World().Settle();
    EXPECT_EQ(bomb->GetBombTime(), 60.0f);

    m_world.StartGame();
    EXPECT_FALSE(bomb->IsPause());
    m_world.World().Step(1);
    EXPECT_LT(bomb->GetBombTime(), 60.0f);
    EXPECT_GT(bomb->GetBombTime(), 58.9f);
}

TEST_F(BombRuleTest, FirstScoringRemovalRaisesTheBombTimeToSixtyOne)
{
    Start(StripeLayout(), 7, 6);
    EXPECT_EQ(m_world.Rule().GetNewBombTime(), 60);

    // Column 0 loses rows 0 to 2; the third new block (row 7) is the bomb that falls in.
    Release({{0, 0}, {1, 0}, {2, 0}}, FallInDraws(0, {"aaa"}));
    CBlock* const first = m_world.At(7, 0);
    ASSERT_TRUE(first->IsBomb());
    // Made during the drop, before the removal was scored.
    EXPECT_EQ(first->GetBombTime(), 60.0f);
    EXPECT_EQ(m_world.Rule().GetNewBombTime(), 61);
    EXPECT_EQ(m_world.Rule().m_nTotalScore, 0);

    m_world.World().Settle();
    Release({{0, 2}, {1, 2}, {2, 2}}, FallInDraws(0, {"aaa"}));
    CBlock* const second = m_world.At(7, 2);
    ASSERT_TRUE(second->IsBomb());
    EXPECT_EQ(second->GetBombTime(), 61.0f);
    EXPECT_EQ(m_world.Delegate().nNoMoves, 0);
}

TEST_F(BombRuleTest, ChainOffTheBottomRowScoresNothingButCountsForTheCombo)
{
    std::vector<std::string> layout = StripeLayout();
    Start(layout, 7, 6);
    m_world.PlaceBomb(6, 0);  // right above the chain, but the chain never reaches the bottom row

    Release({{3, 0}, {4, 0}, {5, 0}}, FallInDraws(0, {"aaa"}));
    EXPECT_EQ(m_world.Rule().m_nTotalScore, 0);
    EXPECT_EQ(m_world.Rule().GetCombo(), 1);
    EXPECT_EQ(m_world.Delegate().vecMultiples, std::vector<int>{0});
    EXPECT_TRUE(m_world.Delegate().vecRemoveBombs.empty());

    // Well within the combo's 1.8 s.
    m_world.World().Step(30);
    Release({{3, 2}, {4, 2}, {5, 2}}, FallInDraws(0, {"aaa"}));
    EXPECT_EQ(m_world.Rule().GetCombo(), 2);
    EXPECT_EQ(m_world.Delegate().vecComboCounts, std::vector<int>{2});
    EXPECT_EQ(m_world.Rule().m_nTotalScore, 0);
}

struct CarryCase
{
    const char* name;
    bool bBottomRowLayout;  // else stripes
    Cells chain;
    Cells bombs;
    Cells goldBombs;
    int nSum;
    int nMultiple;
    std::vector<std::pair<int, int>> vecColumnScores;  // (column, score) of each RemoveBomb, in order
};

class BombCarryTest : public BombRuleTest, public ::testing::WithParamInterface<CarryCase>
{
};

TEST_P(BombCarryTest, BombsAboveABottomRowChainBlockAreCarriedOutAndScored)
{
    const CarryCase& c = GetParam();
    Start(c.bBottomRowLayout ? BottomRowLayout() : StripeLayout(), 7, 6);
    for (const auto& [row, column] : c.bombs) {
        m_world.PlaceBomb(row, column);
    }
    for (const auto& [row, column] : c.goldBombs) {
        m_world.PlaceBomb(row, column, true);
    }
    std::vector<CBlock*> carried;
    for (const auto& [row, column] : c.bombs) {
        carried.push_back(m_world.At(row, column));
    }

    m_world.Drag(c.chain);

    const CPlayBoardBombRule& rule = m_world.Rule();
    EXPECT_EQ(rule.GetBombSum(), c.nSum);
    EXPECT_EQ(rule.GetRemoveBombCount(), static_cast<int>(c.vecColumnScores.empty() ? 0 : c.nMultiple));
    EXPECT_EQ(rule.m_nTotalScore, c.nSum * c.nMultiple);
    EXPECT_EQ(m_world.Delegate().vecMultiples, std::vector<int>{c.nMultiple});
    const auto& reported = m_world.Delegate().vecRemoveBombs;
    ASSERT_EQ(reported.size(), c.vecColumnScores.size());
    for (std::size_t i = 0; i < reported.size(); ++i) {
        EXPECT_EQ(reported[i].ptPosition.x, m_world.Board().GetColumnX(c.vecColumnScores[i].first)) << i;
        EXPECT_EQ(reported[i].ptPosition.y, 20.0f) << i;
        EXPECT_EQ(reported[i].nScore, c.vecColumnScores[i].second) << i;
        EXPECT_EQ(reported[i].nCount, c.nMultiple) << i;
    }
    EXPECT_TRUE(rule.GetBombRemoveInfos().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BombCarryTest,
    ::testing::Values(
        // The stack chain block, bomb, bomb: 500 + 1,000.
        CarryCase{"StackOfTwo", true, {{0, 0}, {0, 1}, {0, 2}}, {{1, 1}, {2, 1}}, {}, 1500, 2, {{1, 1000}}},
        CarryCase{"OneInEachOfTwoColumns",
                  true,
                  {{0, 0}, {0, 1}, {0, 2}},
                  {{1, 0}, {1, 2}},
                  {},
                  1000,
                  2,
                  {{0, 500}, {2, 500}}},
        CarryCase{"GoldBombCountsDouble", true, {{0, 0}, {0, 1}, {0, 2}}, {}, {{1, 1}}, 1000, 1, {{1, 1000}}},
        CarryCase{"GoldOverPlain", true, {{0, 0}, {0, 1}, {0, 2}}, {{1, 1}}, {{2, 1}}, 2000, 2, {{1, 1500}}},
        // A plain block between ends the column's scan.
        CarryCase{"PlainBlockStopsTheScan",
                  true,
                  {{0, 0}, {0, 1}, {0, 2}},
                  {{1, 1}, {3, 1}},
                  {},
                  500,
                  1,
                  {{1, 500}}},
        // Chain blocks above the bottom row are passed over.
        CarryCase{"OverTheChainItself",
                  false,
                  {{0, 0}, {1, 0}, {2, 0}},
                  {{3, 0}, {4, 0}},
                  {},
                  1500,
                  2,
                  {{0, 1000}}},
        CarryCase{"NotAboveTheChain", true, {{0, 0}, {0, 1}, {0, 2}}, {{1, 4}}, {}, 0, 0, {}}),
    [](const ::testing::TestParamInfo<CarryCase>& info) { return std::string(info.param.name); });

TEST_F(BombRuleTest, TwelveBombsScoreWithMultipleTenAndReportTwelve)
{
    Start(BottomRowLayout(), 7, 6);
    for (int column = 0; column < 6; ++column) {
        m_world.PlaceBomb(1, column);
        m_world.PlaceBomb(2, column);
    }

    m_world.Drag({{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5}, {0, 6}});

    EXPECT_EQ(m_world.Rule().GetRemoveBombCount(), 12);
    EXPECT_EQ(m_world.Rule().GetBombSum(), 6 * 1500);
    EXPECT_EQ(m_world.Delegate().vecMultiples, std::vector<int>{10});
    EXPECT_EQ(m_world.Rule().m_nTotalScore, 10 * 9000);
    const auto& reported = m_world.Delegate().vecRemoveBombs;
    ASSERT_EQ(reported.size(), 6u);
    for (const auto& each : reported) {
        EXPECT_EQ(each.nScore, 1000);
        EXPECT_EQ(each.nCount, 12);
    }
}

struct CapCase
{
    const char* name;
    int nPlaced;      // bombs placed besides the remix's
    bool bOneFrozen;  // the first placed one is defused
    long nRuleDraw;   // 0: the new bomb falls in; 99: CreateBomb places it
    int nBombsAfter;
};

class BombCapTest : public BombRuleTest, public ::testing::WithParamInterface<CapCase>
{
};

TEST_P(BombCapTest, TenBombsOnTheGridKeepNewBombsOut)
{
    const CapCase& c = GetParam();
    Start(StripeLayout(), 7, 6);
    // Upper cells of the columns 1 to 6, away from the chain in column 0.
    const Cells cells{{4, 1}, {5, 1}, {6, 1}, {4, 2}, {5, 2}, {6, 2}, {4, 3}, {5, 3}, {6, 3}, {4, 4}};
    for (int i = 0; i < c.nPlaced; ++i) {
        CBlock* const bomb = m_world.PlaceBomb(cells[static_cast<std::size_t>(i)].first,
                                               cells[static_cast<std::size_t>(i)].second);
        if (i == 0 && c.bOneFrozen) {
            bomb->RemoveBombTime(0.07f);
        }
    }
    ASSERT_EQ(BombCount(), c.nPlaced + 1);

    std::vector<long> draws = FallInDraws(0, {"aaa"});
    draws[0] = c.nRuleDraw;
    Release({{0, 0}, {1, 0}, {2, 0}}, draws);

    EXPECT_EQ(BombCount(), c.nBombsAfter);
    EXPECT_FALSE(m_world.Rule().IsTooManyBombs());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BombCapTest,
    ::testing::Values(CapCase{"NineFallIn", 8, false, 0, 10}, CapCase{"NinePlaced", 8, false, 99, 10},
                      CapCase{"TenNoneFallsIn", 9, false, 0, 10}, CapCase{"TenNonePlaced", 9, false, 99, 10},
                      CapCase{"TenWithAFrozenOne", 9, true, 0, 10},
                      CapCase{"NineAndAFrozenOne", 8, true, 99, 10}),
    [](const ::testing::TestParamInfo<CapCase>& info) { return std::string(info.param.name); });

TEST_F(BombRuleTest, ReleaseThatLeavesNoGroupReportsNoMovesAtOnce)
{
    // No two neighbours alike, but for the top row's three 'a' blocks (joined by two more below).
    std::vector<std::string> layout = CheckerLayout();
    SetCell(layout, 7, 0, 'a');
    SetCell(layout, 7, 2, 'a');
    Start(layout, 4, 6);
    CBlock* const bomb = m_world.At(4, 6);
    ASSERT_TRUE(bomb->IsBomb());

    // The new top blocks b, a, b match none of their neighbours.
    Release({{7, 0}, {7, 1}, {7, 2}}, FallInDraws(0, {"b", "a", "b"}));

    EXPECT_EQ(m_world.Delegate().nNoMoves, 1);
    EXPECT_EQ(m_world.Owner().nNoMoves, 1);
    EXPECT_TRUE(m_world.Owner().m_bGameOver);
    EXPECT_FALSE(m_world.Owner().m_bInputEnable);
    EXPECT_TRUE(m_world.Rule().IsPause());

    // The board stays held: no bomb counts down, no explosion follows.
    const float time = bomb->GetBombTime();
    m_world.World().Step(static_cast<int>(70.0f / kDt));
    EXPECT_EQ(bomb->GetBombTime(), time);
    EXPECT_FALSE(m_world.Rule().IsEnding());
    EXPECT_EQ(m_world.Owner().nGameOver, 0);
    EXPECT_EQ(m_world.Delegate().nNoMoves, 1);
}

struct FallInCase
{
    long nRuleDraw;
    bool bFallsIn;
};

class BombFallInTest : public BombRuleTest, public ::testing::WithParamInterface<FallInCase>
{
};

TEST_P(BombFallInTest, RuleDrawUpToFiftyLetsTheBombFallInElseItTurnsUpInTheUpperHalf)
{
    const FallInCase& c = GetParam();
    Start(StripeLayout(), 7, 6);
    const std::vector<CBlock*> before = m_world.GridBombs();

    std::vector<long> draws = FallInDraws(0, {"aaa"});
    draws[0] = c.nRuleDraw;
    Release({{0, 0}, {1, 0}, {2, 0}}, draws);

    EXPECT_EQ(m_world.At(7, 0)->IsBomb(), c.bFallsIn);
    const std::vector<CBlock*> after = m_world.GridBombs();
    ASSERT_EQ(after.size(), before.size() + 1);
    for (CBlock* const bomb : after) {
        if (std::find(before.begin(), before.end(), bomb) == before.end() && !c.bFallsIn) {
            EXPECT_GE(bomb->GetRow(), 4);
            EXPECT_EQ(bomb->GetState(), CBlock::eBLOCK_STATE_IDLE);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, BombFallInTest,
                         ::testing::Values(FallInCase{0, true}, FallInCase{50, true}, FallInCase{51, false},
                                           FallInCase{99, false}, FallInCase{150, true}),
                         [](const ::testing::TestParamInfo<FallInCase>& info) {
                             return "Draw" + std::to_string(info.param.nRuleDraw);
                         });

TEST_F(BombRuleTest, FreshBombsTurnUpOnlyOnIdleBlocksOfTheUpperHalf)
{
    Start(StripeLayout(), 7, 6);
    // Every cell of rows 4 to 7 a bomb but one.
    for (int row = 4; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            if (!m_world.At(row, column)->IsBomb() && !(row == 5 && column == 3)) {
                m_world.PlaceBomb(row, column);
            }
        }
    }

    // The freeze item brings one bomb per turn: there is one place for it, so nothing is drawn.
    UTIL::ReplayRandForTest({});
    m_world.Rule().ActiveBombItem(8);
    EXPECT_EQ(UTIL::GetRandDrawCountForTest(), 0u);
    UTIL::StopRandReplayForTest();

    EXPECT_TRUE(m_world.At(5, 3)->IsBomb());
    EXPECT_NE(m_world.At(5, 3)->GetBombState(), CBlock::eBOMB_STATE_FROZEN);
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            EXPECT_FALSE(m_world.At(row, column)->IsBomb()) << row << "," << column;
        }
    }
}

struct ThresholdCase
{
    int nTotal;
    int nBombsPerTurn;
    int nBombTime;
};

class BombThresholdTest : public BombRuleTest, public ::testing::WithParamInterface<ThresholdCase>
{
};

TEST_P(BombThresholdTest, TotalBeforeTheRemovalSetsBombsPerTurnAndBombTime)
{
    const ThresholdCase& c = GetParam();
    Start(StripeLayout(), 7, 6);
    m_world.Rule().m_nTotalScore = c.nTotal;

    Release({{3, 0}, {4, 0}, {5, 0}}, FallInDraws(0, {"aaa"}));

    EXPECT_EQ(m_world.Rule().GetBombsPerTurn(), c.nBombsPerTurn);
    EXPECT_EQ(m_world.Rule().GetNewBombTime(), c.nBombTime);
}

INSTANTIATE_TEST_SUITE_P(Cases, BombThresholdTest,
                         ::testing::Values(ThresholdCase{0, 1, 61}, ThresholdCase{12000, 1, 61},
                                           ThresholdCase{12001, 1, 21}, ThresholdCase{170000, 1, 21},
                                           ThresholdCase{170001, 1, 16}, ThresholdCase{250000, 1, 16},
                                           ThresholdCase{250001, 1, 11}, ThresholdCase{300000, 1, 11},
                                           ThresholdCase{300001, 2, 8}, ThresholdCase{400000, 2, 8},
                                           ThresholdCase{400001, 3, 8}),
                         [](const ::testing::TestParamInfo<ThresholdCase>& info) {
                             return "Total" + std::to_string(info.param.nTotal);
                         });

TEST_F(BombRuleTest, ThreeBombsPerTurnComeInAfterEveryRemoval)
{
    Start(StripeLayout(), 7, 6);
    m_world.Rule().m_nTotalScore = 400001;
    // This removal still brings one bomb; its score step raises the bombs per turn to 3.
    Release({{0, 0}, {1, 0}, {2, 0}}, FallInDraws(0, {"aaa"}));
    ASSERT_EQ(m_world.Rule().GetBombsPerTurn(), 3);
    m_world.World().Settle();

    // One falls in, two more turn up on idle blocks of the upper half.
    const int before = BombCount();
    std::vector<CBlock*> oldBombs = m_world.GridBombs();
    Release({{0, 2}, {1, 2}, {2, 2}}, FallInDraws(0, {"aaa"}));
    EXPECT_EQ(BombCount(), before + 3);
    int placed = 0;
    for (CBlock* const bomb : m_world.GridBombs()) {
        if (std::find(oldBombs.begin(), oldBombs.end(), bomb) != oldBombs.end() || bomb == m_world.At(7, 2)) {
            continue;
        }
        ++placed;
        EXPECT_GE(bomb->GetRow(), 4);
    }
    EXPECT_EQ(placed, 2);
    EXPECT_TRUE(m_world.At(7, 2)->IsBomb());
    m_world.World().Settle();

    // None falls in: all three turn up.
    const int before2 = BombCount();
    std::vector<long> draws = FallInDraws(0, {"aaa"});
    draws[0] = 99;
    Release({{0, 4}, {1, 4}, {2, 4}}, draws);
    EXPECT_EQ(BombCount(), before2 + 3);
    EXPECT_FALSE(m_world.At(7, 4)->IsBomb());
}

struct ExplosionCase
{
    const char* name;
    Cells others;         // bombs besides the one whose time runs out, in all-blocks order
    float fExpectedWait;  // from the start of the chain to the game over
};

class BombExplosionTest : public BombRuleTest, public ::testing::WithParamInterface<ExplosionCase>
{
};

TEST_P(BombExplosionTest, ExplosionChainBurstsEveryBombInTurnAndEndsTheGameOnce)
{
    const ExplosionCase& c = GetParam();
    // The remix's bomb at (5, 2) is the one that runs out.
    m_world.Build(7, RemixDrawsFor(StripeLayout(), 5, 2));
    m_world.World().Settle();
    CBlock* const first = m_world.At(5, 2);
    std::vector<CBlock*> others;
    for (const auto& [row, column] : c.others) {
        others.push_back(m_world.PlaceBomb(row, column));
    }
    first->SetBombTime(0.5f);
    m_world.StartGame();

    // Its first tick comes in the first frame; the rule sees it in the next.
    m_world.World().Step(1);
    ASSERT_TRUE(first->IsExplode());
    EXPECT_FALSE(m_world.Rule().IsEnding());
    m_world.World().Step(1);
    ASSERT_TRUE(m_world.Rule().IsEnding());
    EXPECT_FALSE(m_world.Owner().m_bInputEnable);
    EXPECT_FALSE(m_world.Owner().m_bGameOver);
    const float wait = m_world.Rule().GetGameOverWait();
    EXPECT_NEAR(wait, c.fExpectedWait, 1e-4f);
    for (CBlock* const other : others) {
        EXPECT_EQ(other->GetBombTime(), 60.0f - 1.0f + (0.0f - kDt)) << "its count-down stopped at once";
    }

    // The first bomb bursts 2 s after the chain started, the others from 2.4 s on, 0.2 s apart.
    int frame = 0;
    auto stepTo = [&](const float seconds) {
        const int target = FramesUntilElapsed(seconds);
        m_world.World().Step(target - frame);
        frame = target;
    };
    stepTo(1.95f);
    EXPECT_NE(first->GetState(), CBlock::eBLOCK_STATE_REMOVED);
    stepTo(2.05f);
    EXPECT_EQ(first->GetState(), CBlock::eBLOCK_STATE_REMOVED);
    for (std::size_t i = 0; i < others.size(); ++i) {
        const float burst = 2.4f + 0.2f * static_cast<float>(i);
        stepTo(burst - 0.05f);
        EXPECT_NE(others[i]->GetState(), CBlock::eBLOCK_STATE_REMOVED) << i;
        stepTo(burst + 0.05f);
        EXPECT_EQ(others[i]->GetState(), CBlock::eBLOCK_STATE_REMOVED) << i;
    }

    // The game over comes in the frame in which the wait goes below 0.
    const int gameOverFrame = FramesUntilBelowZero(wait);
    ASSERT_GT(gameOverFrame, frame);
    m_world.World().Step(gameOverFrame - 1 - frame);
    EXPECT_EQ(m_world.Owner().nGameOver, 0);
    m_world.World().Step(1);
    EXPECT_EQ(m_world.Owner().nGameOver, 1);
    EXPECT_TRUE(m_world.Rule().IsGameOverSent());
    EXPECT_TRUE(m_world.Owner().m_bGameOver);

    m_world.World().Step(600);
    EXPECT_EQ(m_world.Owner().nGameOver, 1);
    EXPECT_EQ(m_world.Owner().nNoMoves, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, BombExplosionTest,
                         ::testing::Values(ExplosionCase{"Alone", {}, 3.1f},
                                           ExplosionCase{"OneOther", {{3, 4}}, 3.3f},
                                           ExplosionCase{"TwoOthers", {{3, 4}, {7, 6}}, 3.5f}),
                         [](const ::testing::TestParamInfo<ExplosionCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(BombRuleTest, PauseHoldsEveryCountDownAlsoOfBombsMadeWhilePaused)
{
    Start(StripeLayout(), 7, 6);
    CBlock* const old = m_world.At(7, 6);
    CBlock* const carried = m_world.PlaceBomb(3, 0);
    m_world.World().Step(30);
    m_world.Board().SetPause(true);
    EXPECT_TRUE(old->IsPause());

    // A release while held: its bomb falls in held, and the bomb it carries out is held off the grid too.
    Release({{0, 0}, {1, 0}, {2, 0}}, FallInDraws(1, {"aaaa"}));
    // Four new blocks in column 0: the third, in row 6, is the bomb.
    CBlock* const fresh = m_world.At(6, 0);
    ASSERT_TRUE(fresh->IsBomb());
    EXPECT_TRUE(fresh->IsPause());
    EXPECT_NE(m_world.Board().GetBlock(carried->GetRow(), carried->GetColumn()), carried);
    EXPECT_TRUE(carried->IsPause());
    // Resuming reaches it as well while it is still a bomb on its way out.
    m_world.Board().SetPause(false);
    EXPECT_FALSE(carried->IsPause());
    m_world.Board().SetPause(true);
    CBlock* const placed = m_world.PlaceBomb(5, 2);
    EXPECT_TRUE(placed->IsPause());

    const float oldTime = old->GetBombTime();
    const float freshTime = fresh->GetBombTime();
    const float placedTime = placed->GetBombTime();
    m_world.World().Step(300);
    EXPECT_EQ(old->GetBombTime(), oldTime);
    EXPECT_EQ(fresh->GetBombTime(), freshTime);
    EXPECT_EQ(placed->GetBombTime(), placedTime);

    m_world.Board().SetPause(false);
    m_world.World().Step(1);
    // Fresh blocks tick at once; the old bomb keeps its second's rest.
    EXPECT_LT(fresh->GetBombTime(), freshTime);
    EXPECT_LT(placed->GetBombTime(), placedTime);
    m_world.World().Step(60);
    EXPECT_LT(old->GetBombTime(), oldTime);
}

TEST_F(BombRuleTest, PauseHoldsTheExplosionOfABombWhoseTimeRanOut)
{
    Start(StripeLayout(), 7, 6);
    CBlock* const runner = m_world.PlaceBomb(6, 4);
    runner->SetBombTime(0.5f);
    // Its time runs out in this frame, after the rule had looked.
    m_world.World().Step(1);
    ASSERT_TRUE(runner->IsExplode());
    m_world.Board().SetPause(true);

    m_world.World().Step(300);
    EXPECT_FALSE(m_world.Rule().IsEnding());
    EXPECT_TRUE(m_world.Owner().m_bInputEnable);

    m_world.Board().SetPause(false);
    m_world.World().Step(1);
    EXPECT_TRUE(m_world.Rule().IsEnding());
    EXPECT_FALSE(m_world.Owner().m_bInputEnable);
}

TEST_F(BombRuleTest, PauseAndResumeDuringTheExplosionChainLetNothingBeRemovedOrScored)
{
    Start(StripeLayout(), 7, 6);
    CBlock* const runner = m_world.PlaceBomb(5, 4);
    m_world.PlaceBomb(4, 0);
    runner->SetBombTime(0.5f);

    // A chain of three is being drawn when the time runs out.
    BoardWorld& world = m_world.World();
    world.Began(world.Cell(0, 0));
    world.Moved(world.Cell(1, 0));
    world.Moved(world.Cell(2, 0));
    ASSERT_EQ(m_world.Board().GetSelectBlocks().size(), 3u);
    world.Step(2);
    ASSERT_TRUE(m_world.Rule().IsEnding());
    EXPECT_EQ(m_world.Board().GetBackEffectCount(), 0u);
    EXPECT_FALSE(m_world.Owner().m_bInputEnable);

    // The pause layer comes and goes: the layer switches input on again.
    m_world.Owner().SetPause(true);
    const float wait = m_world.Rule().GetGameOverWait();
    world.Step(60);
    EXPECT_EQ(m_world.Rule().GetGameOverWait(), wait);
    m_world.Owner().SetPause(false);
    ASSERT_TRUE(m_world.Owner().m_bInputEnable);

    // The chain neither grows nor goes when it is released.
    world.Moved(world.Cell(3, 0));
    world.Ended(world.Cell(3, 0));
    EXPECT_EQ(m_world.Board().GetSelectBlocks().size(), 3u);
    // No new chain starts.
    world.Began(world.Cell(0, 2));
    world.Moved(world.Cell(1, 2));
    world.Moved(world.Cell(2, 2));
    world.Ended(world.Cell(2, 2));
    // The items do nothing.
    const std::string grid = world.GridText();
    const std::vector<CBlock*> bombs = m_world.GridBombs();
    for (const int item : {3, 6, 8, 9, 10}) {
        m_world.Rule().ActiveBombItem(item);
    }
    EXPECT_EQ(world.GridText(), grid);
    EXPECT_EQ(m_world.GridBombs(), bombs);
    for (const CBlock* const bomb : bombs) {
        EXPECT_NE(bomb->GetBombState(), CBlock::eBOMB_STATE_FROZEN);
        EXPECT_EQ(bomb->GetItemType(), CBlock::eBLOCK_TYPE_BOMB);
    }

    for (CBlock* const block : m_world.Board().GetAllBlocks()) {
        EXPECT_NE(block->GetState(), CBlock::eBLOCK_STATE_REMOVING);
    }
    EXPECT_EQ(m_world.Board().GetBackEffectCount(), 0u);
    EXPECT_EQ(m_world.Rule().m_nTotalScore, 0);
    EXPECT_TRUE(m_world.Delegate().vecMultiples.empty());
    EXPECT_EQ(m_world.Rule().GetCombo(), 0);

    world.Step(600);
    EXPECT_EQ(m_world.Owner().nGameOver, 1);
    EXPECT_EQ(m_world.Owner().nNoMoves, 0);
}

}  // namespace
}  // namespace board_test
