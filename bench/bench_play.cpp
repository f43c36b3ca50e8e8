// The play screens: one redraw of a window-sized gauge mask with one pixel read (pixels are computed only
// when read, and the Blitz time bar is redrawn every frame), and steady frames of a Blitz play scene in
// play (entered through the scene manager with its real files; a chain played and landed), with the
// heaviest frame and the heap allocations per frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "AllocationCounter.h"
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
#include "Scenes/PlayScene/CMaskNode.h"
#include "Scenes/PlayScene/CPlayLayer.h"
#include "Scenes/PlayScene/CPlayScene.h"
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
    static bool s_done = false;
    if (s_done) {
        return;
    }
    s_done = true;
    engine::FileUtils& files = engine::FileUtils::shared();
    files.setResourceRoot(std::string(QVX_SOURCE_DIR) + "/Resources");
    files.setResourceFolder("iphone");
    files.setPopupOnMissingFile(false);
    engine::GLView* const view = engine::GLView::shared();
    view->setFrameSize({320, 480});
    view->setDesignResolution({320, 480}, engine::GLView::Fit::ShowAll);
    engine::Director::shared().setGLView(view);
    CSingleton<CTextManager>::GetSingleton()->LoadText();
    CSingleton<CSoundManager>::GetSingleton()->Load();
    for (const stSpriteRow& row : kSpriteRows) {
        CSingleton<CSpriteManager>::GetSingleton()->AddSpriteInfo(row.nID, row.szFrameName);
    }
    // The audio stand-in's record would grow with every sound.
    engine::AudioEngine::shared().setRecording(false);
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

void SteadyPlayFrame(benchmark::State& state)
{
    SetUpWorld();
    ::srand48(2026);
    CSingleton<CContentManager>::GetSingleton()->m_nPlayMode = CContentManager::ePLAY_MODE_BLITZ;
    CSingleton<CTutorialManager>::GetSingleton()->CompleteTutorial(CTutorialManager::eTUTORIAL_ID_PLAY_ITEM, false);
    CSceneManager* const scenes = CSingleton<CSceneManager>::GetSingleton();
    scenes->ChangeScene(CSceneManager::eSCENE_ID_PLAY_BLITZ);
    Step(60 * 3);  // the fade, the start animation and the landing
    const auto* const scene = dynamic_cast<CPlayScene*>(scenes->m_pCurScene);
    CPlayLayer* const play = scene != nullptr ? scene->GetPlayLayer() : nullptr;
    if (play == nullptr || !play->m_bStarted || play->GetPlayBoard() == nullptr) {
        state.SkipWithError("the Blitz game did not start");
        return;
    }
    // One chain along the bottom row's first three cells, when they share a colour, else any touch.
    CPlayBoard* const board = play->GetPlayBoard();
    std::vector<engine::Point> path;
    for (int column = 0; column < 3; ++column) {
        path.push_back(board->convertToWorldSpace({board->GetColumnX(column), board->GetRowHeight(0)}));
    }
    engine::TouchDispatcher& touches = engine::TouchDispatcher::shared();
    touches.touchBegan(1, path[0]);
    touches.touchMoved(1, path[1]);
    touches.touchMoved(1, path[2]);
    touches.touchEnded(1, path[2]);
    Step(120);

    long long allocations = 0;
    long long frames = 0;
    double heaviestMicroseconds = 0.0;
    for (auto _ : state) {
        const long long before = bench_support::allocationCount();
        const auto start = std::chrono::steady_clock::now();
        engine::Director::shared().stepFrame(kDt);
        const auto end = std::chrono::steady_clock::now();
        allocations += bench_support::allocationCount() - before;
        heaviestMicroseconds =
            std::max(heaviestMicroseconds, std::chrono::duration<double, std::micro>(end - start).count());
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(frames));
    state.counters["heaviest_frame_us"] = benchmark::Counter(heaviestMicroseconds);
}

}  // namespace

BENCHMARK(MaskNodeUpdateAndRead)->Unit(benchmark::kMicrosecond);
// Ten seconds of play: the hint fires and shakes, the board idles between.
BENCHMARK(SteadyPlayFrame)->Iterations(600)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
