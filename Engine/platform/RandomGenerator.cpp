/*
 * Steps one 64-bit state by the SplitMix64 method and derives floats and bounded integers from the
 * same sequence.
 */
#include "Engine/platform/RandomGenerator.h"

namespace engine {

std::uint64_t RandomGenerator::next()
{
    m_state += 0x9E3779B97F4A7C15ull;
    std::uint64_t z = m_state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

float RandomGenerator::nextFloat()
{
    // The top 24 bits fit a float exactly, so the largest result is 16777215/16777216, still below
    // 1.
    return static_cast<float>(next() >> 40) * (1.0f / 16777216.0f);
}

float RandomGenerator::nextInRange(const float low, const float high)
{
    return low + (high - low) * nextFloat();
}

std::int32_t RandomGenerator::nextInt(const std::int32_t low, const std::int32_t high)
{
    if (high <= low) {
        return low;
    }
    // Computed in 64 bits because the full int32 range has 2^32 values.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(high) - low) + 1;
    // Rejection keeps every value equally likely: draws in the incomplete
    // last block of 2^64 would favour the small values.
    const std::uint64_t limit = UINT64_MAX - (UINT64_MAX % span + 1) % span;
    // For a span of 6, 2^64 % 6 is 4, so the top four draws are rejected and drawn again.
    std::uint64_t draw = next();
    while (draw > limit) {
        draw = next();
    }
    return static_cast<std::int32_t>(static_cast<std::int64_t>(low) + static_cast<std::int64_t>(draw % span));
}

}  // namespace engine
