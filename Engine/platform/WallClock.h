#pragma once

#include <cstdint>
#include <ctime>
#include <mutex>

namespace engine {

// The wall clock the game's time helpers read: seconds since 1970 and the
// local date.
//
// Real by default (the machine's clock and time zone). Simulated in the host
// and tests: a fixed start, advanced only by advance() (the host adds each
// frame's dt, also while the app is in the background), in a fixed time
// zone: UTC unless an offset is given. Simulated time is kept in whole
// nanoseconds, so a run of equal steps never rounds below the time it adds
// up to. Safe to read from any thread.
class WallClock
{
public:
    static WallClock& shared();

    void useRealTime();
    void useSimulatedTime(std::int64_t startSecondsSince1970, int utcOffsetSeconds = 0);
    bool isSimulated() const;
    // Simulated time only; ignored on the real clock.
    void advance(double seconds);

    std::int64_t secondsSince1970() const;
    std::int64_t millisecondsSince1970() const;
    // The local date, as localtime gives it (tm_year counts from 1900,
    // tm_mon from 0, tm_wday from Sunday).
    std::tm localDate() const;
    // Seconds east of UTC: the simulated offset, or the machine's now.
    int utcOffsetSeconds() const;

private:
    WallClock() = default;
    std::int64_t simulatedNanoseconds() const;  // caller holds the lock

    mutable std::mutex m_mutex;
    bool m_simulated = false;
    std::int64_t m_startSeconds = 0;
    std::int64_t m_elapsedNanoseconds = 0;
    int m_utcOffsetSeconds = 0;
};

}  // namespace engine
