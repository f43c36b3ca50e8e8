#include "Engine/particles/ParticleDescription.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "Engine/data/DataDictionary.h"
#include "Engine/particles/ParticleSystem.h"
#include "Engine/platform/FileUtils.h"

namespace engine {

namespace {

// Every resource name goes through the platform's resource lookup here.
std::string resourcePathFor(const std::string& name)
{
    return FileUtils::shared().fullPathFor(name);
}

bool isFile(const std::string& path)
{
    std::error_code error;
    return !path.empty() && std::filesystem::is_regular_file(path, error);
}

// Up to and including the last '/'; empty for a bare file name.
std::string directoryOf(const std::string& path)
{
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
    const double needed = std::ceil(rate * (longestLife + 0.25)) + 1.0;
    return needed >= static_cast<double>(ParticleSystem::kParticleLimit) ? ParticleSystem::kParticleLimit
                                                                         : static_cast<std::size_t>(needed);
}

}  // namespace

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
    m_spareLimit = std::max(m_spareLimit, count);
    m_spares.reserve(m_spareLimit);
    while (m_spares.size() < count) {
        m_spares.push_back(ParticleSystem::makeSpare(m_maxParticles));
    }
}

ParticleDescription::~ParticleDescription()
{
    for (ParticleSystem* system : m_spares) {
        delete system;
    }
}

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
    const double variance = std::abs(description->realFor("particleLifespanVariance", 0.0));
    const double totalValue = hasTotal ? total->asReal() : 0.0;
    if (lifeSeconds < 0.0 || totalValue < 0.0) {
        return false;
    }
    double rateValue = 0.0;
    if (hasRate) {
        rateValue = rate->asReal();
    } else if (lifeSeconds > 0.0) {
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
    m_maxParticles = hasTotal ? static_cast<std::size_t>(
                                    std::min(totalValue, static_cast<double>(ParticleSystem::kParticleLimit)))
                              : capacityFor(rateValue, lifeSeconds + variance);
    m_textureFileName = description->stringFor("textureFileName");
    m_texturePath = findTexture(m_textureFileName, descriptionPath);
    m_hasEmbeddedTextureData = !description->stringFor("textureImageData").empty();
    return true;
}

}  // namespace engine
