// The action manager's cost against the number of nodes running actions (1,000 to 200,000, each
// running a repeated sequence of two moves under a running root, in groups of a hundred with a per-frame
// callback each, as layers have):
//  - FrameStepOfMovingNodes: one frame step (scheduler tick, action update, autorelease drain); the time
//    per frame and the heap allocations per steady frame, which should be 0.
//  - SetUpAndTearDown: making the nodes and running their actions, then removing them all with cleanup
//    and the frame after; each the cheapest of a few repeats. Both should grow linearly with the nodes.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <limits>

#include "Engine/actions/Actions.h"
#include "Engine/base/RefCounted.h"
#include "Engine/runtime/Scheduler.h"
#include "Engine/scene/Node.h"

#include "AllocationCounter.h"

namespace {

using namespace engine;
using Clock = std::chrono::steady_clock;

constexpr int kNodesPerGroup = 100;
constexpr float kFrameSeconds = 1.0f / 60;

void stepFrame()
{
    Scheduler::shared().tick(kFrameSeconds);
    ActionManager::shared().update(kFrameSeconds);
    AutoreleasePool::shared().drain();
}

// A running root; the nodes come in under it.
Node* makeRoot()
{
    Node* root = new Node();
    root->onEnter();
    return root;
}

void addMovingNodes(Node* root, const int nodes, float* sink)
{
    for (int g = 0; g * kNodesPerGroup < nodes; ++g) {
        Node* group = Node::create();
        root->addChild(group);
        group->schedule("update", [group, sink](float) { *sink += group->position().x; });
        for (int n = 0; n < kNodesPerGroup && g * kNodesPerGroup + n < nodes; ++n) {
            Node* node = Node::create();
            node->setPosition(static_cast<float>(n), static_cast<float>(g));
            group->addChild(node);
            const float seconds = 0.2f + 0.01f * static_cast<float>(n % 7);
            node->runAction(RepeatForever::create(
                Sequence::create({MoveBy::create(seconds, {10, 5}), MoveBy::create(seconds, {-10, -5})})));
        }
    }
    AutoreleasePool::shared().drain();
}

void releaseRoot(Node* root)
{
    root->onExit();
    root->cleanup();
    root->release();
    stepFrame();
}

double Milliseconds(const Clock::duration duration)
{
    return std::chrono::duration<double, std::milli>(duration).count();
}

void FrameStepOfMovingNodes(benchmark::State& state)
{
    const int nodes = static_cast<int>(state.range(0));
    float sink = 0.0f;
    Node* root = makeRoot();
    addMovingNodes(root, nodes, &sink);
    // Let every sequence go round a few times first: steady play.
    for (int i = 0; i < 60; ++i) {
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
    state.counters["nodes"] = nodes;
    releaseRoot(root);
}

void SetUpAndTearDown(benchmark::State& state)
{
    const int nodes = static_cast<int>(state.range(0));
    const int repeats = nodes <= 20000 ? 5 : 3;
    double setUpMs = std::numeric_limits<double>::infinity();
    double tearDownMs = std::numeric_limits<double>::infinity();
    float sink = 0.0f;
    for (auto _ : state) {
        for (int r = 0; r < repeats; ++r) {
            Node* root = makeRoot();
            const Clock::time_point start = Clock::now();
            addMovingNodes(root, nodes, &sink);
            stepFrame();
            const Clock::time_point built = Clock::now();
            root->removeAllChildren(true);
            stepFrame();
            const Clock::time_point gone = Clock::now();
            setUpMs = std::min(setUpMs, Milliseconds(built - start));
            tearDownMs = std::min(tearDownMs, Milliseconds(gone - built));
            releaseRoot(root);
        }
    }
    benchmark::DoNotOptimize(sink);
    state.counters["nodes"] = nodes;
    state.counters["set_up_ms"] = setUpMs;
    state.counters["tear_down_ms"] = tearDownMs;
}

}  // namespace

BENCHMARK(FrameStepOfMovingNodes)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(20000)
    ->Arg(100000)
    ->Arg(200000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(SetUpAndTearDown)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(20000)
    ->Arg(100000)
    ->Arg(200000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
