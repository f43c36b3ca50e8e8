#pragma once

#include <string>

// The game server's base address, and the one file that configures every outside address of the game,
// "services.json" of the resource root:
//
//   { "server_url": "https://...", "news_image_url": "https://...",
//     "maker_page_url": "https://...", "maker_mail": "support@..." }
//
// The server address lives here; the other three belong to the platform bridges (CBridgeSettings), which
// Load() hands them to. Every key is optional; a missing key or file keeps the value in force. The
// default server address names a reserved example domain that never answers; a release puts the real one
// into the file.
//
// Web addresses are base addresses (command names, picture names and pages are appended), so they end
// with "/" (one is added when missing). Only https is accepted, except plain http to the loopback host
// (127.0.0.1, localhost, [::1]) for tests. A refused value is logged and the value in force stays.
//
// Load() runs once at start-up. A server address set through SetServerUrl before that (the host's command
// line) is kept by Load(). One instance through CSingleton; game thread only.
class CServiceSettings
{
public:
    static constexpr const char* FILE_NAME = "services.json";

    static constexpr const char* KEY_SERVER_URL = "server_url";
    static constexpr const char* KEY_NEWS_IMAGE_URL = "news_image_url";
    static constexpr const char* KEY_MAKER_PAGE_URL = "maker_page_url";
    static constexpr const char* KEY_MAKER_MAIL = "maker_mail";

    static constexpr const char* DEFAULT_SERVER_URL = "https://game.brevolt.example/quorvix/";

    CServiceSettings() = default;
    virtual ~CServiceSettings() = default;
    CServiceSettings(const CServiceSettings&) = delete;
    CServiceSettings& operator=(const CServiceSettings&) = delete;

    // Reads FILE_NAME from the resource root. A file that is not a JSON object is logged and changes
    // nothing. The bridge keys are taken together: when one of them is refused, the bridges keep all three.
    void Load();

    // The game server's base address; the command names are appended to it.
    const std::string& GetServerUrl() const { return m_strServerUrl; }
    // False, keeping the current address, for a refused one.
    bool SetServerUrl(const std::string& url);

    // "https://" and a host, or "http://" and a loopback host, with an optional port of 1 to 65535; no
    // user part, query, fragment, blank or control character. Gives the address ending with "/", or the
    // empty text when it is refused.
    static std::string AcceptedBaseUrl(const std::string& url);
    // One "@" between a non-empty name and a host with a dot; none of blanks, control characters and the
    // characters that would change a mail link ("?", "&", "#", "/", ",", ";", ":", "<", ">", "%").
    static bool IsAcceptedMailAddress(const std::string& address);

private:
    bool TakeServerUrl(const std::string& url);
    void LoadBridgeAddresses(const char* newsImageUrl, const char* makerPageUrl, const char* makerMail) const;

    std::string m_strServerUrl = DEFAULT_SERVER_URL;
    bool m_bServerUrlFixed = false;  // set through SetServerUrl: Load keeps it
};
