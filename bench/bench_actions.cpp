// One frame step (scheduler tick, action update, autorelease drain) of a
// scene of 1,000 nodes, each running a repeated sequence of two moves.
// Reports the time per frame and the heap allocations per steady frame,
// which should be 0: nothing on the per-frame path allocates.

#include <benchmark/benchmark.h>

#include "Engine/actions/Actions.h"
#include "Engine/base/RefCounted.h"
#include "Engine/runtime/Scheduler.h"
#include "Engine/scene/Node.h"

#include "AllocationCounter.h"

// ---------------------------------------------------------------- the scene

namespace {

using namespace engine;

constexpr int kGroups = 10;
constexpr int kNodesPerGroup = 100;
constexpr float kFrameSeconds = 1.0f / 60;

void stepFrame()
{
    Scheduler::shared().tick(kFrameSeconds);
    ActionManager::shared().update(kFrameSeconds);
    AutoreleasePool::shared().drain();
}

// A running root with ten groups of a hundred moving nodes; each group also
// has a per-frame callback, as layers do.
Node* buildScene(float* sink)
{
    Node* root = new Node();
    for (int g = 0; g < kGroups; ++g) {
        Node* group = Node::create();
        root->addChild(group);
        group->schedule("update", [group, sink](float) { *sink += group->position().x; });
        for (int n = 0; n < kNodesPerGroup; ++n) {
            Node* node = Node::create();
            node->setPosition(static_cast<float>(n), static_cast<float>(g));
            group->addChild(node);
            const float seconds = 0.2f + 0.01f * static_cast<float>(n % 7);
            node->runAction(RepeatForever::create(
                Sequence::create({MoveBy::create(seconds, {10, 5}), MoveBy::create(seconds, {-10, -5})})));
        }
    }
    root->onEnter();
    AutoreleasePool::shared().drain();
    return root;
}

void FrameStepOfThousandMovingNodes(benchmark::State& state)
{
    float sink = 0.0f;
    Node* root = buildScene(&sink);
    // Let every sequence go round a few times first: steady play.
    for (int i = 0; i < 120; ++i) {
        stepFrame();
    }
    const long long before = bench_support::allocationCount();
    for (auto _ : state) {
        stepFrame();
    }
    const long long allocations = bench_support::allocationCount() - before;
    benchmark::DoNotOptimize(sink);
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    state.counters["nodes"] = kGroups * kNodesPerGroup;
    root->onExit();
    root->cleanup();
    root->release();
}

}  // namespace

BENCHMARK(FrameStepOfThousandMovingNodes)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
