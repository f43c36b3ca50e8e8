/*
 * Checks where log lines and message boxes end up. A log line goes to the installed sink, or to
 * standard error when there is none; a message box is both recorded and passed to the presenter.
 * Sinks and presenters here capture local variables by reference, so each test removes its own
 * with an empty function before those locals go out of scope.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/platform/DebugLog.h"
#include "Engine/platform/MessageBox.h"

using namespace engine;

TEST(PlatformDebugLog, ASinkCapturesPriorityTagAndFormattedText)
{
    std::vector<std::string> lines;
    DebugLog::setSink(
        [&](const LogPriority priority, const std::string_view tag, const std::string_view text) {
            lines.push_back(std::string(1, logPriorityLetter(priority)) + "/" + std::string(tag) + ": " +
                            std::string(text));
        });
    DebugLog::write(LogPriority::Info, "game", "started");
    DebugLog::print(LogPriority::Error, "net", "code %d of %s", 404, "login");
    DebugLog::setSink({});
    EXPECT_EQ(lines, (std::vector<std::string>{"I/game: started", "E/net: code 404 of login"}));
}

TEST(PlatformDebugLog, WithoutASinkLinesGoToStandardError)
{
    ::testing::internal::CaptureStderr();
    DebugLog::print(LogPriority::Debug, "tag", "value %d", 7);
    // Relies on no sink being installed; the line break at the end is added by the logger, not by
    // the format.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "D/tag: value 7\n");
}

TEST(PlatformDebugLog, AnOverlongLineIsCutNotOverrun)
{
    std::string captured;
    // The view is copied into a string because the text is checked after the call has returned.
    DebugLog::setSink([&](LogPriority, std::string_view, const std::string_view text) { captured = text; });
    const std::string longText(10000, 'x');
    DebugLog::print(LogPriority::Warn, "t", "%s", longText.c_str());
    DebugLog::setSink({});
    // Of 10000 characters 4095 are kept, which with a terminating null makes 4096.
    EXPECT_EQ(captured, std::string(4095, 'x'));
}

TEST(PlatformMessageBox, BoxesAreRecordedInOrderAndHandedToThePresenter)
{
    std::vector<std::string> presented;
    MessageBox::setPresenter(
        [&](const MessageBox::Shown& box) { presented.push_back(box.title + ": " + box.text); });
    MessageBox::show("first", "One");
    MessageBox::show("second", "Two");
    MessageBox::setPresenter({});
    const std::vector<MessageBox::Shown> shown = MessageBox::shown();
    ASSERT_EQ(shown.size(), 2u);
    // show() takes the text first and the title second, so "first" is the text and "One" the
    // title.
    EXPECT_EQ(shown[0].text, "first");
    EXPECT_EQ(shown[1].title, "Two");
    EXPECT_EQ(presented, (std::vector<std::string>{"One: first", "Two: second"}));
    MessageBox::clearRecord();
    EXPECT_TRUE(MessageBox::shown().empty());
}
