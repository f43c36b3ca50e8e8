#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Engine/platform/Application.h"

namespace host {

// 2024-01-01 00:00:00 UTC: the simulated clock's start unless one is given.
constexpr std::int64_t kDefaultClockStart = 1704067200;

// The game's random seed unless --seed gives one: every session replays the same way.
constexpr std::uint64_t kDefaultSeed = 1;

// The longest session, and the latest time a script or --print-at may name: about 11.6 days of
// simulated time, far beyond any session, and far inside what a frame count holds. Larger numbers are
// refused as bad numbers.
constexpr double kMaxSessionSeconds = 1e6;

// One --screenshot: the picture of the screen at a time of the session, written to a file.
struct ScreenshotRequest
{
    double atSeconds = 0.0;
    std::string file;  // as given: relative to the working directory
};

// The host's command line, read.
struct HostOptions
{
    int surfaceWidth = 720;
    int surfaceHeight = 1280;
    engine::Language language = engine::Language::English;
    engine::TargetPlatform platform = engine::TargetPlatform::Phone;
    std::int64_t clockStart = kDefaultClockStart;
    int utcOffsetSeconds = 0;
    std::optional<std::uint64_t> seed;
    std::string writableDir;  // empty: the default writable directory
    std::string resourceRoot;
    std::string serverUrl;  // empty: the game's own setting
    double durationSeconds = 10.0;
    std::string scriptFile;
    std::string recordFile;  // --record: the session written as a script that replays it
    std::vector<std::string> events;  // "t,action,x,y"
    std::vector<double> printAt;
    bool narrate = false;  // a line for each screen reached and each settled coin or score change
    std::string socialProfile;    // --social: a social player's profile; empty: the recording Java side
    bool withFakeServer = false;  // --with-fake-server: the fake game server runs beside the session
    bool help = false;
    // The script's option lines as the summary line lists them ("--seed 7 --duration 160"), followed by
    // the names the command line set over them; empty without option lines.
    std::string scriptOptions;
    // Readable prints and input.
    std::vector<double> printVisibleAt;  // prints that leave hidden subtrees out
    bool traceInput = false;             // log which handler took each touch and key
    // Pictures of the screen (host/Screenshots.h).
    std::vector<ScreenshotRequest> screenshots;  // --screenshot T FILE
    std::string screenshotsDir;                  // --screenshots DIR: the script's pictures and the timed ones
    double screenshotEverySeconds = 0.0;         // --screenshot-every S; 0: none
};

// Whether a text is a plain decimal number: an optional sign, digits with at most one '.', and an
// optional exponent ("12", "-0.5", ".25", "1e3"); no hexadecimal, no "inf" or "nan".
bool isDecimalNumber(const std::string& text);

// The resource root when --resources is not given: "Resources" in the working directory when there is
// one, else the source tree's, fixed when the host was configured.
std::string defaultResourceRoot();

// Reads argv ("--name value" or "--name=value"). False with a message on an
// unknown option or a bad value.
bool parseHostOptions(int argc, const char* const* argv, HostOptions& options, std::string& error);

// Reads the command line again over the script's option lines (`scriptArguments`, already checked), so
// that an option given on the command line wins; fills `scriptOptions` for the summary line.
bool applyScriptOptions(const std::vector<std::string>& scriptArguments, int argc, const char* const* argv,
                        HostOptions& options, std::string& error);

const char* hostHelpText();

// "1700000000" (seconds since 1970) or an ISO date "2024-03-01",
// "2024-03-01T09:30", "2024-03-01 09:30:15", read as local time in the
// simulated zone (utcOffsetSeconds east of UTC), or as UTC with a final 'Z'.
bool parseClockStart(const std::string& text, int utcOffsetSeconds, std::int64_t& seconds);
// "+09:00", "-05:30", "9", "0": hours (and minutes) east of UTC.
bool parseUtcOffset(const std::string& text, int& seconds);

}  // namespace host
