// The first entry of the menu scene and then of the Blitz play scene in a fresh process, through the
// scene manager as the game changes scenes, with nothing drawn: the heaviest frame of each change (the
// frame steps until its fade is over) and the pictures decoded meanwhile, which is none, since pictures
// are decoded when first drawn. Run once per process: later entries find the files read.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "Engine/graphics/Image.h"
#include "Engine/runtime/Director.h"
#include "Framework/CSceneManager.h"
#include "Framework/CSingleton.h"
#include "GameWorld.h"
#include "Services/CContentManager.h"

namespace {

// The heaviest frame of a scene change, in microseconds.
double ChangeSceneTimed(const int sceneId)
{
    CSingleton<CSceneManager>::GetSingleton()->ChangeScene(sceneId);
    double heaviest = 0.0;
    for (int i = 0; i < 120; ++i) {
        const auto start = std::chrono::steady_clock::now();
        engine::Director::shared().stepFrame(bench_support::kFrameSeconds);
        heaviest = std::max(heaviest,
                            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
        if (!engine::Director::shared().isFading() && i > 0) {
            break;
        }
    }
    return heaviest;
}

void FirstSceneEntries(benchmark::State& state)
{
    bench_support::SetUpGuest("qvx-bench-scene-entry");
    CSingleton<CContentManager>::GetSingleton()->m_nPlayMode = CContentManager::ePLAY_MODE_BLITZ;
    const unsigned long long decodesBefore = engine::Image::decodeCount();
    double menu = 0.0;
    double blitz = 0.0;
    for (auto _ : state) {
        menu = ChangeSceneTimed(CSceneManager::eSCENE_ID_MENU);
        blitz = ChangeSceneTimed(CSceneManager::eSCENE_ID_PLAY_BLITZ);
    }
    state.counters["menu_entry_heaviest_frame_us"] = benchmark::Counter(menu);
    state.counters["blitz_entry_heaviest_frame_us"] = benchmark::Counter(blitz);
    state.counters["pictures_decoded"] =
        benchmark::Counter(static_cast<double>(engine::Image::decodeCount() - decodesBefore));
}

}  // namespace

BENCHMARK(FirstSceneEntries)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
