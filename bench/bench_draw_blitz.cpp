// Drawing the screen during a whole 60-second Blitz game in the real play scene (the play-scene
// benchmarks' world and test player: a chain dragged every 12 frames), at 640 x 960 and 1080 x 1920.
// After each frame step the director draws the frame into one surface; only the draw is timed. One
// seeded game played again and again, the first a warm-up; reported:
//  - max_draw_us: the heaviest drawn frame, each frame at its cheapest over the repeats;
//  - mean_draw_us and fever_mean_draw_us (the frames while a fever level is up), fever_max_draw_us;
//  - allocs_per_draw and most_allocs_in_a_draw over the counted games;
//  - pixels_per_draw (the pixels the draws covered, overdraw counted) and ns_per_pixel.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

#include "BlitzChallenge.h"
#include "Board/CBlock.h"
#include "Board/CPlayBoard.h"
#include "Board/CPlayBoardBlitzRule.h"
#include "Engine/graphics/Surface.h"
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
#include "Services/CTutorialManager.h"
#include "board/support/TestPlayer.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr float kDt = bench_support::kFrameSeconds;
constexpr long kSeed = 2027;
constexpr int kMoveEveryFrames = 12;
// 5400 steps, or 90 seconds at 60 steps a second: a margin over the 60-second game, so a run that
// never shows the game-over view still ends.
constexpr int kFrameLimit = 60 * 90;

void SetUpPlayer()
{
    bench_support::SetUpGuest("qvx-bench-draw-blitz");
    CSingleton<CContentManager>::GetSingleton()->m_nPlayMode = CContentManager::ePLAY_MODE_BLITZ;
    CSingleton<CTutorialManager>::GetSingleton()->CompleteTutorial(CTutorialManager::eTUTORIAL_ID_PLAY_ITEM,
                                                                   false);
}

using bench_support::EnterBlitzAtChallenge;

// One iteration plays four whole games. Input, step and draw alternate frame by frame, and the
// counters come from the clock kept here around the draw, not from the library's own time, which
// also covers entering the scene and stepping.
void DrawBlitzGame(benchmark::State& state)
{
    SetUpPlayer();
    const int repeats = 3;
    engine::GLView::shared()->setFrameSize(
        {static_cast<float>(state.range(0)), static_cast<float>(state.range(1))});
    // Declared outside the loop so that all four games draw into the same surface.
    engine::Surface surface;
    engine::Director& director = engine::Director::shared();
    bench_support::FrameProfile draws;
    // No run can record more than kFrameLimit frames, so room for the longest one is asked for
    // before anything is measured.
    draws.Reserve(kFrameLimit);
    double drawSeconds = 0.0;
    double feverSeconds = 0.0;
    double feverMaxUs = 0.0;
    long long pixels = 0;
    long long feverPixels = 0;
    long long frames = 0;
    long long feverFrames = 0;
    for (auto _ : state) {
        // With repeats at 3, runs 0 to 3 are played: run 0 is the warm-up and the other three are
        // added to the sums below.
        for (int run = 0; run <= repeats; ++run) {
            CPlayLayer* play = nullptr;
            // Each run enters the scene again, so the layer, the button and everything taken from
            // them are fetched inside the loop and must not be carried over to the next run.
            engine::ControlButton* const ok = EnterBlitzAtChallenge(play);
            if (ok == nullptr || play == nullptr) {
                state.SkipWithError("no challenge window");
                return;
            }
            const auto* const scene = dynamic_cast<const CPlayScene*>(play->parent());
            board_test::TestPlayer player([play] { return play->GetPlayBoard(); }, {});
            ::srand48(kSeed);
            // The middle of the button in its own coordinates, turned into the world coordinates
            // that the drag below takes.
            const engine::Point centre =
                ok->convertToWorldSpace({ok->contentSize().width * 0.5f, ok->contentSize().height * 0.5f});
            // The generator was reseeded just above, in every run, so that frame n shows the same
            // moment each time. Taking a frame's cheapest time over the repeats relies on this.
            draws.BeginRun();
            int frame = 0;
            bool pressed = false;
            while (scene->m_nCurViewID != CPlayScene::eVIEW_ID_GAMEOVER && frame < kFrameLimit) {
                std::vector<engine::Point> points;
                // Frame 0 sends just the OK button's centre, which starts the game. After that,
                // frames 12, 24, 36 and so on drag a chain if the layer accepts input; on other
                // frames the list stays empty.
                if (!pressed) {
                    points = {centre};
                    pressed = true;
                } else if (frame % kMoveEveryFrames == 0 && play->m_bInputEnable) {
                    for (const CBlock* const block : player.AnyPath(3, 8)) {
                        points.push_back(player.CellInWorld(block->GetRow(), block->GetColumn()));
                    }
                }
                bench_support::Drag(points);
                // The step runs before the clock starts, so game logic and the handling of the
                // drag stay out of the draw time.
                director.stepFrame(kDt);
                const CPlayBoard* const board = play->GetPlayBoard();
                const auto* const rule = board != nullptr
                                             ? dynamic_cast<const CPlayBoardBlitzRule*>(board->m_pRule.get())
                                             : nullptr;
                // Read after the step and before the draw, so a frame is classed by the state it
                // shows. Without a board or a Blitz rule it counts as a frame without fever.
                const bool fever = rule != nullptr && rule->GetFeverLevel() > 0;
                const Clock::time_point start = Clock::now();
                draws.Frame(false, [&] { director.drawFrame(surface); });
                const double took = std::chrono::duration<double>(Clock::now() - start).count();
                if (run > 0) {
                    drawSeconds += took;
                    pixels += director.drawnPixels();
                    ++frames;
                    if (fever) {
                        feverSeconds += took;
                        feverPixels += director.drawnPixels();
                        // The plain maximum over the counted runs, not the cheapest repeat of each
                        // frame, so it can exceed max_draw_us.
                        feverMaxUs = std::max(feverMaxUs, took * 1e6);
                        ++feverFrames;
                    }
                }
                ++frame;
            }
        }
    }
    // A zero count gives 0 instead of a division by zero, as when no fever came up. For example,
    // 0.9 s over 3600 frames is 900000 / 3600 = 250 us a draw.
    const auto per = [](const double total, const long long count) {
        return count > 0 ? total / static_cast<double>(count) : 0.0;
    };
    state.counters["max_draw_us"] = benchmark::Counter(draws.HeaviestFrameUs());
    state.counters["mean_draw_us"] = benchmark::Counter(per(drawSeconds * 1e6, frames));
    state.counters["fever_mean_draw_us"] = benchmark::Counter(per(feverSeconds * 1e6, feverFrames));
    state.counters["fever_max_draw_us"] = benchmark::Counter(feverMaxUs);
    state.counters["fever_frames"] = benchmark::Counter(static_cast<double>(feverFrames));
    state.counters["allocs_per_draw"] = benchmark::Counter(draws.AllocationsPerQuietFrame());
    state.counters["most_allocs_in_a_draw"] =
        benchmark::Counter(static_cast<double>(draws.MostAllocationsInAFrame()));
    state.counters["pixels_per_draw"] = benchmark::Counter(per(static_cast<double>(pixels), frames));
    state.counters["fever_pixels_per_draw"] =
        benchmark::Counter(per(static_cast<double>(feverPixels), feverFrames));
    // Total time over total pixels, so frames that cover more weigh more: 0.9 s for 3600 frames of
    // 614400 pixels gives about 0.41 ns.
    state.counters["ns_per_pixel"] = benchmark::Counter(per(drawSeconds * 1e9, pixels));
}

}  // namespace

// The arguments are the frame's width and height. One iteration is enough because the function
// repeats the game itself.
BENCHMARK(DrawBlitzGame)->Args({640, 960})->Args({1080, 1920})->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
