/*
 * Reads the host's command line into HostOptions and holds the strict text parsers behind it,
 * along with the help text. parseHostOptions walks argv once, and the small parsers accept a text
 * only when the whole of it fits, so trailing characters are an error. The clock start is the one
 * value kept as text until the loop ends, because it depends on the offset. applyScriptOptions
 * runs the same reader again over the script's options followed by the command line's, and
 * replaces the caller's options only when that succeeds.
 */
#include "host/HostOptions.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace host {

namespace {

// strtoll stops at the first character it cannot use, so the end pointer must reach the end of the
// text: "12x" fails. Without the check for an empty text, "" would pass as 0. errno is cleared
// first because strtoll sets it on overflow but does not reset it on success.
bool parseInteger(const std::string& text, long long& value)
{
    if (text.empty()) {
        return false;
    }
    errno = 0;
    char* end = nullptr;
    value = std::strtoll(text.c_str(), &end, 10);
    return errno == 0 && end == text.c_str() + text.size();
}

bool parseUnsigned(const std::string& text, std::uint64_t& value)
{
    // strtoull accepts a minus sign and wraps the number, turning "-1" into 18446744073709551615,
    // so only digits are let through to it.
    if (text.empty() ||
        !std::all_of(text.begin(), text.end(), [](const char c) { return c >= '0' && c <= '9'; })) {
        return false;
    }
    errno = 0;
    char* end = nullptr;
    value = std::strtoull(text.c_str(), &end, 10);
    return errno == 0 && end == text.c_str() + text.size();
}

bool parseSeconds(const std::string& text, double& value)
{
    // The shape is checked first because strtod also reads hexadecimal, "inf" and "nan". A text
    // such as "1e999" has the right shape but overflows to infinity, which isfinite refuses.
    if (!isDecimalNumber(text)) {
        return false;
    }
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    return end == text.c_str() + text.size() && std::isfinite(value) && value >= 0.0;
}

bool parseSurface(const std::string& text, int& width, int& height)
{
    // Splits at the first 'x': "720x1280" gives 720 and 1280, while "1x2x3" fails because "2x3" is
    // not a number. Width and height are written only once both have passed, so a bad value leaves
    // the old size in place.
    const std::size_t x = text.find('x');
    long long w = 0;
    long long h = 0;
    if (x == std::string::npos || !parseInteger(text.substr(0, x), w) ||
        !parseInteger(text.substr(x + 1), h)) {
        return false;
    }
    if (w <= 0 || h <= 0 || w > 16384 || h > 16384) {
        return false;
    }
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar.
std::int64_t daysFromCivil(std::int64_t year, const int month, const int day)
{
    // Years are counted from March here, so that a leap day falls at the very end of a year.
    // January and February belong to the year before.
    year -= month <= 2 ? 1 : 0;
    // Division rounds toward zero, so a negative year is moved down by 399 first to get the floor.
    // Year -1 then lies in era -1 as year 399 of it, and yearOfEra stays within 0 to 399.
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const std::int64_t yearOfEra = year - era * 400;
    // March counts as month 0 and January as month 10. The formula gives the days before a month:
    // 0 for March, (153 * 10 + 2) / 5 = 306 for January.
    const std::int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // A 400-year era has 146097 days, and 719468 days lie between 0000-03-01 and 1970-01-01. For
    // 2024-01-01 the year is 2023, the era 5 and the day of the era 23 * 365 + 5 - 0 + 306 = 8706,
    // so the result is 730485 + 8706 - 719468 = 19723.
    return era * 146097 + dayOfEra - 719468;
}

bool isLeapYear(const int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(const int year, const int month)
{
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month indexes the table directly, so callers must have checked that it lies in 1 to 12.
    return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

// Reads exactly `digits` digits at `at`.
bool readDigits(const std::string& text, std::size_t& at, const int digits, int& value)
{
    // On success `at` stands just behind the last digit, ready for the caller to test the
    // separator. On failure it stays at the character that did not fit, and `value` holds what was
    // read until then.
    value = 0;
    for (int i = 0; i < digits; ++i, ++at) {
        if (at >= text.size() || text[at] < '0' || text[at] > '9') {
            return false;
        }
        value = value * 10 + (text[at] - '0');
    }
    return true;
}

}  // namespace

bool isDecimalNumber(const std::string& text)
{
    std::size_t at = 0;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        ++at;
    }
    // Digits on both sides of the point share one count, so "5." and ".25" pass while "." alone
    // does not.
    std::size_t digits = 0;
    const auto readDigitRun = [&] {
        while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
            ++at;
            ++digits;
        }
    };
    readDigitRun();
    if (at < text.size() && text[at] == '.') {
        ++at;
        readDigitRun();
    }
    if (digits == 0) {
        return false;
    }
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        ++at;
        if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
            ++at;
        }
        // The count starts again because the exponent needs digits of its own: "1e" and "1e+" are
        // refused.
        digits = 0;
        readDigitRun();
        if (digits == 0) {
            return false;
        }
    }
    // Anything left over makes the text invalid. "0x10" stops behind its first 0 and fails here.
    return at == text.size();
}

std::string defaultResourceRoot()
{
    std::error_code failed;
    // The overload with an error code does not throw: a folder that cannot be examined counts as
    // absent, and the configured path is used.
    if (std::filesystem::is_directory("Resources", failed)) {
        return "Resources";
    }
    return QVX_SOURCE_RESOURCES;
}

bool parseUtcOffset(const std::string& text, int& seconds)
{
    std::size_t at = 0;
    int sign = 1;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        sign = text[at] == '-' ? -1 : 1;
        ++at;
    }
    int hours = 0;
    int minutes = 0;
    const std::size_t hoursStart = at;
    // Takes at most two digits, so in "123" the 3 is met where a ':' is expected and the text
    // fails. Hours may have one digit, but minutes need exactly two.
    while (at < text.size() && text[at] >= '0' && text[at] <= '9' && at - hoursStart < 2) {
        hours = hours * 10 + (text[at] - '0');
        ++at;
    }
    if (at == hoursStart) {
        return false;
    }
    if (at < text.size()) {
        if (text[at] != ':') {
            return false;
        }
        ++at;
        if (!readDigits(text, at, 2, minutes) || at != text.size() || minutes > 59) {
            return false;
        }
    }
    if (hours > 14 || (hours == 14 && minutes > 0)) {
        return false;
    }
    // The sign applies to hours and minutes together: "-05:30" gives -(5 * 3600 + 30 * 60) =
    // -19800.
    seconds = sign * (hours * 3600 + minutes * 60);
    return true;
}

bool parseClockStart(const std::string& text, const int utcOffsetSeconds, std::int64_t& seconds)
{
    long long plain = 0;
    // A bare integer is tried first, so "2024" means 2024 seconds after 1970 and not a year.
    // "2024-03-01" is not taken here, because the number ends at the first '-'.
    if (parseInteger(text, plain)) {
        seconds = plain;
        return true;
    }
    std::size_t at = 0;
    int year = 0;
    int month = 0;
    int day = 0;
    // Each length test must come before the text[at++] beside it, since the short circuit is what
    // keeps the index inside the text. The increment also steps over the separator.
    if (!readDigits(text, at, 4, year) || at >= text.size() || text[at++] != '-' ||
        !readDigits(text, at, 2, month) || at >= text.size() || text[at++] != '-' ||
        !readDigits(text, at, 2, day)) {
        return false;
    }
    // The month is tested before daysInMonth uses it as an index. The day limit follows the year:
    // 29 February passes for 2024 and fails for 2023.
    if (month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month)) {
        return false;
    }
    int hour = 0;
    int minute = 0;
    int second = 0;
    if (at < text.size() && (text[at] == 'T' || text[at] == ' ')) {
        ++at;
        if (!readDigits(text, at, 2, hour) || at >= text.size() || text[at++] != ':' ||
            !readDigits(text, at, 2, minute)) {
            return false;
        }
        if (at < text.size() && text[at] == ':') {
            ++at;
            if (!readDigits(text, at, 2, second)) {
                return false;
            }
        }
        // A leap second written as :60 is refused too.
        if (hour > 23 || minute > 59 || second > 59) {
            return false;
        }
    }
    bool utc = false;
    if (at < text.size() && text[at] == 'Z') {
        utc = true;
        ++at;
    }
    if (at != text.size()) {
        return false;
    }
    // Local time is ahead of UTC by the offset, so the offset is subtracted. "2024-03-01T09:30" at
    // +09:00 is 19783 * 86400 + 34200 = 1709285400, less 32400 gives 1709253000, which is 00:30
    // UTC. With a final 'Z' the offset plays no part.
    const std::int64_t local = daysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
    seconds = utc ? local : local - utcOffsetSeconds;
    return true;
}

// Options are written as they are read, so after a false return `options` may be partly filled and
// should not be used. An option given twice keeps its last value, except the repeatable ones,
// which append to their lists.
bool parseHostOptions(const int argc, const char* const* const argv, HostOptions& options, std::string& error)
{
    // The clock start may come before the offset it is read in; it is read
    // once all options are known.
    std::string clockStart;
    for (int i = 1; i < argc; ++i) {
        std::string name = argv[i];
        std::string value;
        bool hasValue = false;
        // Only the first '=' splits name and value, so a value may contain more of them, as an
        // address with a query does. Arguments that do not start with "--" are left whole.
        const std::size_t equals = name.find('=');
        if (name.rfind("--", 0) == 0 && equals != std::string::npos) {
            value = name.substr(equals + 1);
            name.erase(equals);
            hasValue = true;
        }
        if (name == "--help" || name == "-h") {
            options.help = true;
            continue;
        }
        // The social player's options (see docs/host.md).
        if (name == "--with-fake-server" || name == "--social") {
            if (name == "--with-fake-server") {
                options.withFakeServer = true;
                if (hasValue) {
                    error = "--with-fake-server takes no value";
                    return false;
                }
                continue;
            }
            if (!hasValue && i + 1 >= argc) {
                error = "--social needs a value";
                return false;
            }
            options.socialProfile = hasValue ? value : argv[++i];
            continue;
        }
        if (name == "--narrate") {
            if (hasValue) {
                error = "--narrate takes no value";
                return false;
            }
            options.narrate = true;
            continue;
        }
        if (name == "--trace-input") {
            if (hasValue) {
                error = "--trace-input takes no value";
                return false;
            }
            options.traceInput = true;
            continue;
        }
        // An option that takes a value needs its name here as well as a branch below. A name
        // listed without a branch would be accepted and its value dropped in silence.
        static const char* const kValued[] = {"--surface",    "--language", "--platform", "--clock-start",
                                              "--utc-offset", "--seed",     "--writable", "--resources",
                                              "--duration",   "--script",   "--event",    "--print-at",
                                              "--server-url", "--print-visible-at",
                                              "--screenshot", "--screenshots", "--screenshot-every", "--record"};
        const bool known = std::any_of(std::begin(kValued), std::end(kValued),
                                       [&](const char* const n) { return name == n; });
        if (!known) {
            error = "unknown option \"" + name + "\"";
            return false;
        }
        if (!hasValue) {
            if (i + 1 >= argc) {
                error = name + " needs a value";
                return false;
            }
            // The next argument is taken whatever it looks like, so that "--utc-offset -05:30"
            // works although its value starts with a dash.
            value = argv[++i];
        }
        // Returns false so that a branch can set the message and leave in one statement. It reads
        // `value` and `name` by reference and so reports the argument at hand.
        const auto bad = [&](const char* expected) {
            error = "bad value \"" + value + "\" for " + name + " (" + expected + ")";
            return false;
        };
        if (name == "--surface") {
            if (!parseSurface(value, options.surfaceWidth, options.surfaceHeight)) {
                return bad("WIDTHxHEIGHT in pixels");
            }
        } else if (name == "--language") {
            if (!engine::languageFromName(value.c_str(), options.language)) {
                return bad("english, korean, japanese, chinese, other, or en, ko, ja, zh");
            }
        } else if (name == "--platform") {
            if (!engine::targetPlatformFromName(value.c_str(), options.platform)) {
                return bad("phone or tablet");
            }
        } else if (name == "--clock-start") {
            clockStart = value;
        } else if (name == "--utc-offset") {
            if (!parseUtcOffset(value, options.utcOffsetSeconds)) {
                return bad("+HH:MM, at most 14 hours");
            }
        } else if (name == "--seed") {
            std::uint64_t seed = 0;
            if (!parseUnsigned(value, seed)) {
                return bad("an unsigned integer");
            }
            options.seed = seed;
        } else if (name == "--writable") {
            options.writableDir = value;
        } else if (name == "--resources") {
            options.resourceRoot = value;
        } else if (name == "--server-url") {
            options.serverUrl = value;
        } else if (name == "--duration") {
            if (!parseSeconds(value, options.durationSeconds) ||
                options.durationSeconds > kMaxSessionSeconds) {
                return bad("seconds, 0 to 1000000");
            }
        } else if (name == "--script") {
            options.scriptFile = value;
        } else if (name == "--record") {
            options.recordFile = value;
        } else if (name == "--event") {
            // Kept as text; hostMain hands it to the session script, which reports what is wrong
            // with it.
            options.events.push_back(value);
        } else if (name == "--print-at") {
            double at = 0.0;
            if (!parseSeconds(value, at) || at > kMaxSessionSeconds) {
                return bad("seconds, 0 to 1000000");
            }
            options.printAt.push_back(at);
        } else if (name == "--print-visible-at") {
            double at = 0.0;
            if (!parseSeconds(value, at) || at > kMaxSessionSeconds) {
                return bad("seconds, 0 to 1000000");
            }
            options.printVisibleAt.push_back(at);
        } else if (name == "--screenshot") {
            ScreenshotRequest request;
            if (!parseSeconds(value, request.atSeconds) || request.atSeconds > kMaxSessionSeconds) {
                return bad("seconds, 0 to 1000000, then the picture's file");
            }
            // This option takes two values. The time may come after '=' or as its own argument,
            // but the file is always the argument after it: "--screenshot=12.5 menu.png" and
            // "--screenshot 12.5 menu.png" read the same.
            if (i + 1 >= argc || argv[i + 1][0] == '\0') {
                error = "--screenshot needs a time and a file (--screenshot 12.5 menu.png)";
                return false;
            }
            request.file = argv[++i];
            options.screenshots.push_back(request);
        } else if (name == "--screenshots") {
            if (value.empty()) {
                return bad("a folder");
            }
            options.screenshotsDir = value;
        } else if (name == "--screenshot-every") {
            // Zero is refused here because 0 in the options stands for no timed pictures.
            if (!parseSeconds(value, options.screenshotEverySeconds) || options.screenshotEverySeconds <= 0.0 ||
                options.screenshotEverySeconds > kMaxSessionSeconds) {
                return bad("seconds above 0, at most 1000000");
            }
        }
    }
    if (!clockStart.empty() && !parseClockStart(clockStart, options.utcOffsetSeconds, options.clockStart)) {
        error = "bad value \"" + clockStart +
                "\" for --clock-start (seconds since 1970, or YYYY-MM-DD[THH:MM[:SS]][Z])";
        return false;
    }
    return true;
}

bool applyScriptOptions(const std::vector<std::string>& scriptArguments, const int argc,
                        const char* const* const argv, HostOptions& options, std::string& error)
{
    if (scriptArguments.empty()) {
        return true;
    }
    // The script's options first, the command line after them: the later value of an option wins.
    std::vector<const char*> merged = {argc > 0 ? argv[0] : "quorvix"};
    // The merged list only borrows these characters, so `scriptArguments` must stay unchanged
    // until the parse below is done.
    for (const std::string& argument : scriptArguments) {
        merged.push_back(argument.c_str());
    }
    for (int i = 1; i < argc; ++i) {
        merged.push_back(argv[i]);
    }
    // Parsing starts from fresh defaults, not from the caller's options. Those already hold the
    // command line's events, prints and screenshots, which would otherwise be appended a second
    // time.
    HostOptions read;
    if (!parseHostOptions(static_cast<int>(merged.size()), merged.data(), read, error)) {
        return false;
    }
    std::string listed;
    std::vector<std::string> scriptNames;
    for (const std::string& argument : scriptArguments) {
        listed += (listed.empty() ? "" : " ") + argument;
        if (argument.rfind("--", 0) == 0) {
            scriptNames.push_back(argument.substr(0, argument.find('=')));
        }
    }
    std::vector<std::string> won;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        // Names are compared without their '=value' part, so "--seed=9" is matched with a script's
        // "--seed 7". Each name is noted once, however often it was given.
        const std::string name = argument.substr(0, argument.find('='));
        if (std::find(scriptNames.begin(), scriptNames.end(), name) != scriptNames.end() &&
            std::find(won.begin(), won.end(), name) == won.end()) {
            won.push_back(name);
        }
    }
    // With "--seed 7 --duration 160" in the script and "--seed 9" on the command line, the text
    // becomes "--seed 7 --duration 160 (the command line's --seed won)". The script's own value
    // stays in the list.
    if (!won.empty()) {
        listed += " (the command line's";
        for (std::size_t i = 0; i < won.size(); ++i) {
            listed += (i == 0 ? " " : ", ") + won[i];
        }
        listed += " won)";
    }
    read.scriptOptions = listed;
    options = read;
    return true;
}

// The defaults and limits in this text are typed out, not taken from the constants. A change to
// kMaxSessionSeconds, kDefaultSeed or a default in HostOptions has to be repeated here, and for
// the session limit also in the messages of parseHostOptions.
const char* hostHelpText()
{
    return R"(quorvix: the headless host. Runs the game without a screen, stepping frames
of 1/60 s of simulated time as fast as it can.

Usage: quorvix [options]

  --surface WxH        GL surface size in pixels (default 720x1280)
  --language NAME      device language: english (default), korean, japanese,
                       chinese, other; or en, ko, ja, zh
  --platform NAME      phone (default) or tablet
  --clock-start WHEN   start of the simulated wall clock: seconds since 1970,
                       or YYYY-MM-DD[THH:MM[:SS]][Z] in the simulated zone
                       (default 2024-01-01T00:00:00Z)
  --utc-offset +HH:MM  the simulated time zone (default UTC)
  --seed N             random seed handed to the game (default 1)
  --writable DIR       writable directory (default $XDG_DATA_HOME/quorvix or
                       ~/.local/share/quorvix); created when missing
  --resources DIR      resource root (default: ./Resources when it exists,
                       else the source tree's Resources)
  --server-url URL     the game server's base address, over the one of
                       services.json (https, or http to 127.0.0.1/localhost)
  --social FILE.json   a social player's profile: the Java side answers as it
                       says (see docs/host.md); a script's option line may name
                       it, read from the script's folder
  --with-fake-server   run the fake game server beside the session, seeded
                       from the profile, in place of --server-url
  --duration SECONDS   simulated time to run (default 10)
  --script FILE        timed events, one per line (see below)
  --event "t,action[,x,y]"   one more timed event; repeatable
  --print-at T         print the scene tree at time T; repeatable
  --narrate            a line for each screen reached and for the coins and
                       score once they settle
  --print-visible-at T as --print-at, leaving hidden nodes (and all below
                       them) out; repeatable
  --trace-input        log, for every touch and key, which handler took it
                       ("[input] ..." lines)
  --record FILE        write the session as a script that `--script FILE`
                       replays: its option lines and every event it was
                       given, line by line as they come
  --screenshot T FILE  write the screen at time T as a PNG file (the surface
                       in pixels); repeatable
  --screenshots DIR    the folder of the script's screenshot actions and of
                       --screenshot-every (default: the working directory
                       for the script's); made when missing
  --screenshot-every S a picture every S seconds (at S, 2S, ... up to the
                       duration) into --screenshots DIR, named
                       at-SSSSSS.SSSs.png; needs --screenshots
  --help               this text

Script lines: "[at] t, action[, x, y]", t in seconds of simulated time,
x and y in surface pixels (origin top left, y down). '#' starts a comment.
A script may open with option lines, "#! --seed 7 --duration 160", that set
the simulated session (--surface, --language, --platform, --clock-start,
--utc-offset, --seed, --duration, --social, --with-fake-server); the
command line wins over them.
  touch x y, move x y, release x y   one finger; a touch that begins outside
                                     the design area is ignored, with its
                                     moves and release
  back, menu                         the phone's keys
  background, foreground             the app leaves / returns to the screen
  context                            the GL context was re-created
  print                              print the scene tree
  print visible                      print it without the hidden subtrees
  screenshot NAME.png                the screen as a PNG, into --screenshots
                                     DIR or the working directory; NAME is
                                     a plain file name (no '/', no '..')
  quit                               the platform closes the app: the game
                                     ends as by its own quit

An event stamped t is delivered between frames, before the first frame that
starts at or after t; events of one time keep their order (script, then
--event, then --print-at). No frames are stepped while the app is in the
background, but the simulated clock keeps running; touches and keys in the
background are dropped. The session ends after the duration, or after the
frame in which the game ends the director, with one summary line. Numbers
are decimal; times and durations are at most 1000000 s. Exit status 0; 1
when a screenshot could not be drawn or written (one line on stderr each);
2 for bad options, a bad script, a recording that cannot be written, a
writable directory that cannot be made, a screenshot folder that cannot be
written, or screenshots of a surface wider or taller than 4096 px; 3 when a
file the start-up needs is missing, or a picture under the resource root
cannot be read.
)";
}

}  // namespace host
