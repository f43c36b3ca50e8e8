// One touch (began, moved, ended) dispatched over 50 single-touch layers of
// a running scene, every one claiming it. Reports the time per touch and
// the heap allocations per touch, which steady play needs to be 0.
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

void buildScene(const int handlers)
{
    GLView* view = GLView::shared();
    view->setFrameSize({720, 1280});
    view->setDesignResolution({320, 480}, GLView::Fit::ShowAll);
    Director::shared().setGLView(view);
    Scene* scene = new Scene();
    Director::shared().runWithScene(scene);
    scene->release();
    for (int i = 0; i < handlers; ++i) {
        ClaimingLayer* layer = new ClaimingLayer(i % 5);
        scene->addChild(layer);
        layer->release();
        layer->setTouchEnabled(true);
    }
}

void touchDispatch(benchmark::State& state)
{
    static bool built = false;
    if (!built) {
        buildScene(static_cast<int>(state.range(0)));
        built = true;
    }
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
    state.counters["touches"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(touchDispatch)->Arg(50);
BENCHMARK_MAIN();
