/*
 * Runs whole host sessions through the game's JNI entry points and checks that their random draws
 * and clock readings are repeatable. The sessions run inside InChildProcess, and what they
 * observed comes back as a string for the test to compare. The fixture supplies a temporary
 * directory, with a separate writable folder named for each session within a test.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>

#include "Engine/platform/NativeEntryPoints.h"
#include "Engine/platform/WallClock.h"
#include "Engine/runtime/Director.h"
#include "Framework/GameClock.h"
#include "Framework/UTIL.h"
#include "host/HostOptions.h"
#include "host/HostSession.h"
#include "support/ChildProcess.h"

namespace {

using test_support::InChildProcess;

class SessionDeterminism : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp replaces the six X characters in place, so the pattern has to be a mutable
        // string; m_dir takes it only after the call has succeeded.
        std::string pattern = (std::filesystem::path(::testing::TempDir()) / "determinism-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }

    // A fresh player's options: the game's content, an empty writable folder of its own.
    host::HostOptions Options(const std::string& folder) const
    {
        host::HostOptions options;
        options.resourceRoot = QVX_SOURCE_DIR "/Resources";
        options.writableDir = m_dir + "/" + folder;
        // The draw tests keep this zero duration; the clock test overrides it with 10 seconds.
        options.durationSeconds = 0.0;
        return options;
    }

    // Starts the game through the real entry points and returns its next 20 draws.
    static std::string DrawsAfterStartUp(const host::HostOptions& options)
    {
        return InChildProcess([&options] {
            std::ostringstream out;
            host::HostSession session(options, {},
                                      {&JNI_OnLoad, &Java_org_quorvix_engine_GameRenderer_nativeInit}, out);
            session.run();
            std::string draws;
            for (int i = 0; i < 20; ++i) {
                // The trailing space keeps different sequences apart: 1 then 23 gives "1 23 ",
                // while 12 then 3 gives "12 3 ".
                draws += std::to_string(UTIL::GetRand1000()) + " ";
            }
            return draws;
        });
    }

    std::string m_dir;
};

TEST_F(SessionDeterminism, TheSeedDecidesTheGamesDraws)
{
    host::HostOptions seven = Options("a");
    seven.seed = 7;
    // Same seed but another writable folder, so equal draws can't come from files the first
    // session left behind.
    host::HostOptions sevenAgain = Options("b");
    sevenAgain.seed = 7;
    host::HostOptions eight = Options("c");
    eight.seed = 8;

    const std::string first = DrawsAfterStartUp(seven);
    // Two empty results would compare equal, so an empty first one has to stop the test here.
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(DrawsAfterStartUp(sevenAgain), first);
    EXPECT_NE(DrawsAfterStartUp(eight), first);
}

TEST_F(SessionDeterminism, WithoutASeedTwoSessionsDrawTheSame)
{
    const std::string first = DrawsAfterStartUp(Options("a"));
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(DrawsAfterStartUp(Options("b")), first);
}

// The game's time helpers read the host's simulated clock, in its zone, and follow it frame by frame.
TEST_F(SessionDeterminism, TheGamesTimeIsTheSimulatedClock)
{
    host::HostOptions options = Options("a");
    ASSERT_TRUE(host::parseUtcOffset("+09:00", options.utcOffsetSeconds));
    // The offset must be parsed first, because it is an input to reading the start time as local
    // time.
    ASSERT_TRUE(host::parseClockStart("2030-01-01 23:59:50", options.utcOffsetSeconds, options.clockStart));
    options.durationSeconds = 10.0;

    const std::string seen = InChildProcess([&options] {
        const auto dateText = [] {
            const stDateInfo* const date = GetDateInfo();
            char text[64];
            std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", date->nYear, date->nMonth,
                          date->nDay, date->nHour, date->nMin, date->nSec);
            return std::string(text);
        };
        std::ostringstream out;
        host::HostSession session(options, {},
                                  {&JNI_OnLoad, &Java_org_quorvix_engine_GameRenderer_nativeInit}, out);
        std::string firstFrame;
        session.setFrameStepper([&](const float dt) {
            // An empty string marks the first frame; the readings are taken before the director
            // steps, so they show the start time.
            if (firstFrame.empty()) {
                firstFrame = std::to_string(GetIntervalSecond()) + " " +
                             std::to_string(engine::WallClock::shared().secondsSince1970()) + " " +
                             dateText();
            }
            engine::Director::shared().stepFrame(dt);
        });
        session.run();
        // Ten simulated seconds later the local date has rolled over to 2 January, while UTC is
        // still at 15:00:00 on 1 January, so a helper that ignored the zone would fail the
        // comparison.
        return firstFrame + " | " + std::to_string(GetIntervalSecond()) + " " + dateText();
    });
    // 2030-01-01 00:00:00 UTC is 1893456000; 23:59:50 at +09:00 is 14:59:50 UTC.
    EXPECT_EQ(seen, "1893509990 1893509990 2030-01-01 23:59:50 | 1893510000 2030-01-02 00:00:00");
}

}  // namespace
