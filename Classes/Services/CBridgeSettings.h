#pragma once

#include <string>

// The outside addresses that the platform bridges hand to the Java side: where the news pictures are
// downloaded from, the maker's web page, the support mail address, and the link and picture folder of the
// feed posts. The defaults are placeholders on a
// reserved example domain; a real build sets its own at start-up, before any other thread runs. They are
// read on the game thread.
struct stBridgeSettings
{
    // The folder of the news pictures on the image host, ending with '/'; a picture's name is appended
    // to it directly.
    std::string strNewsImageHost = "https://images.brevolt.example/quorvix/news/";
    // The maker's web page, ending with '/' (the news link is built on it).
    std::string strMakerPage = "https://www.brevolt.example/quorvix/";
    // Where the support mail goes.
    std::string strSupportMail = "support@brevolt.example";
    // The link of a feed post: the maker's page on the social network.
    std::string strMakerSocialPage = "https://social.brevolt.example/quorvix/";
    // The folder of the feed posts' picture ("fbImg.png") on the image host, ending with '/'.
    std::string strFeedImageHost = "https://images.brevolt.example/quorvix/feed/";
};

// Replaces the settings. Each image host (news and feed) must be an https address, or an http address of the loopback
// host (for tests against a local server); any other refuses the whole set, which then stays as it was.
// An image host without the closing '/' gets one. True when the settings were taken.
bool SetBridgeSettings(const stBridgeSettings& settings);
// The settings in force.
const stBridgeSettings& GetBridgeSettings();

const std::string& GetNewsImageHost();
const std::string& GetMakerPage();
const std::string& GetSupportMailAddress();
const std::string& GetMakerSocialPage();
const std::string& GetFeedImageHost();

// An address the news picture may be downloaded from: "https://" with a host name, or "http://" with
// "localhost", a 127.x.x.x address or "[::1]"; the scheme and "localhost" in any case. Blanks and control
// characters are refused anywhere, since the Java side gets the address as it stands.
bool IsAcceptedImageHost(const std::string& address);
