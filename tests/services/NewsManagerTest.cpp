#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "Services/CNewsManager.h"
#include "UserDataFiles.h"

namespace {

class NewsManager : public UserDataFiles
{
};

TEST_F(NewsManager, StartsWithTheBuiltInPictureAndNoNews)
{
    const CNewsManager news;
    EXPECT_EQ(news.m_nServerVersion, 0);
    EXPECT_EQ(news.m_nLocalVersion, 100);
    EXPECT_EQ(news.m_strFileName, "");
    EXPECT_EQ(news.m_strLanguage, "KR");
    EXPECT_FALSE(news.m_bDownloading);
    EXPECT_FALSE(news.m_bNewNews);
    EXPECT_FALSE(news.m_bShowMenu);
}

struct stLoadCase
{
    const char* szName;
    const char* szFile;  // the text of "news.n" before scrambling; null for no file
    bool bScrambled;
    int nLocalVersion;
    bool bNewNews;
};

void PrintTo(const stLoadCase& c, std::ostream* out)
{
    *out << c.szName;
}

class NewsManagerLoad : public NewsManager, public ::testing::WithParamInterface<stLoadCase>
{
};

TEST_P(NewsManagerLoad, TakesEachMemberTheFileHasAndOpensUnseenNewsOnce)
{
    const stLoadCase& c = GetParam();
    if (c.szFile != nullptr) {
        if (c.bScrambled) {
            PutScrambled("news.n", c.szFile);
        } else {
            WriteBytes(SavePath("news.n"), c.szFile);
        }
    }

    CNewsManager news;
    news.Load();

    EXPECT_EQ(news.m_nLocalVersion, c.nLocalVersion);
    EXPECT_EQ(news.m_bNewNews, c.bNewNews);
    EXPECT_EQ(news.m_bShowMenu, c.bNewNews);
    EXPECT_EQ(news.m_nServerVersion, 0);
    EXPECT_EQ(news.m_strLanguage, "KR");
    EXPECT_FALSE(news.m_bDownloading);
    EXPECT_EQ(Exists("news.n"), c.szFile != nullptr) << "loading never writes";
}

INSTANTIATE_TEST_SUITE_P(
    Files, NewsManagerLoad,
    ::testing::Values(
        stLoadCase{"Missing", nullptr, true, 100, false},
        stLoadCase{"UnseenNews", R"({"NewsVersion": 103, "NewNews": 1})", true, 103, true},
        stLoadCase{"SeenNews", R"({"NewsVersion": 101, "NewNews": 0})", true, 101, false},
        stLoadCase{"OnlyTheFlag", R"({"NewNews": 1})", true, 100, true},
        stLoadCase{"OnlyTheVersion", R"({"NewsVersion": 104})", true, 104, false},
        stLoadCase{"FlagOtherThanOne", R"({"NewsVersion": 102, "NewNews": 5})", true, 102, true},
        stLoadCase{"FractionsCutTowardZero", R"({"NewsVersion": 102.9, "NewNews": 0.5})", true, 102, false},
        stLoadCase{"VersionBeyondTheIntRange", R"({"NewsVersion": 1e12})", true, 2147483647, false},
        stLoadCase{"MembersThatAreNoNumbers", R"({"NewsVersion": "105", "NewNews": true})", true, 100, false},
        stLoadCase{"Empty", "", true, 100, false},
        stLoadCase{"NotJson", "news, but not as we wrote it", true, 100, false},
        stLoadCase{"TopIsNoObject", R"([103, 1])", true, 100, false},
        stLoadCase{"NotScrambled", R"({"NewsVersion": 103, "NewNews": 1})", false, 100, false}),
    [](const ::testing::TestParamInfo<stLoadCase>& info) { return std::string(info.param.szName); });

TEST_F(NewsManager, AFileWithoutTheMembersKeepsTheStateItHad)
{
    PutScrambled("news.n", R"({"Other": 1})");
    CNewsManager news;
    news.m_nLocalVersion = 107;
    news.m_bNewNews = true;
    news.Load();
    EXPECT_EQ(news.m_nLocalVersion, 107);
    EXPECT_TRUE(news.m_bNewNews);
    EXPECT_TRUE(news.m_bShowMenu) << "the menu still offers the news it knows of";
}

}  // namespace
