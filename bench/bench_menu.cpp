// The menu screens: entering the game's menu scene (the file of every layer it registers read, the first
// view applied), opening its friends view with 50 friends, and one frame of scrolling the main menu's
// ranking or the friends list of 200 rows once every cell has been made, with the heaviest frame and the
// heap allocations per scroll frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "Engine/lists/TableView.h"
#include "Engine/runtime/Director.h"
#include "Framework/CGameLayer.h"
#include "Framework/CSceneManager.h"
#include "Framework/CSingleton.h"
#include "Framework/GameClock.h"
#include "GameWorld.h"
#include "MenuScreens.h"
#include "Scenes/MenuScene/CMenuScene.h"
#include "Scenes/MenuScene/FriendsLayer/CFriendsCBLayer.h"
#include "Scenes/MenuScene/MenuLayer/CMenuCBLayer.h"
#include "Scenes/MenuScene/Tables/CFriendsTableLayer.h"
#include "Scenes/MenuScene/Tables/CRankTableLayer.h"
#include "Services/CSocialManager.h"
#include "Services/CTourManager.h"
#include "Services/CUserDataManager.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

using bench_support::NewMenuScene;

// A social player with today's coins taken and the log-in reward had: no popup over the menu.
void SetUpWorld()
{
    if (!bench_support::SetUpGameWorld()) {
        return;
    }
    bench_support::SetUpSocialPlayer();
}

// One frame of scrolling the list up and down, with the heaviest frame and the allocations per frame.
void ScrollListFrames(benchmark::State& state, CGameTableLayer& list)
{
    bench_support::ListScroll scroll(*static_cast<engine::TableView*>(list.childAt(0)));
    scroll.PassDown([] {});
    long long frames = 0;
    const long long allocationsBefore = bench_support::allocationCount();
    double heaviestMicroseconds = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        scroll.OneFrame();
        const std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
        heaviestMicroseconds = std::max(heaviestMicroseconds, took.count());
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        frames > 0 ? static_cast<double>(bench_support::allocationCount() - allocationsBefore) / frames : 0.0;
    state.counters["heaviest_frame_us"] = benchmark::Counter(heaviestMicroseconds);
}

// The menu scene running, its first view shown.
CMenuScene* RunMenuScene()
{
    CMenuScene* const scene = NewMenuScene();
    engine::Director::shared().runWithScene(scene);
    scene->release();
    engine::Director::shared().stepFrame(kDt);
    return scene;
}

void EnterMenuScene(benchmark::State& state)
{
    SetUpWorld();
    for (auto _ : state) {
        CMenuScene* const scene = NewMenuScene();
        scene->onEnter();
        state.PauseTiming();
        scene->onExit();
        CSingleton<CSceneManager>::GetSingleton()->m_pCurScene = nullptr;
        scene->release();
        state.ResumeTiming();
    }
}

void ScrollRankingFrame(benchmark::State& state)
{
    SetUpWorld();
    CUserDataManager* const user = CSingleton<CUserDataManager>::GetSingleton();
    // 199 friends and the player: the main menu's list has a row for each and the invitation row.
    for (int i = 0; i < 199; ++i) {
        CUserDataManager::stUserInfo info;
        info.strFBID = "f" + std::to_string(i);
        info.strName = "Friend " + std::to_string(i);
        info.nTotal = i % 7 == 3 ? -1 : 100000 - 37 * i;
        user->AddPlayFriendInfo(info);
    }
    CMenuScene* const scene = RunMenuScene();
    auto* const menu = dynamic_cast<CMenuCBLayer*>(scene->GetLayer(CMenuScene::eLAYER_TAG_MENU));
    CRankTableLayer* const list = menu != nullptr ? menu->GetTableLayer() : nullptr;
    if (list == nullptr) {
        state.SkipWithError("the main menu shows no ranking");
        return;
    }
    state.counters["rows"] = static_cast<double>(user->m_listRank.size() + 1);
    ScrollListFrames(state, *list);
}

// Friends who do not play, as the social hub lists them.
void AddFriendsWhoDoNotPlay(const int count)
{
    CUserDataManager* const user = CSingleton<CUserDataManager>::GetSingleton();
    for (int i = static_cast<int>(user->m_listFriend.size()); i < count; ++i) {
        CUserDataManager::stUserInfo info;
        info.strFBID = "n" + std::to_string(i);
        info.strName = "Friend " + std::to_string(i);
        user->AddFriendInfo(info);
    }
}

void OpenFriendsView(benchmark::State& state)
{
    SetUpWorld();
    AddFriendsWhoDoNotPlay(50);
    CMenuScene* const scene = RunMenuScene();
    for (auto _ : state) {
        scene->ViewLayer(CMenuScene::eVIEW_ID_FRIENDS, true);
        state.PauseTiming();
        scene->ViewBeforeLayer();
        state.ResumeTiming();
    }
}

// The caption row and 199 friends who do not play.
void ScrollFriendsFrame(benchmark::State& state)
{
    SetUpWorld();
    AddFriendsWhoDoNotPlay(199);
    CMenuScene* const scene = RunMenuScene();
    scene->ViewLayer(CMenuScene::eVIEW_ID_FRIENDS, true);
    auto* const friends = dynamic_cast<CFriendsCBLayer*>(scene->GetLayer(CMenuScene::eLAYER_TAG_FRIENDS));
    CFriendsTableLayer* const list = friends != nullptr ? friends->GetTableLayer() : nullptr;
    if (list == nullptr) {
        state.SkipWithError("the friends view shows no list");
        return;
    }
    ScrollListFrames(state, *list);
}

}  // namespace

BENCHMARK(EnterMenuScene)->Unit(benchmark::kMicrosecond);
BENCHMARK(ScrollRankingFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(OpenFriendsView)->Unit(benchmark::kMicrosecond);
BENCHMARK(ScrollFriendsFrame)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
