#include "Framework/GameClock.h"

#include <utility>

namespace {

stGameClock g_clock;
stDateInfo g_dateInfo;

std::tm LibraryLocalTime(const std::int64_t seconds)
{
    const auto moment = static_cast<std::time_t>(seconds);
    std::tm local{};
    if (::localtime_r(&moment, &local) == nullptr) {
        return std::tm{};
    }
    return local;
}

}  // namespace

std::int64_t GetIntervalSecond()
{
    if (g_clock.fnNowSeconds) {
        return g_clock.fnNowSeconds();
    }
    return static_cast<std::int64_t>(std::time(nullptr));
}

stDateInfo* GetDateInfo()
{
    const std::int64_t now = GetIntervalSecond();
    const std::tm local = g_clock.fnLocalTime ? g_clock.fnLocalTime(now) : LibraryLocalTime(now);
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
