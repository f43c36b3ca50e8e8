// The play board in a bare scene: one frame of a settled board, one release of a 10-block chain with its
// drop and refill, one hint search over a full grid; and the heap allocations of steady frames during
// play (no block is made or destroyed while a game runs, so they should be 0).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "Board/CBlock.h"
#include "Board/CPlayBoard.h"
#include "Board/CPlayBoardRule.h"
#include "Engine/platform/AudioEngine.h"
#include "Engine/platform/FileUtils.h"
#include "Engine/runtime/Director.h"
#include "Engine/runtime/Scheduler.h"
#include "Engine/scene/Layer.h"
#include "Framework/CSingleton.h"
#include "Framework/CSoundManager.h"
#include "Framework/CSpriteManager.h"
#include "Framework/UTIL.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr int kRows = 8;
constexpr int kColumns = 7;
constexpr int kSettleFrames = 120;

// Removes a released chain the plain way and scores it like a plain Blitz chain.
class BenchRule : public CPlayBoardRule
{
public:
    void CheckBlockRemove(std::vector<CBlock*>& list, CPlayBoard::stConfig& config) override
    {
        int sound = 1;
        for (std::size_t j = 0; j < list.size(); ++j) {
            list[j]->Removing(static_cast<float>(j) * config.fDelayStep, config.fRemoveTime, sound, 1);
            if (config.bSingleSound) {
                sound = 0;
            }
        }
    }
    int GetNowScore() override
    {
        return 200 * m_pPlayBoard->m_nSelectCount + 200 * m_pPlayBoard->m_nRemoveCount - 600;
    }
    float GetBombTime() const override { return 60.0f; }
};

// The snake of ten 'a' blocks: row 0 from column 0 to 6, then up column 6 to row 3. Every other cell
// takes "abc"[(row + column) mod 3], which gives no other group.
bool InSnake(const int row, const int column)
{
    return row == 0 || (column == kColumns - 1 && row <= 3);
}

// The remix's draws that paint a layout: special column, special row, then every cell, column by
// column, bottom to top.
std::vector<long> LayoutDraws(const bool withSnake)
{
    std::vector<long> draws{0, 0};
    for (int c = 0; c < kColumns; ++c) {
        for (int r = 0; r < kRows; ++r) {
            draws.push_back(withSnake && InSnake(r, c) ? 0 : (r + c) % 3);
        }
    }
    return draws;
}

class BenchBoard
{
public:
    BenchBoard()
    {
        engine::FileUtils& files = engine::FileUtils::shared();
        files.setResourceRoot(std::string(QVX_SOURCE_DIR) + "/Resources");
        files.setResourceFolder("iphone");
        files.setPopupOnMissingFile(false);
        CSpriteManager* const sprites = CSingleton<CSpriteManager>::GetSingleton();
        const char* const frames[] = {
            "Block_Transparent",   "Block01_01",          "Block01_02",          "Block01_03",
            "Block01_04",          "Block01_05",          "Block01_01_blank",    "Block01_02_blank",
            "Block01_03_blank",    "Block01_04_blank",    "Block01_05_blank",    "Block01_01_selected",
            "Block01_02_selected", "Block01_03_selected", "Block01_04_selected", "Block01_05_selected",
            "BlockBomb_01",        "BlockBomb_02",        "BlockBomb_03",        "BlockBomb_Gold_01",
            "BlockBomb_Gold_02",   "BlockBomb_Gold_03",   "BlockBomb_Cold",      "BlockItem_01",
            "BlockItem_02",        "BlockItem_03",        "BlockItem_04",        "BlockItem_05"};
        for (int id = 2; id <= 29; ++id) {
            sprites->AddSpriteInfo(id, frames[id - 2]);
        }
        sprites->AddSpriteInfo(62, "Block_BackEffect");
        sprites->CreateSpriteFrames("Play", false);
        CSingleton<CSoundManager>::GetSingleton()->Load();
        // The audio stand-in's record would grow with every sound.
        engine::AudioEngine::shared().setRecording(false);

        engine::Scene* const scene = engine::Scene::create();
        engine::Director::shared().runWithScene(scene);
        ::srand48(2024);
        m_pBoard = new CPlayBoard();
        m_pBoard->InitWithRule(std::make_unique<BenchRule>());
        scene->addChild(m_pBoard);
        m_pBoard->release();
        m_pBoard->m_stTemplateConfig = {0.25f, 0.0f, 0.1f, true, false, true, 3, true};
        CPlayBoard* const board = m_pBoard;
        engine::Scheduler::shared().schedule(this, "board", [board](const float dt) { board->Update(dt); });
        Paint(true);
    }

    // Remixes the grid into a layout and lets it land.
    void Paint(const bool withSnake)
    {
        UTIL::ReplayRandForTest(LayoutDraws(withSnake));
        if (m_pBoard->GetAllBlocks().empty()) {
            m_pBoard->CreateBlocks(kRows, kColumns, 68.0f);
        } else {
            m_pBoard->RemixBlocks();
        }
        UTIL::StopRandReplayForTest();
        Step(kSettleFrames);
    }

    static void Step(const int frames)
    {
        for (int i = 0; i < frames; ++i) {
            engine::Director::shared().stepFrame(kDt);
        }
    }

    engine::Point Cell(const int row, const int column) const
    {
        return {m_pBoard->GetColumnX(column), m_pBoard->GetRowHeight(row)};
    }

    CPlayBoard& Board() const { return *m_pBoard; }

private:
    CPlayBoard* m_pBoard = nullptr;  // child of the scene
};

BenchBoard& World()
{
    static BenchBoard world;
    return world;
}

void SettledFrame(benchmark::State& state)
{
    BenchBoard& world = World();
    world.Paint(true);
    world.Board().m_nHintEnable = 0;
    for (auto _ : state) {
        engine::Director::shared().stepFrame(kDt);
    }
}

void ReleaseOfTenBlocks(benchmark::State& state)
{
    BenchBoard& world = World();
    world.Board().m_nHintEnable = 0;
    std::vector<engine::Point> path;
    for (int c = 0; c < kColumns; ++c) {
        path.push_back(world.Cell(0, c));
    }
    for (int r = 1; r <= 3; ++r) {
        path.push_back(world.Cell(r, kColumns - 1));
    }
    for (auto _ : state) {
        state.PauseTiming();
        world.Paint(true);
        state.ResumeTiming();
        CPlayBoard& board = world.Board();
        board.TouchBegan(path.front());
        for (std::size_t i = 1; i < path.size(); ++i) {
            board.TouchMoved(path[i]);
        }
        board.TouchEnded(path.back());
        benchmark::DoNotOptimize(board.m_nRemoveCount);
    }
    if (world.Board().m_nRemoveCount != 10) {
        state.SkipWithError("the chain did not remove 10 blocks");
    }
}

void HintSearchOverAFullGrid(benchmark::State& state)
{
    BenchBoard& world = World();
    // No group anywhere: the search visits every block and finds nothing.
    world.Paint(false);
    for (auto _ : state) {
        benchmark::DoNotOptimize(world.Board().DisplayFocusBlock());
    }
}

void SteadyFrameAllocations(benchmark::State& state)
{
    BenchBoard& world = World();
    CPlayBoard& board = world.Board();
    world.Paint(true);
    // Play: a release, its drop and refill landed, two bombs counting down, a hint shaking.
    board.TouchBegan(world.Cell(0, 0));
    board.TouchMoved(world.Cell(0, 1));
    board.TouchMoved(world.Cell(0, 2));
    board.TouchEnded(world.Cell(0, 2));
    BenchBoard::Step(kSettleFrames);
    board.GetBlock(5, 1)->CreateBlockItem(CBlock::eBLOCK_TYPE_BOMB);
    board.GetBlock(6, 4)->CreateBlockItem(CBlock::eBLOCK_TYPE_BOMB);
    board.m_nHintEnable = 1;
    board.m_bHintPending = true;
    BenchBoard::Step(200);  // past the hint

    long long allocations = 0;
    long long frames = 0;
    for (auto _ : state) {
        const long long before = bench_support::allocationCount();
        engine::Director::shared().stepFrame(kDt);
        allocations += bench_support::allocationCount() - before;
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(frames));
}

}  // namespace

BENCHMARK(SettledFrame);
BENCHMARK(ReleaseOfTenBlocks)->Iterations(300);
BENCHMARK(HintSearchOverAFullGrid);
// Two seconds of play: two ticks of each bomb's count-down.
BENCHMARK(SteadyFrameAllocations)->Iterations(120);
BENCHMARK_MAIN();
