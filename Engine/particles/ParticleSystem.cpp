#include "Engine/particles/ParticleSystem.h"

#include <algorithm>

#include "Engine/data/DataDictionary.h"
#include "Engine/data/PropertyList.h"
#include "Engine/particles/ParticleDescription.h"
#include "Engine/particles/ParticleSystemManager.h"

namespace engine {

namespace {

const std::string kNoName;

}  // namespace

ParticleSystem* ParticleSystem::create(const DataDictionary* description, const std::string& descriptionPath)
{
    ParticleSystem* system = new ParticleSystem();
    if (!system->initWithDictionary(description, descriptionPath)) {
        delete system;
        return nullptr;
    }
    system->autorelease();
    return system;
}

ParticleSystem* ParticleSystem::createFromFile(const std::string& descriptionPath)
{
    DataDictionary* description = readPropertyListFile(descriptionPath);
    if (description == nullptr) {
        return nullptr;
    }
    ParticleSystem* system = create(description, descriptionPath);
    description->release();
    return system;
}

ParticleSystem* ParticleSystem::create(ParticleDescription* description)
{
    if (description == nullptr) {
        return nullptr;
    }
    ParticleSystem* system = nullptr;
    if (!description->m_spares.empty()) {
        system = description->m_spares.back();
        description->m_spares.pop_back();
        system->revive();
        // As the constructor does for a new one: the next seed, then the
        // back of the manager's order.
        system->m_random.reseed(ParticleSystemManager::shared().nextSystemSeed());
        ParticleSystemManager::shared().add(system);
    } else {
        system = new ParticleSystem();
    }
    system->initWithDescription(description);
    system->m_pool = description;
    system->autorelease();
    return system;
}

ParticleSystem::ParticleSystem() : m_random(ParticleSystemManager::shared().nextSystemSeed())
{
    ParticleSystemManager::shared().add(this);
}

ParticleSystem::ParticleSystem(SpareTag) {}

ParticleSystem* ParticleSystem::makeSpare(const std::size_t particleRoom)
{
    auto* const system = new ParticleSystem(SpareTag{});
    system->m_lives.reserve(particleRoom);
    return system;
}

ParticleSystem::~ParticleSystem()
{
    ParticleSystemManager::shared().remove(this);
    if (m_description != nullptr) {
        m_description->release();
    }
}

void ParticleSystem::lastReferenceDropped()
{
    ParticleDescription* const pool = m_pool;
    if (pool == nullptr || pool != m_description || childCount() > 0 ||
        pool->m_spares.size() >= pool->m_spareLimit) {
        delete this;
        return;
    }
    dropWeakHandles();
    clearForReuse();
    ParticleSystemManager::shared().remove(this);
    m_initialised = false;
    m_active = false;
    m_autoRemoveOnFinish = false;
    m_elapsedSeconds = 0.0;
    m_emissionCredit = 0.0;
    m_lives.clear();  // keeps its room
    m_pool = nullptr;
    m_description = nullptr;
    pool->m_spares.push_back(this);
    // Last: when this was the description's last reference, it deletes its
    // spares, this one with them.
    pool->release();
}

bool ParticleSystem::initWithDictionary(const DataDictionary* description, const std::string& descriptionPath)
{
    ParticleDescription* const read = ParticleDescription::create(description, descriptionPath);
    if (read == nullptr) {
        m_initialised = false;
        m_active = false;
        m_lives.clear();
        return false;
    }
    return initWithDescription(read);
}

bool ParticleSystem::initWithDescription(ParticleDescription* description)
{
    m_initialised = false;
    m_active = false;
    m_lives.clear();
    if (description == nullptr) {
        return false;
    }
    description->retain();
    if (m_description != nullptr) {
        m_description->release();
    }
    m_description = description;
    if (m_pool != description) {
        m_pool = nullptr;  // values of another description: it is no spare of its old one
    }
    m_durationSeconds = description->durationSeconds();
    m_lifeSeconds = description->particleLifeSeconds();
    m_lifeVarianceSeconds = description->particleLifeVarianceSeconds();
    m_emissionRate = description->emissionRate();
    m_maxParticles = description->maxParticles();
    m_lives.reserve(m_maxParticles);
    m_initialised = true;
    resetSystem();
    return true;
}

const std::string& ParticleSystem::textureFileName() const
{
    return m_description != nullptr ? m_description->textureFileName() : kNoName;
}

const std::string& ParticleSystem::texturePath() const
{
    return m_description != nullptr ? m_description->texturePath() : kNoName;
}

bool ParticleSystem::hasEmbeddedTextureData() const
{
    return m_description != nullptr && m_description->hasEmbeddedTextureData();
}

void ParticleSystem::stopSystem()
{
    m_active = false;
    m_emissionCredit = 0.0;
}

void ParticleSystem::resetSystem()
{
    m_lives.clear();
    m_elapsedSeconds = 0.0;
    m_emissionCredit = 0.0;
    m_active = m_initialised;
}

void ParticleSystem::emitOne()
{
    const float life = m_lifeSeconds + m_lifeVarianceSeconds * m_random.minusOneToOne();
    m_lives.push_back(std::max(life, 0.0f));
}

void ParticleSystem::advance(float dt)
{
    if (!m_initialised) {
        return;
    }
    dt = std::max(dt, 0.0f);

    // Two plain passes the compiler can vectorise: age everyone, then keep
    // the living. Only the count of lives is ever read, so their order in
    // the list does not matter.
    float* const lives = m_lives.data();
    const std::size_t count = m_lives.size();
    for (std::size_t i = 0; i < count; ++i) {
        lives[i] -= dt;
    }
    std::size_t living = 0;
    for (std::size_t i = 0; i < count; ++i) {
        lives[living] = lives[i];
        living += lives[i] <= 0.0f ? 0 : 1;
    }
    m_lives.resize(living);

    if (m_active) {
        double emitting = dt;
        if (!emitsForever()) {
            emitting = std::clamp(static_cast<double>(m_durationSeconds) - m_elapsedSeconds, 0.0, emitting);
        }
        m_elapsedSeconds += dt;
        m_emissionCredit += static_cast<double>(m_emissionRate) * emitting;
        while (m_emissionCredit >= 1.0 && m_lives.size() < m_maxParticles) {
            emitOne();
            m_emissionCredit -= 1.0;
        }
        if (m_emissionCredit >= 1.0) {
            m_emissionCredit = 0.0;  // no room: dropped, so freed room never brings a burst
        }
        if (!emitsForever() && m_elapsedSeconds >= m_durationSeconds) {
            stopSystem();
        }
    }

    if (isFinished() && m_autoRemoveOnFinish) {
        removeFromParent(true);
    }
}

}  // namespace engine
