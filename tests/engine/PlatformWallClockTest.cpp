/*
 * These tests drive the one shared wall clock in its real and simulated modes. Simulated time
 * starts at a given second, moves only through advance and can carry an offset that affects just
 * the local date. As the mode and time live in the shared object, the tests of simulated time set
 * their own start first.
 */
#include <gtest/gtest.h>

#include <ctime>

#include "Engine/platform/WallClock.h"

using namespace engine;

namespace {

// 1700000000 s after 1970 is Tuesday 2023-11-14 22:13:20 UTC.
constexpr std::int64_t kStart = 1700000000;

}  // namespace

TEST(PlatformWallClock, IsRealUntilToldOtherwise)
{
    const WallClock& clock = WallClock::shared();
    // Needs a clock that nothing in the process has switched to simulated time yet.
    EXPECT_FALSE(clock.isSimulated());
    const std::int64_t before = std::time(nullptr);
    const std::int64_t now = clock.secondsSince1970();
    EXPECT_GE(now, before);
    // Five seconds of slack allow for a slow machine between the two readings.
    EXPECT_LE(now, before + 5);
}

TEST(PlatformWallClock, SimulatedTimeStandsStillUntilAdvanced)
{
    WallClock& clock = WallClock::shared();
    clock.useSimulatedTime(kStart);
    EXPECT_EQ(clock.secondsSince1970(), kStart);
    EXPECT_EQ(clock.millisecondsSince1970(), kStart * 1000);
    clock.advance(0.5);
    // Half a second shows in the milliseconds but not in the seconds, which are cut down to whole
    // ones.
    EXPECT_EQ(clock.secondsSince1970(), kStart);
    EXPECT_EQ(clock.millisecondsSince1970(), kStart * 1000 + 500);
    clock.advance(0.5);
    EXPECT_EQ(clock.secondsSince1970(), kStart + 1);
}

TEST(PlatformWallClock, SixtyFramesOfASixtiethMakeAFullSecond)
{
    WallClock& clock = WallClock::shared();
    clock.useSimulatedTime(kStart);
    // 59 frames make about 0.983 s, still within the first second. The sixtieth must complete it
    // although 1/60 has no exact binary form: steps rounded to 16666667 ns sum to 1000000020 ns,
    // whereas steps cut to 16666666 ns would fall short.
    for (int frame = 0; frame < 59; ++frame) {
        clock.advance(1.0 / 60.0);
    }
    EXPECT_EQ(clock.secondsSince1970(), kStart);
    clock.advance(1.0 / 60.0);
    EXPECT_EQ(clock.secondsSince1970(), kStart + 1);
}

TEST(PlatformWallClock, SimulatedLocalDateIsUtcUnlessGivenAnOffset)
{
    struct Case
    {
        int offsetSeconds;
        int year, month, day, hour, minute, second, weekday;
    };
    // Nine hours after 22:13:20 is 07:13:20 on the next day, so the date and the weekday move as
    // well. Five hours back stays on the same day.
    const Case cases[] = {
        {0, 2023, 11, 14, 22, 13, 20, 2},
        {9 * 3600, 2023, 11, 15, 7, 13, 20, 3},
        {-5 * 3600, 2023, 11, 14, 17, 13, 20, 2},
    };
    WallClock& clock = WallClock::shared();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offsetSeconds);
        clock.useSimulatedTime(kStart, c.offsetSeconds);
        const std::tm date = clock.localDate();
        // std::tm counts years from 1900, months from 0 and weekdays from Sunday as 0.
        EXPECT_EQ(date.tm_year + 1900, c.year);
        EXPECT_EQ(date.tm_mon + 1, c.month);
        EXPECT_EQ(date.tm_mday, c.day);
        EXPECT_EQ(date.tm_hour, c.hour);
        EXPECT_EQ(date.tm_min, c.minute);
        EXPECT_EQ(date.tm_sec, c.second);
        EXPECT_EQ(date.tm_wday, c.weekday);
        EXPECT_EQ(clock.utcOffsetSeconds(), c.offsetSeconds);
        // The zone shifts the date, never the count of seconds.
        EXPECT_EQ(clock.secondsSince1970(), kStart);
    }
}

TEST(PlatformWallClock, TheDateFollowsAdvancedTimeAcrossMidnight)
{
    WallClock& clock = WallClock::shared();
    clock.useSimulatedTime(kStart);
    // 22:13:20 plus 1 h 46 min 40 s is midnight of Wednesday the 15th.
    clock.advance(3600.0 + 46 * 60 + 40);
    const std::tm date = clock.localDate();
    EXPECT_EQ(date.tm_mday, 15);
    EXPECT_EQ(date.tm_hour, 0);
    EXPECT_EQ(date.tm_min, 0);
    EXPECT_EQ(date.tm_sec, 0);
    EXPECT_EQ(date.tm_wday, 3);
    // Days of the year count from 0: the 304 days before November plus 14 give 318.
    EXPECT_EQ(date.tm_yday, 318);
}

TEST(PlatformWallClock, BackwardOrRealClockAdvancesAreIgnored)
{
    WallClock& clock = WallClock::shared();
    clock.useSimulatedTime(kStart);
    clock.advance(-10.0);
    EXPECT_EQ(clock.secondsSince1970(), kStart);
    clock.useRealTime();
    // The step is about 31 years, so it could not hide within the five seconds of slack below.
    clock.advance(1e9);
    EXPECT_LE(clock.secondsSince1970(), static_cast<std::int64_t>(std::time(nullptr)) + 5);
}
