// One steady frame of each play layer in its running scene (entered through the scene manager with its
// real files, the challenge window passed with its OK, the board settled): in Blitz the clock runs and
// redraws the time bar's mask every frame and the challenge bar follows the score; in Bomb the bombs
// count down. Time per frame, the heaviest frame and the heap allocations per frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>

#include "AllocationCounter.h"
#include "GameWorld.h"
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
#include "Scenes/PlayScene/CPlayScene.h"
#include "Scenes/PlayScene/PlayBlitzScene/CPlayBlitzCBLayer.h"
#include "Scenes/PlayScene/PlayBombScene/CPlayBombCBLayer.h"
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

// The mode's scene entered, the challenge passed and the game started; null when it did not start.
CPlayLayer* StartGame(const int sceneId, const int playMode, CChallengeCBNode* (*challengeOf)(CPlayLayer*))
{
    SetUpWorld();
    ::srand48(2026);
    CSingleton<CContentManager>::GetSingleton()->m_nPlayMode = playMode;
    CTutorialManager* const tutorials = CSingleton<CTutorialManager>::GetSingleton();
    tutorials->CompleteTutorial(CTutorialManager::eTUTORIAL_ID_PLAY_ITEM, false);
    tutorials->CompleteTutorial(CTutorialManager::eTUTORIAL_ID_PLAY_BOMB, false);
    CSceneManager* const scenes = CSingleton<CSceneManager>::GetSingleton();
    scenes->ChangeScene(sceneId);
    Step(60);  // the fade
    const auto* const scene = dynamic_cast<CPlayScene*>(scenes->m_pCurScene);
    CPlayLayer* const play = scene != nullptr ? scene->GetPlayLayer() : nullptr;
    CChallengeCBNode* const challenge = play != nullptr ? challengeOf(play) : nullptr;
    engine::Node* const window =
        challenge != nullptr ? challenge->childByTag(CChallengeCBNode::eTAG_WINDOW) : nullptr;
    engine::Node* const ok =
        window != nullptr ? window->childByTag(CChallengeCBNode::eTAG_WINDOW_OK) : nullptr;
    if (ok == nullptr) {
        return nullptr;
    }
    static int s_touchId = 0;
    const engine::Point centre =
        ok->convertToWorldSpace({ok->contentSize().width * 0.5f, ok->contentSize().height * 0.5f});
    engine::TouchDispatcher::shared().touchBegan(++s_touchId, centre);
    engine::TouchDispatcher::shared().touchEnded(s_touchId, centre);
    Step(60 * 4);  // the start animation and the landing
    return play->m_bStarted && play->GetPlayBoard() != nullptr ? play : nullptr;
}

void SteadyFrames(benchmark::State& state, CPlayLayer* const play)
{
    if (play == nullptr) {
        state.SkipWithError("the game did not start");
        return;
    }
    long long allocations = 0;
    long long frames = 0;
    double heaviest = 0.0;
    for (auto _ : state) {
        const long long before = bench_support::allocationCount();
        const auto start = std::chrono::steady_clock::now();
        engine::Director::shared().stepFrame(kDt);
        const auto end = std::chrono::steady_clock::now();
        allocations += bench_support::allocationCount() - before;
        heaviest = std::max(heaviest, std::chrono::duration<double, std::micro>(end - start).count());
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(frames));
    state.counters["heaviest_frame_us"] = benchmark::Counter(heaviest);
    state.counters["game_over"] = benchmark::Counter(play->m_bGameOver ? 1.0 : 0.0);
}

void BlitzSteadyFrame(benchmark::State& state)
{
    CPlayLayer* const play = StartGame(CSceneManager::eSCENE_ID_PLAY_BLITZ, CContentManager::ePLAY_MODE_BLITZ,
                                       [](CPlayLayer* layer) {
                                           auto* const blitz = dynamic_cast<CPlayBlitzCBLayer*>(layer);
                                           return blitz != nullptr ? blitz->m_pChallengeNode : nullptr;
                                       });
    SteadyFrames(state, play);
}

void BombSteadyFrame(benchmark::State& state)
{
    CPlayLayer* const play = StartGame(CSceneManager::eSCENE_ID_PLAY_BOMB, CContentManager::ePLAY_MODE_BOMB,
                                       [](CPlayLayer* layer) {
                                           auto* const bomb = dynamic_cast<CPlayBombCBLayer*>(layer);
                                           return bomb != nullptr ? bomb->m_pChallengeNode : nullptr;
                                       });
    SteadyFrames(state, play);
}

}  // namespace

// Ten seconds of each game: the clock and the bombs run, nobody touches the board.
BENCHMARK(BlitzSteadyFrame)->Iterations(600)->Unit(benchmark::kMicrosecond);
BENCHMARK(BombSteadyFrame)->Iterations(600)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
