// The play screens: one redraw of a window-sized gauge mask with one pixel read (pixels are computed only
// when read, and the Blitz time bar is redrawn every frame); the frames of a Blitz play scene (entered
// through the scene manager with its real files) after a chain the player drags, and its steady frames,
// each with the heaviest frame and the heap allocations per frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "GameWorld.h"
#include "Board/CBlock.h"
#include "Board/CPlayBoard.h"
#include "Engine/graphics/RenderTarget.h"
#include "Engine/graphics/Sprite.h"
#include "Engine/input/TouchDispatcher.h"
#include "Engine/platform/AudioEngine.h"
#include "Engine/platform/FileUtils.h"
#include "Engine/runtime/Director.h"
#include "Framework/CSceneManager.h"
#include "Framework/CSingleton.h"
#include "Framework/CSoundManager.h"
#include "Framework/CSpriteManager.h"
#include "Framework/CTextManager.h"
#include "Framework/SpriteTable.h"
#include "Scenes/PlayScene/CChallengeCBNode.h"
#include "Scenes/PlayScene/CMaskNode.h"
#include "Scenes/PlayScene/CPlayLayer.h"
#include "Scenes/PlayScene/CPlayScene.h"
#include "Scenes/PlayScene/PlayBlitzScene/CPlayBlitzCBLayer.h"
#include "Services/CContentManager.h"
#include "Services/CTutorialManager.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

void Step(const int frames)
{
    for (int i = 0; i < frames; ++i) {
        engine::Director::shared().stepFrame(kDt);
    }
}

void SetUpWorld()
{
    bench_support::SetUpGameWorld();
}

void MaskNodeUpdateAndRead(benchmark::State& state)
{
    SetUpWorld();
    CSingleton<CSpriteManager>::GetSingleton()->CreateSpriteFrames("TopInfo", false);
    engine::Sprite* const bar = engine::Sprite::createWithFrameName("TopInfoExpBar");
    engine::Sprite* const mask = engine::Sprite::createWithFrameName("TopInfoExpMask");
    for (engine::Sprite* const sprite : {bar, mask}) {
        sprite->setAnchorPoint({0, 0.5f});
        sprite->setPosition(150, 462);
    }
    CMaskNode* const node = CMaskNode::createMaskForObject(bar, mask);
    node->retain();
    float scale = 0.0f;
    for (auto _ : state) {
        scale = scale >= 1.0f ? 0.0f : scale + 0.01f;
        bar->setScaleX(scale);
        node->update();
        benchmark::DoNotOptimize(node->getMasked()->readPixel(200, 462));
    }
    node->release();
}

// Three cells in a straight line sharing a colour (a chain the board takes), in world points; empty when
// the grid has none.
std::vector<engine::Point> StraightChain(const CPlayBoard& board)
{
    const auto colourAt = [&board](const int row, const int column) {
        const CBlock* const block = board.GetBlock(row, column);
        return block != nullptr && block->GetState() == CBlock::eBLOCK_STATE_IDLE ? block->GetColor() : -1;
    };
    const auto point = [&board](const int row, const int column) {
        return board.convertToWorldSpace({board.GetColumnX(column), board.GetRowHeight(row)});
    };
    for (int row = 0; row < board.GetRowCount(); ++row) {
        for (int column = 0; column < board.GetColumnCount(); ++column) {
            const int colour = colourAt(row, column);
            if (colour < 0) {
                continue;
            }
            if (colourAt(row, column + 1) == colour && colourAt(row, column + 2) == colour) {
                return {point(row, column), point(row, column + 1), point(row, column + 2)};
            }
            if (colourAt(row + 1, column) == colour && colourAt(row + 2, column) == colour) {
                return {point(row, column), point(row + 1, column), point(row + 2, column)};
            }
        }
    }
    return {};
}

// The Blitz play scene entered through the scene manager with its real files, its game started and
// landed; null when it did not start.
CPlayLayer* RunningBlitzGame()
{
    static CPlayLayer* s_play = nullptr;
    if (s_play != nullptr) {
        return s_play;
    }
    SetUpWorld();
    ::srand48(2026);
    CSingleton<CContentManager>::GetSingleton()->m_nPlayMode = CContentManager::ePLAY_MODE_BLITZ;
    CSingleton<CTutorialManager>::GetSingleton()->CompleteTutorial(CTutorialManager::eTUTORIAL_ID_PLAY_ITEM,
                                                                   false);
    CSceneManager* const scenes = CSingleton<CSceneManager>::GetSingleton();
    scenes->ChangeScene(CSceneManager::eSCENE_ID_PLAY_BLITZ);
    Step(30);  // the fade
    const auto* const scene = dynamic_cast<CPlayScene*>(scenes->m_pCurScene);
    CPlayLayer* const play = scene != nullptr ? scene->GetPlayLayer() : nullptr;
    // The challenge window's OK starts the game.
    const auto* const blitz = dynamic_cast<const CPlayBlitzCBLayer*>(play);
    engine::Node* const window = blitz != nullptr && blitz->m_pChallengeNode != nullptr
                                     ? blitz->m_pChallengeNode->childByTag(CChallengeCBNode::eTAG_WINDOW)
                                     : nullptr;
    if (window != nullptr) {
        if (engine::Node* const ok = window->childByTag(CChallengeCBNode::eTAG_WINDOW_OK)) {
            const engine::Point centre =
                ok->convertToWorldSpace({ok->contentSize().width * 0.5f, ok->contentSize().height * 0.5f});
            engine::TouchDispatcher::shared().touchBegan(1000, centre);
            engine::TouchDispatcher::shared().touchEnded(1000, centre);
        }
    }
    Step(60 * 3);  // the start animation and the landing
    if (play != nullptr && play->m_bStarted && play->GetPlayBoard() != nullptr) {
        s_play = play;
    }
    return s_play;
}

struct FrameRecord
{
    long long allocations = 0;
    long long frames = 0;
    double heaviestMicroseconds = 0.0;

    void Step()
    {
        const long long before = bench_support::allocationCount();
        const auto start = std::chrono::steady_clock::now();
        engine::Director::shared().stepFrame(kDt);
        const auto end = std::chrono::steady_clock::now();
        allocations += bench_support::allocationCount() - before;
        heaviestMicroseconds =
            std::max(heaviestMicroseconds, std::chrono::duration<double, std::micro>(end - start).count());
        ++frames;
    }
    void Report(benchmark::State& state) const
    {
        state.counters["allocs_per_frame"] =
            benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(frames));
        state.counters["heaviest_frame_us"] = benchmark::Counter(heaviestMicroseconds);
    }
};

// A chain the player drags through the touch dispatch, then the two seconds of its removal, drop and
// refill: the frames the user's move causes.
void ChainAndItsFrames(benchmark::State& state)
{
    CPlayLayer* const play = RunningBlitzGame();
    if (play == nullptr) {
        state.SkipWithError("the Blitz game did not start");
        return;
    }
    FrameRecord record;
    int chains = 0;
    int touchId = 0;
    for (auto _ : state) {
        const std::vector<engine::Point> path = StraightChain(*play->GetPlayBoard());
        if (!path.empty()) {
            engine::TouchDispatcher& touches = engine::TouchDispatcher::shared();
            ++touchId;
            touches.touchBegan(touchId, path[0]);
            touches.touchMoved(touchId, path[1]);
            touches.touchMoved(touchId, path[2]);
            touches.touchEnded(touchId, path[2]);
            ++chains;
        }
        for (int i = 0; i < 120; ++i) {
            record.Step();
        }
    }
    record.Report(state);
    state.counters["chains"] = benchmark::Counter(chains);
}

// Frames of play with nothing moving but the hint: what a steady frame costs.
void SteadyPlayFrame(benchmark::State& state)
{
    CPlayLayer* const play = RunningBlitzGame();
    if (play == nullptr) {
        state.SkipWithError("the Blitz game did not start");
        return;
    }
    Step(120);
    FrameRecord record;
    for (auto _ : state) {
        record.Step();
    }
    record.Report(state);
}

}  // namespace

BENCHMARK(MaskNodeUpdateAndRead)->Unit(benchmark::kMicrosecond);
// Twenty moves, two seconds each.
BENCHMARK(ChainAndItsFrames)->Iterations(20)->Unit(benchmark::kMicrosecond);
// Ten seconds of play: the hint fires and shakes, the board idles between.
BENCHMARK(SteadyPlayFrame)->Iterations(600)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
