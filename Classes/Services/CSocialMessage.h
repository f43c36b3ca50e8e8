#pragma once

// What a social message is about. The same kind is a request on the way to the back-end
// (CSocialManager::SendSocialMessage) and a result on the way back (CSocialManager::RecvSocialMessage).
// There is no kind 11.
enum eSOCIAL_MESSAGE_TYPE : int
{
    eSOCIAL_MESSAGE_NONE = 0,
    eSOCIAL_MESSAGE_LOGIN = 1,  // request: a CSocialDefalutMessage, value = social type
    eSOCIAL_MESSAGE_LOGOUT = 2,
    eSOCIAL_MESSAGE_ME = 3,                      // result: a CSocialDefalutMessage, id and name
    eSOCIAL_MESSAGE_FRINED_NOT_PLAYING_ING = 4,  // result only: one friend who does not play
    eSOCIAL_MESSAGE_FRINED_NOT_PLAYING = 5,      // request: fetch that list; result: its end
    eSOCIAL_MESSAGE_FRINED_PLAYING_ING = 6,      // result only: one friend who plays
    eSOCIAL_MESSAGE_FRINED_PLAYING = 7,          // request: fetch that list; result: its end
    eSOCIAL_MESSAGE_INVITE_FRIEND = 8,           // request: a CSocialDefalutMessage, friend id and text
    eSOCIAL_MESSAGE_FEED = 9,                    // request: a CSocialFeedMessage
    eSOCIAL_MESSAGE_FEED_FRIEND = 10,            // request: a CSocialFeedMessage with the friend id
    eSOCIAL_MESSAGE_ERROR = 12,                  // result only
    eSOCIAL_MESSAGE_CANCEL = 13,                 // result only
};

// A social request or result. A plain CSocialMessage carries nothing but its kind; the kinds that carry
// data use the subclasses, and the hub checks the object fits its kind before reading it.
class CSocialMessage
{
public:
    explicit CSocialMessage(const int type) : m_nType(type) {}
    virtual ~CSocialMessage();
    CSocialMessage(const CSocialMessage&) = delete;
    CSocialMessage& operator=(const CSocialMessage&) = delete;

    int m_nType = eSOCIAL_MESSAGE_NONE;  // eSOCIAL_MESSAGE_TYPE
};
