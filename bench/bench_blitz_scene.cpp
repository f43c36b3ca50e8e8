// A whole 60-second Blitz game in the real play scene (entered through the scene manager with all six of
// its layers and their files), from the challenge window's OK to the game-over view: the board tests'
// test player drags a chain every 12 frames through the touch dispatch, and the frames run at 60 per
// second as fast as the machine allows. One seeded game played again and again; reported:
//  - sim_per_wall: simulated seconds per second of the frames' own work (the touches and the frame
//    steps), on the average of the counted games;
//  - max_frame_us: the heaviest frame, each frame at its cheapest over the repeats, and max_play_frame_us
//    the same over the frames of play alone (from the end of the start animation to the game's end, so
//    without the press that builds the board and without the result step);
//  - the heap allocations per frame, frames with a release and quiet frames apart, for all frames and
//    for the frames of play.
// The player's search for a chain and the scene change between games are outside the figures; the first
// game of the process is a warm-up. The result step saves the record durably, so its frame follows the
// disk of the temporary folder (TMPDIR).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "BlitzChallenge.h"
#include "Board/CBlock.h"
#include "Board/CPlayBoard.h"
#include "Board/CPlayBoardRule.h"
#include "Engine/input/TouchDispatcher.h"
#include "Engine/platform/FileUtils.h"
#include "Engine/runtime/Director.h"
#include "Engine/widgets/ControlButton.h"
#include "FrameProfile.h"
#include "Framework/CSceneManager.h"
#include "Framework/CSingleton.h"
#include "GameWorld.h"
#include "Scenes/PlayScene/CChallengeCBNode.h"
#include "Scenes/PlayScene/CPlayLayer.h"
#include "Scenes/PlayScene/CPlayScene.h"
#include "Scenes/PlayScene/PlayBlitzScene/CPlayBlitzCBLayer.h"
#include "Services/CContentManager.h"
#include "Services/CSocialManager.h"
#include "Services/CTutorialManager.h"
#include "Services/CUserDataManager.h"
#include "board/support/TestPlayer.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr float kDt = bench_support::kFrameSeconds;
constexpr long kSeed = 2027;
constexpr int kMoveEveryFrames = 12;
constexpr int kFrameLimit = 60 * 90;  // a game that has not ended by then is reported as an error

using bench_support::ChangeSceneAndWait;
using bench_support::Drag;

void Step(const int frames)
{
    bench_support::StepFrames(frames);
}

// A guest's record in a writable folder of its own, so the result step saves as in the game.
void SetUpPlayer()
{
    bench_support::SetUpGuest("qvx-bench-blitz-scene");
    CSingleton<CContentManager>::GetSingleton()->m_nPlayMode = CContentManager::ePLAY_MODE_BLITZ;
    CSingleton<CTutorialManager>::GetSingleton()->CompleteTutorial(CTutorialManager::eTUTORIAL_ID_PLAY_ITEM,
                                                                   false);
}

using bench_support::EnterBlitzAtChallenge;

void BlitzGameInTheScene(benchmark::State& state)
{
    SetUpPlayer();
    const int repeats = static_cast<int>(state.range(0));
    bench_support::FrameProfile profile;
    // The frames of play alone: from the first after the start animation to the last before game over.
    bench_support::FrameProfile playProfile;
    playProfile.Reserve(kFrameLimit);
    double countedWorkSeconds = 0.0;
    long long countedFrames = 0;
    long long releases = 0;
    int firstScore = -1;
    bool sameGame = true;
    for (auto _ : state) {
        for (int run = 0; run <= repeats; ++run) {
            CPlayLayer* play = nullptr;
            engine::ControlButton* const ok = EnterBlitzAtChallenge(play);
            if (ok == nullptr || play == nullptr) {
                state.SkipWithError("no challenge window");
                return;
            }
            const auto* const scene = dynamic_cast<const CPlayScene*>(play->parent());
            board_test::TestPlayer player([play] { return play->GetPlayBoard(); }, {});
            ::srand48(kSeed);
            const engine::Point centre =
                ok->convertToWorldSpace({ok->contentSize().width * 0.5f, ok->contentSize().height * 0.5f});
            profile.BeginRun();
            playProfile.BeginRun();
            double workSeconds = 0.0;
            int frames = 0;
            bool pressed = false;
            while (scene->m_nCurViewID != CPlayScene::eVIEW_ID_GAMEOVER && frames < kFrameLimit) {
                std::vector<engine::Point> points;
                if (!pressed) {
                    points = {centre};
                    pressed = true;
                } else if (frames % kMoveEveryFrames == 0 && play->m_bInputEnable) {
                    for (const CBlock* const block : player.AnyPath(3, 8)) {
                        points.push_back(player.CellInWorld(block->GetRow(), block->GetColumn()));
                    }
                }
                const bool playing = play->m_bStarted && !play->m_bGameOver;
                const auto work = [&] {
                    Drag(points);
                    engine::Director::shared().stepFrame(kDt);
                };
                const Clock::time_point start = Clock::now();
                profile.Frame(!points.empty(), [&] {
                    if (playing) {
                        playProfile.Frame(!points.empty(), work);
                    } else {
                        work();
                    }
                });
                workSeconds += std::chrono::duration<double>(Clock::now() - start).count();
                releases += points.size() > 1 && run > 0 ? 1 : 0;
                ++frames;
            }
            if (scene->m_nCurViewID != CPlayScene::eVIEW_ID_GAMEOVER) {
                state.SkipWithError("the game did not reach the game-over view");
                return;
            }
            const CPlayBoard* const board = play->GetPlayBoard();
            const int score = board != nullptr ? board->m_pRule->m_nTotalScore : 0;
            if (firstScore < 0) {
                firstScore = score;
            }
            sameGame = sameGame && score == firstScore;
            if (run > 0) {
                countedWorkSeconds += workSeconds;
                countedFrames += frames;
            }
        }
    }
    state.counters["sim_per_wall"] =
        benchmark::Counter(static_cast<double>(countedFrames) * kDt / countedWorkSeconds);
    state.counters["max_frame_us"] = benchmark::Counter(profile.HeaviestFrameUs());
    state.counters["max_play_frame_us"] = benchmark::Counter(playProfile.HeaviestFrameUs());
    state.counters["play_allocs_per_release_frame"] =
        benchmark::Counter(playProfile.AllocationsPerReleaseFrame());
    state.counters["play_allocs_per_quiet_frame"] =
        benchmark::Counter(playProfile.AllocationsPerQuietFrame());
    state.counters["allocs_per_release_frame"] = benchmark::Counter(profile.AllocationsPerReleaseFrame());
    state.counters["allocs_per_quiet_frame"] = benchmark::Counter(profile.AllocationsPerQuietFrame());
    state.counters["allocating_quiet_frames"] =
        benchmark::Counter(static_cast<double>(profile.AllocatingQuietFrames()));
    state.counters["most_allocs_in_a_frame"] =
        benchmark::Counter(static_cast<double>(profile.MostAllocationsInAFrame()));
    state.counters["frames_per_game"] =
        benchmark::Counter(static_cast<double>(countedFrames) / static_cast<double>(repeats));
    state.counters["releases_per_game"] =
        benchmark::Counter(static_cast<double>(releases) / static_cast<double>(repeats));
    state.counters["same_game"] = benchmark::Counter(sameGame ? 1.0 : 0.0);
}

}  // namespace

// Five counted games after the warm-up.
BENCHMARK(BlitzGameInTheScene)->Arg(5)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
