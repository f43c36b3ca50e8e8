/*
 * Checks an application object's life cycle through a small subclass that counts launches and logs
 * background and foreground calls. Tests that need an application build their own, because
 * construction puts the object behind Application::shared() and destruction clears it, so two must
 * not be alive together. Language and platform are set through static calls and the frame interval
 * is read back from Director::shared(), so those values are not reached through the instance
 * alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/platform/Application.h"
#include "Engine/runtime/Director.h"

using namespace engine;

namespace {

class CountingApplication : public Application
{
public:
    bool applicationDidFinishLaunching() override
    {
        ++launches;
        return launchResult;
    }
    void applicationDidEnterBackground() override { log.push_back("background"); }
    void applicationWillEnterForeground() override { log.push_back("foreground"); }

    int launches = 0;
    // Handed back by the launch hook; setting it to false before run() makes run() return 1
    // instead of 0.
    bool launchResult = true;
    std::vector<std::string> log;
};

}  // namespace

TEST(PlatformApplication, TheConstructorRegistersAndTheDestructorUnregisters)
{
    EXPECT_EQ(Application::shared(), nullptr);
    {
        CountingApplication app;
        EXPECT_EQ(Application::shared(), &app);
    }
    EXPECT_EQ(Application::shared(), nullptr);
}

TEST(PlatformApplication, RunLaunchesOnceAndReturns)
{
    CountingApplication app;
    EXPECT_EQ(app.run(), 0);
    EXPECT_EQ(app.launches, 1);
    EXPECT_TRUE(app.hasLaunched());
    // The second run() still returns 0 while the counter stays at 1, so the launch hook is not
    // entered again.
    EXPECT_EQ(app.run(), 0);
    EXPECT_EQ(app.launches, 1);
}

TEST(PlatformApplication, AFailedLaunchIsReportedByRun)
{
    CountingApplication app;
    app.launchResult = false;
    EXPECT_EQ(app.run(), 1);
    EXPECT_EQ(app.launches, 1);
}

TEST(PlatformApplicationDeathTest, ASecondLiveApplicationIsRefused)
{
    CountingApplication first;
    // The statement runs in a child process, which must die with this text on standard error; the
    // parent keeps only the first application.
    EXPECT_DEATH({ CountingApplication second; }, "second application");
}

TEST(PlatformApplication, LanguageAndPlatformAreEnglishPhoneUntilTheHostSetsThem)
{
    CountingApplication app;
    EXPECT_EQ(app.currentLanguage(), Language::English);
    EXPECT_EQ(app.targetPlatform(), TargetPlatform::Phone);
    Application::setDeviceLanguage(Language::Korean);
    Application::setDevicePlatform(TargetPlatform::Tablet);
    EXPECT_EQ(app.currentLanguage(), Language::Korean);
    EXPECT_EQ(app.targetPlatform(), TargetPlatform::Tablet);
}

TEST(PlatformApplication, TheFrameIntervalGoesToTheDirector)
{
    CountingApplication app;
    app.setAnimationInterval(1.0 / 30.0);
    // Exact comparison works because both sides come from the same expression, so the interval
    // must be stored without rounding.
    EXPECT_EQ(Director::shared().animationInterval(), 1.0 / 30.0);
}

TEST(PlatformApplication, LanguageAndPlatformNamesReadBothWays)
{
    struct Case
    {
        const char* name;
        bool known;
        Language language;
    };
    const Case cases[] = {
        {"korean", true, Language::Korean},   {"ko", true, Language::Korean},
        {"english", true, Language::English}, {"en", true, Language::English},
        {"ja", true, Language::Japanese},     {"klingon", false, Language::English},
        {"", false, Language::English},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Language language = Language::English;
        EXPECT_EQ(languageFromName(c.name, language), c.known);
        EXPECT_EQ(language, c.language);
    }
    EXPECT_STREQ(languageName(Language::Korean), "korean");

    TargetPlatform platform = TargetPlatform::Phone;
    EXPECT_TRUE(targetPlatformFromName("tablet", platform));
    EXPECT_EQ(platform, TargetPlatform::Tablet);
    // An unknown name must leave the output untouched: platform still holds Tablet from the call
    // above, not the Phone it began with.
    EXPECT_FALSE(targetPlatformFromName("watch", platform));
    EXPECT_EQ(platform, TargetPlatform::Tablet);
    EXPECT_STREQ(targetPlatformName(TargetPlatform::Phone), "phone");
}
