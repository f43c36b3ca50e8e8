/*
 * Checks the game clock's two readers, GetIntervalSecond and GetDateInfo, against each source they
 * can draw on: functions installed through SetGameClock, the engine's simulated wall clock and
 * real time. Both the installed functions and the wall clock are process-wide, so a test sets its
 * source first, then reads, and the fixture resets both afterwards.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "Engine/platform/WallClock.h"
#include "Framework/GameClock.h"

namespace {

class Clock : public ::testing::Test
{
protected:
    void TearDown() override
    {
        SetGameClock({});
        engine::WallClock::shared().useRealTime();
    }

    static void SetNow(const std::int64_t seconds)
    {
        // With fnLocalTime left empty, the date comes from the library's own conversion of these
        // seconds.
        SetGameClock({.fnNowSeconds = [seconds] { return seconds; }, .fnLocalTime = {}});
    }
};

}  // namespace

TEST_F(Clock, IntervalSecondComesFromTheSeamAndPasses2038)
{
    SetNow(1700000000);
    EXPECT_EQ(GetIntervalSecond(), 1700000000);
    // This is above 2147483647, the largest signed 32-bit value, so a narrower count on the way
    // would change it.
    SetNow(4102444800);  // 2100-01-01 00:00:00 UTC
    EXPECT_EQ(GetIntervalSecond(), 4102444800);
}

// Without a seam the game reads the engine's wall clock: the simulated one when it is on, in its zone.
TEST_F(Clock, DefaultIsTheEnginesWallClockInItsZone)
{
    // 2030-01-01 23:59:50 at +09:00 is 14:59:50 UTC: 1893456000 + 53990.
    engine::WallClock::shared().useSimulatedTime(1893509990, 9 * 3600);
    EXPECT_EQ(GetIntervalSecond(), 1893509990);
    // Copied by value, because GetDateInfo hands out one shared record that the call after the
    // advance overwrites.
    const stDateInfo before = *GetDateInfo();
    EXPECT_EQ(before.nYear, 2030);
    EXPECT_EQ(before.nMonth, 1);
    EXPECT_EQ(before.nDay, 1);
    EXPECT_EQ(before.nHour, 23);
    EXPECT_EQ(before.nMin, 59);
    EXPECT_EQ(before.nSec, 50);

    // Ten seconds carry 23:59:50 over midnight, so the day must roll over as well as the time.
    engine::WallClock::shared().advance(10.0);
    EXPECT_EQ(GetIntervalSecond(), 1893510000);
    const stDateInfo after = *GetDateInfo();
    EXPECT_EQ(after.nYear, 2030);
    EXPECT_EQ(after.nMonth, 1);
    EXPECT_EQ(after.nDay, 2);
    EXPECT_EQ(after.nHour, 0);
    EXPECT_EQ(after.nMin, 0);
    EXPECT_EQ(after.nSec, 0);
}

TEST_F(Clock, DefaultOnTheRealWallClockIsTheLibraryTime)
{
    const std::int64_t before = std::time(nullptr);
    const std::int64_t now = GetIntervalSecond();
    EXPECT_GE(now, before);
    // The second may tick between the two reads, hence a small range instead of equality.
    EXPECT_LE(now, before + 2);
}

TEST_F(Clock, DateInfoTakesTheSeamsLocalTimeOfTheSeamsNow)
{
    std::int64_t asked = 0;
    SetGameClock({.fnNowSeconds = [] { return std::int64_t{1357000200}; },
                  .fnLocalTime =
                      [&asked](const std::int64_t seconds) {
                          asked = seconds;
                          std::tm local{};
                          // std::tm counts years from 1900 and months from 0, so 113 and 0 must
                          // come out as 2013 and 1.
                          local.tm_year = 113;
                          local.tm_mon = 0;
                          local.tm_mday = 1;
                          local.tm_hour = 0;
                          local.tm_min = 30;
                          // 60 is the leap second std::tm allows; it must arrive as it is, not
                          // carried over into 00:31:00.
                          local.tm_sec = 60;
                          return local;
                      }});
    const stDateInfo* const date = GetDateInfo();
    EXPECT_EQ(asked, 1357000200);
    EXPECT_EQ(date->nYear, 2013);
    EXPECT_EQ(date->nMonth, 1);
    EXPECT_EQ(date->nDay, 1);
    EXPECT_EQ(date->nHour, 0);
    EXPECT_EQ(date->nMin, 30);
    EXPECT_EQ(date->nSec, 60);
}

TEST_F(Clock, DefaultDateIsTheLibrarysLocalTimeInOneSharedRecord)
{
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    SetNow(1357000200);  // 2013-01-01 00:30:00 UTC
    stDateInfo* const first = GetDateInfo();
    EXPECT_EQ(first->nYear, 2013);
    EXPECT_EQ(first->nMonth, 1);
    EXPECT_EQ(first->nDay, 1);
    EXPECT_EQ(first->nHour, 0);
    EXPECT_EQ(first->nMin, 30);

    SetNow(2214131296);  // 2040-02-29 12:28:16 UTC
    stDateInfo* const second = GetDateInfo();
    // The same address means the second call rewrote the record, so the checks below read the new
    // date through the old pointer.
    EXPECT_EQ(second, first);
    EXPECT_EQ(first->nYear, 2040);
    EXPECT_EQ(first->nMonth, 2);
    EXPECT_EQ(first->nDay, 29);
    EXPECT_EQ(first->nHour, 12);
    EXPECT_EQ(first->nMin, 28);
    EXPECT_EQ(first->nSec, 16);
}
