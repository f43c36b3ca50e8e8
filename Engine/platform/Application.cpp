/*
 * Keeps the registered application object, the language and platform the device reports, and the
 * conversions between those values and their names. The constructor fills the slot, run() launches
 * the object once, and the destructor empties the slot so that another can be made. Language and
 * platform are file-wide values, not members, so they can be set before an application exists and
 * they outlast it.
 */
#include "Engine/platform/Application.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Engine/platform/DebugLog.h"
#include "Engine/runtime/Director.h"

namespace engine {

namespace {

Application* g_application = nullptr;  // borrowed: the game owns its application object
Language g_deviceLanguage = Language::English;
TargetPlatform g_devicePlatform = TargetPlatform::Phone;

}  // namespace

Application::Application()
{
    // Two live application objects would leave the engine guessing which one
    // gets the lifecycle calls: that is a fault of the caller.
    if (g_application != nullptr) {
        DebugLog::print(LogPriority::Warn, "engine", "a second application object was created");
        std::abort();
    }
    g_application = this;
}

Application::~Application()
{
    if (g_application == this) {
        g_application = nullptr;
    }
}

Application* Application::shared()
{
    return g_application;
}

int Application::run()
{
    if (m_launched) {
        return 0;
    }
    // Set before the launch call, so a run() made from inside applicationDidFinishLaunching()
    // returns 0 instead of launching again. A failed launch counts as well: that call returns 1,
    // later ones 0.
    m_launched = true;
    return applicationDidFinishLaunching() ? 0 : 1;
}

void Application::setAnimationInterval(const double seconds)
{
    Director::shared().setAnimationInterval(seconds);
}

Language Application::currentLanguage() const
{
    return g_deviceLanguage;
}

TargetPlatform Application::targetPlatform() const
{
    return g_devicePlatform;
}

void Application::setDeviceLanguage(const Language language)
{
    g_deviceLanguage = language;
}

void Application::setDevicePlatform(const TargetPlatform platform)
{
    g_devicePlatform = platform;
}

namespace {

struct LanguageName
{
    Language language;
    const char* name;
    const char* code;
};

// Read in both directions, by languageName() and languageFromName(). A Language value without a
// row here would be named "other".
constexpr LanguageName kLanguageNames[] = {
    {Language::English, "english", "en"},   {Language::Korean, "korean", "ko"},
    {Language::Japanese, "japanese", "ja"}, {Language::Chinese, "chinese", "zh"},
    {Language::Other, "other", "other"},
};

}  // namespace

const char* languageName(const Language language)
{
    for (const LanguageName& entry : kLanguageNames) {
        if (entry.language == language) {
            return entry.name;
        }
    }
    return "other";
}

const char* targetPlatformName(const TargetPlatform platform)
{
    return platform == TargetPlatform::Tablet ? "tablet" : "phone";
}

// The output is written only on a match, so a caller's preset default survives a false result.
// Matching is exact: "ko" and "korean" both give Korean, "KO" gives false.
bool languageFromName(const char* const name, Language& language)
{
    if (name == nullptr) {
        return false;
    }
    for (const LanguageName& entry : kLanguageNames) {
        if (std::strcmp(name, entry.name) == 0 || std::strcmp(name, entry.code) == 0) {
            language = entry.language;
            return true;
        }
    }
    return false;
}

bool targetPlatformFromName(const char* const name, TargetPlatform& platform)
{
    if (name == nullptr) {
        return false;
    }
    if (std::strcmp(name, "phone") == 0) {
        platform = TargetPlatform::Phone;
        return true;
    }
    if (std::strcmp(name, "tablet") == 0) {
        platform = TargetPlatform::Tablet;
        return true;
    }
    return false;
}

}  // namespace engine
