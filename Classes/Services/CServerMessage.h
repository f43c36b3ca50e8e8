#pragma once

#include <string>
#include <utility>
#include <vector>

// The kinds of request to the game server. Kinds 13 to 17 are never sent as such: the queue turns each
// into chunks of the friend query of kind - 11, collecting the friends' ids when it reaches them.
enum eMESSAGE_TYPE : int
{
    eMESSAGE_LOGIN = 1,
    eMESSAGE_FRIEND_DBID = 2,
    eMESSAGE_FRIEND_ITEM_BEST_SCORE = 3,
    eMESSAGE_FRIEND_PRE_ITEM_BEST_SCORE = 4,
    eMESSAGE_FRIEND_BOMB_BEST_SCORE = 5,
    eMESSAGE_FRIEND_PRE_BOMB_BEST_SCORE = 6,
    eMESSAGE_ITEM_BEST_SCORE = 7,
    eMESSAGE_CHECK_TOUR = 8,
    eMESSAGE_POST_GIFT = 9,
    eMESSAGE_GET_GIFT = 10,
    eMESSAGE_RECEIVE_ALL_GIFT = 11,
    eMESSAGE_POST_LEVEL = 12,
    eMESSAGE_FRIEND_DBID_AUTO = 13,
    eMESSAGE_FRIEND_ITEM_BEST_SCORE_AUTO = 14,
    eMESSAGE_FRIEND_PRE_ITEM_BEST_SCORE_AUTO = 15,
    eMESSAGE_FRIEND_BOMB_BEST_SCORE_AUTO = 16,
    eMESSAGE_FRIEND_PRE_BOMB_BEST_SCORE_AUTO = 17,
};

// One request to the game server on its way through the queue. A plain message carries nothing but its
// kind: the server id, level and week bests of kinds 7, 8 and 12 are read from the player record when
// the request is built, and kinds 13 to 17 collect their ids when they are expanded.
//
// Created with new by whoever queues it; owned by the server manager from the moment it is handed over.
class CServerMessage
{
public:
    // The state of an ordinary message.
    static constexpr int STATE_NORMAL = 0;
    // The last chunk of an expanded friend query, and the single empty chunk of a query with no ids.
    static constexpr int STATE_LAST_CHUNK = 2;

    explicit CServerMessage(const int type, const int state = STATE_NORMAL) : m_nType(type), m_nState(state)
    {
    }
    virtual ~CServerMessage() = default;
    CServerMessage(const CServerMessage&) = delete;
    CServerMessage& operator=(const CServerMessage&) = delete;

    // The command appended to the server's base address for a kind: kinds 1 to 12 only, else null.
    static const char* GetCommand(int type);
    // Kinds 13 to 17: expanded by the queue, never sent as such.
    static bool IsAutoFriendQuery(int type);

    int m_nType = 0;
    int m_nState = STATE_NORMAL;
};

// Kind 1: the log-in, by the server id or, for a first log-in, by the social id.
class CLogin_Message : public CServerMessage
{
public:
    CLogin_Message(std::string id, const int first)
        : CServerMessage(eMESSAGE_LOGIN), m_strID(std::move(id)), m_nFirst(first)
    {
    }

    std::string m_strID;  // the server id, or the social id when first is 1
    int m_nFirst = 0;     // 1 when logging in by the social id, else 0
};

// Kinds 2 to 6: one chunk of at most 50 friends of an expanded friend query. The reply handlers read the
// ids back to match the reply lists item by item.
class CFriend_Message : public CServerMessage
{
public:
    CFriend_Message(const int type, std::vector<std::string> ids, const int state)
        : CServerMessage(type, state), m_vecID(std::move(ids))
    {
    }

    std::vector<std::string> m_vecID;  // social ids (kind 2) or server ids (kinds 3 to 6), in order
};

// Kinds 9 to 11: sending a gift, listing the waiting gifts, receiving them all.
class CServerGift_Message : public CServerMessage
{
public:
    CServerGift_Message(const int type, std::string id, std::string text, std::string gift)
        : CServerMessage(type), m_strID(std::move(id)), m_strText(std::move(text)), m_strGift(std::move(gift))
    {
    }

    std::string m_strID;    // kind 9: the receiver's server id; kinds 10 and 11: the own server id
    std::string m_strText;  // a free text that stays with the message; never sent
    std::string m_strGift;  // kind 9: sender's server id, "_" and the gift id; else empty
};
