#include "Engine/particles/ParticleRandom.h"

namespace engine {

void ParticleRandom::reseed(const std::uint64_t seed)
{
    // One splitmix64 step spreads nearby seeds apart; xorshift needs a state
    // other than 0.
    std::uint64_t z = seed + 0x9e3779b97f4a7c15ULL;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    z ^= z >> 31;
    m_state = z != 0 ? z : 0x2545f4914f6cdd1dULL;
}

std::uint64_t ParticleRandom::nextBits()
{
    m_state ^= m_state >> 12;
    m_state ^= m_state << 25;
    m_state ^= m_state >> 27;
    return m_state * 0x2545f4914f6cdd1dULL;
}

float ParticleRandom::minusOneToOne()
{
    // The top 24 bits give an exact float in [0, 1).
    const float unit = static_cast<float>(nextBits() >> 40) * (1.0f / 16777216.0f);
    return unit * 2.0f - 1.0f;
}

}  // namespace engine
