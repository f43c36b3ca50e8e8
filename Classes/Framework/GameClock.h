#pragma once

#include <cstdint>
#include <ctime>
#include <functional>

// A local date and time as GetDateInfo gives it.
struct stDateInfo
{
    int nYear = 0;   // full year, e.g. 2013
    int nMonth = 0;  // 1 to 12
    int nDay = 0;    // 1 to 31
    int nHour = 0;   // 0 to 23
    int nMin = 0;    // 0 to 59
    int nSec = 0;    // 0 to 60
};

// The current calendar time in whole seconds since 1970-01-01 00:00:00 UTC. 64-bit so that stamps and
// differences stay right past 2038; the files still hold them as JSON numbers.
std::int64_t GetIntervalSecond();

// The current local date and time, in one static record that every call overwrites: read it at once.
stDateInfo* GetDateInfo();

// Where both functions above take the time from. Either member left empty means the engine's wall clock
// (real on a phone, simulated in the host and in tests), so the game and the engine always agree on the
// time. Tests set it to pin the time without a wall clock.
struct stGameClock
{
    std::function<std::int64_t()> fnNowSeconds;        // whole seconds since 1970 UTC
    std::function<std::tm(std::int64_t)> fnLocalTime;  // the local calendar time of such a count
};

void SetGameClock(stGameClock clock);
