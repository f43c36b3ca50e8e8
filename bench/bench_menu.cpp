// The menu screens: entering the layers of the menus, mode select, item set-up and the top bar (each read
// from its file, the first view applied), and one frame of scrolling a 200-row ranking once every cell has
// been made, with the heaviest frame and the heap allocations per scroll frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "GameWorld.h"
#include "Engine/lists/TableView.h"
#include "Engine/platform/AudioEngine.h"
#include "Engine/platform/FileUtils.h"
#include "Engine/runtime/Director.h"
#include "Engine/scene/Layer.h"
#include "Engine/scenefile/NodeLoaderLibrary.h"
#include "Framework/CGameLayer.h"
#include "Framework/CGameScene.h"
#include "Framework/CSceneManager.h"
#include "Framework/CSingleton.h"
#include "Framework/CSoundManager.h"
#include "Framework/CSpriteManager.h"
#include "Framework/CTextManager.h"
#include "Framework/SpriteTable.h"
#include "Scenes/MenuScene/GameSelectLayer/CGameSelectCBLayer.h"
#include "Scenes/MenuScene/GuestMenuLayer/CGuestMenuCBLayer.h"
#include "Scenes/MenuScene/ItemSetLayer/CItemSetCBLayer.h"
#include "Scenes/MenuScene/MenuLayer/CMenuCBLayer.h"
#include "Scenes/MenuScene/Tables/CRankTableLayer.h"
#include "Scenes/TopInfoLayer/CTopInfoCBLayer.h"
#include "Services/CSocialManager.h"
#include "Services/CTourManager.h"
#include "Services/CUserDataManager.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

void SetUpWorld()
{
    if (!bench_support::SetUpGameWorld()) {
        return;
    }
    CSpriteManager* const sprites = CSingleton<CSpriteManager>::GetSingleton();
    for (const char* const sheet : {"Menu", "ItemIcon", "TopInfo"}) {
        sprites->CreateSpriteFrames(sheet, false);
    }
    CSingleton<CSocialManager>::GetSingleton()->m_nSocialType = eSOCIAL_TYPE_FACEBOOK;
    CSingleton<CTourManager>::GetSingleton()->SetTourLeftTime(86400);
}

// The menu scene's screen layers of this issue, as the menu scene builds them.
class MenuLayers : public CGameScene
{
public:
    template <typename Loader>
    void Build(const char* className, const char* file, const int zOrder, const int tag)
    {
        engine::NodeLoaderLibrary* const library = engine::NodeLoaderLibrary::createWithDefaults();
        auto* const loader = new Loader();
        library->registerLoader(className, loader);
        loader->release();
        CreateNode(library, file, zOrder, tag, false);
    }
    void onEnterImpl() override
    {
        Build<CGuestMenuCBLayerLoader>("CGuestMenuCBLayer", "GuestMenu.ccbi", 10, 7);
        Build<CMenuCBLayerLoader>("CMenuCBLayer", "Menu.ccbi", 10, 6);
        Build<CItemSetCBLayerLoader>("CItemSetCBLayer", "ItemSet.ccbi", 10, 2);
        Build<CTopInfoCBLayerLoader>("CTopInfoCBLayer", "TopInfo.ccbi", 20, 3);
        Build<CGameSelectCBLayerLoader>("CGameSelectCBLayer", "GameSelect.ccbi", 0, 13);
    }
    void ViewLayerImpl(const int viewId) override
    {
        for (const int tag : {3, 7, 6, 2, 13}) {
            if (CGameLayer* const layer = GetLayer(tag)) {
                layer->SetEnable(tag == 3 || (viewId == 4 && tag == 6));
            }
        }
    }
};

void EnterMenuLayers(benchmark::State& state)
{
    SetUpWorld();
    for (auto _ : state) {
        auto* const scene = new MenuLayers();
        scene->init();
        scene->onEnter();
        scene->ViewLayer(4, true);
        state.PauseTiming();
        scene->onExit();
        scene->release();
        state.ResumeTiming();
    }
}

void ScrollRankingFrame(benchmark::State& state)
{
    SetUpWorld();
    CUserDataManager* const user = CSingleton<CUserDataManager>::GetSingleton();
    static std::vector<std::unique_ptr<CUserDataManager::stUserInfo>> s_friends;
    user->m_listRank.clear();
    for (int i = 0; i < 199; ++i) {
        auto info = std::make_unique<CUserDataManager::stUserInfo>();
        info->strFBID = "f" + std::to_string(i);
        info->strName = "Friend " + std::to_string(i);
        info->nRank = i + 1;
        info->nTotal = i % 7 == 3 ? -1 : 100000 - 37 * i;
        user->m_listRank.push_back(info.get());
        s_friends.push_back(std::move(info));
    }
    engine::Scene* const scene = engine::Scene::create();
    engine::Director::shared().runWithScene(scene);
    CRankTableLayer* const list = CRankTableLayer::create();
    scene->addChild(list);
    list->CreateTableView(200, {14, 112}, {293, 250}, {293, 50}, engine::ScrollDirection::Vertical);
    auto* const table = static_cast<engine::TableView*>(list->childAt(0));
    const float top = table->minContentOffset().y;
    const float bottom = table->maxContentOffset().y;
    // One pass down and back makes every cell the list will ever need.
    float y = top;
    float step = 7.0f;
    const auto scrollOneFrame = [&] {
        y += step;
        if (y > bottom || y < top) {
            step = -step;
            y = std::clamp(y, top, bottom);
        }
        table->setContentOffset({0, y});
        engine::Director::shared().stepFrame(kDt);
    };
    while (y + step <= bottom) {
        scrollOneFrame();
    }
    step = -step;
    long long frames = 0;
    const long long allocationsBefore = bench_support::allocationCount();
    double heaviestMicroseconds = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        scrollOneFrame();
        const std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
        heaviestMicroseconds = std::max(heaviestMicroseconds, took.count());
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        frames > 0 ? static_cast<double>(bench_support::allocationCount() - allocationsBefore) / frames : 0.0;
    state.counters["heaviest_frame_us"] = benchmark::Counter(heaviestMicroseconds);
}

}  // namespace

BENCHMARK(EnterMenuLayers)->Unit(benchmark::kMicrosecond);
BENCHMARK(ScrollRankingFrame)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
