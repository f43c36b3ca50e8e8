#include <gtest/gtest.h>

#include <string>

#include "Engine/platform/MessageBox.h"
#include "Framework/GameAssert.h"
#include "Framework/GameLog.h"

namespace {

std::string g_message;

void Capture(const char* /*tag*/, const char* message)
{
    g_message = message;
}

// A file's name in an assertion box or a log line is the one in the repository, never the folder the build
// machine checked it out into.
TEST(SourcePath, AnAssertionBoxNamesItsFileFromTheRepositoryRoot)
{
    engine::MessageBox::clearRecord();
    const int line = __LINE__ + 1;
    GameAssertFailed();
    const auto boxes = engine::MessageBox::shown();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "Assert error");
    EXPECT_EQ(boxes[0].text,
              "tests/framework/SourcePathTest.cpp function:TestBody line:" + std::to_string(line));
}

TEST(SourcePath, ALogLineOfTheFileMacroNamesItFromTheRepositoryRoot)
{
    SetGameLogSink(&Capture);
    GameLog("%s:%d", __FILE__, 7);
    SetGameLogSink(nullptr);
    EXPECT_EQ(g_message, "tests/framework/SourcePathTest.cpp:7");
    EXPECT_EQ(g_message.find(QVX_SOURCE_DIR), std::string::npos);
}

}  // namespace
