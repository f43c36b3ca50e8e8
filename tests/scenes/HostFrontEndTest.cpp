#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "scenes/support/HostRun.h"

#ifdef QVX_HOST_BINARY

// A whole session of the headless host in Korean on a fresh phone: the logo, the consent page, the
// log-in view after the mark and OK, then the guest start into the menu. The surface is the design size,
// so script points are design points with y counted from the top.

namespace {

std::string RunSession(const std::filesystem::path& dir, const std::string& script)
{
    const std::filesystem::path scriptFile = dir / "session.txt";
    std::ofstream(scriptFile) << script;
    host_test::HostOptions options;
    options.script = scriptFile;
    options.writable = dir / "save";
    options.surface = "320x480";
    options.durationSeconds = 6;
    const host_test::HostResult result = host_test::RunHost(options);
    EXPECT_EQ(result.exitStatus, 0) << result.out << result.err;
    return result.out;
}

// The text of the print that starts at "at <time> s".
std::string PrintAt(const std::string& output, const std::string& time)
{
    return host_test::TreePrint(output, time).text();
}

TEST(HostFrontEnd, AKoreanGuestGoesFromTheConsentThroughTheLogInToTheMenu)
{
    const host_test::TemporaryFolder folder;
    const std::filesystem::path& dir = folder.path();
    const std::string output = RunSession(dir,
                                          "# the logo lasts 3 s in Korean, the fade 0.5 s\n"
                                          "4.0, print\n"
                                          "4.1, touch, 160, 365\n"
                                          "4.15, release, 160, 365\n"
                                          "4.2, touch, 100, 440\n"
                                          "4.25, release, 100, 440\n"
                                          "4.5, print\n"
                                          "5.0, touch, 160, 360\n"
                                          "5.05, release, 160, 360\n"
                                          "6.0, print\n");
    const std::string consent = PrintAt(output, "4.000");
    EXPECT_NE(consent.find("CLoginScene"), std::string::npos) << output;
    EXPECT_NE(consent.find("CProtectionCBLayer tag=2 pos=(0, 0) visible"), std::string::npos) << consent;
    EXPECT_NE(consent.find("CLoginCBLayer tag=1 pos=(0, 0) hidden"), std::string::npos) << consent;

    const std::string login = PrintAt(output, "4.500");
    EXPECT_NE(login.find("CProtectionCBLayer tag=2 pos=(0, 0) hidden"), std::string::npos) << login;
    EXPECT_NE(login.find("CLoginCBLayer tag=1 pos=(0, 0) visible"), std::string::npos) << login;

    const std::string menu = PrintAt(output, "6.000");
    EXPECT_NE(menu.find("CMenuScene"), std::string::npos) << output;
    EXPECT_NE(menu.find("CMenuBackCBLayer tag=1 pos=(0, 0) visible"), std::string::npos) << menu;

    EXPECT_EQ(output.find("Assert error"), std::string::npos) << output;
    EXPECT_EQ(output.find("File missing"), std::string::npos) << output;
}

// A time or duration beyond the session bound (1,000,000 s) is a bad number wherever it is given, and the
// host stops with status 2 before it starts the game; before the bound, 1e19 s came at frame 0.
TEST(HostFrontEnd, TimesBeyondTheSessionBoundEndTheHostWithStatusTwo)
{
    const host_test::TemporaryFolder folder;
    const std::filesystem::path script = folder.path() / "late.txt";
    std::ofstream(script) << "1 print\n1e19 back\n";
    const std::string host = "'" + std::string(QVX_HOST_BINARY) + "' --writable '" +
                             (folder.path() / "save").string() + "' --duration 1 ";
    for (const std::string& arguments :
         {std::string("--duration 1e19"), std::string("--duration 1000001"), std::string("--print-at 1e19"),
          std::string("--event 1e19,back"), std::string("--event 2e6,print"),
          "--script '" + script.string() + "'"}) {
        SCOPED_TRACE(arguments);
        const int status = std::system((host + arguments + " >/dev/null 2>&1").c_str());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 2);
    }
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "save")) << "refused before the session starts";
}

}  // namespace

#endif  // QVX_HOST_BINARY
