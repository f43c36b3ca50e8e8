/*
 * Feeds argument lists to the host's option reader and checks the fields it fills in, or the
 * message it gives when it refuses. parseHostOptions() reads the command line first;
 * applyScriptOptions() then lays a script's options under it and gets the same argv again to see
 * which ones the command line has already settled. Clock starts and UTC offsets are also checked
 * on their own, through tables of accepted and refused texts.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "host/HostOptions.h"

using namespace host;

namespace {

// Puts a program name in front, as in a real argv, so the tests list just the options. The list is
// taken by value to allow that. It has no closing null pointer, so the count is the one bound the
// reader gets.
bool parse(std::vector<const char*> args, HostOptions& options, std::string& error)
{
    args.insert(args.begin(), "quorvix");
    return parseHostOptions(static_cast<int>(args.size()), args.data(), options, error);
}

}  // namespace

TEST(PlatformHostOptions, DefaultsAreAPhoneInEnglishAt720x1280ForTenSeconds)
{
    HostOptions options;
    std::string error;
    // The command line holds nothing but the program name, so the values below are the defaults.
    ASSERT_TRUE(parse({}, options, error));
    EXPECT_EQ(options.surfaceWidth, 720);
    EXPECT_EQ(options.surfaceHeight, 1280);
    EXPECT_EQ(options.language, engine::Language::English);
    EXPECT_EQ(options.platform, engine::TargetPlatform::Phone);
    EXPECT_EQ(options.durationSeconds, 10.0);
    EXPECT_EQ(options.clockStart, 1704067200);  // 2024-01-01T00:00:00Z
    // An absent seed is kept apart from a seed of 0.
    EXPECT_FALSE(options.seed.has_value());
}

// A value may follow as the next argument or after an equals sign; the list mixes both, also for
// the same option.
TEST(PlatformHostOptions, EveryOptionIsReadInBothForms)
{
    HostOptions options;
    std::string error;
    ASSERT_TRUE(parse({"--surface",
                       "1080x1920",
                       "--language=ko",
                       "--platform",
                       "tablet",
                       "--utc-offset",
                       "+09:00",
                       "--clock-start",
                       "2024-03-01T09:30",
                       "--seed",
                       "12345",
                       "--writable",
                       "/tmp/w",
                       "--resources=Resources",
                       "--server-url",
                       "http://127.0.0.1:8080/api/",
                       "--duration",
                       "2.5",
                       "--script",
                       "s.txt",
                       "--event",
                       "1,back",
                       "--event=2 menu",
                       "--print-at",
                       "1.5",
                       "--print-at",
                       "2"},
                      options, error))
        << error;
    EXPECT_EQ(options.surfaceWidth, 1080);
    EXPECT_EQ(options.surfaceHeight, 1920);
    EXPECT_EQ(options.language, engine::Language::Korean);
    EXPECT_EQ(options.platform, engine::TargetPlatform::Tablet);
    // East of Greenwich is positive: 9 x 3600 = 32400.
    EXPECT_EQ(options.utcOffsetSeconds, 9 * 3600);
    // 09:30 at +09:00 is 00:30 UTC; 2024-03-01 is 60 days after 2024-01-01.
    EXPECT_EQ(options.clockStart, 1704067200 + 60 * 86400 + 30 * 60);
    EXPECT_EQ(options.seed, 12345u);
    EXPECT_EQ(options.writableDir, "/tmp/w");
    EXPECT_EQ(options.resourceRoot, "Resources");
    EXPECT_EQ(options.serverUrl, "http://127.0.0.1:8080/api/");
    EXPECT_EQ(options.durationSeconds, 2.5);
    EXPECT_EQ(options.scriptFile, "s.txt");
    // Options that may be repeated add up in the order given. Events are kept as text, with comma
    // or space as written, while print times are turned into numbers.
    EXPECT_EQ(options.events, (std::vector<std::string>{"1,back", "2 menu"}));
    EXPECT_EQ(options.printAt, (std::vector<double>{1.5, 2.0}));
}

TEST(PlatformHostOptions, BadOptionsAreRefusedWithAMessage)
{
    // Some of these are near misses: 2023 has no 29 February, +15:00 lies beyond the largest
    // offset, 0x100 as a surface has a width of 0, and one --duration lacks its value. The
    // hexadecimal numbers are ones that strtod would accept, 0x10 as 16 and 0x1p3 as 8.
    const std::vector<std::vector<const char*>> cases = {
        {"--bogus"},
        {"--surface", "720*1280"},
        {"--surface", "0x100"},
        {"--language", "elvish"},
        {"--platform", "tv"},
        {"--seed", "-1"},
        {"--duration", "-1"},
        {"--duration"},
        {"--print-at", "x"},
        {"--clock-start", "2023-02-29"},
        {"--utc-offset", "+15:00"},
        {"--seed", "0x10"},
        {"--seed", "010x"},
        {"--duration", "0x10"},
        {"--print-at", "0x1p3"},
    };
    for (const auto& args : cases) {
        SCOPED_TRACE(args[0]);
        // New for each case, so a message left by the case before cannot pass for this one's.
        HostOptions options;
        std::string error;
        EXPECT_FALSE(parse(args, options, error));
        EXPECT_FALSE(error.empty());
    }
}

TEST(PlatformHostOptions, HelpIsRecognised)
{
    HostOptions options;
    std::string error;
    // Asking for help is a success with a flag set, not an error.
    ASSERT_TRUE(parse({"--help"}, options, error));
    EXPECT_TRUE(options.help);
    EXPECT_NE(std::string(hostHelpText()).find("--clock-start"), std::string::npos);
}

TEST(PlatformHostOptions, ClockStartsReadAsSecondsOrIsoDates)
{
    // The offset is the zone in seconds east that applies to texts without one of their own.
    struct Case
    {
        const char* text;
        int offset;
        bool valid;
        std::int64_t seconds;
    };
    // A local date has the offset taken off: midnight at +01:00 is 3600 s earlier in UTC. A
    // closing Z makes the offset irrelevant. Times before 1970 are negative. 29 February 2024 is
    // 31 + 28 = 59 days after New Year, and 2000 counts as a leap year. Hour 24, an hour without
    // minutes, a one-digit month and trailing text are refused.
    const Case cases[] = {
        {"1700000000", 0, true, 1700000000},
        {"1970-01-01", 0, true, 0},
        {"1969-12-31T23:59:59Z", 0, true, -1},
        {"2024-01-01", 0, true, 1704067200},
        {"2024-01-01", 3600, true, 1704067200 - 3600},
        {"2024-01-01T00:00:00Z", 3600, true, 1704067200},
        {"2024-02-29 12:00", 0, true, 1704067200 + 59 * 86400 + 12 * 3600},
        {"2000-03-01", 0, true, 951868800},
        {"2023-02-29", 0, false, 0},
        {"2024-13-01", 0, false, 0},
        {"2024-1-01", 0, false, 0},
        {"2024-01-01T24:00", 0, false, 0},
        {"2024-01-01T10", 0, false, 0},
        {"2024-01-01x", 0, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::int64_t seconds = 0;
        EXPECT_EQ(parseClockStart(c.text, c.offset, seconds), c.valid);
        // For a refused text nothing is expected of the number.
        if (c.valid) {
            EXPECT_EQ(seconds, c.seconds);
        }
    }
}

TEST(PlatformHostOptions, UtcOffsetsReadAsHoursAndMinutesEast)
{
    struct Case
    {
        const char* text;
        bool valid;
        int seconds;
    };
    // The sign covers the minutes too: -05:30 is -(5 x 3600 + 30 x 60) = -19800. A bare number
    // means hours. +14:00 is accepted and +14:30 is not; minutes need two digits and end at 59.
    const Case cases[] = {
        {"0", true, 0},          {"9", true, 32400},   {"+09:00", true, 32400}, {"-05:30", true, -19800},
        {"+14:00", true, 50400}, {"+14:30", false, 0}, {"+9:5", false, 0},      {"", false, 0},
        {"+", false, 0},         {"09:60", false, 0},  {"123", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        int seconds = 0;
        EXPECT_EQ(parseUtcOffset(c.text, seconds), c.valid);
        if (c.valid) {
            EXPECT_EQ(seconds, c.seconds);
        }
    }
}

// Durations and print times beyond the session bound (1,000,000 s) are bad numbers; the bound itself
// is allowed.
TEST(PlatformHostOptions, TimesAndDurationsBeyondTheSessionBoundAreRefused)
{
    struct Case
    {
        const char* name;
        const char* value;
        bool valid;
    };
    // The bound is tried from both sides, down to half a second above it. 9.3e18 and 1e19 are more
    // than a signed 64-bit integer can hold (about 9.22e18), and 1e308 is close to the limit of a
    // double.
    const Case cases[] = {
        {"--duration", "1000000", true},  {"--duration", "1e6", true},    {"--duration", "1000000.5", false},
        {"--duration", "1e19", false},    {"--duration", "1e308", false}, {"--print-at", "1000000", true},
        {"--print-at", "1000001", false}, {"--print-at", "1e19", false},  {"--print-at", "9.3e18", false},
        {"--event", "1e19,back", true},  // read with the script's rule, by the script
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.value);
        HostOptions options;
        std::string error;
        EXPECT_EQ(parse({c.name, c.value}, options, error), c.valid) << error;
        if (!c.valid) {
            // The message has to name the allowed range, for both options alike.
            EXPECT_NE(error.find("0 to 1000000"), std::string::npos) << error;
        }
    }
}

// Numbers are decimal: a leading zero is no octal prefix.
TEST(PlatformHostOptions, NumbersAreDecimal)
{
    HostOptions options;
    std::string error;
    // Read as octal, 010 would be 8. Exponents and a missing leading zero are fine for the times.
    ASSERT_TRUE(parse({"--seed", "010", "--duration", "1e1", "--print-at", ".5"}, options, error)) << error;
    EXPECT_EQ(options.seed, 10u);
    EXPECT_EQ(options.durationSeconds, 10.0);
    EXPECT_EQ(options.printAt, std::vector<double>{0.5});
}

// Without --resources the host finds ./Resources when run from the repository root, else the source
// tree's.
TEST(PlatformHostOptions, TheDefaultResourceRootIsTheWorkingDirectorysOrTheSourceTrees)
{
    // The working directory belongs to the whole process, so it is noted here and put back before
    // anything is checked.
    const std::filesystem::path before = std::filesystem::current_path();
    std::string pattern = (std::filesystem::path(::testing::TempDir()) / "resources-XXXXXX").string();
    // mkdtemp() writes the real name over the X's, so the string must be writable and names the
    // new folder afterwards.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    std::filesystem::current_path(pattern);
    // The new folder is still empty, so the search has to fall back to the source tree.
    const std::string elsewhere = defaultResourceRoot();
    std::filesystem::create_directory("Resources");
    const std::string inRoot = defaultResourceRoot();
    // Leaves the folder before it is deleted, so the process is never left in a directory that is
    // gone.
    std::filesystem::current_path(before);
    std::filesystem::remove_all(pattern);

    EXPECT_EQ(elsewhere, QVX_SOURCE_DIR "/Resources");
    // The path stays relative, so it holds for as long as the working directory does.
    EXPECT_EQ(inRoot, "Resources");
}

TEST(PlatformHostOptions, TheCommandLineWinsOverTheScriptsOptionsAndTheSummaryListsThem)
{
    // Surface and language are set by the script alone; seed and duration are set on both sides
    // with different values.
    const std::vector<std::string> fromScript = {"--surface", "640x960",    "--language", "ko",
                                                 "--seed=7",  "--duration", "160"};
    const char* const argv[] = {"quorvix", "--script", "day.txt",    "--duration", "83",
                                "--seed",  "9",        "--writable", "w"};
    HostOptions options;
    std::string error;
    ASSERT_TRUE(parseHostOptions(static_cast<int>(std::size(argv)), argv, options, error)) << error;
    // Needs the options as parsed above as well as argv, which tells what was given on the command
    // line.
    ASSERT_TRUE(applyScriptOptions(fromScript, static_cast<int>(std::size(argv)), argv, options, error))
        << error;
    EXPECT_EQ(options.surfaceWidth, 640);
    EXPECT_EQ(options.surfaceHeight, 960);
    EXPECT_EQ(options.language, engine::Language::Korean);
    EXPECT_EQ(options.seed, 9U);
    EXPECT_EQ(options.durationSeconds, 83.0);
    EXPECT_EQ(options.writableDir, "w");
    EXPECT_EQ(options.scriptFile, "day.txt");
    // The summary repeats the script's options as written, the overruled ones included, and then
    // names those that lost. --writable and --script are not named, as the script does not set
    // them.
    EXPECT_EQ(options.scriptOptions,
              "--surface 640x960 --language ko --seed=7 --duration 160 (the command line's --duration, "
              "--seed won)");
}

TEST(PlatformHostOptions, TheScriptsClockStartIsReadInTheZoneInEffect)
{
    // 2027-03-01 10:00 UTC is 1803895200; 10:00 at +09:00 is nine hours earlier. The command line's
    // zone wins over the script's.
    const std::vector<std::string> fromScript = {"--clock-start", "2027-03-01T10:00", "--utc-offset",
                                                 "+09:00"};
    const char* const plain[] = {"quorvix"};
    HostOptions options;
    std::string error;
    // The script gives the clock start before the zone, yet the zone must apply to it, so the time
    // cannot be settled until all options have been read.
    ASSERT_TRUE(applyScriptOptions(fromScript, 1, plain, options, error)) << error;
    EXPECT_EQ(options.clockStart, 1803895200 - 9 * 3600);
    EXPECT_EQ(options.scriptOptions, "--clock-start 2027-03-01T10:00 --utc-offset +09:00");

    const char* const zoned[] = {"quorvix", "--utc-offset=+01:00"};
    HostOptions other;
    // parseHostOptions() has not run on these options, so the zone +01:00 can come from nowhere
    // but the argv passed here. 10:00 at +01:00 is 09:00 UTC, 3600 s less.
    ASSERT_TRUE(applyScriptOptions(fromScript, 2, zoned, other, error)) << error;
    EXPECT_EQ(other.clockStart, 1803895200 - 3600);
    EXPECT_EQ(other.scriptOptions,
              "--clock-start 2027-03-01T10:00 --utc-offset +09:00 (the command line's --utc-offset won)");
}

TEST(PlatformHostOptions, NoScriptOptionsLeaveTheCommandLinesAsRead)
{
    const char* const argv[] = {"quorvix", "--seed", "3"};
    HostOptions options;
    std::string error;
    ASSERT_TRUE(parseHostOptions(3, argv, options, error));
    // An empty list is no error; it changes no option and leaves the summary empty.
    ASSERT_TRUE(applyScriptOptions({}, 3, argv, options, error));
    EXPECT_EQ(options.seed, 3U);
    EXPECT_EQ(options.scriptOptions, "");
}

TEST(PlatformHostOptions, NarrateIsAFlagWithoutAValue)
{
    HostOptions options;
    std::string error;
    EXPECT_FALSE(options.narrate);
    // The flag must not take the argument after it as its value: --seed still has to be read as an
    // option.
    ASSERT_TRUE(parse({"--narrate", "--seed", "2"}, options, error)) << error;
    EXPECT_TRUE(options.narrate);
    EXPECT_EQ(options.seed, 2U);
    HostOptions other;
    EXPECT_FALSE(parse({"--narrate=yes"}, other, error));
    // The whole message is compared here, not just that there is one.
    EXPECT_EQ(error, "--narrate takes no value");
}

TEST(PlatformHostOptions, PrintsOfShownNodesAndTheInputTraceAreAskedFor)
{
    HostOptions options;
    std::string error;
    ASSERT_TRUE(parse({}, options, error));
    EXPECT_FALSE(options.traceInput);
    EXPECT_TRUE(options.printVisibleAt.empty());
    // Print times for visible nodes may be repeated like --print-at, in both forms, and keep their
    // order.
    ASSERT_TRUE(parse({"--trace-input", "--print-visible-at", "2.5", "--print-visible-at=4"}, options, error))
        << error;
    EXPECT_TRUE(options.traceInput);
    EXPECT_EQ(options.printVisibleAt, (std::vector<double>{2.5, 4.0}));
    HostOptions refused;
    EXPECT_FALSE(parse({"--trace-input=yes"}, refused, error)) << "a switch takes no value";
    // A time before the start is refused, just as a negative --duration is.
    EXPECT_FALSE(parse({"--print-visible-at", "-1"}, refused, error));
}
