/*
 * Runs whole host sessions in simulated time, from a scripted list of events, and checks what they
 * leave behind. The fixture gives a test its own temporary folder and options; run() builds a
 * session with the fake entry points, steps it to its end and keeps the frame count. Results are
 * read from four places: the shared call log, the text written to m_out, the returned status and
 * the engine's shared objects such as the clock and file utilities. Those shared objects outlive a
 * session, so tests set them through the options and undo listeners or working-directory changes
 * themselves.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Engine/graphics/TextureCache.h"
#include "Engine/platform/Application.h"
#include "Engine/platform/FileUtils.h"
#include "Engine/platform/GLContext.h"
#include "Engine/platform/MessageBox.h"
#include "Engine/platform/RandomSeedHook.h"
#include "Engine/platform/WallClock.h"
#include "GraphicsTestSupport.h"
#include "host/HostSession.h"

using namespace host;

namespace {

// One log of everything the session makes happen, in order. The entry
// points are plain functions, so it is shared.
std::vector<std::string> g_log;

// Logs whether a VM came with the call; the expected logs below contain "load without a VM", so
// the session passes null here. The return value follows the JNI_OnLoad contract of naming the JNI
// version needed.
jint JNICALL fakeOnLoad(JavaVM* vm, void* /*reserved*/)
{
    g_log.push_back(vm == nullptr ? "load without a VM" : "load");
    return JNI_VERSION_1_4;
}

// Logs the surface size it was given, so a log line shows both that the entry ran and with which
// size: 720x1280 when the options leave the size alone.
void JNICALL fakeInit(JNIEnv* /*env*/, jobject /*renderer*/, const jint width, const jint height)
{
    g_log.push_back("init " + std::to_string(width) + "x" + std::to_string(height));
}

// A test declares one of these as a local before run() and never hands it to the session; its
// existence is enough for the background and foreground calls to reach it.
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
        // mkdtemp replaces the six X characters in place, so the string must be writable and
        // afterwards holds the real folder name.
        std::string pattern = (std::filesystem::path(::testing::TempDir()) / "session-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
        // This folder is deliberately not created here: making it is the session's work, which a
        // test below checks.
        m_options.writableDir = m_dir + "/save";
        // A fixed start makes clock readings exact, so tests can compare them with a number.
        m_options.clockStart = 1700000000;
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }

    // Plays the events through a new session and returns its status. The default end check never
    // ends the game, so the duration alone decides the length. Calling it twice in a test adds to
    // m_frames and m_out, while m_stepped holds the latest session's count.
    int run(
        const std::vector<ScriptEvent>& events, const std::function<bool()>& hasEnded = [] { return false; })
    {
        HostSession session(m_options, events, EntryPoints{&fakeOnLoad, &fakeInit}, m_out);
        session.setFrameStepper([this](const float dt) {
            // Exact equality holds because both sides are the same double rounded to float; a step
            // measured from real time would fail here.
            EXPECT_EQ(dt, static_cast<float>(1.0 / 60.0));
            ++m_frames;
            g_log.push_back("frame");
        });
        session.setEndCheck(hasEnded);
        const int status = session.run();
        // The count has to be copied out now, since the session is destroyed when this function
        // returns.
        m_stepped = session.framesStepped();
        return status;
    }

    std::string m_dir;
    HostOptions m_options;
    std::ostringstream m_out;
    int m_frames = 0;
    std::int64_t m_stepped = 0;
};

// Builds an expected log: head, then the given number of "frame" entries, then tail. Calls nest,
// so framesThen({"a"}, 2, {"b"}) gives a, frame, frame, b and can serve as the head of the next
// stretch.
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
    // Nine slots less the three between background and foreground leave six.
    EXPECT_EQ(m_stepped, 6);
    // Nine frames of time passed: 9 x 16666667 ns, read in milliseconds.
    EXPECT_EQ(engine::WallClock::shared().millisecondsSince1970(), 1700000000LL * 1000 + 150);
}

TEST_F(HostSessionTest, ARepeatedBackgroundOrAForegroundWithoutOneChangesNothing)
{
    LoggingApplication app;
    m_options.durationSeconds = 0.05;
    // All three events come before frame 0. The first has no background to end and the third finds
    // the session already there, so a single entry is logged and the three slots of 0.05 s step
    // nothing.
    run({{0.0, ScriptAction::Foreground, 0, 0},
         {0.0, ScriptAction::Background, 0, 0},
         {0.0, ScriptAction::Background, 0, 0}});
    EXPECT_EQ(g_log, (std::vector<std::string>{"load without a VM", "init 720x1280", "background"}));
    EXPECT_EQ(m_stepped, 0);
}

TEST_F(HostSessionTest, AContextEventReportsTheLossThenCallsTheInitialisationEntryAgain)
{
    // The fixture's address is the key under which the listener is removed again at the end.
    engine::GLContext::shared().addContextLostListener(this, [] { g_log.push_back("lost"); });
    m_options.surfaceWidth = 480;
    m_options.surfaceHeight = 800;
    m_options.durationSeconds = 0.05;
    // 0.02 s lies between the starts of frame 1 (0.0167 s) and frame 2 (0.0333 s), so the loss is
    // reported after two frames and one more follows.
    run({{0.02, ScriptAction::Context, 0, 0}});
    EXPECT_EQ(
        g_log,
        framesThen(framesThen({"load without a VM", "init 480x800"}, 2, {"lost", "init 480x800"}), 1, {}));
    // The context object is shared, so a listener left here would keep writing to the log in later
    // tests.
    engine::GLContext::shared().removeContextLostListener(this);
}

TEST_F(HostSessionTest, TheSessionStopsAfterTheFrameInWhichTheGameEnded)
{
    m_options.durationSeconds = 1.0;
    // The check turns true in the second frame, at 2 / 60 = 0.033 s, long before the print at 0.5
    // s, which therefore counts as dropped.
    const int status = run({{0.5, ScriptAction::Print, 0, 0}}, [this] { return m_frames >= 2; });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(m_stepped, 2);
    EXPECT_EQ(m_out.str().find("scene tree"), std::string::npos);
    EXPECT_NE(
        m_out.str().find("session ended after 0.033 s of simulated time: 2 frame(s) stepped, 0 event(s) "
                         "delivered, 1 dropped; running scene none (the game ended)"),
        std::string::npos);
}

TEST_F(HostSessionTest, APrintAtTheEndComesAfterTheLastFrameAndLaterEventsAreDropped)
{
    m_options.durationSeconds = 0.05;
    // The duration holds three frames. The first print is stamped exactly at the end and is
    // delivered; the second is 0.01 s late.
    run({{0.05, ScriptAction::Print, 0, 0}, {0.06, ScriptAction::Print, 0, 0}});
    EXPECT_EQ(m_stepped, 3);
    EXPECT_EQ(m_out.str(),
              "--- scene tree at 0.050 s (frame 3) ---\n"
              "(no running scene)\n"
              "session ended after 0.050 s of simulated time: 3 frame(s) stepped, 1 event(s) delivered, "
              "1 dropped; running scene none\n");
}

TEST_F(HostSessionTest, ThePlatformIsSetUpFromTheOptionsBeforeTheEntryPoints)
{
    LoggingApplication app;
    m_options.language = engine::Language::Korean;
    m_options.platform = engine::TargetPlatform::Tablet;
    m_options.seed = 77;
    m_options.utcOffsetSeconds = 9 * 3600;
    // With no duration no simulated time passes, so the clock must still read its start value.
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
    // Built by hand instead of through run(), because the initialisation entry has to raise a box.
    // The lambda captures nothing, which lets it convert to a plain function pointer.
    HostSession session(
        m_options, {},
        EntryPoints{&fakeOnLoad,
                    [](JNIEnv*, jobject, jint, jint) { engine::MessageBox::show("No network", "Error"); }},
        m_out);
    session.setFrameStepper([](float) {});
    session.run();
    EXPECT_EQ(m_out.str(),
              "[message box] Error: No network\nsession ended after 0.000 s of simulated time: 0 frame(s) "
              "stepped, 0 event(s) delivered, 0 dropped; running scene none\n");
}

namespace {

// The end is inclusive whatever the duration: a print stamped at it always comes.
TEST_F(HostSessionTest, APrintAtTheDurationAlwaysComes)
{
    // The values cover no time at all, less than one frame (0.005 and 0.01), whole numbers of
    // frames, and a third of a second, which binary floating point cannot hold exactly.
    for (const double duration : {0.0, 0.005, 0.01, 0.05, 0.1, 1.0 / 3.0, 2.5}) {
        SCOPED_TRACE(duration);
        // Emptied for each duration, or an earlier print would satisfy the searches below.
        m_out.str({});
        m_options.durationSeconds = duration;
        run({{duration, ScriptAction::Print, 0, 0}});
        EXPECT_NE(m_out.str().find("--- scene tree at"), std::string::npos);
        EXPECT_NE(m_out.str().find("1 event(s) delivered, 0 dropped"), std::string::npos);
    }
}

// A print's frame number and the summary count the same thing: frames stepped, not frame slots passed in
// the background. Each event after the end is named.
TEST_F(HostSessionTest, PrintsAndTheSummaryCountTheFramesStepped)
{
    LoggingApplication app;
    m_options.durationSeconds = 0.1;
    ::testing::internal::CaptureStderr();
    // Three events are delivered: background, foreground and print. Two are dropped: the back key,
    // which arrives in the background, and the menu key, which lies after the end.
    run({{0.02, ScriptAction::Background, 0, 0},
         {0.03, ScriptAction::Back, 0, 0},
         {0.05, ScriptAction::Foreground, 0, 0},
         {0.07, ScriptAction::Print, 0, 0},
         {0.5, ScriptAction::Menu, 0, 0}});
    const std::string notes = ::testing::internal::GetCapturedStderr();
    // Frames 0 and 1 are stepped, slot 2 passes in the background, frames 3 and 4 come before the print.
    EXPECT_NE(m_out.str().find("--- scene tree at 0.070 s (frame 4) ---"), std::string::npos) << m_out.str();
    // Using m_stepped ties the printed number to framesStepped(): 0.1 s has six slots, one of them
    // in the background.
    EXPECT_NE(m_out.str().find("session ended after 0.100 s of simulated time: " + std::to_string(m_stepped) +
                               " frame(s) stepped, 3 event(s) delivered, 2 dropped"),
              std::string::npos)
        << m_out.str();
    EXPECT_NE(notes.find("menu at 0.5 s comes after the end of the session"), std::string::npos) << notes;
}

TEST_F(HostSessionTest, AWritableDirectoryThatCannotBeMadeEndsWithStatusTwo)
{
    // The temporary stream closes at the end of this statement. A regular file now stands where
    // the path needs a folder, so the directory below it cannot be created.
    std::ofstream(m_dir + "/plain") << "a file";
    m_options.writableDir = m_dir + "/plain/save";
    m_options.durationSeconds = 0.05;
    EXPECT_EQ(run({}), 2);
    EXPECT_EQ(m_frames, 0);
}

// The engine's missing-file box during start-up ends the session with status 3; other boxes do not.
TEST_F(HostSessionTest, AMissingStartUpFileEndsWithStatusThree)
{
    m_options.durationSeconds = 0.05;
    HostSession session(m_options, {},
                        EntryPoints{&fakeOnLoad,
                                    [](JNIEnv*, jobject, jint, jint) {
                                        // Raised from the initialisation entry, so it falls within
                                        // start-up. The file name in the text must turn up again
                                        // on stderr.
                                        engine::MessageBox::show("Cannot read the file \"Text/Text_En\".",
                                                                 "File missing");
                                    }},
                        m_out);
    session.setFrameStepper([](float) {});
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(session.run(), 3);
    const std::string notes = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(notes.find("Text/Text_En"), std::string::npos) << notes;
    EXPECT_EQ(session.framesStepped(), 3) << "the session still runs to its end";
}

// A picture under the resource root that a frame loads and that gives no image ends the session with
// status 3 and one line naming it; a picture of the writable folder (a download) may be missing.
TEST_F(HostSessionTest, APictureOfTheResourceRootThatCannotBeReadEndsWithStatusThree)
{
    struct Case
    {
        std::string picture;  // what a frame loads: a resource name or a path
        int status;
    };
    const Case cases[] = {
        {"iphone/Missing.png", 3},
        {"Broken.png", 3},
        {"Present.png", 0},
        {m_dir + "/save/photo.png", 0},
        {m_dir + "/save/Broken.png", 0},
    };
    std::filesystem::create_directories(m_dir + "/res");
    std::filesystem::create_directories(m_dir + "/save");
    // The file exists but its content is no PNG, so this case fails in decoding, where Missing.png
    // fails in finding the file.
    std::ofstream(m_dir + "/res/Broken.png") << "not a png";
    std::ofstream(m_dir + "/save/Broken.png") << "not a png";
    graphics_test::writePng(m_dir + "/res/Present.png", 1, 1, graphics_test::solid(1, 1, {1, 2, 3, 255}));
    m_options.resourceRoot = m_dir + "/res";
    m_options.durationSeconds = 0.05;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        // The cache is shared between the cases, so each starts with nothing loaded.
        engine::TextureCache::shared().removeAll();
        HostSession session(m_options, {}, EntryPoints{&fakeOnLoad, &fakeInit}, m_out);
        // Runs in all three frames, which gives the single-line check below repeated loads to work
        // on. Capturing c by reference is fine because the session ends with this loop pass.
        session.setFrameStepper([&c](float) { engine::TextureCache::shared().addImage(c.picture); });
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(session.run(), c.status);
        const std::string notes = ::testing::internal::GetCapturedStderr();
        // Normalising removes doubled separators from the temporary path and keeps the final
        // slash, giving the form in which the message names the root.
        const std::string named = "quorvix: the picture \"" + c.picture +
                                  "\" is missing or unreadable under " +
                                  std::filesystem::path(m_dir + "/res/").lexically_normal().string();
        // Compares two booleans: the line must be there for status 3 and must be absent for status
        // 0.
        EXPECT_EQ(notes.find(named) != std::string::npos, c.status == 3) << notes;
        // The first and last match coincide when there is one line, and also when there is none,
        // as both searches then give npos.
        EXPECT_EQ(notes.find(named), notes.rfind(named)) << "one line, however often it is loaded";
    }
    engine::TextureCache::shared().removeAll();
}

// The root is made absolute at start-up, so the lookup gives whole paths from any working directory.
TEST_F(HostSessionTest, ARelativeResourceRootIsMadeAbsolute)
{
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::create_directories(m_dir + "/work/Resources");
    std::filesystem::current_path(m_dir + "/work");
    // Taken from the system after the change of folder, not from m_dir, because the temporary path
    // may contain symbolic links that the system resolves.
    const std::string expected = std::filesystem::current_path().string() + "/Resources/";
    m_options.resourceRoot = "Resources";
    m_options.durationSeconds = 0.05;
    const int status = run({});
    // Read before the second run, which sets the shared root anew.
    const std::string root = engine::FileUtils::shared().resourceRoot();
    m_options.resourceRoot = "./Resources/../Resources";
    run({});
    const std::string dotted = engine::FileUtils::shared().resourceRoot();
    // The working directory belongs to the whole process, and TearDown deletes the folder it
    // points to, so it is put back first.
    std::filesystem::current_path(before);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(root, expected);
    EXPECT_EQ(dotted, expected);
}

TEST_F(HostSessionTest, ARelativeWritableFolderIsMadeAbsolute)
{
    const std::filesystem::path before = std::filesystem::current_path();
    // Just the parent is made; "saves" is left for the session to create, as the last check
    // confirms.
    std::filesystem::create_directories(m_dir + "/work");
    std::filesystem::current_path(m_dir + "/work");
    const std::string expected = std::filesystem::current_path().string() + "/saves/";
    m_options.writableDir = "saves";
    m_options.durationSeconds = 0.05;
    const int status = run({});
    const std::string writable = engine::FileUtils::shared().writablePath();
    std::filesystem::current_path(before);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(writable, expected);
    EXPECT_TRUE(std::filesystem::is_directory(m_dir + "/work/saves"));
}

}  // namespace

// With --trace-input every key and touch leaves a line, also one that no handler could take; a visible-only
// print says so in its header.
TEST_F(HostSessionTest, TheInputTraceNamesWhatBecameOfEachKeyAndTouchAndAVisiblePrintIsMarked)
{
    m_options.durationSeconds = 0.05;
    m_options.traceInput = true;
    // No renderer makes the view's surface here: every touch begins outside the design area.
    run({{0.0, ScriptAction::Back, 0, 0},
         {0.0, ScriptAction::Touch, 12, 34},
         {0.0, ScriptAction::Release, 12, 34},
         {0.05, ScriptAction::PrintVisible, 0, 0}});
    // The release leaves no trace line, since its touch was dropped at the start, yet it still
    // counts among the four delivered events, as does the back key that nobody took.
    EXPECT_EQ(m_out.str(),
              "[input] back key: nobody took it\n"
              "[input] touch began at (12, 34) px: outside the design area, dropped\n"
              "--- scene tree at 0.050 s (frame 3), visible nodes ---\n"
              "(no running scene)\n"
              "session ended after 0.050 s of simulated time: 3 frame(s) stepped, 4 event(s) delivered, "
              "0 dropped; running scene none\n");
}
