/*
 * Turns an effect id into a running particle system and ends the emission of those given a stop
 * time. A request leads from the id to a file name, then to the property list, then to the
 * worked-out description; the last two are cached by id, and each effect is a new system made from
 * the result. An effect with a stop time also gets a record that holds a reference to it. The
 * scheduler's tick reaches Update through the singleton and counts these records down. The
 * destructor ends the tick before it releases the records and both caches.
 */
#include "Framework/CEffectManager.h"

#include <algorithm>
#include <array>

#include "Engine/actions/Action.h"
#include "Engine/data/DataDictionary.h"
#include "Engine/data/PropertyList.h"
#include "Engine/particles/ParticleDescription.h"
#include "Engine/particles/ParticleSystem.h"
#include "Engine/particles/ParticleSystemManager.h"
#include "Engine/platform/FileUtils.h"
#include "Engine/runtime/Scheduler.h"
#include "Engine/scene/Node.h"
#include "Framework/CSingleton.h"

namespace {

// Description files by effect id, 1 to 20.
constexpr std::array<const char*, 20> kDescriptionFiles = {
    "Particles/EF_Boom001.plist",        "Particles/EF_Boom002.plist",
    "Particles/EF_Boom003.plist",        "Particles/EF_Boom004.plist",
    "Particles/EF_Boom_BlackHole.plist", "Particles/EF_Boom_Meteor.plist",
    "Particles/EF_Boom_Nuclear.plist",   "Particles/EF_Boom_LastBomb.plist",
    "Particles/EF_BoomBomb.plist",       "Particles/EF_Fever_1.plist",
    "Particles/EF_Fever_2.plist",        "Particles/EF_Fever_3.plist",
    "Particles/EF_Fever_side_1.plist",   "Particles/EF_Fever_side_2.plist",
    "Particles/EF_Fever_side_3.plist",   "Particles/EF_BlackHole.plist",
    "Particles/EF_Laser.plist",          "Particles/EF_Meteor.plist",
    "Particles/EF_Nuclear.plist",        "Particles/EF_Pop.plist",
};

// Effects with a stop time alive at once: a few board items plus the fever effects; growing past it is
// allowed, it only costs an allocation.
constexpr std::size_t kExpectedTimedEffects = 32;

// Particle systems besides the reserved effects that the step's list has room for.
constexpr std::size_t kOtherSystems = 256;

constexpr const char* kUpdateKey = "update";

const char* DescriptionFile(const int id)
{
    // Ids start at 1 and the table at 0: id 20 reads entry 19, while 0 and 21 give null.
    if (id < 1 || id > static_cast<int>(kDescriptionFiles.size())) {
        return nullptr;
    }
    return kDescriptionFiles[static_cast<std::size_t>(id - 1)];
}

}  // namespace

CEffectManagerUpdate::CEffectManagerUpdate()
{
    // The callback captures this object, so the registration must not outlive it; the destructor
    // removes it under the same target.
    engine::Scheduler::shared().schedule(
        this, kUpdateKey, [this](const float dt) { Update(dt); }, 0.0f);
}

CEffectManagerUpdate::~CEffectManagerUpdate()
{
    engine::Scheduler::shared().unscheduleAll(this);
}

void CEffectManagerUpdate::Update(const float dt)
{
    // The tick keeps no pointer to the manager that made it, so the countdown runs on the
    // singleton's records.
    CSingleton<CEffectManager>::GetSingleton()->Update(dt);
}

CEffectManager::CEffectManager() : m_pUpdate(std::make_unique<CEffectManagerUpdate>())
{
    m_listEffect.reserve(kExpectedTimedEffects);
}

CEffectManager::~CEffectManager()
{
    // The tick goes first, so no Update can walk the records while they are being released.
    m_pUpdate.reset();
    for (const auto& [id, description] : m_mapParticleData) {
        // A null entry stands for a file that could not be read and holds no reference.
        if (description != nullptr) {
            description->release();
        }
    }
    m_mapParticleData.clear();
    m_mapParticlePath.clear();
    for (const auto& [id, description] : m_mapParticleDescription) {
        if (description != nullptr) {
            description->release();
        }
    }
    m_mapParticleDescription.clear();
    for (const stEffectInfo& info : m_listEffect) {
        // Needs no null test, because only a created system gets a record. This gives up the
        // record's reference alone; a system still under a parent stays there.
        info.pParticle->release();
    }
    m_listEffect.clear();
}

engine::DataDictionary* CEffectManager::GetParticleData(const int id)
{
    const auto cached = m_mapParticleData.find(id);
    // Tests for the entry and not for its value, so a cached null returns here too and the file is
    // not tried again.
    if (cached != m_mapParticleData.end()) {
        return cached->second;
    }
    const char* const file = DescriptionFile(id);
    if (file == nullptr) {
        return nullptr;
    }
    const std::string path = engine::FileUtils::shared().fullPathFor(file);
    engine::DataDictionary* const description = engine::readPropertyListFile(path);
    // There is no retain here: the reference that comes with the returned pointer is the one the
    // destructor releases.
    m_mapParticleData.emplace(id, description);
    // Stored even when the read gave null, so every id in the data map has a path and the at() in
    // GetDescription finds it.
    m_mapParticlePath.emplace(id, path);
    return description;
}

void CEffectManager::PreLoad(const int id)
{
    GetParticleData(id);
}

engine::ParticleDescription* CEffectManager::GetDescription(const int id)
{
    const engine::DataDictionary* const description = GetParticleData(id);
    if (description == nullptr) {
        return nullptr;
    }
    auto kept = m_mapParticleDescription.find(id);
    if (kept == m_mapParticleDescription.end()) {
        // The description's own path tells the engine where to look for the texture it names.
        engine::ParticleDescription* const values =
            engine::ParticleDescription::create(description, m_mapParticlePath.at(id));
        // A refused description is stored as null as well, so it is worked out only once.
        if (values != nullptr) {
            values->retain();
        }
        kept = m_mapParticleDescription.emplace(id, values).first;
    }
    return kept->second;
}

void CEffectManager::ReserveEffects(const int id, const std::size_t count)
{
    engine::ParticleDescription* const description = GetDescription(id);
    if (description == nullptr) {
        return;
    }
    // Systems still alive from an earlier screen hold none of the spares, so the spares alone count.
    description->reserveSpares(count);
    // Keeps the highest count asked for per id, so repeated calls do not add up: 10 and then 6
    // leaves 10. With 10 for one id and 20 for another, the step's list gets room for 10 + 20 +
    // 256 = 286 systems.
    std::size_t& reserved = m_mapReserved[id];
    reserved = std::max(reserved, count);
    std::size_t total = 0;
    for (const auto& [reservedId, effects] : m_mapReserved) {
        total += effects;
    }
    // Every live system has a place in the particle step's list, and the timed ones a record here.
    engine::ParticleSystemManager::shared().reserve(total + kOtherSystems);
}

float CEffectManager::LongestEffectSeconds(const int id)
{
    const engine::ParticleDescription* const description = GetDescription(id);
    if (description == nullptr) {
        return 0.0f;
    }
    // A negative duration means endless emission, so no sum is made. Otherwise the last particle
    // may be born at the very end and live longest: a duration of 0.5, a life of 1 and a variance
    // of 0.25 give 1.75 seconds.
    if (description->durationSeconds() < 0.0f) {
        return -1.0f;
    }
    return description->durationSeconds() + description->particleLifeSeconds() +
           description->particleLifeVarianceSeconds();
}

engine::ParticleSystem* CEffectManager::CreateParticleEffect(engine::Node* const parent, const int id,
                                                             const int z, const float stopTime)
{
    if (parent == nullptr) {
        // Fills only the property list cache; the worked-out description waits for the first
        // effect with a parent.
        GetParticleData(id);
        return nullptr;
    }
    engine::ParticleSystem* const system = engine::ParticleSystem::create(GetDescription(id));
    if (system == nullptr) {
        return nullptr;
    }
    system->setAutoRemoveOnFinish(true);
    parent->addChild(system, z);
    if (stopTime > 0.0f) {
        // This reference belongs to the record and is given back in Update when the time runs out,
        // or in the destructor.
        system->retain();
        m_listEffect.push_back({system, stopTime});
    }
    return system;
}

engine::ParticleSystem* CEffectManager::CreateParticleEffect(engine::Node* const parent, const int id,
                                                             const engine::Point& position, const int z,
                                                             const float stopTime)
{
    // The other overload does the null checks and the timing record, so both behave alike apart
    // from the position.
    engine::ParticleSystem* const system = CreateParticleEffect(parent, id, z, stopTime);
    if (system != nullptr) {
        system->setPosition(position);
    }
    return system;
}

engine::ParticleSystem* CEffectManager::CreateActionParticleEffect(engine::Node* const parent, const int id,
                                                                   const engine::Point& position,
                                                                   engine::Action* const action, const int z,
                                                                   const float stopTime)
{
    // Without a parent the carrier would belong to nothing; read the description all the same.
    if (parent == nullptr) {
        GetParticleData(id);
        return nullptr;
    }
    engine::Node* const carrier = engine::Node::create();
    if (carrier == nullptr) {
        return nullptr;
    }
    carrier->setPosition(position);
    // Without an action the carrier simply stands at the point.
    if (action != nullptr) {
        carrier->runAction(action);
    }
    parent->addChild(carrier, z);

    // The z-order was spent on the carrier, which is the parent's child; inside the carrier the
    // system is alone and takes 0.
    engine::ParticleSystem* const system = CreateParticleEffect(carrier, id, 0, stopTime);
    if (system == nullptr) {
        return nullptr;
    }
    system->setPosition(engine::Point(0.0f, 0.0f));
    return system;
}

void CEffectManager::Update(const float dt)
{
    // Walks in creation order and drops the records whose time ran out in place, keeping the order of
    // the rest; nothing is allocated.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < m_listEffect.size(); ++i) {
        // Works on a copy, so the reduced time counts only once it is written back below.
        stEffectInfo info = m_listEffect[i];
        info.fTime -= dt;
        if (info.fTime <= 0.0f) {
            // Stops before releasing, because the record's reference may be the last one.
            info.pParticle->stopSystem();
            info.pParticle->release();
            continue;
        }
        // The write position never passes the read position, so no unread record is overwritten.
        // With times 0.5, 0.01 and 2 and a frame of 0.016, the second is dropped, the third moves
        // to place 1 and the list shrinks to 2.
        m_listEffect[kept++] = info;
    }
    m_listEffect.resize(kept);
}
