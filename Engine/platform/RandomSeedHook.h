#pragma once

#include <cstdint>
#include <functional>
#include <optional>

namespace engine {

// Carries the random seed the host was given (--seed) to the game, which
// seeds its own sequence from it. The two may come in either order: a seed
// provided before the hook is registered is handed over at registration.
// Game thread only.
class RandomSeedHook
{
public:
    using Hook = std::function<void(std::uint64_t seed)>;

    // Replaces the hook; calls it at once when a seed has been provided.
    static void setHook(Hook hook);
    // Keeps the seed and hands it to the hook, if one is registered.
    static void provideSeed(std::uint64_t seed);
    // The seed provided, if any.
    static std::optional<std::uint64_t> providedSeed();
};

}  // namespace engine
