// Allocations of the frames of play, counted from the first game of a process on: a fresh process
// first plays a Blitz game of the longest chains the board offers, then one game of each of ten seeds
// never played before in it, each with chains of 3 to 8 blocks (a drag every 12 frames through the
// touch dispatch), then the same for Bomb. Nothing is warmed up: the pools are sized when the play scene
// is built, so every frame of play should allocate nothing. Reported per game: the allocations per
// frame of play and the most in one frame, and for all games together the frames of play that
// allocated at all. The frames from the challenge window's OK to the end of the start animation and the
// result step lie outside play and are not counted.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "Board/CBlock.h"
#include "Board/CPlayBoard.h"
#include "Board/CPlayBoardRule.h"
#include "Engine/input/TouchDispatcher.h"
#include "Engine/platform/FileUtils.h"
#include "Engine/runtime/Director.h"
#include "Engine/widgets/ControlButton.h"
#include "Framework/CSceneManager.h"
#include "Framework/CSingleton.h"
#include "GameWorld.h"
#include "Scenes/PlayScene/CChallengeCBNode.h"
#include "Scenes/PlayScene/CPlayLayer.h"
#include "Scenes/PlayScene/CPlayScene.h"
#include "Scenes/PlayScene/PlayBlitzScene/CPlayBlitzCBLayer.h"
#include "Scenes/PlayScene/PlayBombScene/CPlayBombCBLayer.h"
#include "Services/CContentManager.h"
#include "Services/CSocialManager.h"
#include "Services/CTutorialManager.h"
#include "Services/CUserDataManager.h"
#include "board/support/TestPlayer.h"

namespace {

constexpr float kDt = bench_support::kFrameSeconds;
constexpr int kMoveEveryFrames = 12;
constexpr int kFrameLimit = 60 * 120;  // a Bomb game that outlives it is ended there
constexpr long kFreshSeeds[] = {101, 202, 303, 404, 505, 606, 707, 808, 909, 1010};
constexpr std::size_t kLongestChain = 56;

using bench_support::ChangeSceneAndWait;
using bench_support::Drag;
using bench_support::StepFrames;

void SetUpPlayer()
{
    bench_support::SetUpGuest("qvx-bench-play-seeds");
    CTutorialManager* const tutorials = CSingleton<CTutorialManager>::GetSingleton();
    tutorials->CompleteTutorial(CTutorialManager::eTUTORIAL_ID_PLAY_ITEM, false);
    tutorials->CompleteTutorial(CTutorialManager::eTUTORIAL_ID_PLAY_BOMB, false);
}

struct Mode
{
    int sceneId;
    int playMode;
};

constexpr Mode kBlitz{CSceneManager::eSCENE_ID_PLAY_BLITZ, CContentManager::ePLAY_MODE_BLITZ};
constexpr Mode kBomb{CSceneManager::eSCENE_ID_PLAY_BOMB, CContentManager::ePLAY_MODE_BOMB};

CChallengeCBNode* ChallengeOf(CPlayLayer* const play)
{
    if (auto* const blitz = dynamic_cast<CPlayBlitzCBLayer*>(play)) {
        return blitz->m_pChallengeNode;
    }
    if (auto* const bomb = dynamic_cast<CPlayBombCBLayer*>(play)) {
        return bomb->m_pChallengeNode;
    }
    return nullptr;
}

struct Game
{
    bool played = false;
    long long playFrames = 0;
    long long allocations = 0;
    long long allocatingFrames = 0;
    long long most = 0;
};

// One game of the mode from the menu: the scene built, the challenge window's OK pressed, then a drag
// every 12 frames until the game ends; only the frames of play are counted.
Game PlayOneGame(const Mode mode, const long seed, const std::size_t longestChain)
{
    Game game;
    CSingleton<CContentManager>::GetSingleton()->m_nPlayMode = mode.playMode;
    ChangeSceneAndWait(CSceneManager::eSCENE_ID_MENU);
    ChangeSceneAndWait(mode.sceneId);
    StepFrames(60);  // the challenge timeline shows the window
    const auto* const scene = dynamic_cast<CPlayScene*>(CSingleton<CSceneManager>::GetSingleton()->m_pCurScene);
    CPlayLayer* const play = scene != nullptr ? scene->GetPlayLayer() : nullptr;
    CChallengeCBNode* const challenge = play != nullptr ? ChallengeOf(play) : nullptr;
    engine::Node* const window =
        challenge != nullptr ? challenge->childByTag(CChallengeCBNode::eTAG_WINDOW) : nullptr;
    engine::Node* const ok = window != nullptr ? window->childByTag(CChallengeCBNode::eTAG_WINDOW_OK) : nullptr;
    if (ok == nullptr) {
        return game;
    }
    board_test::TestPlayer player([play] { return play->GetPlayBoard(); }, {});
    ::srand48(seed);
    Drag({ok->convertToWorldSpace({ok->contentSize().width * 0.5f, ok->contentSize().height * 0.5f})});
    for (int frame = 0; frame < kFrameLimit && scene->m_nCurViewID != CPlayScene::eVIEW_ID_GAMEOVER; ++frame) {
        std::vector<engine::Point> points;
        if (frame % kMoveEveryFrames == 0 && play->m_bInputEnable && play->m_bStarted) {
            for (const CBlock* const block : player.AnyPath(3, longestChain)) {
                points.push_back(player.CellInWorld(block->GetRow(), block->GetColumn()));
            }
        }
        const bool playing = play->m_bStarted && !play->m_bGameOver;
        const long long before = bench_support::allocationCount();
        Drag(points);
        engine::Director::shared().stepFrame(kDt);
        const long long made = bench_support::allocationCount() - before;
        if (playing) {
            ++game.playFrames;
            game.allocations += made;
            game.allocatingFrames += made > 0 ? 1 : 0;
            game.most = std::max(game.most, made);
        }
    }
    game.played = game.playFrames > 0;
    return game;
}

void Report(benchmark::State& state, const std::string& name, const Game& game)
{
    state.counters[name + "_allocs_per_frame"] = benchmark::Counter(
        game.playFrames == 0 ? 0.0 : static_cast<double>(game.allocations) / static_cast<double>(game.playFrames));
    state.counters[name + "_most_in_a_frame"] = benchmark::Counter(static_cast<double>(game.most));
}

void FreshGames(benchmark::State& state, const Mode mode, const char* const prefix)
{
    SetUpPlayer();
    long long allocatingFrames = 0;
    long long playFrames = 0;
    long long allocations = 0;
    long long most = 0;
    for (auto _ : state) {
        std::vector<std::pair<std::string, Game>> games;
        games.emplace_back("longest", PlayOneGame(mode, 1, kLongestChain));
        for (const long seed : kFreshSeeds) {
            games.emplace_back("seed" + std::to_string(seed), PlayOneGame(mode, seed, 8));
        }
        for (const auto& [name, game] : games) {
            if (!game.played) {
                state.SkipWithError("a game did not start");
                return;
            }
            Report(state, std::string(prefix) + "_" + name, game);
            allocatingFrames += game.allocatingFrames;
            playFrames += game.playFrames;
            allocations += game.allocations;
            most = std::max(most, game.most);
        }
    }
    state.counters["allocs_per_play_frame"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(std::max(playFrames, 1LL)));
    state.counters["allocating_play_frames"] = benchmark::Counter(static_cast<double>(allocatingFrames));
    state.counters["play_frames"] = benchmark::Counter(static_cast<double>(playFrames));
    state.counters["most_allocs_in_a_frame"] = benchmark::Counter(static_cast<double>(most));
}

void BlitzFreshGames(benchmark::State& state)
{
    FreshGames(state, kBlitz, "blitz");
}

void BombFreshGames(benchmark::State& state)
{
    FreshGames(state, kBomb, "bomb");
}

}  // namespace

// Blitz first, so its longest chains meet pools no game has touched.
BENCHMARK(BlitzFreshGames)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BombFreshGames)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
