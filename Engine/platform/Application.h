#pragma once

namespace engine {

// The device languages the engine tells apart.
enum class Language
{
    English,
    Korean,
    Japanese,
    Chinese,
    Other
};

// What kind of device the app runs on.
enum class TargetPlatform
{
    Phone,
    Tablet
};

// The game's application object: exactly one exists, registered by its
// constructor, and the engine finds it through shared().
//
// run() calls applicationDidFinishLaunching() once and returns: the frame
// loop is the host stepping the director, never a loop inside the engine.
// The platform (the host) calls the background and foreground hooks when
// the app leaves and returns to the screen.
class Application
{
public:
    Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;
    virtual ~Application();

    // The registered application, or null before one is made.
    static Application* shared();

    // Launches on the first call (0 when the launch reported success, 1
    // otherwise); a later call does nothing and returns 0.
    int run();
    bool hasLaunched() const { return m_launched; }

    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;

    // Forwards to the director's frame interval.
    virtual void setAnimationInterval(double seconds);
    virtual Language currentLanguage() const;
    virtual TargetPlatform targetPlatform() const;

    // What the device reports; set by the host and tests before launch.
    // English and Phone until set.
    static void setDeviceLanguage(Language language);
    static void setDevicePlatform(TargetPlatform platform);

private:
    bool m_launched = false;
};

// Names used by the host's options and in logs: "english", "korean",
// "japanese", "chinese", "other"; "phone", "tablet".
const char* languageName(Language language);
const char* targetPlatformName(TargetPlatform platform);
// Also accepts the two-letter codes "en", "ko", "ja", "zh". False when the
// name is unknown.
bool languageFromName(const char* name, Language& language);
bool targetPlatformFromName(const char* name, TargetPlatform& platform);

}  // namespace engine
