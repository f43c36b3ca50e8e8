/*
 * Checks the shared bridge settings: what the defaults look like, which image host addresses are
 * accepted, and that a set call takes effect as a whole or not at all. The tests work on one state
 * behind free functions, and the last one replaces every value without restoring it, so the first
 * one looks at real defaults only while no accepted set has run before it. The two refusal tests
 * compare with a snapshot taken at their start and therefore work with whatever values are
 * current.
 */
#include <gtest/gtest.h>

#include <string>

#include "Services/CBridgeSettings.h"

namespace {

TEST(BridgeSettings, DefaultsAreSecureAddressesOfTheMaker)
{
    EXPECT_TRUE(IsAcceptedImageHost(GetNewsImageHost()));
    EXPECT_TRUE(GetNewsImageHost().ends_with('/'));
    EXPECT_TRUE(GetMakerPage().starts_with("https://"));
    EXPECT_TRUE(GetMakerPage().ends_with('/'));
    EXPECT_NE(GetSupportMailAddress().find('@'), std::string::npos);
    EXPECT_TRUE(IsAcceptedImageHost(GetFeedImageHost()));
    EXPECT_TRUE(GetFeedImageHost().ends_with('/'));
    EXPECT_TRUE(GetMakerSocialPage().starts_with("https://"));
}

TEST(BridgeSettings, ImageHostMustBeHttpsOrTheLoopbackHost)
{
    const struct
    {
        const char* szAddress;
        bool bAccepted;
    } cases[] = {
        {"https://images.example/news/", true},
        {"HTTPS://images.example/news/", true},
        {"https://images.example:8443", true},
        {"http://127.0.0.1:8080/news/", true},
        {"http://127.12.0.9/", true},
        {"http://localhost:5000/", true},
        {"http://LocalHost/", true},
        {"http://[::1]:9000/", true},
        {"http://images.example/news/", false},
        {"http://128.0.0.1/", false},
        {"http://127.0.0.256/", false},
        {"http://127.0.0/", false},
        {"http://127.0.0.1.example/", false},
        {"http://localhost.example/", false},
        {"http://127.0.0.1@images.example/", false},
        {"http://localhost@images.example/", false},
        {"http://localhost:1@images.example/", false},
        {"ftp://images.example/", false},
        {"https:///news/", false},
        {"https://images.example/my news/", false},
        {"https://images.example/\n", false},
        {"images.example/news/", false},
        {"", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsAcceptedImageHost(c.szAddress), c.bAccepted) << c.szAddress;
    }
}

TEST(BridgeSettings, RefusedImageHostKeepsEverySettingAsItWas)
{
    const stBridgeSettings before = GetBridgeSettings();

    // The page and mail values are new and differ from the snapshot, so storing them before the
    // host is checked would show in the getters below.
    EXPECT_FALSE(SetBridgeSettings({.strNewsImageHost = "http://images.example/",
                                    .strMakerPage = "https://other.example/",
                                    .strSupportMail = "x@y"}));

    EXPECT_EQ(GetNewsImageHost(), before.strNewsImageHost);
    EXPECT_EQ(GetMakerPage(), before.strMakerPage);
    EXPECT_EQ(GetSupportMailAddress(), before.strSupportMail);
}

TEST(BridgeSettings, ARefusedFeedImageHostKeepsEverySettingAsItWas)
{
    const stBridgeSettings before = GetBridgeSettings();

    // Here the news host is acceptable and the feed host is not. Both have to be checked before
    // anything is stored, or the new news host would already be in place when the feed host is
    // refused.
    EXPECT_FALSE(SetBridgeSettings({.strNewsImageHost = "https://images.example/news/",
                                    .strMakerPage = "https://other.example/",
                                    .strSupportMail = "x@y",
                                    .strMakerSocialPage = "https://social.example/",
                                    .strFeedImageHost = "http://images.example/feed/"}));

    EXPECT_EQ(GetNewsImageHost(), before.strNewsImageHost);
    EXPECT_EQ(GetFeedImageHost(), before.strFeedImageHost);
    EXPECT_EQ(GetMakerSocialPage(), before.strMakerSocialPage);
}

TEST(BridgeSettings, AcceptedSettingsAreReadBackWithTheHostClosedByASlash)
{
    ASSERT_TRUE(SetBridgeSettings({.strNewsImageHost = "http://127.0.0.1:8123/pictures",
                                   .strMakerPage = "https://maker.example/",
                                   .strSupportMail = "help@maker.example",
                                   .strMakerSocialPage = "https://social.maker.example/page",
                                   .strFeedImageHost = "https://images.maker.example/feed"}));

    // The closing slash is added to the two image hosts alone; the social page, also given without
    // one, is read back unchanged.
    EXPECT_EQ(GetNewsImageHost(), "http://127.0.0.1:8123/pictures/");
    EXPECT_EQ(GetFeedImageHost(), "https://images.maker.example/feed/");
    EXPECT_EQ(GetMakerSocialPage(), "https://social.maker.example/page");
    EXPECT_EQ(GetMakerPage(), "https://maker.example/");
    EXPECT_EQ(GetSupportMailAddress(), "help@maker.example");
}

}  // namespace
