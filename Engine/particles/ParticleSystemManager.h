#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Engine/particles/ParticleRandom.h"

namespace engine {

class ParticleSystem;

// Steps every particle system in the frame's particle phase.
//
// Created on first use (the first system made), it adds its step to the
// director's Particles frame hooks. A system joins when it is constructed and
// leaves when it is destroyed, so a dead system is never stepped. A step
// walks the systems that existed when it began, in the order they were made,
// skipping those outside the running scene; each is kept alive while it
// steps, and a system destroyed during the step (one that removed itself,
// or went with it) is skipped.
class ParticleSystemManager
{
public:
    static ParticleSystemManager& shared();

    void step(float dt);
    std::size_t systemCount() const;
    // Room for this many systems at once (the dead ones of a step count until its end), so making
    // that many allocates nothing here.
    void reserve(std::size_t systems) { m_systems.reserve(systems); }

    // Each new system's generator is seeded from this sequence; reseed it to
    // replay a run's effects.
    void setSeed(std::uint64_t seed) { m_seeds.reseed(seed); }
    std::uint64_t nextSystemSeed() { return m_seeds.nextBits(); }

private:
    friend class ParticleSystem;
    ParticleSystemManager();
    void add(ParticleSystem* system);
    void remove(ParticleSystem* system);

    std::vector<ParticleSystem*> m_systems;  // borrowed: each system leaves in its destructor
    bool m_stepping = false;
    ParticleRandom m_seeds;
};

}  // namespace engine
