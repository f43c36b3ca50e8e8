/*
 * Checks how the text of a session script becomes ordered events and option arguments, and which
 * scripts are refused with what message. Text passes through stages: parseLine judges a single
 * line, addText and addFile add the source name and line number to an error and collect events and
 * options, and finish sorts the events and checks that touches make sense. A rule that depends on
 * the order of events can therefore fail only in finish, after the text was accepted.
 * firstFrameAtOrAfter then turns an event's time into the frame it comes before.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/HostSession.h"
#include "host/SessionScript.h"

using namespace host;

TEST(PlatformHostScript, LinesReadWithCommasOrBlanksAndAnOptionalAt)
{
    struct Case
    {
        const char* line;
        double time;
        ScriptAction action;
        float x;
        float y;
    };
    // Leading blanks and a carriage return at the end are tolerated, so a file with Windows line
    // ends reads the same. Actions without a position leave x and y at 0.
    const Case cases[] = {
        {"1.5, touch, 100, 200", 1.5, ScriptAction::Touch, 100.0f, 200.0f},
        {"at 2 move 10.5 -3", 2.0, ScriptAction::Move, 10.5f, -3.0f},
        {"  3,release,0,0\r", 3.0, ScriptAction::Release, 0.0f, 0.0f},
        {"0 back", 0.0, ScriptAction::Back, 0.0f, 0.0f},
        {"4.25, menu", 4.25, ScriptAction::Menu, 0.0f, 0.0f},
        {"5 background", 5.0, ScriptAction::Background, 0.0f, 0.0f},
        {"6, foreground", 6.0, ScriptAction::Foreground, 0.0f, 0.0f},
        {"7 context", 7.0, ScriptAction::Context, 0.0f, 0.0f},
        {"at 8, print", 8.0, ScriptAction::Print, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        ScriptEvent event;
        bool isEvent = false;
        std::string error;
        ASSERT_TRUE(SessionScript::parseLine(c.line, event, isEvent, error)) << error;
        // Success alone is not enough, since a blank line or a comment also parses without an
        // error.
        ASSERT_TRUE(isEvent);
        EXPECT_EQ(event.timeSeconds, c.time);
        EXPECT_EQ(event.action, c.action);
        EXPECT_EQ(event.x, c.x);
        EXPECT_EQ(event.y, c.y);
    }
}

TEST(PlatformHostScript, BlankAndCommentLinesAreSkipped)
{
    for (const char* line : {"", "   ", "# a comment", "#1 touch 1 1"}) {
        ScriptEvent event;
        // Starts as true so that the test fails if the parser leaves the flag alone on a skipped
        // line.
        bool isEvent = true;
        std::string error;
        EXPECT_TRUE(SessionScript::parseLine(line, event, isEvent, error)) << line;
        EXPECT_FALSE(isEvent) << line;
    }
}

TEST(PlatformHostScript, MalformedLinesAreRefusedWithAReason)
{
    // The C library's strtod would take nan, inf and 0x1 as numbers, and would read just the 1 of
    // 1e and 1..2. A line's numbers must be plain decimals used up to their last character, so all
    // of these are refused.
    for (const char* line :
         {"touch 1 2", "-1 back", "1 tap 3 4", "1 touch 3", "1 touch 3 4 5", "1 back 3 4", "x back", "1",
          "1 touch a b", "nan back", "0x1 back", "1 touch 0x10 4", "inf back", "1e back", "1..2 back"}) {
        ScriptEvent event;
        bool isEvent = false;
        std::string error;
        EXPECT_FALSE(SessionScript::parseLine(line, event, isEvent, error)) << line;
        EXPECT_FALSE(error.empty()) << line;
    }
}

TEST(PlatformHostScript, AnErrorNamesTheSourceAndLine)
{
    SessionScript script;
    std::string error;
    EXPECT_FALSE(script.addText("0 back\n# fine\n2 jump\n", "play.txt", error));
    EXPECT_EQ(error, "play.txt:3: unknown action \"jump\"");
}

TEST(PlatformHostScript, FinishOrdersByTimeAndKeepsArrivalOrderAmongEqualTimes)
{
    SessionScript script;
    std::string error;
    ASSERT_TRUE(script.addText("2 print\n1 menu\n2 back\n", "file", error));
    // Added last but due at 1 s, so it must move ahead of both 2 s events and still stay behind
    // the menu event of the same time. That takes a stable sort.
    script.add({1.0, ScriptAction::Print, 0.0f, 0.0f});
    ASSERT_TRUE(script.finish(error)) << error;
    std::vector<ScriptAction> order;
    for (const ScriptEvent& e : script.events()) {
        order.push_back(e.action);
    }
    EXPECT_EQ(order, (std::vector<ScriptAction>{ScriptAction::Menu, ScriptAction::Print, ScriptAction::Print,
                                                ScriptAction::Back}));
    // The two prints look alike in the order above; their times show that the added one came
    // first.
    EXPECT_EQ(script.events()[1].timeSeconds, 1.0);
    EXPECT_EQ(script.events()[2].timeSeconds, 2.0);
}

// The finger is followed through the sorted events, so addText accepts all of these texts and
// finish alone decides.
TEST(PlatformHostScript, TheFingerMustBeDownToMoveOrReleaseAndUpToTouch)
{
    struct Case
    {
        const char* text;
        bool valid;
    };
    const Case cases[] = {
        {"1 touch 1 1\n2 move 2 2\n3 release 2 2\n4 touch 5 5\n5 release 5 5", true},
        {"1 move 1 1", false},
        {"1 release 1 1", false},
        {"1 touch 1 1\n2 touch 2 2", false},
        // Ordered by time first: the release written first comes last.
        {"3 release 1 1\n1 touch 1 1", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        SessionScript script;
        std::string error;
        ASSERT_TRUE(script.addText(c.text, "t", error)) << error;
        EXPECT_EQ(script.finish(error), c.valid) << error;
    }
}

TEST(PlatformHostScript, AnEventGoesBeforeTheFirstFrameStartingAtOrAfterItsTime)
{
    struct Case
    {
        double time;
        std::int64_t frame;
    };
    // Frame k starts at k/60 s.
    const Case cases[] = {
        {0.0, 0}, {0.001, 1}, {1.0 / 60.0, 1}, {0.0167, 2}, {0.05, 3}, {1.0, 60}, {10.0, 600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        EXPECT_EQ(firstFrameAtOrAfter(c.time, 1.0 / 60.0), c.frame);
    }
}

TEST(PlatformHostScript, AScriptThatNamesAFolderIsRefused)
{
    SessionScript script;
    std::string error;
    // On Linux a file stream can open a folder and fail only when it reads, which could pass for
    // an empty script; hence an error of its own.
    EXPECT_FALSE(script.addFile(::testing::TempDir(), error));
    EXPECT_NE(error.find("is a folder"), std::string::npos) << error;
}

TEST(PlatformHostScript, OptionLinesBeforeTheFirstEventGiveTheirArgumentsInOrder)
{
    SessionScript script;
    std::string error;
    ASSERT_TRUE(
        script.addText("# the day\n"
                       "#! --surface 640x960 --language ko\n"
                       "  #!  --seed=7\t--clock-start 2027-03-01T10:00:00Z --duration 160\n"
                       "\n"
                       "1, print\n",
                       "day.txt", error))
        << error;
    // Blanks and tabs both separate arguments, and blanks may stand before the #!. A --seed=7
    // stays one argument, as the text is split but not rewritten.
    const std::vector<std::string> expected = {
        "--surface",  "640x960", "--language", "ko", "--seed=7", "--clock-start", "2027-03-01T10:00:00Z",
        "--duration", "160"};
    EXPECT_EQ(script.optionArguments(), expected);
    ASSERT_EQ(script.events().size(), 1U) << "an option line is no event";
}

TEST(PlatformHostScript, AnOptionLineMayNameTheSocialProfileAndTheFakeServer)
{
    SessionScript script;
    std::string error;
    // The flag takes no value: the option after it is read as an option of its own.
    ASSERT_TRUE(script.addText("#! --with-fake-server --social player.json --seed 7\n1, print", "s.txt", error))
        << error;
    // Had the flag taken --social as its value, player.json would be left without a name before it
    // and the line would be refused.
    EXPECT_EQ(script.optionArguments(),
              (std::vector<std::string>{"--with-fake-server", "--social", "player.json", "--seed", "7"}));
}

TEST(PlatformHostScript, AnOptionLinesProfileLiesInTheScriptsFolder)
{
    // An absolute path, a path that starts by going up, and one that goes down first and then up
    // past its start: profiles/../../player.json comes out as ../player.json, so a look at the
    // beginning alone would not catch it.
    for (const char* const line : {"#! --social /etc/player.json", "#! --social=../player.json",
                                   "#! --social profiles/../../player.json"}) {
        SCOPED_TRACE(line);
        SessionScript script;
        std::string error;
        EXPECT_FALSE(script.addText(line, "s.txt", error));
        EXPECT_NE(error.find("s.txt:1: --social in an option line names a profile inside the script's folder"),
                  std::string::npos)
            << error;
    }
    SessionScript inside;
    std::string error;
    EXPECT_TRUE(inside.addText("#! --social profiles/player.json", "s.txt", error)) << error;
}

TEST(PlatformHostScript, AnOptionLineThatSetsMoreThanTheSimulatedSessionIsABadScript)
{
    struct Case
    {
        const char* text;
        const char* error;
    };
    // The shared part of the message. An option line is limited to this list, and an unknown name
    // such as --colour gets the same answer as a real option that is not on it.
    const std::string only =
        "an option line sets only the simulated session (--surface, --language, --platform, "
        "--clock-start, --utc-offset, --seed, --duration, --social, --with-fake-server), not ";
    const Case cases[] = {
        {"#! --writable /somewhere", "s.txt:1: "},
        {"#! --seed 7\n#! --resources Resources", "s.txt:2: "},
        {"#! --server-url=https://example.com", "s.txt:1: "},
        {"# first a comment\n#! --script other.txt", "s.txt:2: "},
        {"#! --event 1,print", "s.txt:1: "},
        {"#! --print-at 3", "s.txt:1: "},
        {"#! --narrate", "s.txt:1: "},
        {"#! --help", "s.txt:1: "},
        {"#! --colour blue", "s.txt:1: "},
    };
    // Paired with cases by index. The name is reported without its value, as in the --server-url
    // row.
    const char* const names[] = {"--writable", "--resources", "--server-url", "--script", "--event",
                                 "--print-at", "--narrate",   "--help",       "--colour"};
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].text);
        SessionScript script;
        std::string error;
        EXPECT_FALSE(script.addText(cases[i].text, "s.txt", error));
        EXPECT_EQ(error, std::string(cases[i].error) + only + names[i]);
        // Row 1 is the exception because its first line, --seed 7, was accepted before the second
        // line failed. Earlier arguments are not taken back, so a caller must go by the return
        // value.
        EXPECT_TRUE(script.optionArguments().empty() || i == 1);
    }
}

TEST(PlatformHostScript, AnOptionLineWithABadValueOrAfterAnEventIsRefusedWithItsLine)
{
    struct Case
    {
        const char* text;
        const char* error;
    };
    // A missing value is reported on its own line, since an option does not continue on the next
    // one. The last row fails for its place, not its content: the same option line would be
    // accepted before the first event.
    const Case cases[] = {
        {"#! --seed seven", "s.txt:1: bad value \"seven\" for --seed (an unsigned integer)"},
        {"#! --surface 640x960\n#! --duration", "s.txt:2: --duration needs a value"},
        {"#! 640x960", "s.txt:1: expected \"--name value\" in the option line, not \"640x960\""},
        {"#! --clock-start tomorrow",
         "s.txt:1: bad value \"tomorrow\" for --clock-start (seconds since 1970, or "
         "YYYY-MM-DD[THH:MM[:SS]][Z])"},
        {"1 print\n#! --seed 7", "s.txt:2: option lines come before the first event"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        SessionScript script;
        std::string error;
        EXPECT_FALSE(script.addText(c.text, "s.txt", error));
        EXPECT_EQ(error, c.error);
    }
}

// A time beyond the session bound (1,000,000 s) is a bad number; without the bound, 1e19 s and more
// overflowed the frame count and came at frame 0.
TEST(PlatformHostScript, TimesBeyondTheSessionBoundAreBadNumbers)
{
    struct Case
    {
        const char* line;
        bool valid;
    };
    // The bound itself is allowed, in either notation, and a millisecond more is not. 9.3e18 lies
    // just above 2^63 and 18446744073709551616 is 2^64, so neither would fit a signed 64-bit
    // count.
    const Case cases[] = {
        {"1000000 back", true},      {"1e6 print", true},
        {"1000000.001 back", false}, {"1e7 back", false},
        {"1e19 back", false},        {"9.3e18 touch 1 2", false},
        {"1e300 print", false},      {"18446744073709551616 menu", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        ScriptEvent event;
        bool isEvent = false;
        std::string error;
        EXPECT_EQ(SessionScript::parseLine(c.line, event, isEvent, error), c.valid) << error;
        EXPECT_EQ(error.empty(), c.valid);
    }
    // The frame of a time the parsers refuse is still no earlier than any frame they allow.
    EXPECT_GT(firstFrameAtOrAfter(1e19, 1.0 / 60.0), firstFrameAtOrAfter(1e6, 1.0 / 60.0));
    // At the bound the result is still exact: 1,000,000 s times 60 frames.
    EXPECT_EQ(firstFrameAtOrAfter(1e6, 1.0 / 60.0), 60000000);
}

// "print visible" is the one two-word action: the print without hidden subtrees; "print" takes no other word.
TEST(PlatformHostScript, PrintVisibleIsAPrintOfTheShownNodes)
{
    ScriptEvent event;
    bool isEvent = false;
    std::string error;
    ASSERT_TRUE(SessionScript::parseLine("at 9.5, print visible", event, isEvent, error)) << error;
    ASSERT_TRUE(isEvent);
    EXPECT_EQ(event.timeSeconds, 9.5);
    EXPECT_EQ(event.action, ScriptAction::PrintVisible);
    // The name is the script's own spelling, blank included. The STREQ form compares the
    // characters; EXPECT_EQ on two char pointers would compare addresses.
    EXPECT_STREQ(scriptActionName(ScriptAction::PrintVisible), "print visible");
    // The second word is accepted only as visible, directly after print and with nothing behind
    // it. Alone it is not an action.
    for (const char* line : {"1 print hidden", "1 print visible 3", "1 print 3 4", "1 visible"}) {
        EXPECT_FALSE(SessionScript::parseLine(line, event, isEvent, error)) << line;
    }
}
