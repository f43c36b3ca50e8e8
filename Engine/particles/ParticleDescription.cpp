/*
 * Turns the key-value dictionary of a particle effect into checked, typed values that many systems
 * can share. create() runs read(), which rejects unusable input before storing anything, derives
 * the emission rate or the particle limit when one is absent, and searches the disk for the
 * texture file once. The picture itself is loaded later, at the first texture() call. The object
 * also owns a stack of idle systems, which reserveSpares() fills and ParticleSystem takes from and
 * returns to.
 */
#include "Engine/particles/ParticleDescription.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>

#include "Engine/data/DataDictionary.h"
#include "Engine/graphics/Texture.h"
#include "Engine/graphics/TextureCache.h"
#include "Engine/particles/ParticleSystem.h"
#include "Engine/platform/FileUtils.h"

namespace engine {

namespace {

// Every resource name goes through the platform's resource lookup here.
std::string resourcePathFor(const std::string& name)
{
    return FileUtils::shared().fullPathFor(name);
}

// The error_code overload reports a failed lookup as false instead of throwing, so a missing or
// unreadable path simply counts as no file.
bool isFile(const std::string& path)
{
    std::error_code error;
    return !path.empty() && std::filesystem::is_regular_file(path, error);
}

// Up to and including the last '/'; empty for a bare file name.
std::string directoryOf(const std::string& path)
{
    // "effects/fire.plist" gives "effects/". The slash is kept so that a file name can be appended
    // directly.
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Beside the description first, then as a resource name; empty when neither
// exists.
std::string findTexture(const std::string& name, const std::string& descriptionPath)
{
    if (name.empty()) {
        return {};
    }
    // An absolute name is taken literally: when that file is missing, neither the description's
    // directory nor the resource lookup is tried.
    if (name.front() == '/') {
        return isFile(name) ? name : std::string();
    }
    const std::string beside = directoryOf(descriptionPath) + name;
    if (isFile(beside)) {
        return beside;
    }
    const std::string resource = resourcePathFor(name);
    return isFile(resource) ? resource : std::string();
}

// Room for every particle the rate can keep alive, with a quarter second to
// spare for long frames.
std::size_t capacityFor(const double rate, const double longestLife)
{
    // With a rate of 40 per second and a longest life of 1 second, this is ceil(40 * 1.25) + 1 =
    // 51 particles. The comparison is made in double, so a huge value is capped before it is
    // converted to an integer.
    const double needed = std::ceil(rate * (longestLife + 0.25)) + 1.0;
    return needed >= static_cast<double>(ParticleSystem::kParticleLimit) ? ParticleSystem::kParticleLimit
                                                                         : static_cast<std::size_t>(needed);
}

float number(const DataDictionary& d, const std::string_view key, const float fallback)
{
    return static_cast<float>(d.realFor(key, fallback));
}

// The blend factors as the description files write them: the graphics
// library's numbers. An unknown number keeps the default.
std::optional<BlendFactor> blendFactorFor(const double value)
{
    // The value is truncated to an integer first; 770 is 0x302 and selects SrcAlpha, 771 is 0x303
    // and selects OneMinusSrcAlpha.
    switch (static_cast<long long>(value)) {
        case 0:
            return BlendFactor::Zero;
        case 1:
            return BlendFactor::One;
        case 0x300:
            return BlendFactor::SrcColor;
        case 0x301:
            return BlendFactor::OneMinusSrcColor;
        case 0x302:
            return BlendFactor::SrcAlpha;
        case 0x303:
            return BlendFactor::OneMinusSrcAlpha;
        case 0x304:
            return BlendFactor::DstAlpha;
        case 0x305:
            return BlendFactor::OneMinusDstAlpha;
        case 0x306:
            return BlendFactor::DstColor;
        case 0x307:
            return BlendFactor::OneMinusDstColor;
        default:
            return std::nullopt;
    }
}

// Each channel falls back on its own, so a description may give only "startColorAlpha" and keep
// the other three defaults.
ParticleColor colorFor(const DataDictionary& d, const std::string& prefix, const ParticleColor& fallback)
{
    return {number(d, prefix + "Red", fallback.r), number(d, prefix + "Green", fallback.g),
            number(d, prefix + "Blue", fallback.b), number(d, prefix + "Alpha", fallback.a)};
}

ParticleLook lookFor(const DataDictionary& d)
{
    ParticleLook look;
    look.startColor = colorFor(d, "startColor", look.startColor);
    look.startColorVariance = colorFor(d, "startColorVariance", look.startColorVariance);
    // The fallback is the start colour just read, so this line must follow it: without finish keys
    // or variances a particle keeps its colour. The end rotation below falls back to the start
    // rotation in the same way.
    look.finishColor = colorFor(d, "finishColor", look.startColor);
    look.finishColorVariance = colorFor(d, "finishColorVariance", look.finishColorVariance);
    look.startSize = number(d, "startParticleSize", ParticleLook::kPictureSize);
    look.startSizeVariance = number(d, "startParticleSizeVariance", 0.0f);
    look.finishSize = number(d, "finishParticleSize", ParticleLook::kStartSize);
    look.finishSizeVariance = number(d, "finishParticleSizeVariance", 0.0f);
    look.startRotationDegrees = number(d, "rotationStart", 0.0f);
    look.startRotationVariance = number(d, "rotationStartVariance", 0.0f);
    look.finishRotationDegrees = number(d, "rotationEnd", look.startRotationDegrees);
    look.finishRotationVariance = number(d, "rotationEndVariance", 0.0f);
    look.angleDegrees = number(d, "angle", 0.0f);
    look.angleVariance = number(d, "angleVariance", 0.0f);
    look.speed = number(d, "speed", 0.0f);
    look.speedVariance = number(d, "speedVariance", 0.0f);
    look.gravity = {number(d, "gravityx", 0.0f), number(d, "gravityy", 0.0f)};
    look.positionVariance = {number(d, "sourcePositionVariancex", 0.0f),
                             number(d, "sourcePositionVariancey", 0.0f)};
    const DataValue* const source = d.find("blendFuncSource");
    const DataValue* const destination = d.find("blendFuncDestination");
    // The pair is replaced only when both factors are present and known; one half alone would mix
    // a file's factor with a default one.
    if (source != nullptr && source->isNumber() && destination != nullptr && destination->isNumber()) {
        const auto s = blendFactorFor(source->asReal());
        const auto t = blendFactorFor(destination->asReal());
        if (s && t) {
            look.blend = {*s, *t};
        }
    }
    return look;
}

}  // namespace

// A rejected description is deleted directly, since no one else has seen it yet. An accepted one
// belongs to the autorelease pool, so a caller that keeps it must retain it.
ParticleDescription* ParticleDescription::create(const DataDictionary* dictionary,
                                                 const std::string& descriptionPath)
{
    auto* description = new ParticleDescription();
    if (!description->read(dictionary, descriptionPath)) {
        delete description;
        return nullptr;
    }
    description->autorelease();
    return description;
}

void ParticleDescription::reserveSpares(const std::size_t count)
{
    // The limit only grows: a request for 20 leaves it at 128, a request for 300 raises it to 300.
    // Reserving the whole limit here means that systems returning later are stored without the
    // vector growing.
    m_spareLimit = std::max(m_spareLimit, count);
    m_spares.reserve(m_spareLimit);
    while (m_spares.size() < count) {
        m_spares.push_back(ParticleSystem::makeSpare(m_maxParticles));
    }
}

ParticleDescription::~ParticleDescription()
{
    if (m_texture != nullptr) {
        m_texture->release();
    }
    // Spares hold no reference to this description, so deleting them cannot release it a second
    // time.
    for (ParticleSystem* system : m_spares) {
        delete system;
    }
}

// Every check that can return false comes before the first member is written. Duration and life
// are required, along with at least one of rate and total; a value that is not a number counts as
// absent.
bool ParticleDescription::read(const DataDictionary* description, const std::string& descriptionPath)
{
    if (description == nullptr) {
        return false;
    }
    const DataValue* duration = description->find("duration");
    const DataValue* life = description->find("particleLifespan");
    const DataValue* rate = description->find("emissionRate");
    const DataValue* total = description->find("maxParticles");
    if (duration == nullptr || !duration->isNumber() || life == nullptr || !life->isNumber()) {
        return false;
    }
    const bool hasRate = rate != nullptr && rate->isNumber();
    const bool hasTotal = total != nullptr && total->isNumber();
    if (!hasRate && !hasTotal) {
        return false;
    }
    const double lifeSeconds = life->asReal();
    // The variance is applied symmetrically around the life, so its sign carries no meaning. Made
    // positive, it can be added to the life to get the longest one.
    const double variance = std::abs(description->realFor("particleLifespanVariance", 0.0));
    const double totalValue = hasTotal ? total->asReal() : 0.0;
    if (lifeSeconds < 0.0 || totalValue < 0.0) {
        return false;
    }
    double rateValue = 0.0;
    if (hasRate) {
        rateValue = rate->asReal();
    } else if (lifeSeconds > 0.0) {
        // A full system replaces its particles once per life: 100 particles living 2 seconds need
        // 50 per second. A rate given in the description takes precedence over this.
        rateValue = totalValue / lifeSeconds;
    } else {
        return false;  // no rate can be derived from a life of 0
    }
    if (rateValue < 0.0) {
        return false;
    }

    m_durationSeconds = static_cast<float>(duration->asReal());
    m_lifeSeconds = static_cast<float>(lifeSeconds);
    m_lifeVarianceSeconds = static_cast<float>(variance);
    m_emissionRate = static_cast<float>(rateValue);
    // The limit is applied while the total is still a double, because converting a double too
    // large for size_t is undefined.
    m_maxParticles = hasTotal ? static_cast<std::size_t>(
                                    std::min(totalValue, static_cast<double>(ParticleSystem::kParticleLimit)))
                              : capacityFor(rateValue, lifeSeconds + variance);
    m_textureFileName = description->stringFor("textureFileName");
    m_texturePath = findTexture(m_textureFileName, descriptionPath);
    m_hasEmbeddedTextureData = !description->stringFor("textureImageData").empty();
    m_look = lookFor(*description);
    return true;
}

Texture* ParticleDescription::texture()
{
    // A separate flag is needed because null is also a valid result. The reference taken below
    // lasts until the destructor releases it.
    if (!m_textureAsked) {
        m_textureAsked = true;
        if (!m_texturePath.empty()) {
            m_texture = TextureCache::shared().addImage(m_texturePath);
            m_texture->retain();
        }
    }
    return m_texture;
}

}  // namespace engine
