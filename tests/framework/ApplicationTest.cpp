/*
 * Launches the game through its JNI entry points and checks the state of the shared engine and
 * game objects afterwards, then drives a repeated initialisation, a trip to the background and the
 * end of the application. A launch is JNI_OnLoad followed by nativeInit; a further nativeInit
 * stands for a re-created GL context. Where the order between subsystems matters, probes write to
 * a common event log or take counts at the moment they are called. Records are cleared just before
 * the step under test so that launch activity does not mix in.
 */
#include <gtest/gtest.h>

#include <jni.h>

#include <memory>
#include <string>
#include <vector>

#include "Engine/platform/Application.h"
#include "Engine/platform/AudioEngine.h"
#include "Engine/platform/FileUtils.h"
#include "Engine/platform/GLContext.h"
#include "Engine/platform/NativeEntryPoints.h"
#include "Engine/runtime/Director.h"
#include "Engine/runtime/NotificationCenter.h"
#include "Framework/CGameApplication.h"
#include "Framework/CSceneManager.h"
#include "Framework/CSingleton.h"
#include "Framework/CSoundManager.h"
#include "Framework/CSpriteManager.h"
#include "Framework/CTextManager.h"
#include "SceneTestSupport.h"
#include "Services/CAnalytics.h"
#include "Services/CAnalyticsManager.h"

namespace {

using Events = std::vector<std::string>;

// The game's content, a throw-away writable folder, and a launch as the Java side makes it.
class ApplicationTest : public TempStorageFolders
{
protected:
    void SetUp() override
    {
        // The base prepares its folders first; the resource root is set afterwards so that this
        // one stands, and launches read the game's real content. The event log is shared, so
        // entries from an earlier test must go.
        TempStorageFolders::SetUp();
        engine::FileUtils::shared().setResourceRoot(QVX_SOURCE_DIR "/Resources");
        EventLog().clear();
    }

    static void Launch(const int width, const int height)
    {
        // JNI_OnLoad returns the JNI version the library needs, here 1.4. A failed ASSERT in a
        // helper leaves just the helper: nativeInit is skipped, but the calling test carries on.
        ASSERT_EQ(JNI_OnLoad(nullptr, nullptr), 0x10004);
        Java_org_quorvix_engine_GameRenderer_nativeInit(nullptr, nullptr, width, height);
    }
};

// A scene that logs the lifecycle calls and what the sound had heard by then.
class LifecycleScene : public CGameScene
{
public:
    void SetBackground(const bool background) override
    {
        Log(std::string("SetBackground ") + Flag(background));
    }
    void SetScenePause(const bool pause) override { Log(std::string("SetScenePause ") + Flag(pause)); }

private:
    static const char* Flag(const bool value) { return value ? "true" : "false"; }
    static void Log(const std::string& what)
    {
        // Putting the number of sound calls so far into the text turns the order between scene and
        // sound into something a string comparison can check.
        LogEvent("scene", what + " after " + std::to_string(engine::AudioEngine::shared().record().size()) +
                              " sound calls");
    }
};

struct Surface
{
    int width;
    int height;
    // The smaller of the two axis ratios sets the scale. For 720 x 1280 these are 720 / 320 = 2.25
    // and 1280 / 480 = 2.67, so the area is 720 x 1080 and the remaining 200 pixels split into
    // strips of 100.
    engine::Rect viewport;  // the design area on the surface: only the strips differ
};

class LaunchTest : public ApplicationTest, public ::testing::WithParamInterface<Surface>
{
};

TEST_P(LaunchTest, FirstInitialisationSetsTheScreenUpAndRunsTheLogoScene)
{
    const Surface surface = GetParam();
    Launch(surface.width, surface.height);

    engine::Director& director = engine::Director::shared();
    engine::GLView* const view = engine::GLView::shared();
    // Fatal on purpose, since the rest of the test makes no sense without an application.
    ASSERT_NE(engine::Application::shared(), nullptr);
    EXPECT_NE(dynamic_cast<CGameApplication*>(engine::Application::shared()), nullptr);
    EXPECT_EQ(director.glView(), view);
    EXPECT_EQ(view->frameSize(), engine::Size(surface.width, surface.height));
    EXPECT_TRUE(view->hasDesignResolution());
    // The design size is the same for each surface: game coordinates do not depend on the device.
    EXPECT_EQ(view->designSize(), engine::Size(320, 480));
    const engine::Rect viewport = view->viewportPixels();
    EXPECT_FLOAT_EQ(viewport.origin.x, surface.viewport.origin.x);
    EXPECT_FLOAT_EQ(viewport.origin.y, surface.viewport.origin.y);
    EXPECT_FLOAT_EQ(viewport.size.width, surface.viewport.size.width);
    EXPECT_FLOAT_EQ(viewport.size.height, surface.viewport.size.height);
    // Even the 1080-wide surface uses this folder at scale 1, so a larger screen stretches the
    // same images and does not switch to the HD set.
    EXPECT_EQ(engine::FileUtils::shared().resourceFolder(), "iphone");
    EXPECT_EQ(director.contentScaleFactor(), 1.0f);
    EXPECT_EQ(director.animationInterval(), 1.0 / 60.0);
    EXPECT_FALSE(director.isDisplayingStats());
    EXPECT_FALSE(CSingleton<CSpriteManager>::GetSingleton()->m_bHDResource);

    // The registration ran before the first scene: the texts are there.
    EXPECT_STREQ(CSingleton<CTextManager>::GetSingleton()->GetText(4), "OK");
    CSceneManager* const scenes = CSingleton<CSceneManager>::GetSingleton();
    // The scene manager and the director each keep their own idea of the current scene; the checks
    // below make sure that both name the same object.
    EXPECT_EQ(scenes->m_nCurSceneID, 1);
    ASSERT_NE(director.runningScene(), nullptr);
    EXPECT_EQ(director.runningScene(), scenes->m_pCurScene);
    EXPECT_STREQ(director.runningScene()->kindName(), "CLogoScene");
    EXPECT_FALSE(director.isFading());
}

// In all three the width limits the scale: 1080 / 320 = 3.375 gives a height of 1620 and strips of
// 150, and 480 / 320 = 1.5 gives 720 and strips of 40.
INSTANTIATE_TEST_SUITE_P(Surfaces, LaunchTest,
                         ::testing::Values(Surface{720, 1280, {0, 100, 720, 1080}},
                                           Surface{1080, 1920, {0, 150, 1080, 1620}},
                                           Surface{480, 800, {0, 40, 480, 720}}));

// A later call follows a re-created GL context: it restores the drawing state in a fixed order and posts
// the notice once, but launches nothing and leaves the frame size and the scene alone.
TEST_F(ApplicationTest, SecondInitialisationOnlyRestoresTheDrawingState)
{
    Launch(720, 1280);
    engine::Director& director = engine::Director::shared();
    engine::Application* const application = engine::Application::shared();
    engine::Scene* const scene = director.runningScene();
    // Drops the steps recorded by the launch. The defaults counter is not reset, so its value is
    // kept as a baseline.
    engine::GLContext::shared().clearRecord();
    const int defaultsBefore = director.glDefaultsCount();
    int posts = 0;
    // The starting values differ from what is expected below, so a notice that never arrives fails
    // the test.
    std::size_t stepsAtPost = 0;
    int defaultsAtPost = -1;
    // The observer takes its snapshots while the notice is being delivered, which shows what had
    // been done by then and what was still to come.
    engine::NotificationCenter::shared().addObserver(this, "event_come_to_foreground", [&](void* object) {
        ++posts;
        EXPECT_EQ(object, nullptr);
        stepsAtPost = engine::GLContext::shared().record().size();
        defaultsAtPost = director.glDefaultsCount();
    });

    // A different size is passed on purpose: the frame size must still be 720 x 1280 afterwards.
    Java_org_quorvix_engine_GameRenderer_nativeInit(nullptr, nullptr, 1080, 1920);
    // The observer refers to locals of this test, so it is removed before they go out of scope.
    engine::NotificationCenter::shared().removeAllObservers(this);

    using Step = engine::GLContextStep;
    EXPECT_EQ(engine::GLContext::shared().record(),
              (std::vector<Step>{Step::ReinitPrimitives, Step::InvalidateStateCache,
                                 Step::ReloadDefaultShaders, Step::ReloadTextures}));
    EXPECT_EQ(posts, 1);
    // Together these fix the order: the four context steps, then the notice, then the GL defaults,
    // whose counter rises by one after the post.
    EXPECT_EQ(stepsAtPost, 4u);
    EXPECT_EQ(defaultsAtPost, defaultsBefore);
    EXPECT_EQ(director.glDefaultsCount(), defaultsBefore + 1);
    EXPECT_EQ(engine::Application::shared(), application);
    EXPECT_EQ(engine::GLView::shared()->frameSize(), engine::Size(720, 1280));
    EXPECT_EQ(director.runningScene(), scene);
    EXPECT_FALSE(director.isFading());
}

// The scene hears it is in the background and paused before the sound pauses, and on return the scene
// first, then the sound resumes; neither writes a file.
TEST_F(ApplicationTest, BackgroundAndForegroundReachTheSceneBeforeTheSound)
{
    Launch(720, 1280);
    CSingleton<CSoundManager>::GetSingleton()->PlayBackgroundMusic(CSoundManager::eBGM_ID_MENU);
    auto* const scene = new LifecycleScene();
    // Swapping the manager's pointer is enough, because the application reaches the scene through
    // it. The director keeps running the scene it had.
    CSingleton<CSceneManager>::GetSingleton()->m_pCurScene = scene;
    engine::AudioEngine& audio = engine::AudioEngine::shared();
    // Starting the music was a sound call too; clearing the record makes the scene's first entries
    // read "after 0".
    audio.clearRecord();
    const std::vector<std::string> filesBefore = SaveFolderEntries();

    engine::Application::shared()->applicationDidEnterBackground();
    engine::Application::shared()->applicationWillEnterForeground();

    EXPECT_EQ(EventLog(), (Events{"scene:SetBackground true after 0 sound calls",
                                  "scene:SetScenePause true after 0 sound calls",
                                  "scene:SetBackground false after 2 sound calls",
                                  "scene:SetScenePause false after 2 sound calls"}));
    using Call = engine::AudioEngine::Call;
    std::vector<Call> calls;
    // Just the kind of each call is compared, not the rest of the recorded event.
    for (const auto& event : audio.record()) {
        calls.push_back(event.call);
    }
    EXPECT_EQ(calls, (std::vector<Call>{Call::PauseMusic, Call::PauseAllEffects, Call::ResumeMusic,
                                        Call::ResumeAllEffects}));
    EXPECT_EQ(SaveFolderEntries(), filesBefore);
    scene->release();
}

// A tracker that tells when it is deleted and what it was asked after.
class CProbeAnalytics : public CAnalytics
{
public:
    // The test gives up its pointer to the tracker, so this log entry is how it learns of the
    // deletion.
    ~CProbeAnalytics() override { LogEvent("analytics", "deleted"); }
    void TrackView(const char* const screenName) override { LogEvent("analytics", screenName); }
};

// The application's end deletes the analytics tracker, so nothing is tracked afterwards.
TEST_F(ApplicationTest, EndingTheApplicationEndsTheAnalytics)
{
    CAnalyticsManager* const analytics = CSingleton<CAnalyticsManager>::GetSingleton();
    // Ownership moves into the manager here, and from then on the manager decides when the tracker
    // dies.
    analytics->Start(std::make_unique<CProbeAnalytics>());
    {
        // No launch is needed: the application object is built directly, and the closing brace is
        // the end being tested.
        const CGameApplication application;
        analytics->TrackView(CAnalyticsManager::eANALYTICS_VIEW_MENU);
        EXPECT_EQ(EventLog().size(), 1u) << "the tracker works while the application runs";
    }
    EXPECT_EQ(engine::Application::shared(), nullptr);
    ASSERT_EQ(EventLog().size(), 2u);
    EXPECT_EQ(EventLog()[1], "analytics:deleted");
    // The manager outlives the tracker and must cope with calls after it: this one adds no third
    // entry.
    analytics->TrackView(CAnalyticsManager::eANALYTICS_VIEW_MENU);
    EXPECT_EQ(EventLog().size(), 2u) << "nothing reaches a tracker after the end";
}

}  // namespace
