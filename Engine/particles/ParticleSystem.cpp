#include "Engine/particles/ParticleSystem.h"
#include "Engine/platform/FileUtils.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "Engine/data/DataDictionary.h"
#include "Engine/data/PropertyList.h"
#include "Engine/particles/ParticleSystemManager.h"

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

ParticleSystem::ParticleSystem() : m_random(ParticleSystemManager::shared().nextSystemSeed())
{
    ParticleSystemManager::shared().add(this);
}

ParticleSystem::~ParticleSystem()
{
    ParticleSystemManager::shared().remove(this);
}

bool ParticleSystem::initWithDictionary(const DataDictionary* description, const std::string& descriptionPath)
{
    m_initialised = false;
    m_active = false;
    m_lives.clear();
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
    m_maxParticles = hasTotal
                         ? static_cast<std::size_t>(std::min(totalValue, static_cast<double>(kParticleLimit)))
                         : capacityFor(rateValue, lifeSeconds + variance);
    m_textureFileName = description->stringFor("textureFileName");
    m_texturePath = findTexture(m_textureFileName, descriptionPath);
    m_hasEmbeddedTextureData = !description->stringFor("textureImageData").empty();

    m_lives.reserve(m_maxParticles);
    m_initialised = true;
    resetSystem();
    return true;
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

    for (std::size_t i = 0; i < m_lives.size();) {
        m_lives[i] -= dt;
        if (m_lives[i] <= 0.0f) {
            m_lives[i] = m_lives.back();
            m_lives.pop_back();
        } else {
            ++i;
        }
    }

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
