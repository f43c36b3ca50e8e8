#pragma once

#include <string>

// The outside addresses that the platform bridges hand to the Java side: where the news pictures are
// downloaded from, the maker's web page and the support mail address. The defaults are placeholders on a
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
};

// Replaces the settings. The image host must be an https address, or an http address of the loopback
// host (for tests against a local server); any other refuses the whole set, which then stays as it was.
// A host without the closing '/' gets one. True when the settings were taken.
bool SetBridgeSettings(const stBridgeSettings& settings);
// The settings in force.
const stBridgeSettings& GetBridgeSettings();

const std::string& GetNewsImageHost();
const std::string& GetMakerPage();
const std::string& GetSupportMailAddress();

// An address the news picture may be downloaded from: "https://" with a host name, or "http://" with
// "localhost", a 127.x.x.x address or "[::1]"; the scheme and "localhost" in any case. Blanks and control
// characters are refused anywhere, since the Java side gets the address as it stands.
bool IsAcceptedImageHost(const std::string& address);
