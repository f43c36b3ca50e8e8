#pragma once

class CSocialMessage;

// The listener keys of the social hub; each key holds at most one listener.
enum eSOCIAL_DELEGATE_KEY : int
{
    eSOCIAL_DELEGATE_KEY_LOGIN = 1,                  // the log-in layer, for its lifetime
    eSOCIAL_DELEGATE_KEY_MENUSCENE = 2,              // the menu scene, for its lifetime
    eSOCIAL_DELEGATE_KEY_FRIEND_INVITE_REQUEST = 4,  // one-shot: an invitation from the friend list
    eSOCIAL_DELEGATE_KEY_BOAST = 5,                  // one-shot: the game-over boast
    eSOCIAL_DELEGATE_KEY_SHARE = 6,                  // one-shot: the rank-up share
    eSOCIAL_DELEGATE_KEY_GIFTSHOP_SEND = 7,          // one-shot: a gift send
};

// A screen's listener for social results. The hub owns every registered listener and offers it every
// result; the owner removes its key when it leaves, so no listener outlives the layer it points to.
//
// A one-shot listener (remove-after-use set) waits for the answer to one request: it hears every result
// like any listener, but the hub deletes it only after a result that ends its wait (EndsWait).
class CSocialDelegate
{
public:
    explicit CSocialDelegate(const bool removeAfterUse = false) : m_bRemove(removeAfterUse) {}
    virtual ~CSocialDelegate();
    CSocialDelegate(const CSocialDelegate&) = delete;
    CSocialDelegate& operator=(const CSocialDelegate&) = delete;

    // One result; the hub keeps the message and deletes it afterwards.
    virtual void SocialMessage(CSocialMessage* message) = 0;
    // Whether a result of this kind answers the request a one-shot listener waits for. A listener names
    // its own answer together with the error and the cancel (12, 13); the default takes any answer a
    // posting request can get (8, 9, 10) and the error and cancel, so that a stray friend result of a
    // list being fetched meanwhile never ends the wait.
    virtual bool EndsWait(int kind) const;

    bool m_bRemove = false;  // one-shot: deleted after the result that ends its wait
};
