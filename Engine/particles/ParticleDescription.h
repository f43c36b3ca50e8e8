#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "Engine/base/Geometry.h"
#include "Engine/base/RefCounted.h"
#include "Engine/graphics/BlendFunc.h"

namespace engine {

class DataDictionary;
class ParticleSystem;
class Texture;

// Red, green, blue and alpha from 0 to 1.
struct ParticleColor
{
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;
};

// How the particles of a description look and move (see ParticleSystem.h
// for the keys). A missing key leaves the picture as it is: white, opaque,
// its own width, not turning, not moving, at the emitter.
struct ParticleLook
{
    static constexpr float kPictureSize = -1.0f;  // a start size: the picture's width
    static constexpr float kStartSize = -1.0f;    // a finish size: the start size

    ParticleColor startColor;
    ParticleColor startColorVariance{0.0f, 0.0f, 0.0f, 0.0f};
    ParticleColor finishColor;
    ParticleColor finishColorVariance{0.0f, 0.0f, 0.0f, 0.0f};
    float startSize = kPictureSize;  // points, across
    float startSizeVariance = 0.0f;
    float finishSize = kStartSize;
    float finishSizeVariance = 0.0f;
    float startRotationDegrees = 0.0f;  // clockwise, as nodes turn
    float startRotationVariance = 0.0f;
    float finishRotationDegrees = 0.0f;
    float finishRotationVariance = 0.0f;
    float angleDegrees = 0.0f;  // of the start velocity, counter-clockwise from +x
    float angleVariance = 0.0f;
    float speed = 0.0f;  // points per second
    float speedVariance = 0.0f;
    Point gravity;           // points per second per second
    Point positionVariance;  // points around the emitter
    BlendFunc blend;
};

// What a particle system takes from its description (see ParticleSystem.h
// for the keys), worked out once: the values and the texture file found for
// it. Systems made from a kept description read nothing and make no
// file-system call. It also keeps the systems made from it whose last
// reference was dropped, so making the next one allocates nothing.
class ParticleDescription : public RefCounted
{
public:
    // Finished systems kept for reuse at most, unless reserveSpares asked for more.
    static constexpr std::size_t kSpareLimit = 128;

    // Autoreleased, or null when the dictionary is null or lacks a required
    // value. The path is the description file's full path; the texture is
    // looked up beside it, then as a resource name.
    static ParticleDescription* create(const DataDictionary* dictionary, const std::string& descriptionPath);
    ~ParticleDescription() override;

    float durationSeconds() const { return m_durationSeconds; }
    float particleLifeSeconds() const { return m_lifeSeconds; }
    float particleLifeVarianceSeconds() const { return m_lifeVarianceSeconds; }
    float emissionRate() const { return m_emissionRate; }
    std::size_t maxParticles() const { return m_maxParticles; }
    const std::string& textureFileName() const { return m_textureFileName; }
    // The texture file found for textureFileName, or empty.
    const std::string& texturePath() const { return m_texturePath; }
    bool hasEmbeddedTextureData() const { return m_hasEmbeddedTextureData; }
    const ParticleLook& look() const { return m_look; }
    // The picture every particle shows: the texture cache's picture of
    // texturePath, asked for at the first call (the first draw) and kept;
    // null when the description names no file that was found. A picture
    // that cannot be read is an empty texture: it draws nothing.
    Texture* texture();
    std::size_t spareCount() const { return m_spares.size(); }
    // Makes spare systems until `count` are on hand, each with room for the most particles, so the
    // next `count` systems made from the description allocate nothing; from then on up to that many
    // finished systems are kept. A game sizes its effects this way when a screen is built.
    void reserveSpares(std::size_t count);

private:
    friend class ParticleSystem;
    ParticleDescription() = default;
    bool read(const DataDictionary* dictionary, const std::string& descriptionPath);

    float m_durationSeconds = 0.0f;
    float m_lifeSeconds = 0.0f;
    float m_lifeVarianceSeconds = 0.0f;
    float m_emissionRate = 0.0f;
    std::size_t m_maxParticles = 0;
    std::string m_textureFileName;
    std::string m_texturePath;
    bool m_hasEmbeddedTextureData = false;
    ParticleLook m_look;
    Texture* m_texture = nullptr;  // retained once asked for
    bool m_textureAsked = false;
    std::vector<ParticleSystem*> m_spares;  // owned: systems no one holds, cleared for reuse
    std::size_t m_spareLimit = kSpareLimit;
};

}  // namespace engine
