#pragma once

#include <string>
#include <vector>

class CFriend_Message;
class CServerMessage;
class CServerParser;

// Turns the replies of one message kind into player data. The server manager owns one handler per kind 1
// to 6 and calls it for every reply of that kind, error replies included, before the current scene's
// layers see the same reply. Handlers keep nothing between calls.
class CBaseServerRecvData
{
public:
    CBaseServerRecvData() = default;
    virtual ~CBaseServerRecvData() = default;
    CBaseServerRecvData(const CBaseServerRecvData&) = delete;
    CBaseServerRecvData& operator=(const CBaseServerRecvData&) = delete;

    // `message` is the request the reply answers, still owned by the server manager; `parser` holds the
    // reply's pairs.
    virtual void RecvData(CServerMessage* message, const CServerParser* parser) = 0;

protected:
    // The friend chunk a reply answers item by item, with its list "fr" in `items`: only when the reply is
    // no error reply and "fr" holds exactly one item per id of the chunk. A "None" item counts against
    // that, so a list it shortened (or one it padded to the right length) is never applied: its items
    // would land on the wrong friends. Null otherwise (and for a message that is no friend chunk).
    static const CFriend_Message* MatchingFriendChunk(const CServerMessage* message,
                                                      const CServerParser* parser,
                                                      std::vector<std::string>& items);
    // Kinds 3 and 5: the friends' week bests of one mode and their levels.
    static void ApplyFriendWeekBests(const CServerMessage* message, const CServerParser* parser, bool bomb);
    // Kinds 4 and 6: the friends' scores of last week's tournament in one mode (CTourManager's kinds).
    static void ApplyFriendPreviousWeek(const CServerMessage* message, const CServerParser* parser, int mode);
};
