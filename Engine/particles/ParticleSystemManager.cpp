/*
 * Advances the registered particle systems from a per-frame hook, walking a plain vector of
 * borrowed pointers. Changes made while the walk runs leave its indices intact: additions go to
 * the end, removals only blank their slot, and the blanks are swept out once the walk is over.
 */
#include "Engine/particles/ParticleSystemManager.h"

#include <algorithm>

#include "Engine/base/RefCounted.h"
#include "Engine/particles/ParticleSystem.h"
#include "Engine/runtime/Director.h"

namespace engine {

ParticleSystemManager& ParticleSystemManager::shared()
{
    // Never deleted, so it stays valid for systems destroyed as late as static destruction.
    static ParticleSystemManager* manager = new ParticleSystemManager();
    return *manager;
}

ParticleSystemManager::ParticleSystemManager()
{
    m_systems.reserve(256);
    Director::shared().addFrameHook(FramePhase::Particles, [](const float dt) { shared().step(dt); });
}

void ParticleSystemManager::step(const float dt)
{
    if (m_stepping) {
        return;
    }
    m_stepping = true;
    // Systems made during the step first advance in the next frame.
    const std::size_t count = m_systems.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Fetched by index each time, because an add() during the step may reallocate the vector.
        ParticleSystem* system = m_systems[i];
        if (system == nullptr || !system->isRunning()) {
            continue;
        }
        const ScopedRetain keep(system);
        system->advance(dt);
    }
    m_stepping = false;
    std::erase(m_systems, nullptr);
}

std::size_t ParticleSystemManager::systemCount() const
{
    // Blanked slots are left out, so the count is also right in the middle of a step.
    return static_cast<std::size_t>(std::count_if(m_systems.begin(), m_systems.end(),
                                                  [](const ParticleSystem* s) { return s != nullptr; }));
}

void ParticleSystemManager::add(ParticleSystem* system)
{
    m_systems.push_back(system);
}

void ParticleSystemManager::remove(ParticleSystem* system)
{
    const auto it = std::find(m_systems.begin(), m_systems.end(), system);
    if (it == m_systems.end()) {
        return;
    }
    if (m_stepping) {
        *it = nullptr;  // the step's walk keeps its indices
    } else {
        m_systems.erase(it);
    }
}

}  // namespace engine
