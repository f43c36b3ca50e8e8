/*
 * Follows a screenshot request from text to a picture on disk. parseHostOptions and
 * SessionScript::parseLine turn options and script lines into settings and events,
 * screenshotEvents makes the events of a fixed interval, prepareScreenshots settles where each
 * picture goes, and HostSession draws and writes them. The tests up to the in-process session call
 * this code directly; the last group runs the whole host through RunHost and needs
 * QVX_HOST_BINARY. Refusals are mostly checked by a word or phrase of the message, so a changed
 * wording must keep those parts.
 */
#include <gtest/gtest.h>

#include <sstream>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Engine/graphics/Image.h"
#include "Engine/runtime/Director.h"
#include "Engine/scene/Layer.h"
#include "host/HostSession.h"
#include "host/HostOptions.h"
#include "host/Screenshots.h"
#include "host/SessionScript.h"
#include "scenes/support/HostRun.h"

// Screenshots of the host: how they are asked for (options, script lines), where they go, what is refused
// before the session runs (exit 2) and what fails after (exit 1), and a real session's pictures.

namespace {

// Puts a program name in front, since the parser takes its arguments in the form main gets them.
// The vector is taken by value, so the insertion leaves the caller's table of cases as it was.
bool Parse(std::vector<const char*> args, host::HostOptions& options, std::string& error)
{
    args.insert(args.begin(), "quorvix");
    return host::parseHostOptions(static_cast<int>(args.size()), args.data(), options, error);
}

}  // namespace

TEST(HostScreenshotOptions, ScreenshotsAreAskedForInBothFormsAndRepeat)
{
    host::HostOptions options;
    std::string error;
    // With "=" only the time is joined to the option; the file is still the next argument. The two
    // --screenshot requests must add up, in order, instead of the later one replacing the earlier.
    ASSERT_TRUE(Parse({"--screenshot", "2.5", "menu.png", "--screenshot=3", "shots/play.png", "--screenshots",
                       "pictures", "--screenshot-every=0.5"},
                      options, error))
        << error;
    ASSERT_EQ(options.screenshots.size(), 2u);
    // Exact comparison is fine here: 2.5, 3 and 0.5 have exact values as doubles.
    EXPECT_EQ(options.screenshots[0].atSeconds, 2.5);
    EXPECT_EQ(options.screenshots[0].file, "menu.png");
    EXPECT_EQ(options.screenshots[1].atSeconds, 3.0);
    EXPECT_EQ(options.screenshots[1].file, "shots/play.png");
    EXPECT_EQ(options.screenshotsDir, "pictures");
    EXPECT_EQ(options.screenshotEverySeconds, 0.5);
}

TEST(HostScreenshotOptions, BadScreenshotOptionsAreRefused)
{
    const std::vector<std::vector<const char*>> cases = {
        {"--screenshot", "soon", "a.png"},  // not a time
        {"--screenshot", "-1", "a.png"},    // before the session
        {"--screenshot", "2e6", "a.png"},   // beyond the session bound
        {"--screenshot", "1"},              // no file
        {"--screenshot", "1", ""},          // an empty file
        {"--screenshot-every", "0"},        // never a picture, or all of them at once
        {"--screenshot-every", "-2"},
        {"--screenshot-every", "often"},
        {"--screenshots", ""},
    };
    for (const std::vector<const char*>& args : cases) {
        // Fresh options for each case, so nothing set by an earlier one can cause or hide a
        // refusal.
        host::HostOptions options;
        std::string error;
        EXPECT_FALSE(Parse(args, options, error)) << args[0] << " " << (args.size() > 1 ? args[1] : "");
        // "--screenshot" is also the beginning of "--screenshots" and "--screenshot-every", so one
        // search covers all three options.
        EXPECT_NE(error.find("--screenshot"), std::string::npos) << error;
    }
}

TEST(HostScreenshotScript, TheScreenshotActionTakesOnePlainPngName)
{
    host::ScriptEvent event;
    // Starts as false, so the check below shows that parseLine set it.
    bool isEvent = false;
    std::string error;
    ASSERT_TRUE(host::SessionScript::parseLine("at 4.5, screenshot login-2.png", event, isEvent, error)) << error;
    ASSERT_TRUE(isEvent);
    EXPECT_EQ(event.timeSeconds, 4.5);
    EXPECT_EQ(event.action, host::ScriptAction::Screenshot);
    EXPECT_EQ(event.picture, "login-2.png");
    // Marks a name that prepareScreenshots later joins to the screenshots folder; a path from
    // --screenshot does not carry the mark.
    EXPECT_TRUE(event.inScreenshotsFolder);
}

TEST(HostScreenshotScript, ANameWithAFolderOrNotAPngIsABadScript)
{
    struct Case
    {
        const char* line;
        const char* reason;  // a word the message holds
    };
    // The expected word tells which rule refuses the name. "..png" does end in ".png" but is
    // refused as not plain, as is "a..b.png", where the two dots stand in the middle. ".png" is
    // only an extension with no name before it. The backslash counts as a folder separator
    // whatever the platform. These lines also leave out the "at" and the comma of the test above,
    // and still get as far as the check of the name.
    const Case cases[] = {
        {"1 screenshot", "one file name"},
        {"1 screenshot a.png b.png", "one file name"},
        {"1 screenshot shots/a.png", "plain"},
        {"1 screenshot /a.png", "plain"},
        {"1 screenshot ../a.png", "plain"},
        {"1 screenshot ..png", "plain"},
        {"1 screenshot a..b.png", "plain"},
        {"1 screenshot a\\b.png", "plain"},
        {"1 screenshot a.jpg", ".png"},
        {"1 screenshot .png", ".png"},
        {"1 screenshot menu", ".png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        host::ScriptEvent event;
        bool isEvent = false;
        std::string error;
        EXPECT_FALSE(host::SessionScript::parseLine(c.line, event, isEvent, error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

TEST(HostScreenshotScript, OptionLinesDoNotSetScreenshots)
{
    // The option lines set the simulated session; where its pictures go is the command line's.
    for (const char* line : {"#! --screenshot 1 a.png", "#! --screenshots shots", "#! --screenshot-every 1"}) {
        SCOPED_TRACE(line);
        // A new script for each line, so each refusal comes from that line alone.
        host::SessionScript script;
        std::string error;
        EXPECT_FALSE(script.addText(line, "script.txt", error));
        EXPECT_NE(error.find("sets only the simulated session"), std::string::npos) << error;
    }
}

TEST(HostScreenshotEvents, TimedPicturesComeEveryIntervalUpToTheDurationIntoTheFolder)
{
    struct Case
    {
        double duration;
        double every;
        std::vector<double> times;
    };
    // The first picture comes after one whole interval, not at 0. With 0.3 in 1.0 s the last is at
    // 0.9, as 1.2 would be past the end. An interval longer than the session, 0.5 in 0.2 s, gives
    // no pictures but is no error.
    const Case cases[] = {
        {1.0, 0.25, {0.25, 0.5, 0.75, 1.0}},
        {1.0, 0.3, {0.3, 0.6, 0.9}},
        {0.2, 0.5, {}},
        {3.0, 0.1, {}},  // 30 pictures; only their count is checked below
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.every);
        host::HostOptions options;
        options.durationSeconds = c.duration;
        options.screenshotEverySeconds = c.every;
        options.screenshotsDir = "shots";
        std::vector<host::ScriptEvent> events;
        std::string error;
        ASSERT_TRUE(host::screenshotEvents(options, events, error)) << error;
        // Comparing doubles with == works because both sides come from the same literal, 0.1.
        if (c.every == 0.1) {
            // 3.0 / 0.1 is 29.999... in doubles: the last picture is at the end all the same.
            EXPECT_EQ(events.size(), 30u);
            continue;
        }
        // Stops the test on a wrong count, since the loop uses the same index for both vectors.
        ASSERT_EQ(events.size(), c.times.size());
        for (std::size_t i = 0; i < events.size(); ++i) {
            // Allows for rounding: three times 0.3 in doubles is not exactly the double nearest to
            // 0.9.
            EXPECT_DOUBLE_EQ(events[i].timeSeconds, c.times[i]);
            EXPECT_EQ(events[i].action, host::ScriptAction::Screenshot);
            EXPECT_TRUE(events[i].inScreenshotsFolder);
            EXPECT_EQ(events[i].picture, host::timedPictureName(events[i].timeSeconds));
        }
    }
    // Seconds are padded to six digits with three decimals, so names below 1000000 s sort by time.
    // A longer number is written whole, as the next line shows, and not cut to fit.
    EXPECT_EQ(host::timedPictureName(12.5), "at-000012.500s.png");
    EXPECT_EQ(host::timedPictureName(1000000), "at-1000000.000s.png");
}

TEST(HostScreenshotEvents, TimedPicturesNeedAFolderAndABoundedCount)
{
    host::HostOptions options;
    options.screenshotEverySeconds = 1;
    std::vector<host::ScriptEvent> events;
    std::string error;
    // The interval alone is not enough: timed pictures have no names of their own from the user,
    // so the message must point to the missing --screenshots folder.
    EXPECT_FALSE(host::screenshotEvents(options, events, error));
    EXPECT_NE(error.find("--screenshots"), std::string::npos) << error;

    options.screenshotsDir = "shots";
    options.durationSeconds = 1e6;
    options.screenshotEverySeconds = 1;  // a million pictures
    EXPECT_FALSE(host::screenshotEvents(options, events, error));
    EXPECT_NE(error.find("more than 10000"), std::string::npos) << error;
    options.durationSeconds = 10000;  // exactly the bound
    EXPECT_TRUE(host::screenshotEvents(options, events, error)) << error;
    // 10000 s at one picture a second gives 10000 events. The same vector went through two refused
    // calls before, so the count also shows that nothing from them is left in it.
    EXPECT_EQ(events.size(), 10000u);
}

TEST(HostScreenshotPrepare, PicturesGoIntoTheFolderOrTheWorkingDirectoryAndUnwritablePlacesAreRefused)
{
    const host_test::TemporaryFolder folder;
    const std::filesystem::path root = folder.path();
    // The temporary stream closes at the end of this statement, so the file is complete on disk
    // before any case looks at it.
    std::ofstream(root / "plain-file") << "not a folder";
    std::filesystem::create_directories(root / "existing");

    // One request with the surface it is drawn from. Only one of the last two fields is read for a
    // case, depending on accepted.
    struct Case
    {
        const char* what;
        std::string screenshotsDir;
        host::ScriptEvent event;
        int width;
        int height;
        bool accepted;
        std::string picture;  // the path the picture is given, when accepted
        std::string reason;   // a word of the message, when refused
    };
    // This helper and the next differ only in inScreenshotsFolder. With it set the name is joined
    // to the folder; without it the path is used as it stands, even when a folder is given.
    const auto script = [](const std::string& name) {
        host::ScriptEvent event;
        event.action = host::ScriptAction::Screenshot;
        event.picture = name;
        event.inScreenshotsFolder = true;
        return event;
    };
    const auto option = [](const std::string& path) {
        host::ScriptEvent event;
        event.action = host::ScriptAction::Screenshot;
        event.picture = path;
        return event;
    };
    // Two missing levels, so the case passes only if parent folders are made as well. That holds
    // for the screenshots folder alone; a missing folder in a --screenshot path is refused.
    const std::string made = (root / "made" / "deeper").string();
    // The size bound is for each side and includes 4096: 4096x4096 is accepted with 16777216
    // pixels, while 4097x100 is refused with only 409700.
    const Case cases[] = {
        {"a script's name into the folder", (root / "existing").string(), script("a.png"), 640, 960, true,
         (root / "existing" / "a.png").string(), ""},
        {"a missing folder is made", made, script("a.png"), 640, 960, true, made + "/a.png", ""},
        {"a script's name without a folder", "", script("a.png"), 640, 960, true, "a.png", ""},
        {"--screenshot stays as given", (root / "existing").string(), option((root / "b.png").string()), 640,
         960, true, (root / "b.png").string(), ""},
        {"the folder is a file", (root / "plain-file").string(), script("a.png"), 640, 960, false, "",
         "not a folder"},
        {"--screenshot into a missing folder", "", option((root / "missing" / "b.png").string()), 640, 960,
         false, "", "not a folder"},
        {"--screenshot under a file", "", option((root / "plain-file" / "b.png").string()), 640, 960, false, "",
         "not a folder"},
        {"--screenshot names a folder", "", option((root / "existing").string()), 640, 960, false, "",
         "folder"},
        {"--screenshot ends in a slash", "", option((root / "existing").string() + "/"), 640, 960, false, "",
         "folder"},
        {"4096 px a side is drawn", "", option((root / "b.png").string()), 4096, 4096, true,
         (root / "b.png").string(), ""},
        {"wider than 4096 px", "", option((root / "b.png").string()), 4097, 100, false, "", "4096"},
        {"taller than 4096 px", "", option((root / "b.png").string()), 100, 4097, false, "", "4096"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host::HostOptions options;
        options.screenshotsDir = c.screenshotsDir;
        options.surfaceWidth = c.width;
        options.surfaceHeight = c.height;
        // prepareScreenshots rewrites the picture path inside this vector, which is why the result
        // is read back from events[0].
        std::vector<host::ScriptEvent> events = {c.event};
        std::string error;
        EXPECT_EQ(host::prepareScreenshots(options, events, error), c.accepted) << error;
        if (c.accepted) {
            EXPECT_EQ(events[0].picture, c.picture);
        } else {
            EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        }
    }
    // Without a picture nothing is checked: a large surface keeps the bound it had.
    host::HostOptions options;
    options.surfaceWidth = 10000;
    // A default event is not a screenshot, so the width of 10000 passes although it is over 4096.
    std::vector<host::ScriptEvent> events = {host::ScriptEvent{}};
    std::string error;
    EXPECT_TRUE(host::prepareScreenshots(options, events, error)) << error;
}

TEST(HostScreenshotDuringTheSession, APictureThatCannotBeDrawnOrWrittenIsOneLineAndExitOne)
{
    const host_test::TemporaryFolder folder;
    const std::filesystem::path shots = folder.path() / "shots";
    host::HostOptions options;
    options.writableDir = (folder.path() / "writable").string();
    options.durationSeconds = 1.0;
    options.surfaceWidth = 8;
    options.surfaceHeight = 6;
    options.screenshotsDir = shots.string();
    // Before the view exists nothing can be drawn; the folder goes away after the first picture.
    std::vector<host::ScriptEvent> events(3, host::ScriptEvent(0.0, host::ScriptAction::Screenshot));
    events[0].picture = "before-the-view.png";
    events[1].timeSeconds = 0.1;
    events[1].picture = "drawn.png";
    events[2].timeSeconds = 0.5;
    events[2].picture = "folder-gone.png";
    for (host::ScriptEvent& event : events) {
        event.inScreenshotsFolder = true;
    }
    std::ostringstream out;
    // The session gets bare file names. The expected messages below hold full paths, so the names
    // are joined to the folder inside the session.
    host::HostSession session(options, events, host::EntryPoints{}, out);
    int frame = 0;
    // Takes the place of the application's own frame and counts calls, so that the view and the
    // folder change at known frames.
    session.setFrameStepper([&](float) {
        ++frame;
        // The view appears only in the first frame, too late for the picture at 0 s, which has
        // nothing to draw from.
        if (frame == 1) {
            engine::GLView* const view = engine::GLView::shared();
            view->setFrameSize({8, 6});
            // 4x3 into 8x6 is a factor of 2 both ways, so ShowAll fills the frame without bars.
            view->setDesignResolution({4, 3}, engine::GLView::Fit::ShowAll);
            engine::Director::shared().setGLView(view);
            engine::Director::shared().runWithScene(engine::Scene::create());
        }
        // Frames are 1/60 s, so frame 12 is at about 0.2 s: after the picture at 0.1 s and before
        // the one at 0.5 s.
        if (frame == 12) {
            std::filesystem::remove_all(shots);
        }
    });
    // Never asks for an end, so the session runs its full duration of 1 s.
    session.setEndCheck([] { return false; });
    ::testing::internal::CaptureStderr();
    const int status = session.run();
    const std::string err = ::testing::internal::GetCapturedStderr();
    // A failed picture does not stop the session; it only turns the final status into 1.
    EXPECT_EQ(status, 1);
    EXPECT_NE(err.find("quorvix: screenshot at 0 s: no screenshot"), std::string::npos) << err;
    EXPECT_NE(err.find("quorvix: screenshot at 0.5 s: cannot write \"" + (shots / "folder-gone.png").string()),
              std::string::npos)
        << err;
    // Only the picture in between was written, and only it has its line; the session ran to its end.
    EXPECT_EQ(out.str().find("[screenshot]"), out.str().rfind("[screenshot]")) << out.str();
    // 0.1 s at 60 frames a second is frame 6.
    EXPECT_NE(out.str().find("[screenshot] at 0.100 s (frame 6), 8x6 px: " + (shots / "drawn.png").string()),
              std::string::npos)
        << out.str();
    EXPECT_NE(out.str().find("session ended after 1.000 s"), std::string::npos) << out.str();
}

#ifdef QVX_HOST_BINARY

namespace {

// The guest's day up to the log-in screen (its consent page shows from 3.5 s), as the sample session has it.
constexpr const char* kUpToLogin = "#! --surface 640x960 --language ko --seed 7 --clock-start 2027-03-01T10:00:00Z\n"
                                   "2.9, print\n"
                                   "2.9, screenshot logo.png\n"
                                   "4.0, print\n";

// Writes the script into the folder and plays it from there with extra arguments. Calls may share
// a folder: script.txt is overwritten each time, and the stream is closed before the host starts.
// The default duration equals the time of the last line in kUpToLogin.
host_test::HostResult RunWithPictures(const std::filesystem::path& folder, const std::vector<std::string>& extra,
                                      const double seconds = 4.0, const std::string& script = kUpToLogin)
{
    std::ofstream(folder / "script.txt") << script;
    host_test::HostOptions options = host_test::ScriptsOwnSession(folder / "script.txt", folder / "writable");
    options.durationSeconds = seconds;
    options.extraArguments = extra;
    return host_test::RunHost(options);
}

}  // namespace

TEST(HostScreenshotSession, PicturesAreTheSurfaceInPixelsAndThePrintNamesThem)
{
    const host_test::TemporaryFolder folder;
    const std::string shots = (folder.path() / "shots").string();
    const std::string login = (folder.path() / "login.png").string();
    const host_test::HostResult result =
        RunWithPictures(folder.path(), {"--screenshots", shots, "--screenshot", "4", login});
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    for (const std::string& path : {shots + "/logo.png", login}) {
        SCOPED_TRACE(path);
        // Reading the file back shows that it is a complete PNG of the right size and not merely
        // present.
        const std::optional<engine::Image> picture = engine::Image::loadPngFile(path);
        ASSERT_TRUE(picture.has_value());
        EXPECT_EQ(picture->widthPx(), 640);
        EXPECT_EQ(picture->heightPx(), 960);
    }
    // The print of 2.9 s names the picture of the same moment; the picture's own line says where it went.
    EXPECT_NE(result.out.find("--- scene tree at 2.900 s (frame 174), picture " + shots + "/logo.png ---"),
              std::string::npos)
        << result.out;
    EXPECT_NE(result.out.find("[screenshot] at 2.900 s (frame 174), 640x960 px: " + shots + "/logo.png\n"),
              std::string::npos)
        << result.out;
    EXPECT_NE(result.out.find("[screenshot] at 4.000 s (frame 240), 640x960 px: " + login + "\n"),
              std::string::npos)
        << result.out;
}

TEST(HostScreenshotSession, AScriptsPictureWithoutAFolderGoesIntoTheWorkingDirectory)
{
    const host_test::TemporaryFolder folder;
    // Sets the run up by hand because RunWithPictures has no parameter for the working directory.
    std::ofstream(folder.path() / "script.txt") << kUpToLogin;
    host_test::HostOptions options =
        host_test::ScriptsOwnSession(folder.path() / "script.txt", folder.path() / "writable");
    // Long enough for the picture at 2.9 s; the print at 4.0 s is not reached.
    options.durationSeconds = 3.0;
    // No --screenshots is given, so the bare name "logo.png" resolves against this folder.
    options.workingDirectory = folder.path();
    const host_test::HostResult result = host_test::RunHost(options);
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_TRUE(std::filesystem::is_regular_file(folder.path() / "logo.png"));
}

TEST(HostScreenshotSession, PicturesThatCannotBeWrittenAreRefusedBeforeTheSession)
{
    const host_test::TemporaryFolder folder;
    std::ofstream(folder.path() / "plain-file") << "not a folder";
    struct Case
    {
        const char* what;
        std::vector<std::string> arguments;
        std::string script;
    };
    const std::string file = (folder.path() / "plain-file").string();
    // Each case reaches a refusal by a different way: a path, the folder, a missing option, a
    // script line and the surface size. The last one uses a script without option lines, so that
    // the surface is set by the command line alone; 4100 is over the bound while 3000 is not.
    const Case cases[] = {
        {"a --screenshot in a missing folder",
         {"--screenshot", "1", (folder.path() / "missing" / "a.png").string()},
         kUpToLogin},
        {"the screenshots folder is a file", {"--screenshots", file}, kUpToLogin},
        {"--screenshot-every without a folder", {"--screenshot-every", "1"}, kUpToLogin},
        {"a script's name with a folder", {}, "1, screenshot ../logo.png\n"},
        {"a surface beyond 4096 px",
         {"--surface", "4100x3000", "--screenshot", "1", (folder.path() / "a.png").string()},
         "1, print\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const host_test::HostResult result = RunWithPictures(folder.path(), c.arguments, 4.0, c.script);
        // Status 2 means refused before the start, unlike the 1 of a picture that fails during the
        // session.
        EXPECT_EQ(result.exitStatus, 2) << result.err;
        // Nothing ran: no print, no summary.
        EXPECT_EQ(result.out, "");
        EXPECT_NE(result.err.find("quorvix: "), std::string::npos);
    }
    // The same large surface without a picture runs as it did.
    const host_test::HostResult large = RunWithPictures(folder.path(), {"--surface", "4100x3000"}, 0.1, "0.1, print\n");
    EXPECT_EQ(large.exitStatus, 0) << large.err;
}

#endif
