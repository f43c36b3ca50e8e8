#pragma once

#include <cstdint>

namespace engine {

// The particle systems' own generator (xorshift64*), so that effects never
// draw from, or disturb, the game's random sequence. Same seed, same
// sequence, on every platform.
class ParticleRandom
{
public:
    static constexpr std::uint64_t kDefaultSeed = 0x5eed5eed5eed5eedULL;

    explicit ParticleRandom(std::uint64_t seed = kDefaultSeed) { reseed(seed); }

    // Any seed is fine, 0 included.
    void reseed(std::uint64_t seed);
    std::uint64_t nextBits();
    // Uniform in [-1, 1).
    float minusOneToOne();

private:
    std::uint64_t m_state = 1;  // never 0
};

}  // namespace engine
