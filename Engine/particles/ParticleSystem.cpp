/*
 * Runs one particle effect as a node: each advance() ages and moves the living particles, emits
 * new ones and checks for the end, and draw() records one textured quad per particle. Lives and
 * looks sit in two parallel arrays that must grow, shrink and be reordered together. The fixed
 * values come from a shared, retained ParticleDescription, which must be set before anything is
 * emitted. When the last reference goes, a system made from a kept description is cleared and
 * handed back to it, and create() revives it later with a fresh seed.
 */
#include "Engine/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Engine/data/DataDictionary.h"
#include "Engine/data/PropertyList.h"
#include "Engine/graphics/DrawContext.h"
#include "Engine/graphics/Texture.h"
#include "Engine/particles/ParticleDescription.h"
#include "Engine/particles/ParticleSystemManager.h"

namespace engine {

namespace {

// Gives the name getters something to return by reference when there is no description; a
// temporary would dangle.
const std::string kNoName;

// The look's generator starts from another point of the same seed.
constexpr std::uint64_t kLookSeedSalt = 0x6c6f6f6b6c6f6f6bULL;

float clamp01(const float v)
{
    return std::clamp(v, 0.0f, 1.0f);
}

// Uses four random numbers even where a variance is 0, which keeps the number of draws per
// particle constant.
ParticleColor varied(const ParticleColor& base, const ParticleColor& variance, ParticleRandom& random)
{
    ParticleColor c;
    c.r = clamp01(base.r + variance.r * random.minusOneToOne());
    c.g = clamp01(base.g + variance.g * random.minusOneToOne());
    c.b = clamp01(base.b + variance.b * random.minusOneToOne());
    c.a = clamp01(base.a + variance.a * random.minusOneToOne());
    return c;
}

// Scales a particle's channel by the node's own: a particle alpha of 0.5 under a node opacity of
// 200 gives 100. Clamping comes first because colours may drift slightly past 0 or 1 between
// frames, and the narrow type would wrap.
std::uint8_t channel(const float unit, const std::uint8_t scale)
{
    return static_cast<std::uint8_t>(std::lround(clamp01(unit) * static_cast<float>(scale)));
}

}  // namespace

// Reads the dictionary anew for each system. On failure the half-made system is deleted, and its
// destructor takes it off the manager's list.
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
    // The values have been copied out by now, so the dictionary is released on success and failure
    // alike.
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
        // The spare returned last is used first. Spares are not registered with the manager while
        // idle, which is why this branch adds the system itself.
        system = description->m_spares.back();
        description->m_spares.pop_back();
        system->revive();
        // As the constructor does for a new one: the next seed, then the
        // back of the manager's order.
        system->reseedBoth(ParticleSystemManager::shared().nextSystemSeed());
        ParticleSystemManager::shared().add(system);
    } else {
        system = new ParticleSystem();
    }
    system->initWithDescription(description);
    // Marks the system as one that may go back to this description. The pointer holds no reference
    // of its own; m_description keeps the object alive.
    system->m_pool = description;
    system->autorelease();
    return system;
}

ParticleSystem::ParticleSystem()
{
    reseedBoth(ParticleSystemManager::shared().nextSystemSeed());
    ParticleSystemManager::shared().add(this);
}

void ParticleSystem::reseedBoth(const std::uint64_t seed)
{
    // Lives and looks draw from separate generators, so the number of draws a look takes does not
    // shift the sequence of lifetimes.
    m_random.reseed(seed);
    m_lookRandom.reseed(seed ^ kLookSeedSalt);
}

void ParticleSystem::setRandomSeed(const std::uint64_t seed)
{
    reseedBoth(seed);
}

// Takes no seed and does not register, so stocking spares neither uses up system seeds nor changes
// the manager's order.
ParticleSystem::ParticleSystem(SpareTag) {}

ParticleSystem* ParticleSystem::makeSpare(const std::size_t particleRoom)
{
    auto* const system = new ParticleSystem(SpareTag{});
    system->m_lives.reserve(particleRoom);
    system->m_particles.reserve(particleRoom);
    return system;
}

ParticleSystem::~ParticleSystem()
{
    ParticleSystemManager::shared().remove(this);
    if (m_description != nullptr) {
        m_description->release();
    }
}

// Decides between reuse and deletion. A system is kept only if it still runs the description it
// was made from, has no children and finds room among the spares; with 128 spares on hand and a
// limit of 128, it is deleted.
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
    m_particles.clear();
    m_pool = nullptr;
    // The reference is not released here: it passes to the local pointer, which gives it up at the
    // very end. A spare that kept it would form a cycle with its owner.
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
        m_particles.clear();
        return false;
    }
    return initWithDescription(read);
}

// Also serves to switch a running system to another description: old particles are dropped first,
// and the new run starts at once. A null description leaves the system uninitialised, so advance()
// does nothing.
bool ParticleSystem::initWithDescription(ParticleDescription* description)
{
    m_initialised = false;
    m_active = false;
    m_lives.clear();
    m_particles.clear();
    if (description == nullptr) {
        return false;
    }
    // Retained before the old one is released, because both may be the same object and the release
    // could otherwise destroy it.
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
    m_particles.reserve(m_maxParticles);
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

// Ends emission only; particles already alive go on ageing and moving in advance() until their
// lives run out.
void ParticleSystem::stopSystem()
{
    m_active = false;
    m_emissionCredit = 0.0;
}

// The generators are not reseeded, so a second run continues the random sequences instead of
// repeating the first.
void ParticleSystem::resetSystem()
{
    m_lives.clear();
    m_particles.clear();
    m_elapsedSeconds = 0.0;
    m_emissionCredit = 0.0;
    m_active = m_initialised;
}

void ParticleSystem::emitOne()
{
    // A life of 1 with a variance of 0.25 and a draw of -0.5 gives 0.875 seconds. A variance
    // larger than the life can give 0, and such a particle is removed at the next advance().
    const float life = std::max(m_lifeSeconds + m_lifeVarianceSeconds * m_random.minusOneToOne(), 0.0f);
    m_lives.push_back(life);

    // Every draw is made whatever the values, so a particle's look never
    // depends on the one before's.
    const ParticleLook& look = m_description->look();
    ParticleRandom& random = m_lookRandom;
    // Turns a total change into a rate: alpha going from 1 to 0 over 2 seconds changes by -0.5 per
    // second. A life of 0 gets rate 0 instead of a division by zero.
    const float perSecond = life > 0.0f ? 1.0f / life : 0.0f;
    Particle& p = m_particles.emplace_back();
    p.position = {look.positionVariance.x * random.minusOneToOne(),
                  look.positionVariance.y * random.minusOneToOne()};
    const float radians = (look.angleDegrees + look.angleVariance * random.minusOneToOne()) *
                          std::numbers::pi_v<float> / 180.0f;
    const float speed = look.speed + look.speedVariance * random.minusOneToOne();
    p.velocity = {std::cos(radians) * speed, std::sin(radians) * speed};
    p.color = varied(look.startColor, look.startColorVariance, random);
    const ParticleColor finish = varied(look.finishColor, look.finishColorVariance, random);
    p.colorPerSecond = {(finish.r - p.color.r) * perSecond, (finish.g - p.color.g) * perSecond,
                        (finish.b - p.color.b) * perSecond, (finish.a - p.color.a) * perSecond};
    const float startSize = look.startSize + look.startSizeVariance * random.minusOneToOne();
    const float finishSize = look.finishSize + look.finishSizeVariance * random.minusOneToOne();
    // Tests the described size, not the varied one, so variance can never turn a real size into
    // the picture-width marker. A negative finish size likewise means the particle's own start
    // size, variance included.
    if (look.startSize < 0.0f) {
        p.size = ParticleLook::kPictureSize;  // the picture's width, known when drawn
    } else {
        p.size = std::max(startSize, 0.0f);
        const float end = look.finishSize < 0.0f ? p.size : std::max(finishSize, 0.0f);
        p.sizePerSecond = (end - p.size) * perSecond;
    }
    p.rotationDegrees = look.startRotationDegrees + look.startRotationVariance * random.minusOneToOne();
    const float endRotation =
        look.finishRotationDegrees + look.finishRotationVariance * random.minusOneToOne();
    p.rotationPerSecond = (endRotation - p.rotationDegrees) * perSecond;
}

void ParticleSystem::advance(float dt)
{
    if (!m_initialised) {
        return;
    }
    dt = std::max(dt, 0.0f);

    // Age everyone, then keep the living in their order (oldest first, as
    // they are drawn) and move them on.
    float* const lives = m_lives.data();
    Particle* const particles = m_particles.data();
    const std::size_t count = m_lives.size();
    for (std::size_t i = 0; i < count; ++i) {
        lives[i] -= dt;
    }
    // Compacts both arrays in place. The write index never passes the read index, so no unread
    // particle is overwritten: lives of 0.1, 0.5 and 0.3 after a step of 0.2 leave 0.3 and 0.1,
    // still in order.
    std::size_t living = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (lives[i] <= 0.0f) {
            continue;
        }
        lives[living] = lives[i];
        Particle& p = particles[living];
        p = particles[i];
        // Velocity changes before position, so gravity already acts on this frame's movement.
        p.velocity.x += m_description->look().gravity.x * dt;
        p.velocity.y += m_description->look().gravity.y * dt;
        p.position.x += p.velocity.x * dt;
        p.position.y += p.velocity.y * dt;
        p.color.r += p.colorPerSecond.r * dt;
        p.color.g += p.colorPerSecond.g * dt;
        p.color.b += p.colorPerSecond.b * dt;
        p.color.a += p.colorPerSecond.a * dt;
        // A negative size is the picture-width marker; without this test the clamp would turn it
        // into 0 and the particle would vanish.
        if (p.size >= 0.0f) {
            p.size = std::max(p.size + p.sizePerSecond * dt, 0.0f);
        }
        p.rotationDegrees += p.rotationPerSecond * dt;
        ++living;
    }
    m_lives.resize(living);
    m_particles.resize(living);

    // Emission follows ageing, so new particles start with their full life and unchanged start
    // values.
    if (m_active) {
        double emitting = dt;
        if (!emitsForever()) {
            // Counts only the part of the frame inside the duration: with 0.9 of 1 second elapsed
            // and a step of 0.25, about 0.1 second emits.
            emitting = std::clamp(static_cast<double>(m_durationSeconds) - m_elapsedSeconds, 0.0, emitting);
        }
        m_elapsedSeconds += dt;
        // Fractions carry over between frames: at 10 particles per second and 60 frames per
        // second, each frame adds about 0.17, so roughly every sixth frame emits one.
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

    // Must stay last: leaving the parent may drop the final reference, which deletes the system or
    // clears it into a spare.
    if (isFinished() && m_autoRemoveOnFinish) {
        removeFromParent(true);
    }
}

void ParticleSystem::draw(DrawContext& context)
{
    if (m_description == nullptr || m_particles.empty()) {
        return;
    }
    Texture* const texture = m_description->texture();
    if (texture == nullptr || texture->isEmpty()) {
        return;
    }
    const Size picture = texture->sizeInPixels();
    DrawCommand command;
    command.texture = texture;
    command.textureRectPx = Rect(0, 0, picture.width, picture.height);
    command.blend = m_description->look().blend;
    // The empty-texture check above has to come before this division. Height follows width: a 64
    // by 32 picture drawn 20 wide is 10 high.
    const float aspect = picture.height / picture.width;
    for (const Particle& p : m_particles) {
        const float width = p.size < 0.0f ? picture.width : p.size;
        const float height = width * aspect;
        // Centred on the origin, so the transform below turns the particle about its middle and
        // then places it.
        command.quad = Rect(-width * 0.5f, -height * 0.5f, width, height);
        command.visible = command.quad;
        command.color = {channel(p.color.r, color().r), channel(p.color.g, color().g),
                         channel(p.color.b, color().b), channel(p.color.a, opacity())};
        // Its place, then its turn (clockwise degrees, as a node turns).
        const float radians = -p.rotationDegrees * std::numbers::pi_v<float> / 180.0f;
        AffineTransform t;
        t.a = std::cos(radians);
        t.b = std::sin(radians);
        t.c = -t.b;
        t.d = t.a;
        t.tx = p.position.x;
        t.ty = p.position.y;
        // Each push is paired with a pop in the same pass, so one particle's transform never
        // carries over to the next.
        context.pushTransform(t);
        context.record(command);
        context.popTransform();
    }
}

}  // namespace engine
