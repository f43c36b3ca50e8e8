#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Engine/particles/ParticleDescription.h"
#include "Engine/particles/ParticleRandom.h"
#include "Engine/scene/Node.h"

namespace engine {

class DataDictionary;

// A particle effect: live particles with their remaining lives, places,
// colours, sizes and turns, each drawn as its picture.
//
// Description keys (a property-list dictionary):
//   duration                  seconds of emission; negative (-1) = forever  required
//   particleLifespan          seconds a particle lives, >= 0                required
//   particleLifespanVariance  a particle lives lifespan +- up to this       default 0
//   emissionRate              particles per second, >= 0                    one of the two
//   maxParticles              most live particles; without emissionRate
//                             the rate is maxParticles / particleLifespan
//   textureFileName           the picture, looked up beside the description
//   textureImageData          a picture carried in the description (noted only)
// How a particle looks and moves, each optional ("+- v" is a variance key
// of the same name with "Variance" added, or as written):
//   startColorRed/Green/Blue/Alpha      0..1, +- startColorVariance...   default 1
//   finishColorRed/Green/Blue/Alpha     0..1, +- finishColorVariance...  default the start colour
//   startParticleSize                   points across, +- ...Variance    default the picture's width
//   finishParticleSize                  points, +- ...Variance; -1 = the start size (default)
//   rotationStart / rotationEnd         clockwise degrees, +- ...Variance  default 0 / the start
//   angle, speed                        of the start velocity: degrees counter-clockwise from +x,
//                                       points per second, +- angleVariance, speedVariance  default 0
//   gravityx, gravityy                  points per second per second     default 0
//   sourcePositionVariancex/y           the birth place, +- points around the emitter  default 0
//   blendFuncSource/Destination         the graphics library's factor numbers (770, 771 ...);
//                                       default source alpha, one minus source alpha
// Numbers may be integer or real; a key of another type counts as missing.
//
// One step of dt seconds, in the frame's particle phase:
//  1. every particle ages by dt; those with no life left die; the others
//     move on: velocity += gravity * dt, place += velocity * dt, and colour,
//     size and turn go dt / life of the way from their start to their finish
//     values;
//  2. while active, emission runs for the part of dt that lies inside the
//     duration, at the emission rate; a new particle gets its full life and
//     first ages in the next step; with no room left (maxParticles) the
//     emission is dropped, not saved up;
//  3. when the elapsed time reaches the duration, the system stops;
//  4. a stopped system with no particles is finished; if it removes itself
//     on finish, it leaves its parent now (with cleanup).
// Only a system in the running scene advances.
//
// Drawing: every live particle, oldest first, is the description's picture
// (all of it), its size wide and in the picture's proportions, centred on
// its place, turned by its rotation, tinted with its colour times the
// system's colour, its alpha times the system's opacity; the description's
// blend. Places are in the system's own space, so the effect moves with its
// node. A system whose picture is missing draws nothing. The variances draw
// from a second generator seeded from the same seed, so the lives (and the
// counts) are those a run without the look keys gives.
class ParticleSystem : public Node
{
public:
    // More particles than this are never kept, whatever a description asks.
    static constexpr std::size_t kParticleLimit = 10000;

    // Autoreleased, or null when the description is null or lacks a
    // required value. The path is the description file's full path.
    static ParticleSystem* create(const DataDictionary* description, const std::string& descriptionPath);
    // Autoreleased, or null for a null description. Reuses a system of the
    // description that no one holds any more, cleared to the state of a new
    // one (a new node, the next seed of the manager's sequence, a place at
    // the back of the manager's order), so a warm description allocates
    // nothing and the same script gives the same particles.
    static ParticleSystem* create(ParticleDescription* description);
    // Reads the description from the file first; null when unreadable.
    static ParticleSystem* createFromFile(const std::string& descriptionPath);

    // A new system is inert until initialised. Its generator is seeded from
    // the manager's sequence of seeds.
    ParticleSystem();
    ~ParticleSystem() override;

    // Reads everything it needs from the description; keeps no reference to
    // it. False when the description is null or lacks a required value.
    bool initWithDictionary(const DataDictionary* description, const std::string& descriptionPath);
    // Takes the values of a description worked out before; keeps a
    // reference to it. False for a null description.
    bool initWithDescription(ParticleDescription* description);
    const char* kindName() const override { return "ParticleSystem"; }

    // --- the description as read
    float durationSeconds() const { return m_durationSeconds; }
    bool emitsForever() const { return m_durationSeconds < 0.0f; }
    float particleLifeSeconds() const { return m_lifeSeconds; }
    float particleLifeVarianceSeconds() const { return m_lifeVarianceSeconds; }
    float emissionRate() const { return m_emissionRate; }
    std::size_t maxParticles() const { return m_maxParticles; }
    const std::string& textureFileName() const;
    // The texture file found for textureFileName, or empty.
    const std::string& texturePath() const;
    bool hasTexture() const { return !texturePath().empty(); }
    bool hasEmbeddedTextureData() const;

    // --- lifetime
    // Ends the emission; live particles finish their lives.
    void stopSystem();
    // Starts over: particles cleared, elapsed time 0, emitting.
    void resetSystem();
    bool isActive() const { return m_active; }
    std::size_t particleCount() const { return m_lives.size(); }
    bool isFinished() const { return m_initialised && !m_active && m_lives.empty(); }
    double elapsedSeconds() const { return m_elapsedSeconds; }
    bool isAutoRemoveOnFinish() const { return m_autoRemoveOnFinish; }
    void setAutoRemoveOnFinish(const bool on) { m_autoRemoveOnFinish = on; }

    // The variance draws start again from this seed.
    void setRandomSeed(std::uint64_t seed);

    // One live particle as it is now.
    struct Particle
    {
        Point position;  // the system's space
        Point velocity;  // points per second
        ParticleColor color;
        ParticleColor colorPerSecond;
        float size = 0.0f;
        float sizePerSecond = 0.0f;
        float rotationDegrees = 0.0f;
        float rotationPerSecond = 0.0f;
    };
    // In the order they are drawn; the i-th goes with the i-th life.
    const std::vector<Particle>& particles() const { return m_particles; }

    void draw(DrawContext& context) override;

protected:
    // A system made by create(description) goes back to its description's
    // spares when no one holds it; any other is deleted.
    void lastReferenceDropped() override;

private:
    friend class ParticleSystemManager;
    friend class ParticleDescription;
    struct SpareTag
    {
    };
    // A spare as a finished system leaves it: no seed drawn, outside the manager, no references.
    explicit ParticleSystem(SpareTag);
    static ParticleSystem* makeSpare(std::size_t particleRoom);
    void advance(float dt);
    void emitOne();
    void reseedBoth(std::uint64_t seed);

    bool m_initialised = false;
    float m_durationSeconds = 0.0f;
    float m_lifeSeconds = 0.0f;
    float m_lifeVarianceSeconds = 0.0f;
    float m_emissionRate = 0.0f;
    std::size_t m_maxParticles = 0;
    ParticleDescription* m_description = nullptr;  // retained: the values' source, with the texture
    ParticleDescription* m_pool = nullptr;         // the description whose spares take it back; borrowed
                                                   // (it is m_description while the system is in use)

    bool m_active = false;
    bool m_autoRemoveOnFinish = false;
    double m_elapsedSeconds = 0.0;
    double m_emissionCredit = 0.0;      // particles owed by the emission so far
    std::vector<float> m_lives;         // remaining seconds per live particle; reserved to maxParticles
    std::vector<Particle> m_particles;  // beside m_lives; reserved likewise
    ParticleRandom m_random;            // the lives
    ParticleRandom m_lookRandom;        // everything else, so lives do not depend on the look
};

}  // namespace engine
