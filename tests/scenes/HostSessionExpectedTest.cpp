#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "scenes/support/HostRun.h"
#include "scenes/support/SessionScripts.h"

#ifdef QVX_HOST_BINARY

// Every session script under sessions/ has an expected-output file beside it (NAME.expected): the prints,
// message boxes and summary line of the script's own session, run on a fresh writable folder. A script
// that needs the folder another one leaves says so in a line "#: after OTHER.txt", and OTHER runs first.
// These files guard against any change of what a session shows; the hand-worked checks of the sessions
// stay in HostGuestSessionTest. A changed file is made with
//   scripts/run --script sessions/NAME.txt --update-expected
// and its diff is read line by line before it is committed.

namespace {

const std::filesystem::path kSessions = std::filesystem::path(QVX_SOURCE_DIR) / "sessions";

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> SessionScripts()
{
    std::vector<std::string> names;
    std::error_code missing;
    for (const auto& entry : std::filesystem::directory_iterator(kSessions, missing)) {
        if (entry.path().extension() == ".txt") {
            names.push_back(entry.path().filename().string());
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

using host_test::ScriptBefore;

class HostSessionExpected : public testing::TestWithParam<std::string>
{
};

TEST_P(HostSessionExpected, TheScriptsOwnSessionPrintsItsExpectedFile)
{
    const std::filesystem::path script = kSessions / GetParam();
    const std::filesystem::path expectedFile = std::filesystem::path(script).replace_extension(".expected");
    ASSERT_TRUE(std::filesystem::is_regular_file(expectedFile)) << expectedFile.filename() << " is missing";

    const host_test::TemporaryFolder folder;
    const std::string before = ScriptBefore(script);
    if (!before.empty()) {
        const host_test::HostResult first =
            host_test::RunHost(host_test::ScriptsOwnSession(kSessions / before, folder.path()));
        ASSERT_EQ(first.exitStatus, 0) << before << ": " << first.err;
    }
    const host_test::HostResult run = host_test::RunHost(host_test::ScriptsOwnSession(script, folder.path()));
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(host_test::FirstDifference(ReadFile(expectedFile), run.out), "")
        << "if the change is meant: scripts/run --script sessions/" << GetParam()
        << " --update-expected, then read its diff";
}

INSTANTIATE_TEST_SUITE_P(Sessions, HostSessionExpected, testing::ValuesIn(SessionScripts()),
                         [](const testing::TestParamInfo<std::string>& info) {
                             std::string name = info.param.substr(0, info.param.rfind('.'));
                             std::replace_if(
                                 name.begin(), name.end(),
                                 [](const char c) { return !std::isalnum(static_cast<unsigned char>(c)); },
                                 '_');
                             return name;
                         });

// The folder holds the four sample sessions, so an empty listing cannot pass unseen.
TEST(HostSessionScripts, TheSampleSessionsAreThere)
{
    const std::vector<std::string> names = SessionScripts();
    for (const char* const name : {"guest-blitz-bomb.txt", "guest-blitz-bomb-background.txt",
                                   "guest-blitz-bomb-quit-cancelled.txt", "guest-returns.txt"}) {
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
    }
}

// The check's report names the first line that differs, with both texts.
TEST(HostSessionScripts, TheFirstDifferenceNamesItsLineAndBothTexts)
{
    struct Case
    {
        const char* expected;
        const char* got;
        const char* report;
    };
    const Case cases[] = {
        {"a\nb\n", "a\nb\n", ""},
        {"a\nb\n", "a\nc\n", "line 2: expected \"b\", got \"c\""},
        {"a\nb\n", "a\n", "line 2: expected \"b\", got (end of output)"},
        {"a\n", "a\nb\n", "line 2: expected (end of output), got \"b\""},
        {"", "x", "line 1: expected (end of output), got \"x\""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(host_test::FirstDifference(c.expected, c.got), c.report) << c.expected << "|" << c.got;
    }
}

// An option line may set only the simulated session: one naming a folder is a bad script, refused before
// anything runs, with the line that says it.
TEST(HostSessionScripts, AnOptionLineNamingTheWritableFolderIsABadScript)
{
    const host_test::TemporaryFolder folder;
    const std::filesystem::path script = folder.path() / "session.txt";
    std::ofstream(script) << "#! --seed 7\n#! --writable " << (folder.path() / "elsewhere").string()
                          << "\n1, print\n";
    const host_test::HostResult run =
        host_test::RunHost(host_test::ScriptsOwnSession(script, folder.path() / "save"));
    EXPECT_EQ(run.exitStatus, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(
        run.err.find(
            "session.txt:2: an option line sets only the simulated session (--surface, --language, "
            "--platform, --clock-start, --utc-offset, --seed, --duration, --social, --with-fake-server), not "
            "--writable"),
        std::string::npos)
        << run.err;
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "elsewhere"));
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "save"));
}

}  // namespace

#endif  // QVX_HOST_BINARY
