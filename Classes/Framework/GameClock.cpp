#include "Framework/GameClock.h"

#include <utility>

#include "Engine/platform/WallClock.h"

namespace {

stGameClock g_clock;
stDateInfo g_dateInfo;

// The local date of a count of seconds in the wall clock's zone: the simulated zone's fixed offset, or
// the machine's time zone on the real clock.
std::tm WallClockLocalTime(const std::int64_t seconds)
{
    const engine::WallClock& clock = engine::WallClock::shared();
    std::tm local{};
    if (clock.isSimulated()) {
        const auto shifted = static_cast<std::time_t>(seconds + clock.utcOffsetSeconds());
        return ::gmtime_r(&shifted, &local) != nullptr ? local : std::tm{};
    }
    const auto moment = static_cast<std::time_t>(seconds);
    return ::localtime_r(&moment, &local) != nullptr ? local : std::tm{};
}

}  // namespace

std::int64_t GetIntervalSecond()
{
    if (g_clock.fnNowSeconds) {
        return g_clock.fnNowSeconds();
    }
    return engine::WallClock::shared().secondsSince1970();
}

stDateInfo* GetDateInfo()
{
    const std::int64_t now = GetIntervalSecond();
    const std::tm local = g_clock.fnLocalTime ? g_clock.fnLocalTime(now) : WallClockLocalTime(now);
    g_dateInfo.nYear = local.tm_year + 1900;
    g_dateInfo.nMonth = local.tm_mon + 1;
    g_dateInfo.nDay = local.tm_mday;
    g_dateInfo.nHour = local.tm_hour;
    g_dateInfo.nMin = local.tm_min;
    g_dateInfo.nSec = local.tm_sec;
    return &g_dateInfo;
}

void SetGameClock(stGameClock clock)
{
    g_clock = std::move(clock);
}
