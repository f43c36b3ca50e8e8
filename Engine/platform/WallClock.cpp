/*
 * Gives the time either from the system clock or from a simulated one made of a start second plus
 * elapsed nanoseconds. The mutex guards the mode and the simulated values, and each reader picks
 * its source under that lock. Simulated readings derive from one nanosecond count, so seconds,
 * milliseconds and the local date agree with each other.
 */
#include "Engine/platform/WallClock.h"

#include <chrono>
#include <cmath>

namespace engine {

namespace {

constexpr std::int64_t kNanosecondsPerSecond = 1'000'000'000;

// Floor division, so times before 1970 fall into the right second.
std::int64_t floorDiv(const std::int64_t value, const std::int64_t divisor)
{
    // Division truncates toward zero: -1 / 1000 is 0 with remainder -1, so the quotient is lowered
    // to -1.
    std::int64_t quotient = value / divisor;
    if ((value % divisor != 0) && ((value < 0) != (divisor < 0))) {
        --quotient;
    }
    return quotient;
}

}  // namespace

WallClock& WallClock::shared()
{
    // Never deleted, so the clock can still be used while other static objects are destroyed at
    // exit.
    static WallClock* clock = new WallClock();
    return *clock;
}

void WallClock::useRealTime()
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_simulated = false;
}

void WallClock::useSimulatedTime(const std::int64_t startSecondsSince1970, const int utcOffsetSeconds)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_simulated = true;
    m_startSeconds = startSecondsSince1970;
    // Each call restarts the simulation, so time added by earlier advance() calls is dropped.
    m_elapsedNanoseconds = 0;
    m_utcOffsetSeconds = utcOffsetSeconds;
}

bool WallClock::isSimulated() const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_simulated;
}

void WallClock::advance(const double seconds)
{
    // Time does not run backwards; a NaN step is no step.
    if (!(seconds > 0.0)) {
        return;
    }
    // Rounded to the nearest nanosecond, not cut off: a step of 1/60 s counts 16,666,667 ns, so 60
    // of them pass the full second instead of stopping just short.
    const auto step =
        static_cast<std::int64_t>(std::llround(seconds * static_cast<double>(kNanosecondsPerSecond)));
    const std::lock_guard<std::mutex> lock(m_mutex);
    if (m_simulated) {
        m_elapsedNanoseconds += step;
    }
}

std::int64_t WallClock::simulatedNanoseconds() const
{
    // The product must fit in 64 bits, which limits the simulated time to about 292 years either
    // side of 1970.
    return m_startSeconds * kNanosecondsPerSecond + m_elapsedNanoseconds;
}

std::int64_t WallClock::secondsSince1970() const
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        if (m_simulated) {
            return floorDiv(simulatedNanoseconds(), kNanosecondsPerSecond);
        }
    }
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::int64_t WallClock::millisecondsSince1970() const
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        if (m_simulated) {
            // The divisor is the 1,000,000 nanoseconds in a millisecond.
            return floorDiv(simulatedNanoseconds(), kNanosecondsPerSecond / 1000);
        }
    }
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::tm WallClock::localDate() const
{
    std::tm date{};
    bool simulated = false;
    std::int64_t seconds = 0;
    int offset = 0;
    {
        // Seconds and offset are copied under one lock, so a concurrent useSimulatedTime() cannot
        // mix the old start with the new zone.
        const std::lock_guard<std::mutex> lock(m_mutex);
        simulated = m_simulated;
        if (simulated) {
            seconds = floorDiv(simulatedNanoseconds(), kNanosecondsPerSecond);
            offset = m_utcOffsetSeconds;
        }
    }
    if (simulated) {
        // The fixed zone: shift to local time and read it as UTC.
        const auto local = static_cast<std::time_t>(seconds + offset);
        gmtime_r(&local, &date);
        date.tm_isdst = 0;
        // gmtime_r fills in UTC's own zone fields, so they are replaced to match the shifted time.
        // The zone names are literals and stay valid in copies of the date.
        date.tm_gmtoff = offset;
        date.tm_zone = offset == 0 ? "UTC" : "";
        return date;
    }
    const std::time_t now = std::time(nullptr);
    localtime_r(&now, &date);
    return date;
}

int WallClock::utcOffsetSeconds() const
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        if (m_simulated) {
            return m_utcOffsetSeconds;
        }
    }
    std::tm date{};
    const std::time_t now = std::time(nullptr);
    // The machine's offset includes daylight saving in force now, so it can differ between calls.
    localtime_r(&now, &date);
    return static_cast<int>(date.tm_gmtoff);
}

}  // namespace engine
