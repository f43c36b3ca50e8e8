// Whole Blitz games simulated headless: the board tests' Blitz world and test player play a 60-second
// game (three board items equipped) at 60 frames per second, as fast as the machine allows. Reports how
// many times faster than real time the game runs and the heaviest frame seen (the touches delivered
// before a frame count with it, since a release is handled between two frames).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <random>

#include "Engine/platform/AudioEngine.h"
#include "Framework/UTIL.h"
#include "board/support/BlitzWorld.h"

namespace {

using Clock = std::chrono::steady_clock;

double Microseconds(const Clock::duration duration)
{
    return std::chrono::duration<double, std::micro>(duration).count();
}

void FullBlitzGame(benchmark::State& state)
{
    double simulatedSeconds = 0.0;
    double wallSeconds = 0.0;
    double heaviestFrameUs = 0.0;
    double heaviestReleaseUs = 0.0;
    long long frames = 0;
    long long releases = 0;
    long seed = 500;

    for (auto _ : state) {
        // Set-up (the world, the blocks and their landing) is not part of the game.
        board_test::BlitzWorld world({1, 2, 4});
        world.Build(++seed);
        engine::AudioEngine::shared().setRecording(false);  // its record would grow with every sound
        board_test::BlitzClock clock(world);
        std::mt19937 choices(static_cast<std::mt19937::result_type>(seed));
        int nextMove = 1;
        int noMovesSeen = 0;

        const Clock::time_point gameStart = Clock::now();
        bool running = true;
        while (running) {
            const Clock::time_point frameStart = Clock::now();
            if (world.Delegate().noMoves > noMovesSeen) {
                noMovesSeen = world.Delegate().noMoves;
                world.Board().m_bHintPending = false;
                world.Board().RemixBlocks();
            }
            if (--nextMove <= 0) {
                const std::vector<CBlock*> path = world.Player().AnyPath(3, 3 + choices() % 4);
                if (!path.empty()) {
                    const Clock::time_point releaseStart = Clock::now();
                    world.Player().Drag(path);
                    heaviestReleaseUs =
                        std::max(heaviestReleaseUs, Microseconds(Clock::now() - releaseStart));
                    ++releases;
                }
                nextMove = 1 + static_cast<int>(choices() % 40);
            }
            running = clock.Step();
            heaviestFrameUs = std::max(heaviestFrameUs, Microseconds(Clock::now() - frameStart));
            ++frames;
            simulatedSeconds += board_test::kDt;
        }
        const double wall = std::chrono::duration<double>(Clock::now() - gameStart).count();
        wallSeconds += wall;
        state.SetIterationTime(wall);
        benchmark::DoNotOptimize(world.Rule().m_nTotalScore);
        UTIL::StopRandReplayForTest();
    }

    state.counters["sim_per_wall"] = benchmark::Counter(simulatedSeconds / wallSeconds);
    state.counters["max_frame_us"] = benchmark::Counter(heaviestFrameUs);
    state.counters["max_release_us"] = benchmark::Counter(heaviestReleaseUs);
    state.counters["frames_per_game"] =
        benchmark::Counter(static_cast<double>(frames) / static_cast<double>(state.iterations()));
    state.counters["releases_per_game"] =
        benchmark::Counter(static_cast<double>(releases) / static_cast<double>(state.iterations()));
}

}  // namespace

BENCHMARK(FullBlitzGame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK_MAIN();
