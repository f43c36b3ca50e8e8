#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#ifdef QVX_HOST_BINARY

// A whole session of the headless host in Korean on a fresh phone: the logo, the consent page, the
// log-in view after the mark and OK, then the guest start into the menu. The surface is the design size,
// so script points are design points with y counted from the top.

namespace {

std::string RunHost(const std::filesystem::path& dir, const std::string& script)
{
    const std::filesystem::path scriptFile = dir / "session.txt";
    std::ofstream(scriptFile) << script;
    const std::string command = std::string("\"") + QVX_HOST_BINARY + "\" --language ko --surface 320x480" +
                                " --writable \"" + (dir / "save").string() + "\" --resources \"" QVX_SOURCE_DIR
                                "/Resources\" --duration 6 --script \"" + scriptFile.string() + "\" 2>&1";
    std::string output;
    FILE* const pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return output;
    }
    char buffer[4096];
    std::size_t read = 0;
    while ((read = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0) {
        output.append(buffer, read);
    }
    EXPECT_EQ(::pclose(pipe), 0) << output;
    return output;
}

// The text of the print that starts at "at <time> s".
std::string PrintAt(const std::string& output, const std::string& time)
{
    const std::size_t start = output.find("--- scene tree at " + time);
    if (start == std::string::npos) {
        return "";
    }
    const std::size_t end = output.find("--- scene tree at", start + 1);
    return output.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

TEST(HostFrontEnd, AKoreanGuestGoesFromTheConsentThroughTheLogInToTheMenu)
{
    std::string pattern = (std::filesystem::temp_directory_path() / "qvx-host-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const std::filesystem::path dir = pattern;
    const std::string output = RunHost(dir,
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
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
}

}  // namespace

#endif  // QVX_HOST_BINARY
