// The five Blitz board items on a board set up as the Blitz layer sets it up: their shapes in the middle,
// at an edge and in a corner, their timings, sounds and board shakes, paint, and two item blocks in one
// chain. Every case ends with the board's grid invariant.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Board/CBlock.h"
#include "Board/CPlayBoardBlitzRule.h"
#include "Engine/base/RefCounted.h"
#include "Engine/graphics/Sprite.h"
#include "Engine/particles/ParticleSystem.h"
#include "Framework/CSingleton.h"
#include "Framework/CSpriteManager.h"
#include "Framework/UTIL.h"
#include "board/support/BlitzWorld.h"

using namespace board_test;

namespace {

using Cell = std::array<int, 2>;  // row, column
using Cells = std::vector<Cell>;

constexpr int kBlackHole = CBlock::eBLOCK_TYPE_BLACK_HOLE;
constexpr int kLaser = CBlock::eBLOCK_TYPE_LASER;
constexpr int kPaint = CBlock::eBLOCK_TYPE_PAINT;
constexpr int kMeteor = CBlock::eBLOCK_TYPE_METEOR;
constexpr int kNuclear = CBlock::eBLOCK_TYPE_NUCLEAR;

// A board without any group, the chain's cells all of letter 'a'.
std::vector<std::string> ChainLayout(const Cells& chain)
{
    std::vector<std::string> layout = DiagonalLayout();
    for (const Cell& cell : chain) {
        SetCell(layout, cell[0], cell[1], 'a');
    }
    return layout;
}

// Three cells straight up from the item's cell, or down from it near the top.
Cells VerticalChain(const Cell& item)
{
    const int direction = item[0] + 2 < kRows ? 1 : -1;
    return {item, {item[0] + direction, item[1]}, {item[0] + 2 * direction, item[1]}};
}

std::set<Cell> Diamond(const Cell& centre, const int radius)
{
    std::set<Cell> cells;
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            if (std::abs(r - centre[0]) + std::abs(c - centre[1]) <= radius) {
                cells.insert({r, c});
            }
        }
    }
    return cells;
}

std::set<Cell> Rows(const std::vector<int>& rows)
{
    std::set<Cell> cells;
    for (const int r : rows) {
        for (int c = 0; c < kColumns; ++c) {
            cells.insert({r, c});
        }
    }
    return cells;
}

std::set<Cell> Columns(const int centre)
{
    std::set<Cell> cells;
    for (int r = 0; r < kRows; ++r) {
        for (int c = std::max(centre - 1, 0); c <= std::min(centre + 1, kColumns - 1); ++c) {
            cells.insert({r, c});
        }
    }
    return cells;
}

class BlitzItems : public ::testing::Test
{
protected:
    void TearDown() override { UTIL::StopRandReplayForTest(); }

    // Builds a board with the chain, puts the item on the chain's first cell and takes the grid's picture.
    void SetUpChain(const int itemType, const Cells& chain, const long seed = 51)
    {
        m_chain = chain;
        world.Build(seed, ChainLayout(chain));
        world.PutItem(chain.front()[0], chain.front()[1], itemType);
        for (int r = 0; r < kRows; ++r) {
            for (int c = 0; c < kColumns; ++c) {
                m_before[{r, c}] = world.At(r, c);
            }
        }
        world.World().ClearSounds();
    }

    void Release() { world.Drag(m_chain); }

    CBlock* Before(const Cell& cell) { return m_before.at(cell); }

    // The cells whose blocks the release started to remove.
    std::set<Cell> RemovedCells() const
    {
        std::set<Cell> cells;
        for (const auto& [cell, block] : m_before) {
            if (block->GetState() == CBlock::eBLOCK_STATE_REMOVING) {
                cells.insert(cell);
            }
        }
        return cells;
    }

    // Steps until every block of the cells has been removed (or `limit` frames passed) and gives, per cell,
    // the frame after the release in which its block was removed.
    std::map<Cell, int> RemovalFrames(const std::set<Cell>& cells, const int limit = 120)
    {
        std::map<Cell, int> frames;
        for (int frame = 1; frame <= limit && frames.size() < cells.size(); ++frame) {
            world.Step();
            for (const Cell& cell : cells) {
                if (frames.count(cell) == 0 && Before(cell)->GetState() == CBlock::eBLOCK_STATE_REMOVED) {
                    frames[cell] = frame;
                }
            }
        }
        return frames;
    }

    int Count(const std::vector<int>& sounds, const int id) const
    {
        return static_cast<int>(std::count(sounds.begin(), sounds.end(), id));
    }

    // The unselected, unshaken look: the idle frame, the idle scale, the z-order of its place.
    static void ExpectIdleLook(const CBlock& block)
    {
        const engine::Sprite* const sprite = block.GetBlockSprite();
        EXPECT_EQ(sprite->actionByTag(CBlock::kShakeTag), nullptr);
        EXPECT_FLOAT_EQ(sprite->scaleX(), 0.98f);
        EXPECT_FLOAT_EQ(sprite->scaleY(), 0.98f);
        EXPECT_EQ(sprite->zOrder(), block.GetZOrder());
        const int frame = block.GetColor() + (block.GetItemType() == CBlock::eBLOCK_TYPE_NORMAL ? 2 : 7);
        EXPECT_TRUE(
            sprite->isFrameDisplayed(CSingleton<CSpriteManager>::GetSingleton()->GetSpriteFrame(frame)));
    }

    void ExpectSettledInvariant()
    {
        world.World().Settle();
        EXPECT_EQ(world.World().InvariantFault(), "");
    }

    BlitzWorld world;
    Cells m_chain;
    std::map<Cell, CBlock*> m_before;
};

struct ShapeCase
{
    const char* name;
    int itemType;
    Cell item;
    std::vector<long> draws;  // the laser's row draws
    int removed;
};

std::set<Cell> ExpectedShape(const ShapeCase& c)
{
    switch (c.itemType) {
        case kBlackHole:
            return Diamond(c.item, 2);
        case kNuclear:
            return Diamond(c.item, 3);
        case kMeteor:
            return Columns(c.item[1]);
        case kLaser: {
            std::vector<int> rows{c.item[0]};
            for (const long draw : c.draws) {
                const int row = static_cast<int>(draw % 100) % kRows;  // GetRand100() mod rows
                if (rows.size() < 3 && std::find(rows.begin(), rows.end(), row) == rows.end()) {
                    rows.push_back(row);
                }
            }
            return Rows(rows);
        }
        default:
            return {};
    }
}

class BlitzItemShape : public BlitzItems, public ::testing::WithParamInterface<ShapeCase>
{
};

TEST_P(BlitzItemShape, AnItemRemovesItsShapeInsideTheGrid)
{
    const ShapeCase& c = GetParam();
    SetUpChain(c.itemType, VerticalChain(c.item));
    UTIL::ReplayRandForTest(c.draws);
    Release();
    UTIL::StopRandReplayForTest();

    const std::set<Cell> expected = ExpectedShape(c);
    EXPECT_EQ(static_cast<int>(expected.size()), c.removed);
    EXPECT_EQ(RemovedCells(), expected);
    EXPECT_EQ(world.Board().m_nRemoveCount, c.removed);
    // Chain blocks outside the shape (only the laser leaves any) have their idle look and place back and
    // fall into the gaps below them.
    std::vector<const CBlock*> kept;
    for (const Cell& cell : m_chain) {
        if (expected.count(cell) == 0) {
            kept.push_back(Before(cell));
            ExpectIdleLook(*kept.back());
            EXPECT_EQ(kept.back()->GetState(), CBlock::eBLOCK_STATE_DOWN);
        }
    }
    ExpectSettledInvariant();
    for (const CBlock* const block : kept) {
        EXPECT_EQ(block->GetState(), CBlock::eBLOCK_STATE_IDLE);
    }
}

INSTANTIATE_TEST_SUITE_P(Places, BlitzItemShape,
                         ::testing::Values(ShapeCase{"BlackHoleMiddle", kBlackHole, {4, 3}, {}, 13},
                                           ShapeCase{"BlackHoleEdge", kBlackHole, {4, 0}, {}, 9},
                                           ShapeCase{"BlackHoleCorner", kBlackHole, {0, 0}, {}, 6},
                                           ShapeCase{"NuclearMiddle", kNuclear, {3, 3}, {}, 25},
                                           ShapeCase{"NuclearEdge", kNuclear, {4, 0}, {}, 16},
                                           ShapeCase{"NuclearCorner", kNuclear, {0, 0}, {}, 10},
                                           ShapeCase{"MeteorMiddle", kMeteor, {4, 3}, {}, 24},
                                           ShapeCase{"MeteorEdge", kMeteor, {4, 0}, {}, 16},
                                           ShapeCase{"MeteorCorner", kMeteor, {0, 6}, {}, 16},
                                           // rows 4, 1 and 2: the chain's blocks in rows 5 and 6 stay
                                           ShapeCase{"LaserMiddle", kLaser, {4, 3}, {1, 2}, 21},
                                           // a repeat of the item's row is drawn again: rows 4, 5, 6
                                           ShapeCase{"LaserEdge", kLaser, {4, 0}, {4, 105, 6}, 21},
                                           ShapeCase{"LaserCorner", kLaser, {0, 0}, {7, 15, 3}, 21}),
                         [](const ::testing::TestParamInfo<ShapeCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(BlitzItems, ABlackHoleRemovesInTheOrderOfDiscoveryAndPullsEachBlockIn)
{
    SetUpChain(kBlackHole, {{4, 3}, {5, 3}, {6, 3}});
    Release();
    // The item block, its four neighbours, then for each of those its new neighbours.
    const Cells order{{4, 3}, {5, 3}, {3, 3}, {4, 2}, {4, 4}, {6, 3}, {5, 2},
                      {5, 4}, {2, 3}, {3, 2}, {3, 4}, {4, 1}, {4, 5}};
    EXPECT_FLOAT_EQ(world.Board().GetWorkingConfig().fTotalDelay, 12 * 0.08f);
    EXPECT_FALSE(world.Board().GetWorkingConfig().bDelayFromStep);
    EXPECT_FLOAT_EQ(world.Board().GetHintTimer(), 12 * 0.08f + 1.5f);

    const engine::Point centre = Before({4, 3})->GetPosition();
    CBlock* const pulled = Before({6, 3});  // index 5: pulled from 5 x 0.05 s on, for 5 x 0.03 s
    const engine::Point start = pulled->GetPosition();
    const int pullStarts = FramesUntilSequenceEnds({5.0f * 0.08f - 5.0f * 0.03f});

    std::map<Cell, int> frames;
    for (int frame = 1; frame <= 80; ++frame) {
        world.Step();
        if (frame == pullStarts - 1) {
            EXPECT_EQ(pulled->GetPosition().y, start.y) << "not pulled yet";
        }
        if (frame == pullStarts + 1) {
            EXPECT_LT(pulled->GetPosition().y, start.y) << "pulled by now";
        }
        for (const Cell& cell : order) {
            if (frames.count(cell) == 0 && Before(cell)->GetState() == CBlock::eBLOCK_STATE_REMOVED) {
                frames[cell] = frame;
            }
        }
    }
    // Block i goes at i x 0.08 s.
    for (std::size_t i = 0; i < order.size(); ++i) {
        EXPECT_EQ(frames[order[i]], FramesUntilSequenceEnds({static_cast<float>(i) * 0.08f}))
            << "block " << i;
    }
    // By then the pulled block has reached the centre and shrunk to nothing.
    EXPECT_EQ(pulled->GetPosition().x, centre.x);
    EXPECT_EQ(pulled->GetPosition().y, centre.y);
    EXPECT_EQ(pulled->GetBlockSprite()->scaleX(), 0.0f);
    // Every block sounds, each in a frame of its own.
    EXPECT_EQ(Count(world.World().PlayedSounds(), 12), static_cast<int>(order.size()));
    ExpectSettledInvariant();
}

TEST_F(BlitzItems, ABlackHoleInACornerAppendsTheChainBlocksOutsideItsDiamond)
{
    SetUpChain(kBlackHole, {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}});
    Release();
    std::set<Cell> expected = Diamond({0, 0}, 2);
    ASSERT_EQ(expected.size(), 6u);
    expected.insert({{0, 3}, {0, 4}});
    EXPECT_EQ(RemovedCells(), expected);
    EXPECT_FLOAT_EQ(world.Board().GetWorkingConfig().fTotalDelay, 7 * 0.08f);
    const std::map<Cell, int> frames = RemovalFrames({{0, 3}, {0, 4}});
    EXPECT_EQ(frames.at({0, 3}), FramesUntilSequenceEnds({6.0f * 0.08f}));
    EXPECT_EQ(frames.at({0, 4}), FramesUntilSequenceEnds({7.0f * 0.08f}));
    ExpectSettledInvariant();
}

TEST_F(BlitzItems, ALaserRemovesItsRowsBottomFirstAndTheChainOutsideStays)
{
    SetUpChain(kLaser, {{4, 3}, {5, 3}, {6, 3}});
    UTIL::ReplayRandForTest({1, 6});  // rows 1 and 6 besides the item's row 4
    Release();
    EXPECT_EQ(UTIL::GetRandDrawCountForTest(), 2u + 1 + 7 * 4);  // rows, special column, 7 refills of 3
    UTIL::StopRandReplayForTest();
    EXPECT_FLOAT_EQ(world.Board().GetWorkingConfig().fTotalDelay, ((0.25f + 0.07f) + 0.07f) + 0.07f);
    ExpectIdleLook(*Before({5, 3}));  // row 5 stays; row 6 goes

    const std::map<Cell, int> frames = RemovalFrames(Rows({1, 4, 6}));
    for (const auto& [cell, frame] : frames) {
        const int k = cell[0] == 1 ? 0 : cell[0] == 4 ? 1 : 2;
        EXPECT_EQ(frame, FramesUntilSequenceEnds({static_cast<float>(k) * 0.07f}))
            << cell[0] << "," << cell[1];
    }
    EXPECT_EQ(frames.size(), 21u);
    // One laser sound per row, each in its own frame.
    EXPECT_EQ(Count(world.World().PlayedSounds(), 13), 3);
    ExpectSettledInvariant();
}

TEST_F(BlitzItems, AMeteorFallsFromTheTopRowDownOneStepPerRow)
{
    SetUpChain(kMeteor, {{4, 0}, {5, 0}, {6, 0}});
    Release();
    // Eight rows, each adding 0.05 s to the template's 0.25 s.
    float total = 0.25f;
    for (int row = 0; row < kRows; ++row) {
        total += 0.05f;
    }
    EXPECT_FLOAT_EQ(world.Board().GetWorkingConfig().fTotalDelay, total);
    const std::map<Cell, int> frames = RemovalFrames(Columns(0));
    EXPECT_EQ(frames.size(), 16u);
    for (const auto& [cell, frame] : frames) {
        const int k = kRows - 1 - cell[0];
        EXPECT_EQ(frame, FramesUntilSequenceEnds({static_cast<float>(k) * 0.05f}))
            << cell[0] << "," << cell[1];
    }
    EXPECT_EQ(Count(world.World().PlayedSounds(), 14), kRows);
    ExpectSettledInvariant();
}

TEST_F(BlitzItems, ANuclearRemovesTwentyFiveBlocksAtOnceAfterATenthOfASecond)
{
    SetUpChain(kNuclear, {{3, 3}, {4, 3}, {5, 3}});
    Release();
    EXPECT_EQ(world.World().PlayedSounds(), std::vector<int>{15});  // at the release, once
    EXPECT_FLOAT_EQ(world.Board().GetWorkingConfig().fTotalDelay, 0.4f);
    const std::map<Cell, int> frames = RemovalFrames(Diamond({3, 3}, 3));
    EXPECT_EQ(frames.size(), 25u);
    for (const auto& [cell, frame] : frames) {
        EXPECT_EQ(frame, FramesUntilSequenceEnds({0.1f})) << cell[0] << "," << cell[1];
    }
    // The removals themselves are silent.
    EXPECT_EQ(world.World().PlayedSounds(), std::vector<int>{15});
    ExpectSettledInvariant();
}

struct ShakeCase
{
    const char* name;
    int itemType;
    float strength;
    float totalDelay;
};

class BlitzItemShake : public BlitzItems, public ::testing::WithParamInterface<ShakeCase>
{
};

TEST_P(BlitzItemShake, TheBoardShakesWithTheItemsStrengthForTheTotalDelayTwoDrawsAFrame)
{
    const ShakeCase& c = GetParam();
    SetUpChain(c.itemType, {{3, 3}, {4, 3}, {5, 3}});
    UTIL::ReplayRandForTest({1, 2});  // the laser's rows
    Release();
    EXPECT_NEAR(world.Board().GetWorkingConfig().fTotalDelay, c.totalDelay, 1e-5f);

    // A raw draw of 0 is the lowest offset, -strength.
    const engine::Point home = world.Board().position();
    const int frames = FramesUntilSequenceEnds({world.Board().GetWorkingConfig().fTotalDelay});
    UTIL::ReplayRandForTest(std::vector<long>(static_cast<std::size_t>(2 * frames), 0));
    world.Step();
    EXPECT_FLOAT_EQ(world.Board().position().x, home.x - c.strength);
    EXPECT_FLOAT_EQ(world.Board().position().y, home.y - c.strength);
    world.Step(frames - 1);
    EXPECT_EQ(UTIL::GetRandDrawCountForTest(), static_cast<std::size_t>(2 * frames));
    EXPECT_EQ(world.Board().position().x, home.x);
    EXPECT_EQ(world.Board().position().y, home.y);
    world.Step();
    EXPECT_EQ(UTIL::GetRandDrawCountForTest(), static_cast<std::size_t>(2 * frames));  // over
    ExpectSettledInvariant();
}

INSTANTIATE_TEST_SUITE_P(Items, BlitzItemShake,
                         ::testing::Values(ShakeCase{"BlackHole", kBlackHole, 2.0f, 12 * 0.08f},
                                           ShakeCase{"Laser", kLaser, 3.0f, 0.25f + 3 * 0.07f},
                                           ShakeCase{"Meteor", kMeteor, 4.0f, 0.25f + 8 * 0.05f},
                                           ShakeCase{"Nuclear", kNuclear, 4.0f, 0.4f}),
                         [](const ::testing::TestParamInfo<ShakeCase>& info) {
                             return std::string(info.param.name);
                         });

// The item's own particle effects: what stands on the board at z-order 5 right after the release (an
// effect that moves sits on a carrier node there).
struct ItemEffect
{
    engine::WeakHandle<engine::ParticleSystem> system;
    engine::Node* holder = nullptr;  // the system, or its carrier
};

std::vector<ItemEffect> ItemEffects(const CPlayBoard& board)
{
    std::vector<ItemEffect> effects;
    for (engine::Node* const child : board.children()) {
        if (child->zOrder() != 5) {
            continue;
        }
        auto* system = dynamic_cast<engine::ParticleSystem*>(child);
        if (system == nullptr && child->children().size() == 1) {
            system = dynamic_cast<engine::ParticleSystem*>(child->children().front());
        }
        if (system != nullptr) {
            effects.push_back({engine::WeakHandle<engine::ParticleSystem>(system), child});
        }
    }
    return effects;
}

// The effect manager's stop time: counted down every frame, over in the frame it reaches 0 or less.
int FramesUntilStopped(const float seconds)
{
    float left = seconds;
    int frames = 0;
    do {
        left -= kDt;
        ++frames;
    } while (left > 0.0f);
    return frames;
}

struct EffectCase
{
    const char* name;
    int itemType;
    Cell item;
    int effects;
};

class BlitzItemEffect : public BlitzItems, public ::testing::WithParamInterface<EffectCase>
{
};

TEST_P(BlitzItemEffect, TheItemsEffectStandsWhereItActsUntilItsStopTime)
{
    const EffectCase& c = GetParam();
    SetUpChain(c.itemType, VerticalChain(c.item));
    const engine::Point itemAt = Before(c.item)->GetPosition();
    UTIL::ReplayRandForTest({1, 6});  // the laser's rows 1 and 6 besides the item's row 3
    Release();
    UTIL::StopRandReplayForTest();
    const float total = world.Board().GetWorkingConfig().fTotalDelay;

    std::vector<ItemEffect> effects = ItemEffects(world.Board());
    ASSERT_EQ(static_cast<int>(effects.size()), c.effects);
    std::vector<engine::Point> places;
    std::vector<float> stops;
    switch (c.itemType) {
        case kBlackHole:
            places = {itemAt};
            stops = {total};
            break;
        case kNuclear:
            places = {itemAt};
            stops = {total - 0.1f};
            break;
        case kLaser:  // one beam per row, across the middle of the screen, each ending with its row's step
            places = {{160.0f, world.Board().GetRowHeight(1)},
                      {160.0f, world.Board().GetRowHeight(3)},
                      {160.0f, world.Board().GetRowHeight(6)}};
            stops = {0.25f + 0.07f, (0.25f + 0.07f) + 0.07f, total};
            break;
        case kMeteor:  // from the top of the screen down the item's column
            places = {{itemAt.x, 480.0f}};
            stops = {total};
            break;
        default:
            break;
    }
    for (std::size_t i = 0; i < effects.size(); ++i) {
        EXPECT_FLOAT_EQ(effects[i].holder->position().x, places[i].x) << i;
        EXPECT_FLOAT_EQ(effects[i].holder->position().y, places[i].y) << i;
    }

    std::vector<int> stoppedAt(effects.size(), 0);
    for (int frame = 1; frame <= 60; ++frame) {
        world.Step();
        for (std::size_t i = 0; i < effects.size(); ++i) {
            if (stoppedAt[i] == 0 && !(effects[i].system && effects[i].system->isActive())) {
                stoppedAt[i] = frame;
            }
        }
        if (c.itemType == kMeteor && frame == FramesUntilSequenceEnds({total - 0.15f})) {
            EXPECT_FLOAT_EQ(effects[0].holder->position().x, itemAt.x);
            EXPECT_FLOAT_EQ(effects[0].holder->position().y, 0.0f) << "landed 0.15 s before the blocks fall";
        }
    }
    for (std::size_t i = 0; i < effects.size(); ++i) {
        EXPECT_EQ(stoppedAt[i], FramesUntilStopped(stops[i])) << "effect " << i;
    }
    ExpectSettledInvariant();
}

INSTANTIATE_TEST_SUITE_P(
    Items, BlitzItemEffect,
    ::testing::Values(EffectCase{"BlackHole", kBlackHole, {4, 3}, 1}, EffectCase{"Laser", kLaser, {3, 3}, 3},
                      EffectCase{"Meteor", kMeteor, {4, 3}, 1}, EffectCase{"Nuclear", kNuclear, {3, 3}, 1}),
    [](const ::testing::TestParamInfo<EffectCase>& info) { return std::string(info.param.name); });

struct PaintCase
{
    const char* name;
    Cell item;
    int near;  // blocks at distance 1 inside the grid
    int far;   // at distance 2
};

class BlitzPaint : public BlitzItems, public ::testing::WithParamInterface<PaintCase>
{
};

TEST_P(BlitzPaint, PaintRecoloursDistanceOneThenTwoAndRemovesNothing)
{
    const PaintCase& c = GetParam();
    SetUpChain(kPaint, VerticalChain(c.item));
    const int colour = Before(c.item)->GetColor();
    const std::vector<CBlock*> spares = world.Board().GetSpareBlocks();
    std::set<Cell> nearCells;
    std::set<Cell> farCells;
    for (const Cell& cell : Diamond(c.item, 2)) {
        const int distance = std::abs(cell[0] - c.item[0]) + std::abs(cell[1] - c.item[1]);
        (distance == 1 ? nearCells : farCells).insert(cell);
    }
    farCells.erase(c.item);
    ASSERT_EQ(static_cast<int>(nearCells.size()), c.near);
    ASSERT_EQ(static_cast<int>(farCells.size()), c.far);

    Release();
    EXPECT_TRUE(RemovedCells().empty());
    EXPECT_EQ(world.Board().m_nRemoveCount, 0);
    EXPECT_EQ(world.Rule().m_nTotalScore, 0);
    EXPECT_EQ(world.Rule().GetCombo(), 0);
    EXPECT_EQ(world.Board().GetSpareBlocks(), spares);
    EXPECT_EQ(Before(c.item)->GetItemType(), CBlock::eBLOCK_TYPE_NORMAL);  // used up
    world.Step();
    EXPECT_EQ(world.Board().position().x, 0.0f);  // no shake

    // The item block shows its colour after 0.07 s, distance 1 after 0.14 s, distance 2 after 0.21 s.
    const auto flipped = [this, colour](const std::set<Cell>& cells) {
        for (const Cell& cell : cells) {
            const CBlock* const block = Before(cell);
            if (block->GetState() != CBlock::eBLOCK_STATE_IDLE || block->GetColor() != colour) {
                return false;
            }
        }
        return true;
    };
    const std::set<Cell> item{c.item};
    const int itemFrame = FramesUntilSequenceEnds({0.0f, 0.07f});
    const int nearFrame = FramesUntilSequenceEnds({0.07f, 0.07f});
    const int farFrame = FramesUntilSequenceEnds({0.14f, 0.07f});
    world.Step(itemFrame - 2);
    EXPECT_FALSE(flipped(item));
    world.Step();
    EXPECT_TRUE(flipped(item));
    world.Step(nearFrame - itemFrame - 1);
    EXPECT_FALSE(flipped(nearCells));
    world.Step();
    EXPECT_TRUE(flipped(nearCells));
    world.Step(farFrame - nearFrame - 1);
    EXPECT_FALSE(flipped(farCells));
    world.Step();
    EXPECT_TRUE(flipped(farCells));
    EXPECT_EQ(Count(world.World().PlayedSounds(), 16), 3);  // one paint sound per wave
    for (int r = 0; r < kRows; ++r) {
        for (int c2 = 0; c2 < kColumns; ++c2) {
            EXPECT_EQ(world.At(r, c2), Before({r, c2})) << "nothing moves";
        }
    }
    ExpectSettledInvariant();
}

INSTANTIATE_TEST_SUITE_P(Places, BlitzPaint,
                         ::testing::Values(PaintCase{"Middle", {4, 3}, 4, 8}, PaintCase{"Edge", {4, 0}, 3, 5},
                                           PaintCase{"Corner", {0, 0}, 2, 3}),
                         [](const ::testing::TestParamInfo<PaintCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(BlitzItems, PaintDestroysTheOtherItemsInItsAreaOnly)
{
    SetUpChain(kPaint, {{4, 3}, {5, 3}, {6, 3}});
    world.PutItem(4, 5, kLaser);    // distance 2: painted over
    world.PutItem(3, 4, kNuclear);  // distance 2
    world.PutItem(4, 6, kMeteor);   // distance 3: kept
    Release();
    EXPECT_EQ(Before({4, 5})->GetItemType(), CBlock::eBLOCK_TYPE_NORMAL);
    EXPECT_EQ(Before({3, 4})->GetItemType(), CBlock::eBLOCK_TYPE_NORMAL);
    EXPECT_EQ(Before({4, 6})->GetItemType(), kMeteor);
    EXPECT_EQ(Before({4, 5})->GetItemSprite(), nullptr);
    ExpectSettledInvariant();
}

TEST_F(BlitzItems, AChainWithTwoItemBlocksGoesToTheFirstAndTheLaserKeepsTheSecondOutsideItsRows)
{
    SetUpChain(kLaser, {{4, 3}, {5, 3}, {6, 3}});
    world.PutItem(5, 3, kBlackHole);
    UTIL::ReplayRandForTest({1, 2});
    Release();
    UTIL::StopRandReplayForTest();
    EXPECT_EQ(world.Rule().GetCurrentItemID(), 2);
    EXPECT_EQ(RemovedCells(), Rows({1, 2, 4}));
    const CBlock* const kept = Before({5, 3});
    ExpectIdleLook(*kept);
    EXPECT_EQ(kept->GetItemType(), kBlackHole);  // still an item block
    EXPECT_NE(kept->GetItemSprite(), nullptr);
    ExpectSettledInvariant();
    // Rows 1, 2 and 4 of its column went: it fell to row 2.
    EXPECT_EQ(world.At(2, 3), kept);
}

TEST_F(BlitzItems, AChainWithTwoItemBlocksGoesToTheFirstWhichRemovesTheSecond)
{
    SetUpChain(kBlackHole, {{4, 3}, {5, 3}, {6, 3}});
    world.PutItem(5, 3, kLaser);
    Release();
    EXPECT_EQ(world.Rule().GetCurrentItemID(), 1);
    EXPECT_EQ(RemovedCells(), Diamond({4, 3}, 2));
    world.Step(120);
    EXPECT_EQ(Before({5, 3})->GetItemType(), CBlock::eBLOCK_TYPE_NORMAL);  // gone with the rest
    EXPECT_EQ(world.World().InvariantFault(), "");
}

}  // namespace
