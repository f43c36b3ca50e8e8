#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "window/WindowTestSupport.h"

// The window host under a virtual display of its own (Xvfb with SDL's X11 driver: the path a desktop
// takes, mouse and keys included, which SDL's off-screen driver has no way in for). Input comes as a
// person's would: XTest events from xdotool, and the window manager's close message.

namespace {

using window_test::FilesUnder;
using window_test::ReadWhole;
using window_test::SessionPart;
using window_test::Started;
using window_test::TemporaryFolder;
using window_test::VirtualDisplay;

const std::filesystem::path kSource = QVX_SOURCE_DIR;
const std::string kResources = (kSource / "Resources").string();

// The guest's day up to the guest menu: its lines before 8.8 s (logo, consent, guest start, the daily
// popup's OK). The menu then waits for a finger.
std::filesystem::path GuestUpToTheMenu(const std::filesystem::path& folder)
{
    std::ifstream day(kSource / "sessions" / "guest-blitz-bomb.txt");
    const std::filesystem::path script = folder / "up-to-the-menu.txt";
    std::ofstream out(script);
    std::string line;
    while (std::getline(day, line)) {
        if (!line.empty() && line[0] >= '0' && line[0] <= '9' && std::stod(line) >= 8.8) {
            break;
        }
        out << line << '\n';
    }
    return script;
}

// The guest menu, settled, as the narration tells it.
constexpr const char* kGuestMenu = "CMenuScene (CMenuBackCBLayer, CGuestMenuCBLayer, CTopInfoCBLayer); coins 550";

std::vector<std::string> WindowArguments(const std::filesystem::path& writable, std::vector<std::string> more)
{
    std::vector<std::string> arguments = {QVX_WINDOW_BINARY, "--writable", writable.string(), "--resources",
                                          kResources};
    arguments.insert(arguments.end(), more.begin(), more.end());
    return arguments;
}

// The headless host over a script, to the end; its stdout.
std::string Replay(const std::filesystem::path& script, const std::filesystem::path& writable,
                   const std::filesystem::path& stem, const std::vector<std::string>& more = {})
{
    std::vector<std::string> arguments = {QVX_HOST_BINARY, "--script", script.string(), "--writable",
                                          writable.string(), "--resources", kResources};
    arguments.insert(arguments.end(), more.begin(), more.end());
    const Started run = window_test::Start(arguments, "", stem);
    EXPECT_EQ(window_test::WaitForExit(run.pid, 300), 0) << ReadWhole(run.err);
    return ReadWhole(run.out);
}

std::string LastLineStartingWith(const std::string& output, const std::string& start)
{
    std::istringstream lines(output);
    std::string line;
    std::string found;
    while (std::getline(lines, line)) {
        if (line.rfind(start, 0) == 0) {
            found = line;
        }
    }
    return found;
}

class WindowHostTest : public ::testing::Test
{
protected:
    TemporaryFolder m_folder;
};

TEST_F(WindowHostTest, AScriptedSessionReachesABlitzGameAndItsGameOverAsTheHeadlessHostPlaysIt)
{
    VirtualDisplay display(1280, 1024);
    ASSERT_TRUE(display.ready()) << "Xvfb did not start (scripts/install-deps installs it)";
    const std::filesystem::path day = kSource / "sessions" / "guest-blitz-bomb.txt";
    // Past the Blitz game's end (77.57 s in the guest's day) and its game-over screen.
    const std::vector<std::string> session = {"--script", day.string(), "--duration", "79", "--narrate"};
    std::vector<std::string> arguments = WindowArguments(m_folder.path() / "window", session);
    arguments.insert(arguments.end(), {"--speed", "0"});
    const Started run = window_test::Start(arguments, display.name(), m_folder.path() / "window-run");
    ASSERT_EQ(window_test::WaitForExit(run.pid, 600), 0) << ReadWhole(run.err);
    const std::string shown = ReadWhole(run.out);
    EXPECT_NE(shown.find("[screen] 12.30 s CPlayBlitzScene (CPlayBlitzCBLayer, CTutorialCBLayer)"),
              std::string::npos);
    EXPECT_NE(shown.find("[screen] 77.57 s CPlayBlitzScene (CGameOverBlitzCBLayer, CTopInfoCBLayer); score 606"),
              std::string::npos);
    // 79 s of frames, each drawn and shown.
    EXPECT_EQ(LastLineStartingWith(shown, "window: ").rfind("window: 4740 frame(s) shown, 0 late, heaviest frame ", 0),
              0u)
        << shown;

    const std::string headless = Replay(day, m_folder.path() / "headless", m_folder.path() / "headless-run",
                                        {"--duration", "79", "--narrate"});
    EXPECT_EQ(SessionPart(shown), SessionPart(headless));
    EXPECT_EQ(FilesUnder(m_folder.path() / "window"), FilesUnder(m_folder.path() / "headless"));
}

TEST_F(WindowHostTest, AScreenshotOfTheShownFrameIsTheHeadlessHostsPictureOfTheSameMoment)
{
    const std::filesystem::path day = kSource / "sessions" / "guest-blitz-bomb.txt";
    // Moments of the guest's day with no touch in their frame: the logo, the consent popup after a
    // tap, the Blitz board after its first swipe.
    const std::vector<std::pair<const char*, const char*>> moments = {
        {"2.9", "logo.png"}, {"4.75", "consent.png"}, {"18.5", "blitz.png"}};
    std::vector<std::string> session = {"--script", day.string(), "--duration", "19"};
    for (const auto& [at, picture] : moments) {
        session.insert(session.end(), {"--screenshot", at, picture});
    }
    const std::filesystem::path headless = m_folder.path() / "headless-pictures";
    std::filesystem::create_directories(headless);
    std::vector<std::string> inHeadless = session;
    for (std::size_t i = 4; i < inHeadless.size(); i += 3) {
        inHeadless[i + 2] = (headless / inHeadless[i + 2]).string();
    }
    inHeadless.erase(inHeadless.begin(), inHeadless.begin() + 2);
    Replay(day, m_folder.path() / "headless", m_folder.path() / "headless-run", inHeadless);

    // A window of the surface's size, and one scaled down to half: the picture is the surface's pixels.
    const struct
    {
        int displayWidth;
        int displayHeight;
        const char* name;
    } displays[] = {{1280, 1024, "whole"}, {640, 480, "half"}};
    for (const auto& d : displays) {
        VirtualDisplay display(d.displayWidth, d.displayHeight);
        ASSERT_TRUE(display.ready()) << "Xvfb did not start (scripts/install-deps installs it)";
        const std::filesystem::path pictures = m_folder.path() / (std::string("window-pictures-") + d.name);
        std::filesystem::create_directories(pictures);
        std::vector<std::string> inWindow = session;
        for (std::size_t i = 4; i < inWindow.size(); i += 3) {
            inWindow[i + 2] = (pictures / inWindow[i + 2]).string();
        }
        std::vector<std::string> arguments =
            WindowArguments(m_folder.path() / (std::string("window-") + d.name), inWindow);
        arguments.insert(arguments.end(), {"--speed", "0"});
        const Started run = window_test::Start(arguments, display.name(), m_folder.path() / d.name);
        ASSERT_EQ(window_test::WaitForExit(run.pid, 600), 0) << ReadWhole(run.err);
        const std::string shown = ReadWhole(run.out);
        EXPECT_NE(shown.find(std::string("[screenshot] at 18.500 s (frame 1110), 640x960 px: ") +
                             (pictures / "blitz.png").string()),
                  std::string::npos)
            << shown;
        for (const auto& [at, picture] : moments) {
            const std::string windowPicture = ReadWhole(pictures / picture);
            const std::string headlessPicture = ReadWhole(headless / picture);
            ASSERT_FALSE(windowPicture.empty()) << picture << " (" << d.name << ")";
            // Same pixels through the same writer: the same bytes.
            EXPECT_TRUE(windowPicture == headlessPicture) << picture << " at " << at << " s (" << d.name << ")";
        }
    }
    // Three moments that look different, so the equality says something.
    EXPECT_NE(ReadWhole(headless / "logo.png"), ReadWhole(headless / "consent.png"));
    EXPECT_NE(ReadWhole(headless / "consent.png"), ReadWhole(headless / "blitz.png"));
}

TEST_F(WindowHostTest, MouseAndKeysReachTheGameAsTouchesAndKeysAndTheRecordingReplaysHeadless)
{
    VirtualDisplay display(1280, 1024);
    ASSERT_TRUE(display.ready()) << "Xvfb did not start (scripts/install-deps installs it)";
    const std::filesystem::path script = GuestUpToTheMenu(m_folder.path());
    const std::filesystem::path recording = m_folder.path() / "recording.txt";
    const Started run = window_test::Start(
        WindowArguments(m_folder.path() / "window", {"--script", script.string(), "--narrate", "--trace-input",
                                                     "--record", recording.string()}),
        display.name(), m_folder.path() / "window-run");
    const std::string window = window_test::FindWindow(display.name(), 30);
    ASSERT_FALSE(window.empty()) << ReadWhole(run.err);
    ASSERT_TRUE(window_test::Xdotool(display.name(), "windowfocus --sync " + window));
    // Paced at 60 frames a second, the menu comes about 8.35 s after the start (15 frames to settle).
    ASSERT_TRUE(window_test::WaitForText(run.out, kGuestMenu, 60)) << ReadWhole(run.out);

    // The surface fits the display: window pixels are surface pixels. The Start button's tap point.
    EXPECT_TRUE(window_test::Xdotool(display.name(), "mousemove --window " + window + " 320 800 mousedown 1"));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_TRUE(window_test::Xdotool(display.name(), "mousemove --window " + window + " 330 790 mouseup 1"));
    EXPECT_TRUE(window_test::WaitForText(
        run.out, "[input] touch began at (320, 800) px: ControlButton member=m_pStartCtrlBt", 20))
        << ReadWhole(run.out);
    EXPECT_TRUE(window_test::WaitForText(run.out, "CGameSelectCBLayer", 20)) << ReadWhole(run.out);
    EXPECT_TRUE(window_test::Xdotool(display.name(), "key F1"));
    EXPECT_TRUE(window_test::WaitForText(run.out, "[input] menu key: ", 20)) << ReadWhole(run.out);
    EXPECT_TRUE(window_test::Xdotool(display.name(), "key Escape"));
    EXPECT_TRUE(window_test::WaitForText(run.out, "[input] back key: ", 20)) << ReadWhole(run.out);
    // Keys the phone has not are ignored.
    EXPECT_TRUE(window_test::Xdotool(display.name(), "key a Return"));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_TRUE(window_test::CloseWindow(display.name(), window));
    ASSERT_EQ(window_test::WaitForExit(run.pid, 30), 0) << ReadWhole(run.err);

    const std::string shown = ReadWhole(run.out);
    // The window's close ends the session as the game's own quit does.
    EXPECT_NE(LastLineStartingWith(shown, "session ended after ").find(" (the game ended)"), std::string::npos)
        << shown;
    const std::string recorded = ReadWhole(recording);
    EXPECT_NE(recorded.find(", touch, 320, 800\n"), std::string::npos) << recorded;
    EXPECT_NE(recorded.find(", release, 330, 790\n"), std::string::npos) << recorded;
    EXPECT_NE(recorded.find(", menu\n"), std::string::npos) << recorded;
    EXPECT_NE(recorded.find(", back\n"), std::string::npos) << recorded;
    EXPECT_NE(recorded.find(", quit\n"), std::string::npos) << recorded;

    const std::string replayed = Replay(recording, m_folder.path() / "headless", m_folder.path() / "headless-run",
                                        {"--narrate", "--trace-input"});
    EXPECT_EQ(SessionPart(shown), SessionPart(replayed));
    EXPECT_EQ(FilesUnder(m_folder.path() / "window"), FilesUnder(m_folder.path() / "headless"));
}

TEST_F(WindowHostTest, OnADisplaySmallerThanTheSurfaceAClickOnAButtonsCentreReachesThatButton)
{
    // 640 x 480 holds the 640 x 960 surface at half its size: a 320 x 480 window.
    VirtualDisplay display(640, 480);
    ASSERT_TRUE(display.ready()) << "Xvfb did not start (scripts/install-deps installs it)";
    const std::filesystem::path script = GuestUpToTheMenu(m_folder.path());
    const Started run = window_test::Start(
        WindowArguments(m_folder.path() / "window", {"--script", script.string(), "--narrate", "--trace-input"}),
        display.name(), m_folder.path() / "window-run");
    const std::string window = window_test::FindWindow(display.name(), 30);
    ASSERT_FALSE(window.empty()) << ReadWhole(run.err);
    std::string geometry;
    EXPECT_TRUE(window_test::Xdotool(display.name(), "getwindowgeometry " + window, &geometry));
    EXPECT_NE(geometry.find("Geometry: 320x480"), std::string::npos) << geometry;
    ASSERT_TRUE(window_test::Xdotool(display.name(), "windowfocus --sync " + window));
    ASSERT_TRUE(window_test::WaitForText(run.out, kGuestMenu, 60)) << ReadWhole(run.out);

    // The Start button's tap=(320,800) on the surface is (160, 400) in the window.
    EXPECT_TRUE(window_test::Xdotool(display.name(), "mousemove --window " + window + " 160 400 click 1"));
    EXPECT_TRUE(window_test::WaitForText(
        run.out, "[input] touch began at (320, 800) px: ControlButton member=m_pStartCtrlBt", 20))
        << ReadWhole(run.out);
    EXPECT_TRUE(window_test::CloseWindow(display.name(), window));
    EXPECT_EQ(window_test::WaitForExit(run.pid, 30), 0) << ReadWhole(run.err);
}

TEST_F(WindowHostTest, ARecordingCutShortByAKillReplaysUpToItsLastWholeLine)
{
    VirtualDisplay display(1280, 1024);
    ASSERT_TRUE(display.ready()) << "Xvfb did not start (scripts/install-deps installs it)";
    const std::filesystem::path recording = m_folder.path() / "recording.txt";
    const Started run = window_test::Start(
        WindowArguments(m_folder.path() / "window",
                        {"--script", GuestUpToTheMenu(m_folder.path()).string(), "--narrate", "--record",
                         recording.string()}),
        display.name(), m_folder.path() / "window-run");
    ASSERT_TRUE(window_test::WaitForText(run.out, "CLoginCBLayer", 60)) << ReadWhole(run.err);
    kill(run.pid, SIGKILL);
    EXPECT_EQ(window_test::WaitForExit(run.pid, 30), 128 + SIGKILL);

    const std::string recorded = ReadWhole(recording);
    ASSERT_FALSE(recorded.empty());
    EXPECT_EQ(recorded.back(), '\n');
    // The events written: every line that is not an option line or a comment.
    int events = 0;
    std::istringstream lines(recorded);
    std::string line;
    std::string last;
    while (std::getline(lines, line)) {
        if (!line.empty() && line[0] != '#') {
            ++events;
            last = line;
        }
    }
    ASSERT_GT(events, 0);
    const std::string replayed = Replay(recording, m_folder.path() / "headless", m_folder.path() / "headless-run");
    // The replay runs up to the last event's frame and delivers every event written.
    const std::string summary = LastLineStartingWith(replayed, "session ended after ");
    EXPECT_NE(summary.find(" " + std::to_string(events) + " event(s) delivered, 0 dropped"), std::string::npos)
        << summary << "\n" << recorded;
    char expected[64];
    std::snprintf(expected, sizeof expected, "session ended after %.3f s", std::stod(last));
    EXPECT_EQ(summary.rfind(expected, 0), 0u) << summary << "\n" << recorded;
}

TEST_F(WindowHostTest, WithoutADisplayTheHostSaysSoAndEndsWithStatusTwo)
{
    const Started run = window_test::Start(WindowArguments(m_folder.path() / "window", {}), "",
                                           m_folder.path() / "window-run");
    EXPECT_EQ(window_test::WaitForExit(run.pid, 60), 2);
    EXPECT_NE(ReadWhole(run.err).find("quorvix-window: no display to open a window on"), std::string::npos)
        << ReadWhole(run.err);
    EXPECT_EQ(ReadWhole(run.out), "");
}

TEST_F(WindowHostTest, ARecordingThatCannotBeWrittenIsRefusedBeforeTheWindowOpens)
{
    // No display either: the recording's error comes first.
    const std::filesystem::path recording = m_folder.path() / "no-such-folder" / "recording.txt";
    const Started run = window_test::Start(
        WindowArguments(m_folder.path() / "window", {"--record", recording.string()}), "",
        m_folder.path() / "window-run");
    EXPECT_EQ(window_test::WaitForExit(run.pid, 60), 2);
    EXPECT_NE(ReadWhole(run.err).find("quorvix-window: cannot write the recording \"" + recording.string() + "\""),
              std::string::npos)
        << ReadWhole(run.err);
    EXPECT_FALSE(std::filesystem::exists(m_folder.path() / "window"));
}

}  // namespace
