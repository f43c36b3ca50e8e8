/*
 * Checks the configurable service addresses and stores the accepted ones. Load reads them from a
 * JSON file; the game server's address passes the same check there as in SetServerUrl, and an
 * accepted SetServerUrl wins over the file whichever of the two runs first. A refused server
 * address leaves the former one in place. The news image, maker page and mail addresses go to the
 * bridge settings together or not at all.
 */
#include "Services/CServiceSettings.h"

#include <cjson/cJSON.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <string_view>

#include "Engine/platform/FileUtils.h"
#include "Framework/GameLog.h"
#include "Services/CBridgeSettings.h"

namespace {

constexpr std::string_view kSecureScheme = "https://";
constexpr std::string_view kPlainScheme = "http://";
constexpr int kMaxPort = 65535;

bool StartsWithNoCase(const std::string_view text, const std::string_view prefix)
{
    // The size test must come first, because std::equal reads as many characters of text as the
    // prefix has. The casts keep tolower away from negative values, for which it is undefined.
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](const char a, const char b) {
               return std::tolower(static_cast<unsigned char>(a)) ==
                      std::tolower(static_cast<unsigned char>(b));
           });
}

std::string LowerCase(std::string_view text)
{
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](const unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

// Blanks, control characters and bytes outside ASCII: nothing an address of ours needs.
bool IsPlainVisible(const char c)
{
    const auto byte = static_cast<unsigned char>(c);
    return byte > 0x20 && byte < 0x7F;
}

bool IsPortText(const std::string_view text)
{
    // The limit of five digits keeps std::stoi far from overflow, and the digit test keeps it from
    // throwing. "00080" passes as 80; "0" and "65536" fail the range test.
    if (text.empty() || text.size() > 5 ||
        !std::all_of(text.begin(), text.end(), [](const unsigned char c) { return std::isdigit(c) != 0; })) {
        return false;
    }
    const int port = std::stoi(std::string(text));
    return port >= 1 && port <= kMaxPort;
}

bool IsHostName(const std::string_view host)
{
    // Brackets and colons are not in the set, so an IPv6 literal never passes as a host name.
    return !host.empty() && host.front() != '.' && host.front() != '-' &&
           std::all_of(host.begin(), host.end(),
                       [](const unsigned char c) { return std::isalnum(c) != 0 || c == '-' || c == '.'; });
}

// "127." and three more numbers of 0 to 255.
bool IsLoopbackIPv4(const std::string_view host)
{
    if (!host.starts_with("127.")) {
        return false;
    }
    int numbersDone = 1;  // "127"
    int value = -1;       // the number being read; -1 before its first digit
    for (const char c : host.substr(4)) {
        if (c == '.') {
            if (value < 0) {
                return false;
            }
            ++numbersDone;
            value = -1;
        } else if (c >= '0' && c <= '9') {
            // Checked after every digit, so the value never exceeds 2559 before it is refused.
            value = (value < 0 ? 0 : value * 10) + (c - '0');
            if (value > 255) {
                return false;
            }
        } else {
            return false;
        }
    }
    return value >= 0 && numbersDone == 3;
}

}  // namespace

std::string CServiceSettings::AcceptedBaseUrl(const std::string& url)
{
    // Text appended to a base that holds "?" or "#" would land in the query or fragment instead of
    // the path. Some URL readers take a backslash for a slash, which would change where the host
    // ends.
    if (url.empty() || !std::all_of(url.begin(), url.end(), IsPlainVisible) ||
        url.find_first_of("?#\\") != std::string::npos) {
        return std::string();
    }
    const bool secure = StartsWithNoCase(url, kSecureScheme);
    if (!secure && !StartsWithNoCase(url, kPlainScheme)) {
        return std::string();
    }
    const std::string_view rest =
        std::string_view(url).substr(secure ? kSecureScheme.size() : kPlainScheme.size());
    const std::string_view authority = rest.substr(0, rest.find('/'));
    // A user part would let "http://127.0.0.1@elsewhere/" pass for loopback.
    if (authority.find('@') != std::string_view::npos) {
        return std::string();
    }
    std::string_view host;
    std::string_view afterHost;
    // An IPv6 literal holds colons itself, so its host ends at the bracket and not at the first
    // colon: "[::1]:8080" splits into "[::1]" and ":8080".
    if (!authority.empty() && authority.front() == '[') {
        const std::size_t close = authority.find(']');
        if (close == std::string_view::npos) {
            return std::string();
        }
        host = authority.substr(0, close + 1);
        afterHost = authority.substr(close + 1);
    } else {
        const std::size_t colon = authority.find(':');
        host = authority.substr(0, colon);
        afterHost = colon == std::string_view::npos ? std::string_view() : authority.substr(colon);
    }
    // Whatever follows the host must be a colon and a valid port: "localhost:" fails for the empty
    // port, "[::1]x" for the missing colon.
    if (!afterHost.empty() && (afterHost.front() != ':' || !IsPortText(afterHost.substr(1)))) {
        return std::string();
    }
    const std::string lowerHost = LowerCase(host);
    const bool loopback = lowerHost == "localhost" || lowerHost == "[::1]" || IsLoopbackIPv4(lowerHost);
    // Loopback passes with either scheme, any other host name only with https.
    if (!(loopback || (secure && IsHostName(host)))) {
        return std::string();
    }
    // The closing slash lets a command be appended directly. The text keeps its letter case, as
    // the lowered copy serves only the comparison.
    return url.back() == '/' ? url : url + '/';
}

bool CServiceSettings::IsAcceptedMailAddress(const std::string& address)
{
    // all_of is true for an empty text, which then fails below for want of an "@".
    if (!std::all_of(address.begin(), address.end(), IsPlainVisible) ||
        address.find_first_of("?&#/,;:<>%\"\\") != std::string::npos) {
        return false;
    }
    const std::size_t at = address.find('@');
    if (at == std::string::npos || at == 0 || address.find('@', at + 1) != std::string::npos) {
        return false;
    }
    const std::string_view domain = std::string_view(address).substr(at + 1);
    const std::size_t dot = domain.find('.');
    // The domain needs a dot inside it: "b.c" passes, "b" has none, "b." fails the last test, and
    // ".b" is refused by IsHostName.
    return IsHostName(domain) && dot != std::string_view::npos && domain.back() != '.';
}

void CServiceSettings::Load()
{
    const engine::FileUtils& files = engine::FileUtils::shared();
    const std::string path = files.fullPathFor(FILE_NAME);
    if (!files.fileExists(path)) {
        return;
    }
    const auto bytes = files.readWholeFile(path);
    // The length is passed because the bytes need not end in a zero. An unreadable file and
    // malformed JSON both leave root null, which the object test below rejects.
    const std::unique_ptr<cJSON, decltype(&cJSON_Delete)> root(
        bytes ? cJSON_ParseWithLength(reinterpret_cast<const char*>(bytes->data()), bytes->size()) : nullptr,
        &cJSON_Delete);
    if (!cJSON_IsObject(root.get())) {
        GameLog("%s is not a JSON object; the service addresses keep their values", FILE_NAME);
        return;
    }
    // The returned text belongs to the tree in root and is valid only until Load returns, so the
    // receivers copy it. An absent key gives null without a log line.
    const auto text = [&root](const char* key) -> const char* {
        const cJSON* const item = cJSON_GetObjectItemCaseSensitive(root.get(), key);
        if (item != nullptr && !cJSON_IsString(item)) {
            GameLog("%s: \"%s\" is not a text; ignored", FILE_NAME, key);
        }
        return cJSON_IsString(item) ? item->valuestring : nullptr;
    };
    if (const char* const url = text(KEY_SERVER_URL); url != nullptr && !m_bServerUrlFixed) {
        TakeServerUrl(url);
    }
    // Runs whatever became of the server address; the two outcomes do not affect each other.
    LoadBridgeAddresses(text(KEY_NEWS_IMAGE_URL), text(KEY_MAKER_PAGE_URL), text(KEY_MAKER_MAIL));
}

bool CServiceSettings::SetServerUrl(const std::string& url)
{
    if (!TakeServerUrl(url)) {
        return false;
    }
    // Set only on success, so after a first address is refused Load may still take the one in the
    // file.
    m_bServerUrlFixed = true;
    return true;
}

bool CServiceSettings::TakeServerUrl(const std::string& url)
{
    std::string accepted = AcceptedBaseUrl(url);
    if (accepted.empty()) {
        GameLog("service address \"%s\" refused (https, or http to loopback only): %s", KEY_SERVER_URL,
                url.c_str());
        return false;
    }
    m_strServerUrl = std::move(accepted);
    return true;
}

void CServiceSettings::LoadBridgeAddresses(const char* const newsImageUrl, const char* const makerPageUrl,
                                           const char* const makerMail) const
{
    if (newsImageUrl == nullptr && makerPageUrl == nullptr && makerMail == nullptr) {
        return;
    }
    // A copy, so entries absent from the file keep their present values and nothing changes before
    // SetBridgeSettings.
    stBridgeSettings bridges = GetBridgeSettings();
    bool accepted = true;
    const auto takeUrl = [&accepted](const char* const key, const char* const url, std::string& out) {
        if (url == nullptr) {
            return;
        }
        std::string base = AcceptedBaseUrl(url);
        if (base.empty()) {
            GameLog("service address \"%s\" refused (https, or http to loopback only): %s", key, url);
            accepted = false;
        }
        // After a refusal this empties the field in the copy, which is then never applied. The
        // remaining entries are still checked, so every bad one is logged.
        out = std::move(base);
    };
    takeUrl(KEY_NEWS_IMAGE_URL, newsImageUrl, bridges.strNewsImageHost);
    takeUrl(KEY_MAKER_PAGE_URL, makerPageUrl, bridges.strMakerPage);
    if (makerMail != nullptr) {
        if (IsAcceptedMailAddress(makerMail)) {
            bridges.strSupportMail = makerMail;
        } else {
            GameLog("service address \"%s\" refused: %s", KEY_MAKER_MAIL, makerMail);
            accepted = false;
        }
    }
    // One bad entry holds back the good ones: a valid news address beside a refused mail address
    // changes neither.
    if (accepted) {
        SetBridgeSettings(bridges);
    }
}
