/*
 * Holds the latest seed and the current hook, and calls the hook once both are present, whichever
 * came first.
 */
#include "Engine/platform/RandomSeedHook.h"

namespace engine {

namespace {

struct SeedState
{
    RandomSeedHook::Hook hook;
    std::optional<std::uint64_t> seed;
};

SeedState& seedState()
{
    static SeedState* state = new SeedState();
    return *state;
}

}  // namespace

void RandomSeedHook::setHook(Hook hook)
{
    SeedState& state = seedState();
    state.hook = std::move(hook);
    // The seed is kept after delivery, so a replacement hook receives it too.
    if (state.hook && state.seed) {
        state.hook(*state.seed);
    }
}

void RandomSeedHook::provideSeed(const std::uint64_t seed)
{
    SeedState& state = seedState();
    // Stored first, so a hook that asks providedSeed() sees the new value.
    state.seed = seed;
    if (state.hook) {
        state.hook(seed);
    }
}

std::optional<std::uint64_t> RandomSeedHook::providedSeed()
{
    return seedState().seed;
}

}  // namespace engine
