/*
 * Checks that a played session can be written down as a text script and played again with the same
 * result. The HostRecordText tests take the parts singly: numbers, frame times, dates, zones,
 * event lines and option lines are turned into text and, in most cases, read back. The
 * HostRecordTest fixture closes the circle: Play runs a session with a recorder attached, Load
 * turns the recording into options and events, and a second Play without a recorder must give the
 * same log. Both runs append to one global log, so it is cleared before the replay, and a recorder
 * is opened before Play gets it.
 */
#include <gtest/gtest.h>
#include <jni.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Engine/platform/GLContext.h"
#include "host/HostSession.h"
#include "host/SessionRecorder.h"
#include "host/SessionScript.h"

using namespace host;

namespace {

// loggingInit is passed as a plain function pointer and carries no state, so it needs a global to
// write to. The frame stepper in Play writes here too, which puts both kinds of entry in one
// order.
std::vector<std::string> g_log;

// Play hands this to the session as its initialisation entry, so it logs once at the start and
// once more for a context event. Logging the size shows that the surface options got this far.
void JNICALL loggingInit(JNIEnv* /*env*/, jobject /*renderer*/, const jint width, const jint height)
{
    g_log.push_back("init " + std::to_string(width) + "x" + std::to_string(height));
}

// Binary mode keeps the line ends as they are on disk. A file that cannot be opened gives an empty
// string, not an error, so a caller has to look at the text it gets.
std::string ReadWhole(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Gives a test its own folder, a fixed clock and an empty log. Whatever a test writes belongs
// below m_dir, the one folder that TearDown removes.
class HostRecordTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp replaces the X characters in place, so the pattern has to be a writable string
        // and holds the real path afterwards.
        std::string pattern = (std::filesystem::path(::testing::TempDir()) / "record-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
        m_options.writableDir = m_dir + "/save";
        // A fixed start makes the recorded date predictable: 1700000000 is 2023-11-14T22:13:20Z,
        // the text the replay's option line is checked for.
        m_options.clockStart = 1700000000;
        g_log.clear();
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }

    // A session of logged frames; each "frame k" entry is a frame stepped, so an event's place among
    // them is the frame it came before.
    std::string Play(const HostOptions& options, const std::vector<ScriptEvent>& events,
                     SessionRecorder* recorder, const std::function<void(std::int64_t)>& afterFrame = {})
    {
        // Receives the session's own text, its closing summary included; Play returns it so that
        // two runs can be compared.
        std::ostringstream out;
        HostSession session(options, events, EntryPoints{nullptr, &loggingInit}, out);
        std::int64_t frames = 0;
        // The count belongs to this call, so a replay's frames are numbered from 0 again and its
        // log can equal the first one.
        session.setFrameStepper([&frames](float) { g_log.push_back("frame " + std::to_string(frames++)); });
        // The end check never asks for an end, which leaves the length of the run to the duration
        // in the options.
        session.setEndCheck([] { return false; });
        session.setRecorder(recorder);
        // Calling an empty std::function throws, so the hook is set only when a test gave one.
        if (afterFrame) {
            session.setAfterFrame([&afterFrame](const std::int64_t frame, bool) { afterFrame(frame); });
        }
        // An ASSERT macro returns without a value and would not compile in a function that returns
        // a string, hence EXPECT here and ADD_FAILURE in Load.
        EXPECT_EQ(session.run(), 0);
        return out.str();
    }

    // The recording read as `quorvix --script FILE` reads it: its options and its events.
    bool Load(const std::string& path, HostOptions& options, std::vector<ScriptEvent>& events)
    {
        SessionScript script;
        std::string error;
        const char* const argv[] = {"quorvix"};
        // The steps stop at the first failure, so error holds that step's reason. The argument
        // list is just the program name: no command-line option competes with those of the
        // recording.
        if (!script.addFile(path, error) || !applyScriptOptions(script.optionArguments(), 1, argv, options, error) ||
            !script.finish(error)) {
            ADD_FAILURE() << error;
            return false;
        }
        // An option line may not set the writable folder, so it is filled in here. A folder of its
        // own keeps the replay from starting on what the recorded run saved.
        options.writableDir = m_dir + "/replay";
        events = script.events();
        return true;
    }

    std::string m_dir;
    HostOptions m_options;
};

}  // namespace

TEST(HostRecordText, NumbersAreWrittenInTheirShortestFormThatReadsBackTheSame)
{
    // A third needs sixteen digits to read back as the same double, while 0.0000001 is to be
    // written out in plain digits, without an exponent.
    const struct
    {
        double value;
        const char* text;
    } cases[] = {{0.0, "0"}, {160.0, "160"}, {0.1, "0.1"}, {8.51, "8.51"}, {1.0 / 3.0, "0.3333333333333333"},
                 {1000000.0, "1000000"}, {0.0000001, "0.0000001"}};
    for (const auto& c : cases) {
        EXPECT_EQ(shortestDecimal(c.value), c.text);
    }
    EXPECT_EQ(shortestDecimal(320.0f), "320");
    EXPECT_EQ(shortestDecimal(160.25f), "160.25");
    // 0.1 as a float is not 0.1 as a double; its own shortest text is.
    EXPECT_EQ(shortestDecimal(0.1f), "0.1");
    EXPECT_EQ(shortestDecimal(-3.5f), "-3.5");
}

TEST(HostRecordText, AFrameStartWrittenToTheMicrosecondMapsBackToItsFrame)
{
    // Frame k starts at k/60 s, rounded to six decimals: 511/60 = 8.51666... becomes 8.516667.
    EXPECT_EQ(shortestDecimal(recordedFrameStart(0)), "0");
    EXPECT_EQ(shortestDecimal(recordedFrameStart(1)), "0.016667");
    EXPECT_EQ(shortestDecimal(recordedFrameStart(511)), "8.516667");
    EXPECT_EQ(shortestDecimal(recordedFrameStart(600)), "10");
    // Every frame of a long session, read back from its text as a script's time is.
    for (std::int64_t frame = 0; frame <= 60000000; frame += frame < 5000 ? 1 : 99991) {
        const double read = std::stod(shortestDecimal(recordedFrameStart(frame)));
        // Rounding may put the text just after the true start: 0.016667 is a third of a
        // microsecond past 1/60. A strict round-up would then answer frame 2, so the mapping needs
        // a little slack to answer 1.
        ASSERT_EQ(firstFrameAtOrAfter(read, HostSession::kFrameSeconds), frame) << frame;
    }
}

TEST(HostRecordText, TheClockStartAndTheZoneAreWrittenInFormsTheOptionsReadBack)
{
    const struct
    {
        std::int64_t seconds;
        const char* text;
    } dates[] = {{0, "1970-01-01T00:00:00Z"},
                 {1704067200, "2024-01-01T00:00:00Z"},
                 // 59 days after the new year (31 + 28), then 12:34:56.
                 {1704067200 + 59 * 86400 + 12 * 3600 + 34 * 60 + 56, "2024-02-29T12:34:56Z"},
                 {-1, "1969-12-31T23:59:59Z"}};
    for (const auto& d : dates) {
        EXPECT_EQ(utcDateText(d.seconds), d.text);
        std::int64_t read = 0;
        // The final Z makes it UTC whatever the zone.
        ASSERT_TRUE(parseClockStart(d.text, 9 * 3600, read));
        EXPECT_EQ(read, d.seconds);
    }
    // The sign covers hours and minutes together: -(5 h 30 min) is -19800 s and is written -05:30.
    const struct
    {
        int seconds;
        const char* text;
    } zones[] = {{0, "+00:00"}, {9 * 3600, "+09:00"}, {-(5 * 3600 + 30 * 60), "-05:30"}, {14 * 3600, "+14:00"}};
    for (const auto& z : zones) {
        EXPECT_EQ(utcOffsetText(z.seconds), z.text);
        // Starts at a value that no row has, so that the +00:00 row passes only if the parser
        // really stores its 0.
        int read = 1;
        ASSERT_TRUE(parseUtcOffset(z.text, read));
        EXPECT_EQ(read, z.seconds);
    }
}

TEST(HostRecordText, AnEventLineReadsBackAsTheSameEvent)
{
    const ScriptEvent events[] = {{8.516667, ScriptAction::Touch, 320.0f, 800.0f},
                                  {8.533333, ScriptAction::Move, 160.25f, 0.5f},
                                  {8.55, ScriptAction::Release, 161.0f, 0.0f},
                                  {0.0, ScriptAction::Back, 0, 0},
                                  {1.5, ScriptAction::Menu, 0, 0},
                                  {2.0, ScriptAction::Background, 0, 0},
                                  {2.5, ScriptAction::Foreground, 0, 0},
                                  {3.0, ScriptAction::Context, 0, 0},
                                  {4.0, ScriptAction::Print, 0, 0},
                                  {4.25, ScriptAction::PrintVisible, 0, 0},
                                  {83.45, ScriptAction::Quit, 0, 0}};
    // Paired with events by index, so a new event needs its line at the same place. Actions
    // without a position are written without coordinates, and a coordinate of 0 is written as 0,
    // not 0.0.
    const char* const lines[] = {"8.516667, touch, 320, 800", "8.533333, move, 160.25, 0.5", "8.55, release, 161, 0",
                                 "0, back", "1.5, menu", "2, background", "2.5, foreground", "3, context", "4, print",
                                 "4.25, print visible", "83.45, quit"};
    for (std::size_t i = 0; i < std::size(events); ++i) {
        EXPECT_EQ(recordedEventLine(events[i]), lines[i]);
        ScriptEvent read;
        bool isEvent = false;
        std::string error;
        ASSERT_TRUE(SessionScript::parseLine(lines[i], read, isEvent, error)) << error;
        EXPECT_TRUE(isEvent);
        // Exact comparison is intended: the shortest text must give back the very same number.
        EXPECT_EQ(read.timeSeconds, events[i].timeSeconds);
        EXPECT_EQ(read.action, events[i].action);
        EXPECT_EQ(read.x, events[i].x);
        EXPECT_EQ(read.y, events[i].y);
    }
}

TEST(HostRecordText, AScreenshotLineNamesThePicturesFileForTheReplaysOwnFolder)
{
    const struct
    {
        const char* picture;  // as the session wrote it (a whole path after the screenshots' preparation)
        const char* line;
        const char* readBack;  // the picture the replay writes; null: the line is a comment
    } cases[] = {{"shots/menu.png", "5.5, screenshot menu.png", "menu.png"},
                 {"/var/pictures/at-000005.500s.png", "5.5, screenshot at-000005.500s.png", "at-000005.500s.png"},
                 {"menu.png", "5.5, screenshot menu.png", "menu.png"},
                 // --screenshot takes any file; a script only .png names.
                 {"out/menu.bmp", "# 5.5, screenshot menu.bmp (not replayed: ", nullptr}};
    for (const auto& c : cases) {
        ScriptEvent event{5.5, ScriptAction::Screenshot, 0, 0};
        event.picture = c.picture;
        const std::string line = recordedEventLine(event);
        // A match at position 0 makes this a prefix test, so the reason that follows in the .bmp
        // row is not fixed here.
        EXPECT_EQ(line.rfind(c.line, 0), 0u) << line;
        ScriptEvent read;
        bool isEvent = false;
        std::string error;
        // The line has to be accepted in both kinds of row. One that starts with # is valid but
        // yields no event, so a picture that cannot be replayed does not make the recording
        // unreadable.
        ASSERT_TRUE(SessionScript::parseLine(line, read, isEvent, error)) << line << ": " << error;
        EXPECT_EQ(isEvent, c.readBack != nullptr) << line;
        if (c.readBack != nullptr) {
            EXPECT_EQ(read.action, ScriptAction::Screenshot);
            EXPECT_EQ(read.timeSeconds, 5.5);
            EXPECT_EQ(read.picture, c.readBack);
        }
    }
}

TEST(HostRecordText, TheSocialOptionsJoinTheOptionLineThatAScriptAccepts)
{
    HostOptions options;
    // Set so that the date in the expected line is known: second 0 is 1970-01-01T00:00:00Z.
    options.clockStart = 0;
    options.withFakeServer = true;
    const std::string line = recordedOptions(options, "profiles/player.json");
    EXPECT_EQ(line,
              "--surface 720x1280 --language english --platform phone --seed " + std::to_string(kDefaultSeed) +
                  " --clock-start 1970-01-01T00:00:00Z --utc-offset +00:00 --social profiles/player.json "
                  "--with-fake-server");
    SessionScript script;
    std::string error;
    EXPECT_TRUE(script.addText("#! " + line, "the recording", error)) << error;
    // Neither option without its session.
    options.withFakeServer = false;
    EXPECT_EQ(recordedOptions(options).find("--social"), std::string::npos);
    EXPECT_EQ(recordedOptions(options).find("--with-fake-server"), std::string::npos);
}

TEST(HostRecordText, AProfileIsNamedFromTheRecordingsFolderOnlyWhenItLiesThere)
{
    // Paths are compared after . and .. are resolved: day/../other/player.json begins with day but
    // lies in other. A name has to stay inside the folder because a script refuses an option line
    // whose profile lies outside its own.
    const struct
    {
        const char* profile;
        const char* recording;
        const char* named;  // empty: left out
    } cases[] = {{"day/player.json", "day/recording.txt", "player.json"},
                 {"day/profiles/player.json", "day/recording.txt", "profiles/player.json"},
                 {"/srv/day/./player.json", "/srv/day/recording.txt", "player.json"},
                 {"day/player.json", "elsewhere/recording.txt", ""},
                 {"player.json", "day/recording.txt", ""},
                 {"day/../other/player.json", "day/recording.txt", ""},
                 // An option line's value holds no blank.
                 {"day/my profile.json", "day/recording.txt", ""}};
    for (const auto& c : cases) {
        EXPECT_EQ(recordedProfilePath(c.profile, c.recording), c.named) << c.profile << " for " << c.recording;
    }
}

TEST_F(HostRecordTest, AProfileOutsideTheRecordingsFolderIsLeftOutAndTheNoticeSaysHowToReplay)
{
    std::filesystem::create_directories(m_dir + "/day");
    const struct
    {
        std::string recording;
        const char* optionPart;  // in the first option line; null: no --social at all
    } cases[] = {{m_dir + "/recording.txt", " --social day/player.json"}, {m_dir + "/day/recording.txt", " --social player.json"},
                 {m_dir + "/elsewhere.d/recording.txt", nullptr}};
    std::filesystem::create_directories(m_dir + "/elsewhere.d");
    HostOptions options = m_options;
    options.socialProfile = m_dir + "/day/player.json";
    for (const auto& c : cases) {
        // A new recorder for each row, so that a notice from one recording cannot show up in the
        // next.
        SessionRecorder recorder;
        std::string error;
        ASSERT_TRUE(recorder.open(c.recording, options, "the test", error)) << error;
        ASSERT_TRUE(recorder.finish(1.0, error)) << error;
        const std::string text = ReadWhole(c.recording);
        const std::string first = text.substr(0, text.find('\n'));
        if (c.optionPart != nullptr) {
            EXPECT_NE(first.find(c.optionPart), std::string::npos) << first;
            EXPECT_TRUE(recorder.notice().empty()) << recorder.notice();
        } else {
            EXPECT_EQ(first.find("--social"), std::string::npos) << first;
            // The notice carries the profile's path just as the options gave it, ready to be added
            // to the replay's command line.
            EXPECT_NE(recorder.notice().find("--social " + options.socialProfile), std::string::npos)
                << recorder.notice();
        }
    }
}

TEST_F(HostRecordTest, EventsInAThousandFramesReplayBeforeTheSameFrames)
{
    // One context event in each of 1,000 frames, at times anywhere in the frame before (a frame's own
    // start, a third and two thirds past the one before), so each comes before frame 2i + 1.
    std::vector<ScriptEvent> events;
    // For i = 0 the time is 1/60 s, the start of frame 1 itself; for i = 1 it is 2.333/60 s, which
    // falls after frame 2 starts and so comes before frame 3.
    for (int i = 0; i < 1000; ++i) {
        const double fraction = (i % 3) / 3.0;
        events.push_back({(2 * i + fraction + (i % 3 == 0 ? 1.0 : 0.0)) / 60.0, ScriptAction::Context, 0, 0});
    }
    events.push_back({2001.0 / 60.0, ScriptAction::Print, 0, 0});
    // 35 s at 60 frames a second is 2,100 frames, enough to reach the print before frame 2001.
    m_options.durationSeconds = 35.0;
    m_options.seed = 11;
    m_options.surfaceWidth = 320;
    m_options.surfaceHeight = 480;
    const std::string recording = m_dir + "/recording.txt";
    SessionRecorder recorder;
    std::string error;
    ASSERT_TRUE(recorder.open(recording, m_options, "the test", error)) << error;
    const std::string played = Play(m_options, events, &recorder);
    // A copy, because the log is cleared for the replay.
    const std::vector<std::string> playedLog = g_log;
    // Each context event calls the initialisation entry again, between the frames it falls between.
    ASSERT_EQ(playedLog.size(), 1 + 2100 + 1000u);
    EXPECT_EQ(playedLog[1], "frame 0");
    EXPECT_EQ(playedLog[2], "init 320x480");
    EXPECT_EQ(playedLog[3], "frame 1");
    EXPECT_EQ(playedLog[4], "frame 2");
    EXPECT_EQ(playedLog[5], "init 320x480");

    HostOptions replayOptions;
    std::vector<ScriptEvent> replayEvents;
    ASSERT_TRUE(Load(recording, replayOptions, replayEvents));
    EXPECT_EQ(replayOptions.seed, std::optional<std::uint64_t>(11));
    EXPECT_EQ(replayOptions.surfaceWidth, 320);
    EXPECT_EQ(replayOptions.clockStart, 1700000000);
    EXPECT_EQ(replayOptions.durationSeconds, 35.0);
    ASSERT_EQ(replayEvents.size(), events.size());
    g_log.clear();
    const std::string replayed = Play(replayOptions, replayEvents, nullptr);
    EXPECT_EQ(g_log, playedLog);
    // The same output; the replay's summary names the recording's option lines besides.
    EXPECT_EQ(replayed.substr(0, replayed.find("; script options")) + "\n", played);
    EXPECT_NE(replayed.find("; script options --surface 320x480 --language english --platform phone --seed 11 "
                            "--clock-start 2023-11-14T22:13:20Z --utc-offset +00:00 --duration 35"),
              std::string::npos)
        << replayed;
}

TEST_F(HostRecordTest, ARecordingCutShortReplaysItsWholeLinesUpToItsLastEvent)
{
    m_options.durationSeconds = 2.0;
    const std::vector<ScriptEvent> events = {{0.1, ScriptAction::Context, 0, 0},
                                             {0.5, ScriptAction::Context, 0, 0},
                                             {1.5, ScriptAction::Context, 0, 0}};
    const std::string recording = m_dir + "/recording.txt";
    SessionRecorder recorder;
    std::string error;
    ASSERT_TRUE(recorder.open(recording, m_options, "the test", error)) << error;
    // What a kill after frame 40 leaves: the file as it is then.
    std::string cut;
    // The recorder is still open when the file is read, so this works only if its lines reach the
    // file as the session runs. By frame 40 the events at 0.1 s (frame 6) and 0.5 s (frame 30) are
    // in it; the one at 1.5 s (frame 90) is not.
    Play(m_options, events, &recorder, [&](const std::int64_t frame) {
        if (frame == 40) {
            cut = ReadWhole(recording);
        }
    });
    ASSERT_FALSE(cut.empty());
    // The text ends with a whole line, so nothing half written is left for the parser to refuse.
    EXPECT_EQ(cut.back(), '\n');
    EXPECT_EQ(cut.find("1.5, context"), std::string::npos);
    const std::string cutFile = m_dir + "/cut.txt";
    // The temporary stream closes at the end of this statement, so the file is complete before
    // Load opens it.
    std::ofstream(cutFile) << cut;

    HostOptions replayOptions;
    std::vector<ScriptEvent> replayEvents;
    ASSERT_TRUE(Load(cutFile, replayOptions, replayEvents));
    ASSERT_EQ(replayEvents.size(), 2u);
    // Up to the last event's frame: 0.5 s is frame 30.
    EXPECT_EQ(replayOptions.durationSeconds, 0.5);
    g_log.clear();
    const std::string replayed = Play(replayOptions, replayEvents, nullptr);
    EXPECT_EQ(replayed.substr(0, replayed.find("; script")),
              "session ended after 0.500 s of simulated time: 30 frame(s) stepped, 2 event(s) delivered, 0 dropped; "
              "running scene none");
    // Frames 0 to 29 make up the 0.5 s. The event due before frame 30 is still delivered although
    // that frame is not stepped, so the log ends with its initialisation.
    EXPECT_EQ(g_log.back(), "init 720x1280");
}

TEST_F(HostRecordTest, ARecordingThatCannotBeWrittenIsRefusedWithItsName)
{
    SessionRecorder recorder;
    std::string error;
    // Opening a recording does not create missing folders. The text after the colon is left
    // unchecked.
    EXPECT_FALSE(recorder.open(m_dir + "/no-such-folder/recording.txt", m_options, "the test", error));
    EXPECT_EQ(error.rfind("cannot write the recording \"" + m_dir + "/no-such-folder/recording.txt\": ", 0), 0u)
        << error;
    EXPECT_FALSE(recorder.isOpen());
    // Cleared so that the last check sees the second refusal's reason and not the first one's.
    error.clear();
    EXPECT_FALSE(recorder.open(m_dir, m_options, "the test", error));
    EXPECT_FALSE(error.empty());
}
