#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "Engine/base/RefCounted.h"

namespace engine {

class DataDictionary;
class ParticleSystem;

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
    std::vector<ParticleSystem*> m_spares;  // owned: systems no one holds, cleared for reuse
    std::size_t m_spareLimit = kSpareLimit;
};

}  // namespace engine
