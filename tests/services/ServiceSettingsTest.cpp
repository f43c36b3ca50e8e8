/*
 * Checks which server and mail addresses are accepted and how a settings file in the resource
 * folder is applied. The server address belongs to one CServiceSettings object, while Load passes
 * the news image, maker page and support mail addresses on to bridge settings that outlive that
 * object and are read through free functions. Tests that expect no change therefore take a copy of
 * the bridge settings before they load. The file has to be written before Load is called.
 */
#include <gtest/gtest.h>

#include <string>

#include "Services/CBridgeSettings.h"
#include "Services/CServiceSettings.h"
#include "framework/TempStorageFolders.h"

namespace {

using ServiceSettings = TempStorageFolders;

TEST_F(ServiceSettings, TheDefaultServerAddressIsSecureAndPassesItsOwnRule)
{
    const CServiceSettings settings;
    EXPECT_EQ(settings.GetServerUrl(), CServiceSettings::DEFAULT_SERVER_URL);
    EXPECT_EQ(CServiceSettings::AcceptedBaseUrl(CServiceSettings::DEFAULT_SERVER_URL),
              CServiceSettings::DEFAULT_SERVER_URL);
    EXPECT_EQ(std::string(CServiceSettings::DEFAULT_SERVER_URL).rfind("https://", 0), 0u);
}

struct UrlCase
{
    const char* url;
    const char* accepted;  // empty: refused
};

TEST_F(ServiceSettings, OnlyHttpsOrPlainHttpToLoopbackIsAccepted)
{
    const UrlCase cases[] = {
        {"https://game.example.com/api/", "https://game.example.com/api/"},
        {"https://game.example.com/api", "https://game.example.com/api/"},
        {"https://game.example.com", "https://game.example.com/"},
        {"HTTPS://Game.Example.com:8443/x/", "HTTPS://Game.Example.com:8443/x/"},
        {"http://127.0.0.1:8080/", "http://127.0.0.1:8080/"},
        {"http://localhost/api/", "http://localhost/api/"},
        {"http://LOCALHOST:1/", "http://LOCALHOST:1/"},
        {"http://[::1]:5000/", "http://[::1]:5000/"},
        {"http://127.12.0.9/", "http://127.12.0.9/"},
        {"http://127.0.0.256/", ""},
        {"http://127.0.0/", ""},
        {"http://128.0.0.1/", ""},
        {"http://localhost:x@example.com/", ""},
        {"http://game.example.com/", ""},
        {"http://127.0.0.1.example.com/", ""},
        {"http://127.0.0.1@example.com/", ""},
        {"https://user:pw@example.com/", ""},
        {"http://localhost:0/", ""},
        {"http://localhost:65536/", ""},
        {"http://localhost:80a/", ""},
        {"https://example.com/api?x=1", ""},
        {"https://example.com/#top", ""},
        {"https://exa mple.com/", ""},
        {"https://example.com/\n", ""},
        {"https:///path/", ""},
        {"ftp://example.com/", ""},
        {"127.0.0.1:80/", ""},
        {"", ""},
    };
    for (const UrlCase& c : cases) {
        EXPECT_EQ(CServiceSettings::AcceptedBaseUrl(c.url), c.accepted) << c.url;
    }
}

TEST_F(ServiceSettings, AMailAddressNeedsOneAtAndAHostWithADot)
{
    EXPECT_TRUE(CServiceSettings::IsAcceptedMailAddress("help@quorvix.example"));
    EXPECT_TRUE(CServiceSettings::IsAcceptedMailAddress("first.last+game@mail.example.com"));
    for (const char* refused : {"", "help", "@quorvix.example", "help@", "help@localhost", "a@b@c.example",
                                "help@quorvix.example.", "he lp@quorvix.example", "help@quorvix.example?cc=x",
                                "help@quorvix.example&body=x", "help@.example", "a%40@b.example"}) {
        EXPECT_FALSE(CServiceSettings::IsAcceptedMailAddress(refused)) << refused;
    }
}

TEST_F(ServiceSettings, ARefusedServerAddressKeepsTheOneBefore)
{
    CServiceSettings settings;
    // The stored address is the accepted form, with the slash added, not the text passed in. The
    // refused call below must leave exactly that form in place.
    ASSERT_TRUE(settings.SetServerUrl("http://127.0.0.1:9000"));
    EXPECT_EQ(settings.GetServerUrl(), "http://127.0.0.1:9000/");

    EXPECT_FALSE(settings.SetServerUrl("http://game.example.com/"));
    EXPECT_EQ(settings.GetServerUrl(), "http://127.0.0.1:9000/");
}

TEST_F(ServiceSettings, TheFileSetsTheServerAddressAndHandsTheOthersToTheBridges)
{
    // The server and image addresses lack their final slash here and must gain it, which shows
    // that both pass through the same kind of rule. The unknown key must not stop the others from
    // being read.
    WriteBytes(
        ResourcePath(CServiceSettings::FILE_NAME),
        R"({"server_url": "https://play.example.com/v2", "news_image_url": "https://images.example.com/n",
                   "maker_page_url": "https://maker.example.com/", "maker_mail": "care@maker.example.com",
                   "unknown": 1})");
    CServiceSettings settings;
    settings.Load();

    EXPECT_EQ(settings.GetServerUrl(), "https://play.example.com/v2/");
    EXPECT_EQ(GetNewsImageHost(), "https://images.example.com/n/");
    EXPECT_EQ(GetMakerPage(), "https://maker.example.com/");
    EXPECT_EQ(GetSupportMailAddress(), "care@maker.example.com");
}

// The three bridge addresses are taken together or not at all. In the first file a plain http
// image address holds back a good mail address; in the second a bad mail address holds back a good
// page. The server address is judged on its own and is taken both times.
TEST_F(ServiceSettings, OneRefusedBridgeAddressKeepsAllThreeAndLeavesTheServerAddressAlone)
{
    const stBridgeSettings before = GetBridgeSettings();
    for (const char* file :
         {R"({"server_url": "https://play.example.com/", "news_image_url": "http://images.example.com/",
                                 "maker_mail": "care@maker.example.com"})",
          R"({"server_url": "https://play.example.com/", "maker_page_url": "https://maker.example.com/",
                                 "maker_mail": "care"})"}) {
        WriteBytes(ResourcePath(CServiceSettings::FILE_NAME), file);
        CServiceSettings settings;
        settings.Load();

        EXPECT_EQ(settings.GetServerUrl(), "https://play.example.com/") << file;
        EXPECT_EQ(GetNewsImageHost(), before.strNewsImageHost) << file;
        EXPECT_EQ(GetMakerPage(), before.strMakerPage) << file;
        EXPECT_EQ(GetSupportMailAddress(), before.strSupportMail) << file;
    }
}

// Only the server address is protected by being set first. The mail address still comes from the
// file, so Load has not simply been skipped.
TEST_F(ServiceSettings, AServerAddressSetBeforeLoadingWinsOverTheFile)
{
    WriteBytes(ResourcePath(CServiceSettings::FILE_NAME),
               R"({"server_url": "https://play.example.com/", "maker_mail": "care@maker.example.com"})");
    CServiceSettings settings;
    ASSERT_TRUE(settings.SetServerUrl("http://127.0.0.1:4000/"));
    settings.Load();

    EXPECT_EQ(settings.GetServerUrl(), "http://127.0.0.1:4000/");
    EXPECT_EQ(GetSupportMailAddress(), "care@maker.example.com");
}

TEST_F(ServiceSettings, AMissingOrBrokenFileChangesNothing)
{
    const stBridgeSettings before = GetBridgeSettings();
    // The four texts fail at different stages: nothing to parse, valid JSON that is not an object,
    // an object whose values are not strings, and text that is not JSON.
    for (const char* text : {"", "[1, 2]", "{\"server_url\": 5, \"maker_mail\": 7}", "{not json"}) {
        WriteBytes(ResourcePath(CServiceSettings::FILE_NAME), text);
        // A new object for each text, so that an address taken from one file cannot be mistaken
        // for the result of the next.
        CServiceSettings settings;
        settings.Load();
        EXPECT_EQ(settings.GetServerUrl(), CServiceSettings::DEFAULT_SERVER_URL) << text;
        EXPECT_EQ(GetSupportMailAddress(), before.strSupportMail) << text;
    }
    // The loop leaves its last file behind, so it is removed to test the case of no file at all.
    std::filesystem::remove(ResourcePath(CServiceSettings::FILE_NAME));
    CServiceSettings settings;
    settings.Load();
    EXPECT_EQ(settings.GetServerUrl(), CServiceSettings::DEFAULT_SERVER_URL);
}

}  // namespace
