// Drawing the menu's friends view with a long list (the caption row and 199 friends who do not play)
// while it scrolls down and back, one frame a step, at 640 x 960 and 1080 x 1920. Only the draw is
// timed; reported: the heaviest drawn frame, the mean, the heap allocations per drawn frame once every
// cell has been made and drawn once, the pixels the draws covered per frame and ns per pixel.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "AllocationCounter.h"
#include "Engine/graphics/Surface.h"
#include "Engine/lists/TableView.h"
#include "Engine/runtime/Director.h"
#include "Framework/CSceneManager.h"
#include "Framework/CSingleton.h"
#include "Framework/GameClock.h"
#include "GameWorld.h"
#include "MenuScreens.h"
#include "Scenes/MenuScene/CMenuScene.h"
#include "Scenes/MenuScene/FriendsLayer/CFriendsCBLayer.h"
#include "Scenes/MenuScene/Tables/CFriendsTableLayer.h"
#include "Services/CSocialManager.h"
#include "Services/CTourManager.h"
#include "Services/CUserDataManager.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

// A social player with today's coins taken and the log-in reward had (no popup over the menu), and 199
// friends who do not play.
CMenuScene* RunFriendsView()
{
    static CMenuScene* s_scene = nullptr;
    if (s_scene != nullptr) {
        return s_scene;
    }
    bench_support::SetUpGameWorld();
    bench_support::SetUpSocialPlayer();
    CUserDataManager* const user = CSingleton<CUserDataManager>::GetSingleton();
    for (int i = 0; i < 199; ++i) {
        CUserDataManager::stUserInfo info;
        info.strFBID = "n" + std::to_string(i);
        info.strName = "Friend " + std::to_string(i);
        user->AddFriendInfo(info);
    }
    CMenuScene* const scene = bench_support::NewMenuScene();
    engine::Director::shared().runWithScene(scene);
    scene->release();
    engine::Director::shared().stepFrame(kDt);
    scene->ViewLayer(CMenuScene::eVIEW_ID_FRIENDS, true);
    engine::Director::shared().stepFrame(kDt);
    s_scene = scene;
    return scene;
}

void DrawFriendsList(benchmark::State& state)
{
    CMenuScene* const scene = RunFriendsView();
    auto* const friends = dynamic_cast<CFriendsCBLayer*>(scene->GetLayer(CMenuScene::eLAYER_TAG_FRIENDS));
    CFriendsTableLayer* const list = friends != nullptr ? friends->GetTableLayer() : nullptr;
    if (list == nullptr) {
        state.SkipWithError("the friends view shows no list");
        return;
    }
    engine::GLView::shared()->setFrameSize(
        {static_cast<float>(state.range(0)), static_cast<float>(state.range(1))});
    engine::Director& director = engine::Director::shared();
    engine::Surface surface;
    bench_support::ListScroll scroll(*static_cast<engine::TableView*>(list->childAt(0)));
    // One pass down and back makes every cell and draws each once.
    scroll.PassDown([&] { director.drawFrame(surface); });
    long long frames = 0;
    long long allocations = 0;
    long long pixels = 0;
    double drawSeconds = 0.0;
    double heaviestUs = 0.0;
    for (auto _ : state) {
        scroll.OneFrame();
        const long long before = bench_support::allocationCount();
        const auto start = std::chrono::steady_clock::now();
        director.drawFrame(surface);
        const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        allocations += bench_support::allocationCount() - before;
        drawSeconds += took;
        heaviestUs = std::max(heaviestUs, took * 1e6);
        pixels += director.drawnPixels();
        ++frames;
    }
    const auto per = [frames](const double total) {
        return frames > 0 ? total / static_cast<double>(frames) : 0.0;
    };
    state.counters["max_draw_us"] = benchmark::Counter(heaviestUs);
    state.counters["mean_draw_us"] = benchmark::Counter(per(drawSeconds * 1e6));
    state.counters["allocs_per_draw"] = benchmark::Counter(per(static_cast<double>(allocations)));
    state.counters["pixels_per_draw"] = benchmark::Counter(per(static_cast<double>(pixels)));
    state.counters["ns_per_pixel"] =
        benchmark::Counter(pixels > 0 ? drawSeconds * 1e9 / static_cast<double>(pixels) : 0.0);
}

}  // namespace

BENCHMARK(DrawFriendsList)->Args({640, 960})->Args({1080, 1920})->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
