/*
 * Writes a session to a script file as it runs, keeping the duration line up to date in place.
 * open() writes the option lines and remembers where the duration's value starts; record() first
 * patches that value and then appends the event; finish() patches it a last time and closes the
 * file. A failed write only sets m_failed, which stops further lines and is reported by open() or
 * finish(). The free functions turn numbers, dates, options and events into text that
 * SessionScript can read.
 */
#include "host/SessionRecorder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "Engine/platform/Application.h"

namespace host {

namespace {

// Room for any duration the options allow, written in its shortest form (at most 17 digits, a point
// and a sign), padded with blanks, which the option line ignores.
constexpr std::size_t kDurationWidth = 24;

// Its length also goes into the value's offset in open(), so the blank at its end matters. The
// leading "#!" makes the script reader take the line as options.
constexpr const char* kDurationLineStart = "#! --duration ";

// Civil date from days since 1970-01-01 (proleptic Gregorian).
void civilFromDays(std::int64_t days, std::int64_t& year, int& month, int& day)
{
    // Moves day 0 to 1 March of year 0. With years that start in March, the leap day falls at a
    // year's end and needs no special case. For 1970-01-01, days becomes 719468.
    days += 719468;
    // 400 years hold 146097 days. Division truncates toward zero, so negative days are first
    // lowered to round down, which keeps dayOfEra within 0 to 146096. 719468 gives era 4 and
    // dayOfEra 135080.
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const std::int64_t dayOfEra = days - era * 146097;
    // Takes out the leap days before dividing by 365: 135080 gives year 369 of the era, and below
    // it day 306 of that year.
    const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // Counts months from March as 0, so day 306 gives 10, which is January.
    const std::int64_t monthIndex = (5 * dayOfYear + 2) / 153;
    day = static_cast<int>(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
    month = static_cast<int>(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
    // January and February close a March-based year but belong to the next civil one: 369 + 1600 +
    // 1 = 1970.
    year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
}

// Plain decimals, never an exponent: the fewest digits after the point that read back as the value.
template <typename Number, typename Read>
std::string shortestPlainDecimal(const Number value, const Read read, const int fallbackDigits)
{
    char text[64];
    for (int decimals = 0; decimals <= 20; ++decimals) {
        std::snprintf(text, sizeof text, "%.*f", decimals, static_cast<double>(value));
        // `read` parses in the value's own type. A float 0.1 therefore stops at "0.1", where a
        // comparison as double would demand many more digits.
        if (read(text) == value) {
            return text;
        }
    }
    // Reached by values such as 1e-30, which twenty decimals cannot hold; 17 significant digits
    // bring back any finite double and 9 any finite float.
    std::snprintf(text, sizeof text, "%.*g", fallbackDigits, static_cast<double>(value));
    return text;
}

}  // namespace

std::string shortestDecimal(const double value)
{
    return shortestPlainDecimal(value, [](const char* text) { return std::strtod(text, nullptr); }, 17);
}

std::string shortestDecimal(const float value)
{
    return shortestPlainDecimal(value, [](const char* text) { return std::strtof(text, nullptr); }, 9);
}

double recordedFrameStart(const std::int64_t frame)
{
    char text[40];
    // Going through text rounds to six decimals: frame 511 starts at 8.51666... and yields
    // 8.516667, which shortestDecimal() then writes just as short.
    std::snprintf(text, sizeof text, "%.6f", static_cast<double>(frame) / 60.0);
    return std::strtod(text, nullptr);
}

std::string utcDateText(const std::int64_t secondsSince1970)
{
    // Rounds down for times before 1970 too, so that inDay is never negative: -1 gives day -1 and
    // second 86399, which is 1969-12-31T23:59:59Z.
    const std::int64_t days =
        secondsSince1970 >= 0 ? secondsSince1970 / 86400 : -((-secondsSince1970 + 86399) / 86400);
    const std::int64_t inDay = secondsSince1970 - days * 86400;
    std::int64_t year = 0;
    int month = 0;
    int day = 0;
    civilFromDays(days, year, month, day);
    // The option reads four-digit years only; another year is given as seconds since 1970.
    if (year < 0 || year > 9999) {
        return std::to_string(secondsSince1970);
    }
    char text[32];
    std::snprintf(text, sizeof text, "%04lld-%02d-%02dT%02d:%02d:%02dZ", static_cast<long long>(year), month,
                  day, static_cast<int>(inDay / 3600), static_cast<int>(inDay % 3600 / 60),
                  static_cast<int>(inDay % 60));
    return text;
}

std::string utcOffsetText(const int seconds)
{
    // The sign is written separately, since a whole-hour part of zero could not carry it: -1800
    // gives "-00:30".
    const int whole = std::abs(seconds);
    char text[16];
    std::snprintf(text, sizeof text, "%c%02d:%02d", seconds < 0 ? '-' : '+', whole / 3600, whole % 3600 / 60);
    return text;
}

std::string recordedOptions(const HostOptions& options, const std::string& socialProfile)
{
    // The seed is written even when none was chosen, so the replay does not depend on the default.
    std::string line =
        "--surface " + std::to_string(options.surfaceWidth) + "x" + std::to_string(options.surfaceHeight) +
        " --language " + engine::languageName(options.language) + " --platform " +
        engine::targetPlatformName(options.platform) + " --seed " +
        std::to_string(options.seed.value_or(kDefaultSeed)) + " --clock-start " +
        utcDateText(options.clockStart) + " --utc-offset " + utcOffsetText(options.utcOffsetSeconds);
    if (!socialProfile.empty()) {
        // Written without quotes, because option lines split at blanks; recordedProfilePath()
        // refuses a path that holds one.
        line += " --social " + socialProfile;
    }
    if (options.withFakeServer) {
        line += " --with-fake-server";
    }
    return line;
}

std::string recordedProfilePath(const std::string& profile, const std::string& recording)
{
    std::error_code failed;
    const std::filesystem::path whole = std::filesystem::absolute(profile, failed).lexically_normal();
    const std::filesystem::path folder =
        std::filesystem::absolute(recording, failed).lexically_normal().parent_path();
    if (failed) {
        return {};
    }
    // Compared by name only, without following links. For a recording "rec/a.txt", the profile
    // "rec/p/x.json" gives "p/x.json", while "x.json" gives "../x.json" and is refused.
    const std::string relative = whole.lexically_relative(folder).generic_string();
    // Outside the folder ("../x.json") or not expressible from it at all.
    if (relative.empty() || relative == "." || relative.rfind("..", 0) == 0 ||
        relative.find_first_of(" \t\r") != std::string::npos) {
        return {};
    }
    return relative;
}

std::string recordedEventLine(const ScriptEvent& event)
{
    std::string line = shortestDecimal(event.timeSeconds) + ", " + scriptActionName(event.action);
    if (event.action == ScriptAction::Touch || event.action == ScriptAction::Move ||
        event.action == ScriptAction::Release) {
        // x and y are floats and pick the float overload, which keeps them short.
        line += ", " + shortestDecimal(event.x) + ", " + shortestDecimal(event.y);
    } else if (event.action == ScriptAction::Screenshot) {
        // A script's picture is a plain name: the replay writes it into its own --screenshots folder
        // or working directory, wherever this session wrote it. A name no script may hold (a
        // --screenshot file not ending in .png) stays a comment, so the recording still replays.
        const std::string name = std::filesystem::path(event.picture).filename().string();
        std::string refused;
        line += " " + name;
        if (!isPlainPictureName(name, refused)) {
            line = "# " + line + " (not replayed: " + refused + ")";
        }
    }
    return line;
}

// Without finish() the duration stays at the frame start last written by record(). After finish()
// m_fd is -1, so nothing is closed twice.
SessionRecorder::~SessionRecorder()
{
    if (m_fd >= 0) {
        ::close(m_fd);
    }
}

bool SessionRecorder::open(const std::string& path, const HostOptions& options, const std::string& program,
                           std::string& error)
{
    m_path = path;
    // Opened without O_APPEND, because on Linux pwrite() would then append and ignore the offset
    // writeDuration() gives it.
    m_fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (m_fd < 0) {
        error = "cannot write the recording \"" + path + "\": " + std::strerror(errno);
        return false;
    }
    std::string profile;
    m_notice.clear();
    if (!options.socialProfile.empty()) {
        profile = recordedProfilePath(options.socialProfile, path);
        if (profile.empty()) {
            m_notice = "the recording leaves --social out of its option lines: the profile \"" +
                       options.socialProfile +
                       "\" is not inside the recording's folder (or its path holds a blank); replay it with "
                       "--social " + options.socialProfile;
        }
    }
    const std::string optionLine = "#! " + recordedOptions(options, profile);
    writeLine(optionLine);
    // The 1 is the option line's newline. With an option line of 150 bytes the value starts at 150
    // + 1 + 14 = 165. A line added before this one must be counted here too.
    m_durationValueOffset = static_cast<long long>(optionLine.size() + 1 + std::strlen(kDurationLineStart));
    writeLine(kDurationLineStart + std::string(kDurationWidth, ' '));
    // Fills the blanks just reserved, so that the option has a value before the first event.
    // pwrite() does not move the file position, and the next line still goes to the end.
    writeDuration("0");
    m_durationFrame = 0;
    writeLine("# A session recorded by " + program + ": every event it was given, stamped so that");
    writeLine("# `quorvix --script FILE` delivers each before the same frame. Replay it on a copy of the");
    writeLine("# writable folder as it was when the session began (a fresh folder for a first start).");
    if (m_failed) {
        error = "cannot write the recording \"" + path + "\": " + std::strerror(errno);
        ::close(m_fd);
        // Makes isOpen() false, turns later record() calls into no-ops and keeps the destructor
        // from closing again.
        m_fd = -1;
        return false;
    }
    return true;
}

void SessionRecorder::record(const ScriptEvent& event, const std::int64_t frame)
{
    if (m_fd < 0) {
        return;
    }
    // The line that names the end first: then a recording cut after this event's line still reaches it.
    if (frame > m_durationFrame) {
        // Several events before one frame rewrite the value once. `frame` affects only this line;
        // the event keeps its own time.
        writeDuration(shortestDecimal(recordedFrameStart(frame)));
        m_durationFrame = frame;
    }
    writeLine(recordedEventLine(event));
}

// Leaves the duration alone: raising it to this event's time would bring the event inside the
// replayed session.
void SessionRecorder::recordLate(const ScriptEvent& event)
{
    if (m_fd >= 0) {
        writeLine(recordedEventLine(event));
    }
}

bool SessionRecorder::finish(const double durationSeconds, std::string& error)
{
    if (m_fd < 0) {
        return true;
    }
    writeDuration(shortestDecimal(durationSeconds));
    // close() can report a write error that came late, so it counts as a failed write. The
    // descriptor is given up either way.
    if (::close(m_fd) != 0) {
        m_failed = true;
    }
    m_fd = -1;
    if (m_failed) {
        error = "the recording \"" + m_path + "\" could not be written whole";
        return false;
    }
    return true;
}

void SessionRecorder::writeDuration(const std::string& value)
{
    std::string field = value;
    // Always the full width, to wipe out a longer value before it: "12.5" written over "8.516667"
    // would otherwise read "12.56667".
    field.resize(kDurationWidth, ' ');
    const ssize_t written =
        ::pwrite(m_fd, field.data(), field.size(), static_cast<off_t>(m_durationValueOffset));
    if (written != static_cast<ssize_t>(field.size())) {
        m_failed = true;
    }
}

void SessionRecorder::writeLine(const std::string& line)
{
    // After one failure nothing more is appended, so no line lands behind a torn one.
    if (m_failed) {
        return;
    }
    const std::string whole = line + "\n";
    std::size_t done = 0;
    while (done < whole.size()) {
        const ssize_t written = ::write(m_fd, whole.data() + done, whole.size() - done);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        // Zero bytes counts as failure as well, or the loop might never end. A partial write goes
        // on from where it stopped.
        if (written <= 0) {
            m_failed = true;
            return;
        }
        done += static_cast<std::size_t>(written);
    }
}

}  // namespace host
