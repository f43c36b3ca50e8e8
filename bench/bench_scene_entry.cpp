// The first entry of the menu scene and then of the Blitz play scene in a fresh process, through the
// scene manager as the game changes scenes, with nothing drawn: the heaviest frame of each change (the
// frame steps until its fade is over) and the pictures decoded meanwhile, which is none, since pictures
// are decoded when first drawn; then both entries once more, as after a game. Frames are timed in the
// thread's CPU time (the machine is shared, and the first reads of the files wait on the disk). Run once per
// process: later entries find the files read.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>

#include "Engine/graphics/Image.h"
#include "Engine/runtime/Director.h"
#include "Framework/CSceneManager.h"
#include "Framework/CSingleton.h"
#include "GameWorld.h"
#include "Services/CContentManager.h"

namespace {

double ThreadCpuMicroseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

// The heaviest frame of a scene change, in microseconds of CPU time. The change call itself counts
// with the first frame: the game calls it from inside a frame.
double ChangeSceneTimed(const int sceneId)
{
    CSingleton<CSceneManager>::GetSingleton()->ChangeScene(sceneId);
    double heaviest = 0.0;
    for (int i = 0; i < 120; ++i) {
        const auto start = std::chrono::steady_clock::now();
        engine::Director::shared().stepFrame(bench_support::kFrameSeconds);
        heaviest = std::max(
            heaviest,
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
    double menuAgain = 0.0;
    double blitzAgain = 0.0;
    for (auto _ : state) {
        menu = ChangeSceneTimed(CSceneManager::eSCENE_ID_MENU);
        blitz = ChangeSceneTimed(CSceneManager::eSCENE_ID_PLAY_BLITZ);
        // Once more, as after a game: the files are read, the memory touched.
        menuAgain = ChangeSceneTimed(CSceneManager::eSCENE_ID_MENU);
        blitzAgain = ChangeSceneTimed(CSceneManager::eSCENE_ID_PLAY_BLITZ);
    }
    state.counters["menu_entry_heaviest_frame_us"] = benchmark::Counter(menu);
    state.counters["blitz_entry_heaviest_frame_us"] = benchmark::Counter(blitz);
    state.counters["menu_again_heaviest_frame_us"] = benchmark::Counter(menuAgain);
    state.counters["blitz_again_heaviest_frame_us"] = benchmark::Counter(blitzAgain);
    state.counters["pictures_decoded"] =
        benchmark::Counter(static_cast<double>(engine::Image::decodeCount() - decodesBefore));
}

}  // namespace

BENCHMARK(FirstSceneEntries)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
