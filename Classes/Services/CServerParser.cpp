#include "Services/CServerParser.h"

#include <algorithm>
#include <array>
#include <climits>
#include <string_view>

#include "Framework/GameLog.h"
#include "Services/CServerManager.h"
#include "Services/CServerMessage.h"

namespace {

// Compared exactly: "none" or " None" is an ordinary value.
constexpr const char* NONE_TEXT = "None";
constexpr int LEVEL_LOW = 1;
constexpr int LEVEL_HIGH = CUserDataManager::MAX_LEVEL;

// The keys a success reply of a kind must hold at least one of to count as its answer. Kinds not listed
// (the best-score and level posts, the gift commands) answer with "error" or nothing at all.
struct stRequiredReplyKeys
{
    int nKind;
    std::array<int, 9> arrKey;  // key ids; the unused places are -1
};

// Unused places need their explicit -1: an omitted one would be 0, which is the id of the error
// key and would be looked up by AnswersKind.
constexpr stRequiredReplyKeys kRequiredReplyKeys[] = {
    {eMESSAGE_LOGIN,
     {eSERVER_KEY_ID, eSERVER_KEY_LEFT_TT, eSERVER_KEY_END_T, eSERVER_KEY_PRE_BS, eSERVER_KEY_GFC,
      eSERVER_KEY_BS, eSERVER_KEY_BB, eSERVER_KEY_NVERK, eSERVER_KEY_NVERE}},
    {eMESSAGE_FRIEND_DBID, {eSERVER_KEY_FR, -1, -1, -1, -1, -1, -1, -1, -1}},
    {eMESSAGE_FRIEND_ITEM_BEST_SCORE, {eSERVER_KEY_FR, -1, -1, -1, -1, -1, -1, -1, -1}},
    {eMESSAGE_FRIEND_PRE_ITEM_BEST_SCORE, {eSERVER_KEY_FR, -1, -1, -1, -1, -1, -1, -1, -1}},
    {eMESSAGE_FRIEND_BOMB_BEST_SCORE, {eSERVER_KEY_FR, -1, -1, -1, -1, -1, -1, -1, -1}},
    {eMESSAGE_FRIEND_PRE_BOMB_BEST_SCORE, {eSERVER_KEY_FR, -1, -1, -1, -1, -1, -1, -1, -1}},
    {eMESSAGE_CHECK_TOUR,
     {eSERVER_KEY_PRE_BS, eSERVER_KEY_LEFT_TT, eSERVER_KEY_END_T, -1, -1, -1, -1, -1, -1}},
};

// The reply without the one line break ("\n" or "\r\n") that may end it; it is no part of the last value.
std::string_view WithoutFinalLineBreak(const std::string& reply)
{
    std::string_view text(reply);
    if (text.ends_with("\r\n")) {
        text.remove_suffix(2);
    } else if (text.ends_with('\n')) {
        text.remove_suffix(1);
    }
    return text;
}

// Whether a text is in the reply syntax: pieces joined by "&", each a key alone or a key, "=" and a value;
// a key of letters, digits and "_" (an empty piece has the empty key); a value of visible ASCII other than
// "<" and ">". Every reply of the game server fits: its keys are short names, its values numbers, "None",
// server ids and comma lists of them. What does not fit is somebody else's text (a captive portal's page,
// a proxy's notice, a cut binary), however many pairs it seems to hold.
bool IsReplySyntax(const std::string_view text)
{
    bool inKey = true;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '&') {
            inKey = true;
        } else if (inKey && c == '=') {
            inKey = false;
        } else if (inKey) {
            const bool name = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                              (byte >= '0' && byte <= '9') || byte == '_';
            if (!name) {
                return false;
            }
        } else if (byte <= ' ' || byte >= 0x7f || c == '<' || c == '>') {
            return false;
        }
    }
    return true;
}

}  // namespace

CServerParser::CServerParser()
{
    m_mapKey = {
        {eSERVER_KEY_ERROR, CServerManager::ERROR},
        {eSERVER_KEY_ID, "id"},
        {eSERVER_KEY_FIRST, "first"},
        {eSERVER_KEY_BS, "bs"},
        {eSERVER_KEY_BB, "bb"},
        {eSERVER_KEY_FR, "fr"},
        {eSERVER_KEY_END_T, "end_t"},
        {eSERVER_KEY_LEFT_TT, "left_tt"},
        {eSERVER_KEY_PRE_BS, "pre_bs"},
        {eSERVER_KEY_TYPE, "type"},
        {eSERVER_KEY_GFC, "gfc"},
        {eSERVER_KEY_LV, "lv"},
        {eSERVER_KEY_EXP, "exp"},
        {eSERVER_KEY_NVERK, "nverK"},
        {eSERVER_KEY_NVERE, "nverE"},
        {eSERVER_KEY_VER, "ver"},
        {eSERVER_KEY_GIFT, "gift"},
    };
}

// ---- Requests ------------------------------------------------------------------------------------------

void CServerParser::InputStart()
{
    // str() swaps only the text; clear() resets the state flags, without which a stream that had
    // failed would ignore every later write.
    m_ssInput.str(std::string());
    m_ssInput.clear();
    m_bInputRefused = false;
}

bool CServerParser::Input(const int key, const std::string& value)
{
    const auto found = m_mapKey.find(key);
    // An unknown key id only returns false; unlike a value holding "&" it does not mark the body
    // as refused.
    if (found == m_mapKey.end()) {
        return false;
    }
    // Values travel unescaped; an "&" would end the pair early and make the rest a pair of its own.
    if (value.find('&') != std::string::npos) {
        // The mark lasts until the next InputStart, so InputEnd discards the pairs written before
        // and after this one too.
        m_bInputRefused = true;
        GameLog("server request not sent: the value of \"%s\" holds '&': %s", found->second.c_str(),
                value.c_str());
        return false;
    }
    // Nothing checks for a key used before: repeating a key adds another pair, which the friend
    // queries depend on.
    m_ssInput << found->second << '=' << value << '&';
    return true;
}

// Digits and a minus sign cannot hold "&", so this form fails only for an unknown key id.
bool CServerParser::Input(const int key, const int value)
{
    return Input(key, std::to_string(value));
}

const std::string& CServerParser::InputEnd()
{
    m_strRequest = m_ssInput.str();
    if (m_bInputRefused) {
        m_strRequest.clear();
    } else if (!m_strRequest.empty()) {
        // Drops the separator behind the last pair: "id=7&lv=3&" becomes "id=7&lv=3". The test for
        // an empty text is needed because pop_back on an empty string is undefined.
        m_strRequest.pop_back();
    }
    return m_strRequest;
}

bool CServerParser::BuildRequest(const CServerMessage& message, const CUserDataManager::stUserInfo& own)
{
    // The results of the single Input calls are not looked at below; the refused mark collects
    // them and decides at the end.
    InputStart();
    bool built = true;
    switch (message.m_nType) {
        case eMESSAGE_LOGIN:
            // Kind and class are set independently, so the cast is checked: a plain CServerMessage
            // of kind 1 gives null here and is not built.
            if (const auto* login = dynamic_cast<const CLogin_Message*>(&message)) {
                Input(eSERVER_KEY_ID, login->m_strID);
                Input(eSERVER_KEY_FIRST, login->m_nFirst);
                Input(eSERVER_KEY_VER, DATA_VERSION);
            } else {
                built = false;
            }
            break;
        case eMESSAGE_FRIEND_DBID:
        case eMESSAGE_FRIEND_ITEM_BEST_SCORE:
        case eMESSAGE_FRIEND_PRE_ITEM_BEST_SCORE:
        case eMESSAGE_FRIEND_BOMB_BEST_SCORE:
        case eMESSAGE_FRIEND_PRE_BOMB_BEST_SCORE:
            if (const auto* chunk = dynamic_cast<const CFriend_Message*>(&message)) {
                // Ids 5 and 9 give "fr=5&fr=9". A chunk without ids writes nothing but still
                // counts as built, so the result is true with an empty body.
                for (const std::string& id : chunk->m_vecID) {
                    Input(eSERVER_KEY_FR, id);
                }
            } else {
                built = false;
            }
            break;
        case eMESSAGE_ITEM_BEST_SCORE:
            Input(eSERVER_KEY_ID, own.strDBID);
            Input(eSERVER_KEY_BS, own.nItemWeekBestScore);
            Input(eSERVER_KEY_BB, own.nBombWeekBestScore);
            break;
        case eMESSAGE_CHECK_TOUR:
            Input(eSERVER_KEY_ID, own.strDBID);
            break;
        case eMESSAGE_POST_GIFT:
        case eMESSAGE_GET_GIFT:
        case eMESSAGE_RECEIVE_ALL_GIFT:
            if (const auto* gift = dynamic_cast<const CServerGift_Message*>(&message)) {
                if (message.m_nType == eMESSAGE_POST_GIFT) {
                    Input(eSERVER_KEY_ID, gift->m_strID);
                    Input(eSERVER_KEY_GIFT, gift->m_strGift);
                } else {
                    Input(eSERVER_KEY_TYPE, message.m_nType == eMESSAGE_GET_GIFT ? 0 : 1);
                    Input(eSERVER_KEY_ID, gift->m_strID);
                }
            } else {
                built = false;
            }
            break;
        case eMESSAGE_POST_LEVEL:
            Input(eSERVER_KEY_ID, own.strDBID);
            Input(eSERVER_KEY_LV, own.nLevel);
            break;
        // Kinds 13 to 17 end here as well; they have to be expanded into kinds 2 to 6 before a
        // body can be built.
        default:
            built = false;
            break;
    }
    if (!built) {
        GameLog("server request not sent: kind %d has no request of its own", message.m_nType);
        // Reusing the refused mark makes InputEnd give the empty text and the return below give
        // false, the same way as for a refused value.
        m_bInputRefused = true;
    }
    InputEnd();
    return !m_bInputRefused;
}

// ---- Replies -------------------------------------------------------------------------------------------

void CServerParser::ParsingData(const std::string& reply)
{
    m_mapData.clear();
    m_bErrorReply = false;
    m_strErrorCode.clear();
    m_strReply = reply;

    const std::string& errorName = CServerManager::ERROR;
    if (reply.find(errorName) != std::string::npos) {
        // An error reply keeps one pair and nothing else of the text.
        const std::size_t amp = reply.find('&');
        std::string key = amp == std::string::npos ? reply : reply.substr(0, amp);
        m_strErrorCode = amp == std::string::npos ? reply : reply.substr(amp + 1);
        m_bErrorReply = true;
        m_mapData.emplace(std::move(key), m_strErrorCode);
        return;
    }
    const std::string_view text = WithoutFinalLineBreak(reply);
    if (!IsReplySyntax(text)) {
        GameLog("server reply of %zu bytes is not in the reply syntax: taken as an error reply",
                reply.size());
        TreatAsErrorReply();
        return;
    }
    if (text.empty()) {
        return;
    }
    std::size_t start = 0;
    while (true) {
        const std::size_t amp = text.find('&', start);
        const std::size_t end = amp == std::string_view::npos ? text.size() : amp;
        const std::string_view piece(text.data() + start, end - start);
        const std::size_t eq = piece.find('=');
        std::string key(eq == std::string_view::npos ? piece : piece.substr(0, eq));
        std::string value(eq == std::string_view::npos ? piece : piece.substr(eq + 1));
        if (value != NONE_TEXT) {
            m_mapData.emplace(std::move(key), std::move(value));  // a key seen before keeps its value
        }
        if (amp == std::string_view::npos) {
            break;
        }
        start = amp + 1;
    }
}

bool CServerParser::AnswersKind(const int kind) const
{
    if (m_bErrorReply) {
        return true;
    }
    for (const stRequiredReplyKeys& row : kRequiredReplyKeys) {
        if (row.nKind != kind) {
            continue;
        }
        // One key is enough: a tournament reply "left_tt=60" passes, while "left_tt=None" alone
        // fails because that pair was never stored. An empty value still counts as present.
        return std::any_of(row.arrKey.begin(), row.arrKey.end(),
                           [this](const int key) { return key >= 0 && FindValue(key) != nullptr; });
    }
    return true;
}

// Needs the raw text that ParsingData kept. Afterwards GetData returns that text for key 0; for an
// empty reply this is an empty string, still not null.
void CServerParser::TreatAsErrorReply()
{
    // Kept as an error reply of one pair, as if the text held "error".
    m_mapData.clear();
    m_bErrorReply = true;
    m_strErrorCode = m_strReply;
    m_mapData.emplace(m_strReply, m_strErrorCode);
}

// Goes from key id to wire name to value. The pointer leads into the stored pairs, so the next
// ParsingData or TreatAsErrorReply invalidates it, and with it the text returned by GetData.
const std::string* CServerParser::FindValue(const int key) const
{
    const auto name = m_mapKey.find(key);
    if (name == m_mapKey.end()) {
        return nullptr;
    }
    const auto found = m_mapData.find(name->second);
    // "None" is tested again because the single pair of an error reply is stored without the
    // filter of the parsing loop.
    return found == m_mapData.end() || found->second == NONE_TEXT ? nullptr : &found->second;
}

const char* CServerParser::GetData(const int key) const
{
    // Answered from the code rather than the pairs, since an error reply may be stored under
    // another key text, such as "id=5".
    if (key == eSERVER_KEY_ERROR) {
        return m_bErrorReply ? m_strErrorCode.c_str() : nullptr;
    }
    const std::string* value = FindValue(key);
    return value == nullptr ? nullptr : value->c_str();
}

std::vector<std::string> CServerParser::GetDataList(const int key) const
{
    std::vector<std::string> items;
    const std::string* value = FindValue(key);
    if (value == nullptr) {
        return items;
    }
    std::size_t start = 0;
    // "3,None,8," gives "3" and "8", and "3,8" gives only "3". An empty item between two commas is
    // kept as an empty string, so positions shift only where "None" was skipped.
    for (std::size_t comma = value->find(','); comma != std::string::npos; comma = value->find(',', start)) {
        std::string item = value->substr(start, comma - start);
        if (item != NONE_TEXT) {
            items.push_back(std::move(item));
        }
        start = comma + 1;
    }
    return items;
}

std::size_t CServerParser::GetDataListLength(const int key) const
{
    // Counts the commas: "3,None,8," gives 3 here but two items in GetDataList, which shows that
    // positions no longer match.
    const std::string* value = FindValue(key);
    return value == nullptr ? 0 : static_cast<std::size_t>(std::count(value->begin(), value->end(), ','));
}

// ---- Numbers in replies --------------------------------------------------------------------------------

int CServerParser::ReadNumber(const char* text)
{
    // GetData returns null for an absent key, so its result can be passed in directly.
    if (text == nullptr) {
        return 0;
    }
    while (*text == ' ' || *text == '\t' || *text == '\n' || *text == '\r' || *text == '\f' ||
           *text == '\v') {
        ++text;
    }
    bool negative = false;
    if (*text == '+' || *text == '-') {
        negative = *text == '-';
        ++text;
    }
    // Accumulate towards the sign's limit and stop there, so nothing can overflow.
    long long value = 0;
    // The magnitude of INT_MIN is one more than INT_MAX, so it is negated in the wider type.
    const long long limit = negative ? -static_cast<long long>(INT_MIN) : INT_MAX;
    for (; *text >= '0' && *text <= '9'; ++text) {
        // The cap applies after each digit, so with a 32-bit int the value before the next
        // multiplication is at most 2147483648, and ten times that fits easily. "99999999999" ends
        // at 2147483647.
        value = std::min(limit, value * 10 + (*text - '0'));
    }
    return static_cast<int>(negative ? -value : value);
}

int CServerParser::ReadNumber(const char* text, const int low, const int high)
{
    // Absent or unreadable numbers read 0 and are clamped afterwards, so ReadLevel(null) gives 1
    // and ReadCount("-4") gives 0. std::clamp requires low not to exceed high.
    return std::clamp(ReadNumber(text), low, high);
}

int CServerParser::ReadLevel(const char* text)
{
    return ReadNumber(text, LEVEL_LOW, LEVEL_HIGH);
}

int CServerParser::ReadCount(const char* text)
{
    return ReadNumber(text, 0, INT_MAX);
}
