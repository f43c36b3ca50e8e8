#pragma once

#include <cstddef>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "Services/CUserDataManager.h"

class CServerMessage;

// The keys of requests and replies, by id; the parser holds their wire names.
enum eSERVER_KEY : int
{
    eSERVER_KEY_ERROR = 0,
    eSERVER_KEY_ID = 1,
    eSERVER_KEY_FIRST = 2,
    eSERVER_KEY_BS = 3,
    eSERVER_KEY_BB = 4,
    eSERVER_KEY_FR = 5,
    eSERVER_KEY_END_T = 6,
    eSERVER_KEY_LEFT_TT = 7,
    eSERVER_KEY_PRE_BS = 8,
    eSERVER_KEY_TYPE = 9,
    eSERVER_KEY_GFC = 10,
    eSERVER_KEY_LV = 11,
    eSERVER_KEY_EXP = 12,
    eSERVER_KEY_NVERK = 13,
    eSERVER_KEY_NVERE = 14,
    eSERVER_KEY_VER = 15,
    eSERVER_KEY_GIFT = 16,
};

// Builds every request body for the game server and parses every reply. One parser, owned by the server
// manager, serves the one request in flight.
//
// Request bodies are key=value pairs joined by "&", the values written exactly as they are: the server
// reads raw bodies, so nothing is escaped. A value holding "&" would split its pair and smuggle in pairs
// of its own, so such a value is refused: nothing is written, the body is marked refused and comes out
// empty, and the request must not be sent (the queue answers it with the error reply at once).
//
// Replies use the same pair syntax; some values are lists of comma-terminated items. A reply that holds
// "error" anywhere is an error reply and keeps only the text before and after its first "&". Any other
// reply that is not in the pair syntax (keys of letters, digits and "_", values of visible ASCII without
// "<" or ">", one line break allowed at the end) is an error reply too, its whole text the error code:
// a page or notice of somebody else is never read as pairs. The empty reply holds no pairs and no error.
class CServerParser
{
public:
    // The data version sent with every log-in; the settings file keeps the same number.
    static constexpr int DATA_VERSION = 202;

    CServerParser();

    // ---- Requests --------------------------------------------------------------------------------------

    // Starts an empty body and clears the refused mark.
    void InputStart();
    // Appends key=value& for a key of the table. False, writing nothing, for a key outside the table and
    // for a value holding "&" (which also marks the body refused and logs the value).
    bool Input(int key, const std::string& value);
    bool Input(int key, int value);
    // The body without its last "&", kept as the request text; the empty text when nothing was written
    // or the body was refused.
    const std::string& InputEnd();
    // A value since InputStart held "&": the body must not be sent.
    bool IsInputRefused() const { return m_bInputRefused; }

    // Builds the body of a message of kinds 1 to 12, the own values (server id, level, week bests) taken
    // from `own` as it is now. A friend chunk without ids has the empty body. False, with the empty
    // request text, when the message must not be sent: a kind without a command, a message of the wrong
    // class for its kind, or a value that was refused.
    bool BuildRequest(const CServerMessage& message, const CUserDataManager::stUserInfo& own);
    // The body of the last InputEnd or BuildRequest.
    const std::string& GetRequest() const { return m_strRequest; }

    // ---- Replies ---------------------------------------------------------------------------------------

    // Replaces the reply pairs by those of `reply`; a reply outside the pair syntax is logged once and
    // stored as TreatAsErrorReply stores it.
    void ParsingData(const std::string& reply);
    // The last reply held "error" (its one pair is the text before the first "&" and the rest), was not in
    // the pair syntax, or was made an error reply.
    bool IsErrorReply() const { return m_bErrorReply; }
    // The value of a key of the last reply; null when the key id is not in the table or the reply has no
    // such pair (a value "None" counts as none). For key 0 the error code of an error reply, the text
    // after its first "&" (the whole text without one), also when "error" is not where a key would be:
    // key 0 is non-null exactly for error replies.
    const char* GetData(int key) const;
    // The key's value cut at every ",": each item before a comma, "None" items skipped, whatever follows
    // the last comma dropped. Empty when the key is absent.
    std::vector<std::string> GetDataList(int key) const;
    // Whether the last reply, taken as a success, answers a message of `kind`: the log-in reply, the
    // friend queries and the tournament check must hold at least one key of their answer (see the table
    // beside the key table); the other kinds answer with "error" or nothing, so any reply does.
    bool AnswersKind(int kind) const;
    // Makes the last reply an error reply: a success that answers nothing is not taken as data. Its text
    // stays readable as the error code (key 0).
    void TreatAsErrorReply();
    // Every pair of the last reply as it was stored, by key text (for logs and checks).
    const std::map<std::string, std::string>& GetReplyPairs() const { return m_mapData; }
    // How many comma-terminated items the key's value holds, "None" items included. With GetDataList it
    // tells a list shortened by "None" from a whole one.
    std::size_t GetDataListLength(int key) const;

    // ---- Numbers in replies ----------------------------------------------------------------------------

    // A decimal number: leading blanks skipped, an optional sign, digits up to the first other
    // character; no digits (or null) reads 0. Beyond the range of int it saturates, so reading never
    // overflows; a caller that adds to the number (the tournament's margin) does it in a wider type.
    static int ReadNumber(const char* text);
    // ReadNumber clamped to [low, high].
    static int ReadNumber(const char* text, int low, int high);
    // A level: 1 to 99.
    static int ReadLevel(const char* text);
    // A count of things (gifts): 0 or more.
    static int ReadCount(const char* text);

private:
    const std::string* FindValue(int key) const;

    std::ostringstream m_ssInput;  // the request body under construction
    std::string m_strRequest;      // the finished body of the last InputEnd
    bool m_bInputRefused = false;
    std::map<std::string, std::string> m_mapData;  // the pairs of the last reply
    bool m_bErrorReply = false;
    std::string m_strErrorCode;           // the value of the one pair of an error reply
    std::map<int, std::string> m_mapKey;  // key id -> wire name
    std::string m_strReply;               // the text of the last reply
};
