#include "Services/CBridgeSettings.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "Framework/GameLog.h"

namespace {

stBridgeSettings& Settings()
{
    static stBridgeSettings settings;
    return settings;
}

bool StartsWithNoCase(const std::string_view text, const std::string_view prefix)
{
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](const char a, const char b) {
               return std::tolower(static_cast<unsigned char>(a)) ==
                      std::tolower(static_cast<unsigned char>(b));
           });
}

// The host part of an address after its scheme: up to the port, the path, a query or the end. A bracketed
// IPv6 host keeps its brackets.
std::string_view HostOf(const std::string_view rest)
{
    if (!rest.empty() && rest.front() == '[') {
        const std::size_t close = rest.find(']');
        return close == std::string_view::npos ? std::string_view() : rest.substr(0, close + 1);
    }
    return rest.substr(0, rest.find_first_of(":/?#"));
}

// "127." followed by three numbers of 0 to 255.
bool IsLoopbackIPv4(const std::string_view host)
{
    if (!host.starts_with("127.")) {
        return false;
    }
    int parts = 2;  // "127" and the number being read
    int value = -1;
    for (const char c : host.substr(4)) {
        if (c == '.') {
            if (value < 0) {
                return false;
            }
            ++parts;
            value = -1;
        } else if (c >= '0' && c <= '9') {
            value = (value < 0 ? 0 : value * 10) + (c - '0');
            if (value > 255) {
                return false;
            }
        } else {
            return false;
        }
    }
    return parts == 4 && value >= 0;
}

bool IsLoopbackHost(const std::string_view host)
{
    return host == "[::1]" || IsLoopbackIPv4(host) ||
           (host.size() == 9 && StartsWithNoCase(host, "localhost"));
}

}  // namespace

bool IsAcceptedImageHost(const std::string& address)
{
    const bool printable = std::all_of(address.begin(), address.end(), [](const char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte > 0x20 && byte != 0x7F;
    });
    if (!printable) {
        return false;
    }
    const std::string_view text(address);
    if (StartsWithNoCase(text, "https://")) {
        return !HostOf(text.substr(8)).empty();
    }
    if (StartsWithNoCase(text, "http://")) {
        return IsLoopbackHost(HostOf(text.substr(7)));
    }
    return false;
}

bool SetBridgeSettings(const stBridgeSettings& settings)
{
    if (!IsAcceptedImageHost(settings.strNewsImageHost)) {
        GameLog("news image host refused (https, or http on the loopback host only): %s",
                settings.strNewsImageHost.c_str());
        return false;
    }
    Settings() = settings;
    if (!Settings().strNewsImageHost.ends_with('/')) {
        Settings().strNewsImageHost += '/';
    }
    return true;
}

const stBridgeSettings& GetBridgeSettings()
{
    return Settings();
}

const std::string& GetNewsImageHost()
{
    return Settings().strNewsImageHost;
}

const std::string& GetMakerPage()
{
    return Settings().strMakerPage;
}

const std::string& GetSupportMailAddress()
{
    return Settings().strSupportMail;
}
