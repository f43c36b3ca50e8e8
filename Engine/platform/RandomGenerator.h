#pragma once

#include <cstdint>

namespace engine {

// The engine's own random numbers (particles and the like): SplitMix64,
// seeded explicitly. The C library's generators (rand, random, the 48-bit
// family) belong to the game's sequence; the engine never calls them, so
// engine work never shifts the game's numbers.
class RandomGenerator
{
public:
    explicit RandomGenerator(const std::uint64_t seed = 0) : m_state(seed) {}

    void seed(const std::uint64_t seed) { m_state = seed; }

    std::uint64_t next();
    // Uniform in [0, 1), 24 bits of the draw.
    float nextFloat();
    // Uniform in [-1, 1).
    float nextSigned() { return nextFloat() * 2.0f - 1.0f; }
    // Uniform in [low, high).
    float nextInRange(float low, float high);
    // Uniform in [low, high], both included; unbiased. low when high < low.
    std::int32_t nextInt(std::int32_t low, std::int32_t high);

private:
    std::uint64_t m_state = 0;
};

}  // namespace engine
