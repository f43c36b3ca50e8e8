// Blitz games played headless through the real touch path by the board tests' Blitz world and test
// player, three board items equipped:
//  - FullBlitzGame: whole 60-second games at 60 frames per second, as fast as the machine allows; how
//    many times faster than real time the game runs.
//  - PlayedBlitzGame: one seeded game played again and again; each frame's cost (the release, if the
//    player makes one, and the frame step) at its cheapest over the repeats, the heaviest such frame, and
//    the heap allocations per frame, release frames and quiet frames apart, after a first warm-up game.
//    The player's own search happens outside both, and a quiet delegate stands for the play layer (the
//    tests' recording delegate would count its own records).
//  - BlitzChainAtFeverThree: the built worst case, a chain of 14, 28 or 56 blocks released at fever 3,
//    with no item or with one of the five board items on its first block; the heaviest frame from the
//    release until the board has refilled, and the allocations of those frames once warm.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <random>
#include <string>
#include <vector>

#include "Board/CBlock.h"
#include "Board/CPlayBoardBlitzRuleDelegate.h"
#include "Board/CPlayBoardRule.h"
#include "Engine/platform/AudioEngine.h"
#include "FrameProfile.h"
#include "Framework/UTIL.h"
#include "board/support/BlitzWorld.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr long kPlayedSeed = 501;
constexpr long kChainSeed = 77;
constexpr int kRemovalsToTopFever = 30;  // ten combo removals per fever level
constexpr int kFramesBetweenRemovals = 40;
constexpr int kFramesAfterChain = 180;

// Stands for the play layer, which only shows what the rule reports: the tests' recording delegate
// would count its own records into the board's allocations.
class QuietBlitzDelegate : public CPlayBoardBlitzRuleDelegate
{
public:
    void NoMoves() override { ++noMoves; }
    int noMoves = 0;
};

double Microseconds(const Clock::duration duration)
{
    return std::chrono::duration<double, std::micro>(duration).count();
}

// The touch points of a path, taken before the drag as the test player takes them.
std::vector<engine::Point> PointsOf(board_test::BoardWorld& world, const std::vector<CBlock*>& path)
{
    std::vector<engine::Point> points;
    points.reserve(path.size());
    for (const CBlock* const block : path) {
        points.push_back(world.Cell(block->GetRow(), block->GetColumn()));
    }
    return points;
}

void Release(board_test::BoardWorld& world, const std::vector<engine::Point>& points)
{
    if (points.empty()) {
        return;
    }
    world.Began(points.front());
    for (std::size_t i = 1; i < points.size(); ++i) {
        world.Moved(points[i]);
    }
    world.Ended(points.back());
}

void SetProfileCounters(benchmark::State& state, const bench_support::FrameProfile& profile)
{
    state.counters["max_frame_us"] = benchmark::Counter(profile.HeaviestFrameUs());
    state.counters["allocs_per_release_frame"] = benchmark::Counter(profile.AllocationsPerReleaseFrame());
    state.counters["allocs_per_quiet_frame"] = benchmark::Counter(profile.AllocationsPerQuietFrame());
    state.counters["allocating_release_frames"] =
        benchmark::Counter(static_cast<double>(profile.AllocatingReleaseFrames()));
    state.counters["allocating_quiet_frames"] =
        benchmark::Counter(static_cast<double>(profile.AllocatingQuietFrames()));
    state.counters["release_frames"] = benchmark::Counter(static_cast<double>(profile.ReleaseFrames()));
    state.counters["quiet_frames"] = benchmark::Counter(static_cast<double>(profile.QuietFrames()));
    state.counters["most_allocs_in_a_frame"] =
        benchmark::Counter(static_cast<double>(profile.MostAllocationsInAFrame()));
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

// One seeded game; the player moves every 12 to 31 frames, which keeps the combo going into fever 3.
void PlayedBlitzGame(benchmark::State& state)
{
    const int repeats = static_cast<int>(state.range(0));
    bench_support::FrameProfile profile;
    int topFever = 0;
    int firstScore = -1;
    bool sameGame = true;
    for (auto _ : state) {
        for (int run = 0; run <= repeats; ++run) {
            QuietBlitzDelegate quiet;  // outlives the world, which still holds it
            board_test::BlitzWorld world({1, 2, 4});
            world.Build(kPlayedSeed);
            engine::AudioEngine::shared().setRecording(false);
            world.Board().m_pRule->m_pDelegate = &quiet;
            board_test::BlitzClock clock(world);
            std::mt19937 choices(static_cast<std::mt19937::result_type>(kPlayedSeed));
            int nextMove = 1;
            int noMovesSeen = 0;
            profile.BeginRun();
            bool running = true;
            while (running) {
                std::vector<engine::Point> points;
                if (--nextMove <= 0) {
                    points = PointsOf(world.World(), world.Player().AnyPath(3, 3 + choices() % 4));
                    nextMove = 12 + static_cast<int>(choices() % 20);
                }
                profile.Frame(!points.empty(), [&] {
                    if (quiet.noMoves > noMovesSeen) {
                        noMovesSeen = quiet.noMoves;
                        world.Board().m_bHintPending = false;
                        world.Board().RemixBlocks();
                    }
                    Release(world.World(), points);
                    running = clock.Step();
                });
                topFever = std::max(topFever, world.Rule().GetFeverLevel());
            }
            const int score = world.Rule().m_nTotalScore;
            if (firstScore < 0) {
                firstScore = score;
            }
            sameGame = sameGame && score == firstScore;
            UTIL::StopRandReplayForTest();
        }
    }
    SetProfileCounters(state, profile);
    state.counters["top_fever"] = benchmark::Counter(topFever);
    if (!sameGame) {
        state.SkipWithError("the repeats of the seeded game differ");
    } else if (topFever < 3) {
        state.SkipWithError("the game did not reach fever 3");
    }
}

// A snake of `length` cells: row 0 left to right, row 1 right to left, and so on.
std::vector<std::array<int, 2>> Snake(const int length)
{
    std::vector<std::array<int, 2>> cells;
    for (int i = 0; i < length; ++i) {
        const int row = i / board_test::kColumns;
        const int step = i % board_test::kColumns;
        cells.push_back({row, row % 2 == 0 ? step : board_test::kColumns - 1 - step});
    }
    return cells;
}

constexpr std::array<int, 6> kChainItems = {0,
                                            CBlock::eBLOCK_TYPE_BLACK_HOLE,
                                            CBlock::eBLOCK_TYPE_LASER,
                                            CBlock::eBLOCK_TYPE_PAINT,
                                            CBlock::eBLOCK_TYPE_METEOR,
                                            CBlock::eBLOCK_TYPE_NUCLEAR};
constexpr std::array<const char*, 6> kChainItemNames = {"none", "black_hole", "laser",
                                                        "paint", "meteor", "nuclear"};

void BlitzChainAtFeverThree(benchmark::State& state)
{
    const int length = static_cast<int>(state.range(0));
    const int item = kChainItems[static_cast<std::size_t>(state.range(1))];
    const int repeats = 8;
    const std::vector<std::array<int, 2>> snake = Snake(length);
    bench_support::FrameProfile profile;
    int removed = 0;
    for (auto _ : state) {
        for (int run = 0; run <= repeats; ++run) {
            QuietBlitzDelegate quiet;  // outlives the world, which still holds it
            board_test::BlitzWorld world({1, 2, 4});
            world.Build(kChainSeed);
            engine::AudioEngine::shared().setRecording(false);
            for (int i = 0; i < kRemovalsToTopFever; ++i) {
                world.PlayRemoval();
                world.Step(kFramesBetweenRemovals);
            }
            if (world.Rule().GetFeverLevel() != 3) {
                state.SkipWithError("the combo run did not reach fever 3");
                return;
            }
            const int colour = world.At(0, 0)->GetColor();
            for (const auto& cell : snake) {
                world.Paint(cell[0], cell[1], colour);
            }
            if (item != 0) {
                world.PutItem(0, 0, item);
            }
            std::vector<engine::Point> points;
            for (const auto& cell : snake) {
                points.push_back(world.World().Cell(cell[0], cell[1]));
            }
            world.Board().m_pRule->m_pDelegate = &quiet;
            profile.BeginRun();
            profile.Frame(true, [&] {
                Release(world.World(), points);
                world.Step();
            });
            removed = world.Board().m_nRemoveCount;
            for (int f = 0; f < kFramesAfterChain; ++f) {
                profile.Frame(false, [&] { world.Step(); });
            }
            UTIL::StopRandReplayForTest();
        }
    }
    SetProfileCounters(state, profile);
    state.counters["removed"] = benchmark::Counter(removed);
    state.SetLabel(kChainItemNames[static_cast<std::size_t>(state.range(1))]);
}

}  // namespace

BENCHMARK(FullBlitzGame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(PlayedBlitzGame)->Arg(6)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BlitzChainAtFeverThree)
    ->ArgsProduct({{14, 28, 56}, {0, 1, 2, 3, 4, 5}})
    ->ArgNames({"blocks", "item"})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
