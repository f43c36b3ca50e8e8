/*
 * Checks how GameLog formats and cuts a message, using a sink that stores the last tag and text.
 */
#include <gtest/gtest.h>

#include <string>

#include "Framework/GameLog.h"

namespace {

std::string g_tag;
std::string g_message;

void Capture(const char* tag, const char* message)
{
    g_tag = tag;
    g_message = message;
}

class Log : public ::testing::Test
{
protected:
    void SetUp() override { SetGameLogSink(&Capture); }
    void TearDown() override { SetGameLogSink(nullptr); }
};

}  // namespace

TEST_F(Log, FormatsOnceAndPassesPercentSignsThrough)
{
    // The argument itself holds percent signs; formatting the finished message a second time would
    // misread them.
    GameLog("loaded %d of %s", 3, "100% done %s");
    EXPECT_EQ(g_tag, "Quorvix debug info");
    EXPECT_EQ(g_message, "loaded 3 of 100% done %s");
}

TEST_F(Log, LongMessageIsCutAt16384Characters)
{
    const std::string longText(20000, 'x');
    GameLog("%s", longText.c_str());
    EXPECT_EQ(g_message, std::string(16384, 'x'));
}
