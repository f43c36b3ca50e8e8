#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "support/TestProcessNote.h"

namespace {

struct stFilterCase
{
    std::string_view filter;
    bool namesOneTest;
};

// The filters CTest passes name one test; everything a person types to run more does not.
TEST(OneProcessPerTest, OnlyAFilterNamingOneTestCountsAsOneTest)
{
    constexpr std::array cases{
        stFilterCase{"OneProcessPerTest.OnlyAFilterNamingOneTestCountsAsOneTest", true},
        stFilterCase{"Cases/ParamSuite.Name/3", true},
        stFilterCase{"*", false},
        stFilterCase{"", false},
        stFilterCase{"Suite.*", false},
        stFilterCase{"Suite.Na?e", false},
        stFilterCase{"Suite.A:Suite.B", false},
        stFilterCase{"-Suite.A", false},
        stFilterCase{"Suite.A-Suite.B", false},
        stFilterCase{"Suite", false},
        stFilterCase{".Name", false},
        stFilterCase{"Suite.", false},
    };
    for (const stFilterCase& c : cases) {
        EXPECT_EQ(qvxtest::FilterNamesOneTest(c.filter), c.namesOneTest) << c.filter;
    }
}

// What this very program prints on its error stream before its tests, run with the given arguments.
std::string StartUpErrors(const std::string& arguments)
{
    // Read here: inside the shell that popen starts, /proc/self/exe would be the shell.
    const std::string program = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string command = "'" + program + "' " + arguments + " 2>&1 >/dev/null";
    std::FILE* const pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        ADD_FAILURE() << "cannot start " << command;
        return {};
    }
    std::string text;
    std::array<char, 512> chunk{};
    while (std::fgets(chunk.data(), chunk.size(), pipe) != nullptr) {
        text += chunk.data();
    }
    EXPECT_EQ(::pclose(pipe), 0) << command;
    return text;
}

// The program warns of a whole run (several tests in one process), and keeps quiet for CTest's one test
// per process and for the listing CTest reads.
TEST(OneProcessPerTest, TheProgramWarnsOnlyWhenTestsShareItsProcess)
{
    const std::string note = qvxtest::kWholeRunNote;
    EXPECT_NE(StartUpErrors("--gtest_filter='OneProcessPerTest.Only*'").find(note), std::string::npos);
    EXPECT_EQ(StartUpErrors("--gtest_filter=OneProcessPerTest.OnlyAFilterNamingOneTestCountsAsOneTest"),
              "");
    EXPECT_EQ(StartUpErrors("--gtest_list_tests"), "");
}

}  // namespace
