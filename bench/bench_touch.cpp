// One touch (began, moved, ended) dispatched over 50 to 5,000 single-touch
// layers of a running scene, every one claiming it. Reports the time per
// touch and the heap allocations per touch, which steady play needs to be 0.
#include <benchmark/benchmark.h>

#include "Engine/input/TouchDispatcher.h"
#include "Engine/runtime/Director.h"
#include "Engine/scene/Layer.h"

#include "AllocationCounter.h"

namespace {

using namespace engine;

class ClaimingLayer : public Layer
{
public:
    explicit ClaimingLayer(const int priority) : m_priority(priority) {}
    void registerWithTouchDispatcher() override
    {
        TouchDispatcher::shared().addTargetedHandler(this, this, m_priority, false);
    }
    bool touchBegan(Touch& touch) override
    {
        m_sum += touch.location().x;
        return true;
    }
    void touchMoved(Touch& touch) override { m_sum += touch.location().y; }
    void touchEnded(Touch& touch) override { m_sum -= touch.location().x; }

private:
    int m_priority;
    float m_sum = 0.0f;
};

// One running scene for the whole run; each size replaces its layers.
Scene* runningScene()
{
    static Scene* scene = nullptr;
    if (scene == nullptr) {
        GLView* view = GLView::shared();
        view->setFrameSize({720, 1280});
        view->setDesignResolution({320, 480}, GLView::Fit::ShowAll);
        Director::shared().setGLView(view);
        scene = new Scene();
        Director::shared().runWithScene(scene);
        // Let the scene enter.
        Director::shared().stepFrame(1.0f / 60);
    }
    return scene;
}

void buildLayers(const int handlers)
{
    Scene* scene = runningScene();
    scene->removeAllChildren(true);
    for (int i = 0; i < handlers; ++i) {
        ClaimingLayer* layer = new ClaimingLayer(i % 5);
        scene->addChild(layer);
        layer->release();
        layer->setTouchEnabled(true);
    }
    Director::shared().stepFrame(1.0f / 60);
}

void touchDispatch(benchmark::State& state)
{
    buildLayers(static_cast<int>(state.range(0)));
    GLView* view = GLView::shared();
    // Warm up once so the pools have their size.
    view->handleTouchBegan(1, {100, 300});
    view->handleTouchEnded(1, {100, 300});

    const long long before = bench_support::allocationCount();
    for (auto _ : state) {
        view->handleTouchBegan(1, {100, 300});
        view->handleTouchMoved(1, {110, 320});
        view->handleTouchEnded(1, {120, 340});
    }
    const long long allocations = bench_support::allocationCount() - before;
    state.counters["allocs_per_touch"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
    state.counters["handlers"] = static_cast<double>(state.range(0));
}

}  // namespace

BENCHMARK(touchDispatch)->Arg(50)->Arg(500)->Arg(5000)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
