// A Bomb game played headless through the real touch path by the board tests' Bomb world and test
// player, up to its explosion chain and the game over after it. The seeded game is played again and
// again: each frame's cost (the release, if the player makes one, and the frame step) at its cheapest
// over the repeats, the heaviest such frame, and the heap allocations per frame, release frames and quiet
// frames apart, after a first warm-up game. The player's own search happens outside both, and a quiet
// delegate stands for the play layer (the tests' recording delegate would count its own records).
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "Board/CBlock.h"
#include "Board/CPlayBoardBombRule.h"
#include "Board/CPlayBoardBombRuleDelegate.h"
#include "Board/CPlayBoardRule.h"
#include "Engine/platform/AudioEngine.h"
#include "FrameProfile.h"
#include "Framework/UTIL.h"
#include "board/support/BombWorld.h"
#include "board/support/TestPlayer.h"

namespace {

constexpr long kSeed = 4;
constexpr int kFramesPerTurn = 15;
constexpr int kMaxFrames = 60 * 60 * 8;
constexpr int kFramesAfterEnd = 60 * 3;

// Does what the play layer's delegate must: no moves left ends the game through the owner.
class QuietBombDelegate : public CPlayBoardBombRuleDelegate
{
public:
    void NoMoves() override
    {
        if (pOwner != nullptr) {
            pOwner->NoMoves();
        }
    }
    board_test::TestBombOwner* pOwner = nullptr;  // borrowed
};

void PlayedBombGame(benchmark::State& state)
{
    const int repeats = static_cast<int>(state.range(0));
    bench_support::FrameProfile profile;
    bool exploded = true;
    int frames = 0;
    for (auto _ : state) {
        for (int run = 0; run <= repeats; ++run) {
            QuietBombDelegate quiet;  // outlives the world, which still holds it
            board_test::BombWorld world;
            world.Build(kSeed);
            world.World().Settle();
            world.StartGame();
            engine::AudioEngine::shared().setRecording(false);
            quiet.pOwner = &world.Owner();
            world.Board().m_pRule->m_pDelegate = &quiet;
            board_test::TestPlayer player(world.World());
            std::mt19937 choices(static_cast<std::mt19937::result_type>(kSeed));
            const board_test::TestBombOwner& owner = world.Owner();
            profile.BeginRun();
            frames = 0;
            int afterEnd = 0;
            while (afterEnd < kFramesAfterEnd && frames < kMaxFrames) {
                std::vector<engine::Point> points;
                if (frames % kFramesPerTurn == 0 && !owner.m_bGameOver && owner.m_bInputEnable) {
                    for (const CBlock* const block : player.AnyPath(3, 3 + choices() % 6)) {
                        points.push_back(world.World().Cell(block->GetRow(), block->GetColumn()));
                    }
                }
                profile.Frame(!points.empty(), [&] {
                    if (!points.empty()) {
                        world.World().Began(points.front());
                        for (std::size_t i = 1; i < points.size(); ++i) {
                            world.World().Moved(points[i]);
                        }
                        world.World().Ended(points.back());
                    }
                    world.World().Step();
                });
                ++frames;
                if (owner.m_bGameOver) {
                    ++afterEnd;
                }
            }
            exploded = exploded && owner.nGameOver == 1;
            UTIL::StopRandReplayForTest();
        }
    }
    state.counters["max_frame_us"] = benchmark::Counter(profile.HeaviestFrameUs());
    state.counters["allocs_per_release_frame"] = benchmark::Counter(profile.AllocationsPerReleaseFrame());
    state.counters["allocs_per_quiet_frame"] = benchmark::Counter(profile.AllocationsPerQuietFrame());
    state.counters["allocating_release_frames"] =
        benchmark::Counter(static_cast<double>(profile.AllocatingReleaseFrames()));
    state.counters["allocating_quiet_frames"] =
        benchmark::Counter(static_cast<double>(profile.AllocatingQuietFrames()));
    state.counters["release_frames"] = benchmark::Counter(static_cast<double>(profile.ReleaseFrames()));
    state.counters["quiet_frames"] = benchmark::Counter(static_cast<double>(profile.QuietFrames()));
    state.counters["frames"] = benchmark::Counter(frames);
    if (!exploded) {
        state.SkipWithError("the game did not end in its explosion chain");
    }
}

}  // namespace

BENCHMARK(PlayedBombGame)->Arg(4)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
