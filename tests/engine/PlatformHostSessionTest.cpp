#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "Engine/platform/Application.h"
#include "Engine/platform/GLContext.h"
#include "Engine/platform/MessageBox.h"
#include "Engine/platform/RandomSeedHook.h"
#include "Engine/platform/WallClock.h"
#include "host/HostSession.h"

using namespace host;

namespace {

// One log of everything the session makes happen, in order. The entry
// points are plain functions, so it is shared.
std::vector<std::string> g_log;

jint JNICALL fakeOnLoad(JavaVM* vm, void* /*reserved*/)
{
    g_log.push_back(vm == nullptr ? "load without a VM" : "load");
    return JNI_VERSION_1_4;
}

void JNICALL fakeInit(JNIEnv* /*env*/, jobject /*renderer*/, const jint width, const jint height)
{
    g_log.push_back("init " + std::to_string(width) + "x" + std::to_string(height));
}

class LoggingApplication : public engine::Application
{
public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override { g_log.push_back("background"); }
    void applicationWillEnterForeground() override { g_log.push_back("foreground"); }
};

class HostSessionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::path(::testing::TempDir()) / "session-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
        m_options.writableDir = m_dir + "/save";
        m_options.clockStart = 1700000000;
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }

    int run(
        const std::vector<ScriptEvent>& events, const std::function<bool()>& hasEnded = [] { return false; })
    {
        HostSession session(m_options, events, EntryPoints{&fakeOnLoad, &fakeInit}, m_out);
        session.setFrameStepper([this](const float dt) {
            EXPECT_EQ(dt, static_cast<float>(1.0 / 60.0));
            ++m_frames;
            g_log.push_back("frame");
        });
        session.setEndCheck(hasEnded);
        const int status = session.run();
        m_stepped = session.framesStepped();
        return status;
    }

    std::string m_dir;
    HostOptions m_options;
    std::ostringstream m_out;
    int m_frames = 0;
    std::int64_t m_stepped = 0;
};

std::vector<std::string> framesThen(std::vector<std::string> head, const int frames,
                                    std::vector<std::string> tail)
{
    head.insert(head.end(), static_cast<std::size_t>(frames), "frame");
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

}  // namespace

TEST_F(HostSessionTest, NoFramesAreSteppedInTheBackgroundButTheClockRuns)
{
    LoggingApplication app;
    m_options.durationSeconds = 0.15;  // 9 frames
    // 0.05 s is the start of frame 3, 0.1 s that of frame 6.
    ASSERT_EQ(run({{0.05, ScriptAction::Background, 0, 0}, {0.1, ScriptAction::Foreground, 0, 0}}), 0);
    std::vector<std::string> expected = framesThen({"load without a VM", "init 720x1280"}, 3, {"background"});
    expected = framesThen(expected, 0, {"foreground"});
    expected = framesThen(expected, 3, {});
    EXPECT_EQ(g_log, expected);
    EXPECT_EQ(m_stepped, 6);
    // Nine frames of time passed: 9 x 16666667 ns, read in milliseconds.
    EXPECT_EQ(engine::WallClock::shared().millisecondsSince1970(), 1700000000LL * 1000 + 150);
}

TEST_F(HostSessionTest, ARepeatedBackgroundOrAForegroundWithoutOneChangesNothing)
{
    LoggingApplication app;
    m_options.durationSeconds = 0.05;
    run({{0.0, ScriptAction::Foreground, 0, 0},
         {0.0, ScriptAction::Background, 0, 0},
         {0.0, ScriptAction::Background, 0, 0}});
    EXPECT_EQ(g_log, (std::vector<std::string>{"load without a VM", "init 720x1280", "background"}));
    EXPECT_EQ(m_stepped, 0);
}

TEST_F(HostSessionTest, AContextEventReportsTheLossThenCallsTheInitialisationEntryAgain)
{
    engine::GLContext::shared().addContextLostListener(this, [] { g_log.push_back("lost"); });
    m_options.surfaceWidth = 480;
    m_options.surfaceHeight = 800;
    m_options.durationSeconds = 0.05;
    run({{0.02, ScriptAction::Context, 0, 0}});
    EXPECT_EQ(
        g_log,
        framesThen(framesThen({"load without a VM", "init 480x800"}, 2, {"lost", "init 480x800"}), 1, {}));
    engine::GLContext::shared().removeContextLostListener(this);
}

TEST_F(HostSessionTest, TheSessionStopsAfterTheFrameInWhichTheGameEnded)
{
    m_options.durationSeconds = 1.0;
    const int status = run({{0.5, ScriptAction::Print, 0, 0}}, [this] { return m_frames >= 2; });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(m_stepped, 2);
    EXPECT_EQ(m_out.str().find("scene tree"), std::string::npos);
    EXPECT_NE(m_out.str().find("session ended after 2 frame(s) (the game ended)"), std::string::npos);
}

TEST_F(HostSessionTest, APrintAtTheEndComesAfterTheLastFrameAndLaterEventsAreDropped)
{
    m_options.durationSeconds = 0.05;
    run({{0.05, ScriptAction::Print, 0, 0}, {0.06, ScriptAction::Print, 0, 0}});
    EXPECT_EQ(m_stepped, 3);
    EXPECT_EQ(m_out.str(),
              "--- scene tree at 0.050 s (frame 3) ---\n"
              "(no running scene)\n"
              "session ended after 3 frame(s)\n");
}

TEST_F(HostSessionTest, ThePlatformIsSetUpFromTheOptionsBeforeTheEntryPoints)
{
    LoggingApplication app;
    m_options.language = engine::Language::Korean;
    m_options.platform = engine::TargetPlatform::Tablet;
    m_options.seed = 77;
    m_options.utcOffsetSeconds = 9 * 3600;
    m_options.durationSeconds = 0.0;
    run({});
    EXPECT_EQ(app.currentLanguage(), engine::Language::Korean);
    EXPECT_EQ(app.targetPlatform(), engine::TargetPlatform::Tablet);
    EXPECT_EQ(engine::RandomSeedHook::providedSeed(), 77u);
    EXPECT_TRUE(std::filesystem::is_directory(m_dir + "/save"));
    EXPECT_TRUE(engine::WallClock::shared().isSimulated());
    EXPECT_EQ(engine::WallClock::shared().secondsSince1970(), 1700000000);
    EXPECT_EQ(engine::WallClock::shared().utcOffsetSeconds(), 9 * 3600);
}

TEST_F(HostSessionTest, MessageBoxesArePrinted)
{
    m_options.durationSeconds = 0.0;
    HostSession session(
        m_options, {},
        EntryPoints{&fakeOnLoad,
                    [](JNIEnv*, jobject, jint, jint) { engine::MessageBox::show("No network", "Error"); }},
        m_out);
    session.setFrameStepper([](float) {});
    session.run();
    EXPECT_EQ(m_out.str(), "[message box] Error: No network\nsession ended after 0 frame(s)\n");
}
