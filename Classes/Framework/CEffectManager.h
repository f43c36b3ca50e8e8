#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Engine/base/Geometry.h"
#include "Engine/base/RefCounted.h"

namespace engine {
class Action;
class DataDictionary;
class Node;
class ParticleDescription;
class ParticleSystem;
}  // namespace engine

// The effect manager's per-frame tick: registered with the scheduler (every frame, not paused) for as
// long as it lives.
class CEffectManagerUpdate : public engine::RefCounted
{
public:
    CEffectManagerUpdate();
    ~CEffectManagerUpdate() override;

    // Forwards the frame time to the effect manager.
    void Update(float dt);
};

// Plays the particle effects by effect id. Each id names a description under "Particles/", read once on
// first use and kept for the life of the process (an unreadable one is remembered as null and never read
// again). Every effect shown is a new particle system that removes itself from its parent once it has
// stopped emitting and its last particle has died.
//
// A stop time above zero ends the effect's emission after that many seconds, counted down on every
// scheduler tick whatever the effect's parent is doing; zero or less leaves the effect to its
// description's duration.
class CEffectManager
{
public:
    enum eEFFECT_ID
    {
        eEFFECT_ID_BOOM_001 = 1,
        eEFFECT_ID_BOOM_002 = 2,
        eEFFECT_ID_BOOM_003 = 3,
        eEFFECT_ID_BOOM_004 = 4,
        eEFFECT_ID_BOOM_BLACKHOLE = 5,
        eEFFECT_ID_BOOM_METEOR = 6,
        eEFFECT_ID_BOOM_NUCLEAR = 7,
        eEFFECT_ID_BOOM_LASTBOMB = 8,
        eEFFECT_ID_BOOMBOMB = 9,
        eEFFECT_ID_FEVER_1 = 10,
        eEFFECT_ID_FEVER_2 = 11,
        eEFFECT_ID_FEVER_3 = 12,
        eEFFECT_ID_FEVER_SIDE_1 = 13,
        eEFFECT_ID_FEVER_SIDE_2 = 14,
        eEFFECT_ID_FEVER_SIDE_3 = 15,
        eEFFECT_ID_BLACKHOLE = 16,
        eEFFECT_ID_LASER = 17,
        eEFFECT_ID_METEOR = 18,
        eEFFECT_ID_NUCLEAR = 19,
        eEFFECT_ID_POP = 20,
    };

    // One running effect with a stop time.
    struct stEffectInfo
    {
        // Retained while the record lives, so a system that already removed itself or lost its parent is
        // still valid when its time runs out.
        engine::ParticleSystem* pParticle = nullptr;
        float fTime = 0.0f;  // seconds left until the emission stops
    };

    // The per-frame countdown starts here.
    CEffectManager();
    // Stops the ticks and lets go of every description and record; running systems are not stopped.
    virtual ~CEffectManager();
    CEffectManager(const CEffectManager&) = delete;
    CEffectManager& operator=(const CEffectManager&) = delete;

    // The id's description (read and cached on first use), or null for an id outside 1 to 20 (nothing
    // cached) or an unreadable file (cached as null). The manager keeps the reference.
    engine::DataDictionary* GetParticleData(int id);
    // Reads the id's description now rather than at its first showing.
    void PreLoad(int id);
    // Reads the id's description and makes particle systems for it until `count` effects of the id can
    // be alive at once without an allocation (a play screen calls it when it is built). Nothing for an
    // id without a usable description.
    void ReserveEffects(int id, std::size_t count);
    // The longest an effect of the id lives when left to its description: its emission, then the
    // longest life of a particle. 0 for an id without a usable description, negative when it emits
    // forever.
    float LongestEffectSeconds(int id);

    // A new particle system of the id under the parent at the z-order, or null (no description, null
    // parent, or a description the engine refuses). The description is read even for a null parent.
    engine::ParticleSystem* CreateParticleEffect(engine::Node* parent, int id, int z, float stopTime);
    // The same, placed at the point in the parent's coordinates; nothing is placed when null.
    engine::ParticleSystem* CreateParticleEffect(engine::Node* parent, int id, const engine::Point& position,
                                                 int z, float stopTime);
    // The effect on a new empty carrier node that stands at the point, runs the action and is added to the
    // parent at the z-order; the system sits at the carrier's origin and so follows it. The carrier stays
    // in the parent after the effect ends, and also when no effect could be made (then null).
    engine::ParticleSystem* CreateActionParticleEffect(engine::Node* parent, int id,
                                                       const engine::Point& position, engine::Action* action,
                                                       int z, float stopTime);

    // Counts the stop times down by the frame time; an effect whose time reaches zero stops emitting and
    // its record is dropped.
    void Update(float dt);

private:
    // The id's worked-out description, made at its first use; null when there is none.
    engine::ParticleDescription* GetDescription(int id);

    std::map<int, engine::DataDictionary*> m_mapParticleData;  // one reference held on each non-null entry
    std::map<int, std::string> m_mapParticlePath;              // full path of each description read
    // What the engine takes from each description, worked out at its first effect (null when refused);
    // one reference held on each non-null entry. Later effects of the id reuse its finished systems.
    std::map<int, engine::ParticleDescription*> m_mapParticleDescription;
    std::vector<stEffectInfo> m_listEffect;                    // in the order of creation
    std::map<int, std::size_t> m_mapReserved;                  // effects reserved by id
    std::unique_ptr<CEffectManagerUpdate> m_pUpdate;           // owned
};
