// The cost of recording the draws of the node kinds that draw many quads, once warm (the context's
// command vector grown to a frame's draws):
//  - ParticleFrame: one frame of the game's fever effect (its description from Resources/Particles,
//    stepped at 60 Hz in a running root) and the visit that records one quad per live particle; the
//    particles drawn, the time per frame and the heap allocations per frame, which should be 0.
//  - BitmapLabelFrame: the visit of a bitmap-font label of 64 glyphs in the game's font; the same
//    counters.

#include <benchmark/benchmark.h>

#include <string>

#include "Engine/base/RefCounted.h"
#include "Engine/graphics/DrawContext.h"
#include "Engine/particles/ParticleSystem.h"
#include "Engine/particles/ParticleSystemManager.h"
#include "Engine/scene/Layer.h"
#include "Engine/scene/Node.h"
#include "Engine/text/BitmapFontCache.h"
#include "Engine/text/BitmapFontLabel.h"

#include "AllocationCounter.h"

namespace {

using namespace engine;

constexpr float kFrameSeconds = 1.0f / 60;
const std::string kResources = std::string(QVX_SOURCE_DIR) + "/Resources/";

// The heap allocations since `allocationsBefore` and the draws recorded, each per timed frame.
void ReportPerFrame(benchmark::State& state, const long long allocationsBefore, const double drawn)
{
    const long long allocations = bench_support::allocationCount() - allocationsBefore;
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    state.counters["draws_per_frame"] = benchmark::Counter(drawn, benchmark::Counter::kAvgIterations);
}

void ParticleFrame(benchmark::State& state)
{
    Node* const root = new Node();
    root->onEnter();
    ParticleSystem* const fever = ParticleSystem::createFromFile(kResources + "Particles/EF_Fever_1.plist");
    if (fever == nullptr) {
        state.SkipWithError("no fever description");
        return;
    }
    fever->setPosition(320, 480);
    root->addChild(fever);
    ColorLayer* const dim = ColorLayer::create({0, 0, 0, 128}, {640, 960});
    root->addChild(dim, -1);
    AutoreleasePool::shared().drain();

    DrawContext context;
    // Warm: the effect reaches its steady count and the context its steady room.
    for (int i = 0; i < 120; ++i) {
        ParticleSystemManager::shared().step(kFrameSeconds);
        context.clearCommands();
        root->visit(context);
    }
    const long long before = bench_support::allocationCount();
    double drawn = 0.0;
    for (auto _ : state) {
        ParticleSystemManager::shared().step(kFrameSeconds);
        context.clearCommands();
        root->visit(context);
        drawn += static_cast<double>(context.commands().size());
    }
    ReportPerFrame(state, before, drawn);
    context.clearCommands();
    root->onExit();
    root->cleanup();
    root->release();
    AutoreleasePool::shared().drain();
}

void BitmapLabelFrame(benchmark::State& state)
{
    BitmapFontLabel* const label =
        BitmapFontLabel::create(std::string(64, '7'), kResources + "iphone/Font_Godo.fnt");
    if (label == nullptr) {
        state.SkipWithError("no font");
        return;
    }
    label->retain();
    AutoreleasePool::shared().drain();
    DrawContext context;
    label->visit(context);  // the page picture is asked for here, once
    const long long before = bench_support::allocationCount();
    double drawn = 0.0;
    for (auto _ : state) {
        context.clearCommands();
        label->visit(context);
        drawn += static_cast<double>(context.commands().size());
    }
    ReportPerFrame(state, before, drawn);
    context.clearCommands();
    label->release();
    BitmapFontCache::shared().removeAll();
}

}  // namespace

BENCHMARK(ParticleFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BitmapLabelFrame)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
