#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Engine/platform/HandoffQueue.h"
#include "Services/CSocialBase.h"
#include "Services/CSocialDelegate.h"
#include "Services/CSocialMessage.h"

class CSocialManager;

namespace engine {
class Texture;
}

// Which back-end the game runs with.
enum eSOCIAL_TYPE : int
{
    eSOCIAL_TYPE_NONE = 0,      // before the first log-in request
    eSOCIAL_TYPE_FACEBOOK = 1,  // the social network
    eSOCIAL_TYPE_GUEST = 2,     // guest play: nothing goes to the game server
};

// The social hub's per-frame pump: registered with the engine's scheduler for as long as it lives.
class CSocialUpdate
{
public:
    explicit CSocialUpdate(CSocialManager& owner);
    ~CSocialUpdate();
    CSocialUpdate(const CSocialUpdate&) = delete;
    CSocialUpdate& operator=(const CSocialUpdate&) = delete;

    // Forwards the frame to the hub.
    void Update(float dt);

private:
    CSocialManager& m_owner;  // borrowed: the hub owns this object
};

// The hub between the game and its social back-end. Screens queue requests (SendSocialMessage); each
// frame the pump hands the oldest one to the back-end and takes the oldest result (RecvSocialMessage)
// that was waiting when the frame began, applies it to the player data and offers it to every listener. It
// exists first of all at launch, so its pump is the first per-frame callback of every frame.
//
// Threads: RecvSocialMessage may be called from any thread (the Java side answers from its own); the
// results cross through a hand-off queue. Everything else, the outgoing queue, the listeners, the
// back-end and every Java call, belongs to the game thread.
//
// Result handling, in the pump's frame:
//   2  log-out finished: deletes the back-end, when it is the one that was told to log out
//   3  own profile: taken only while the own social id is empty
//   4  a friend who does not play, 6 a friend who plays: added to the friend lists (not with an empty id)
// then every listener present when the round began hears it in key order, and a one-shot listener
// whose wait the result ends is deleted. Listeners may add and remove listeners from inside their call:
// a key removed meanwhile is skipped, a listener added meanwhile hears the next result, and a listener
// removed during its own call is deleted after that call returns.
//
// Guest photos: the placeholder number is drawn with UTIL::GetRand100() once per process, at the first
// guest GetPhotoTexture (the draw comes out of the game's random sequence there).
class CSocialManager
{
public:
    // No back-end yet; creates and registers the pump.
    CSocialManager();
    virtual ~CSocialManager();
    CSocialManager(const CSocialManager&) = delete;
    CSocialManager& operator=(const CSocialManager&) = delete;

    // Queues a request; the hub owns it from now on. Game thread.
    void SendSocialMessage(CSocialMessage* message);
    // Queues a result; the hub owns it from now on. Any thread.
    void RecvSocialMessage(CSocialMessage* message);

    // Registers the listener under a free key and returns true. A taken key keeps its listener: the
    // newcomer is deleted at once and the result is false. The hub owns every registered listener.
    bool AddSocialDelegate(int key, CSocialDelegate* delegate);
    // Deletes the listener of the key (after its own call, when it is being called); nothing for a free
    // key.
    void RemoveSocialDelegate(int key);
    // The listener of a key, or null.
    CSocialDelegate* GetSocialDelegate(int key) const;

    // The per-frame pump: one request, then one result.
    void Update(float dt);
    // Hand one request to the back-end, apply one result; both delete their message.
    void SendActionSocialMessage(std::unique_ptr<CSocialMessage> message);
    void RecvActionSocialMessage(std::unique_ptr<CSocialMessage> message);

    // A friend's photo. Guest play: one placeholder of the resources for every id, shared for the whole
    // run ("tempPhoto1.png" to "tempPhoto5.png"). Otherwise a new texture from the back-end per call, or
    // null without one.
    engine::Texture* GetPhotoTexture(const std::string& socialId);

    // The way into the friend invitation screen: the first time fetches the friends who do not play
    // (with the loading overlay); later the menu's friends view shows at once.
    void InviteFriends();
    // The log-in is complete: the menu scene.
    void EndLogin();

    // The app became active (at launch and on every return to the foreground): the back-end is told, if
    // there is one.
    void applicationDidBecomeActive();

    // The social type in force (eSOCIAL_TYPE); the game-server queue drops every message in guest play.
    int GetSocialType() const { return m_nSocialType; }
    // The back-end in use, or null.
    CSocialBase* GetSocialBase() const { return m_pSocial.get(); }
    // Requests waiting to be handed to the back-end, results waiting to be applied.
    std::size_t GetSendCount() const { return m_listSend.size(); }
    std::size_t GetRecvCount() const { return m_queueRecv.size(); }

    // Set by every log-in request to the type it asks for; it stays after a log-out until the next one.
    int m_nSocialType = eSOCIAL_TYPE_NONE;
    // Set by InviteFriends once the friend list has been asked for; the menu scene clears it on entry.
    bool m_bFriendsRequested = false;

private:
    struct stRoundEntry
    {
        int nKey = 0;
        const CSocialDelegate* pDelegate = nullptr;  // borrowed: compared only, never called through
    };

    void LogOutPlayer();
    void ApplyResult(const CSocialMessage& message);
    void OfferToListeners(CSocialMessage& message);

    std::unique_ptr<CSocialBase> m_pSocial;  // owned; null until the first log-in request
    // Counts back-ends made; the log-out result deletes the back-end only when it is the one that was
    // told to log out (the count it had then), not one a log-in request made since.
    std::uint64_t m_nSocialGeneration = 0;
    std::uint64_t m_nLogoutGeneration = 0;               // 0: no log-out waits for its result
    std::map<std::string, engine::Texture*> m_mapPhoto;  // retained: the guest placeholders, by file name
    std::map<int, std::unique_ptr<CSocialDelegate>> m_mapDelegate;      // owned, by key
    std::unique_ptr<CSocialUpdate> m_pUpdate;                           // owned
    std::deque<std::unique_ptr<CSocialMessage>> m_listSend;             // owned; game thread, oldest first
    engine::HandoffQueue<std::unique_ptr<CSocialMessage>> m_queueRecv;  // owned; from any thread
    int m_nGuestPhotoNumber = -1;                                       // 1 to 5 once drawn

    // The round of listeners in progress: who was registered when it began, and the listeners removed
    // during it, deleted when it ends. Reserved, so a round allocates nothing in steady play.
    bool m_bInRound = false;
    std::vector<stRoundEntry> m_vecRound;
    std::vector<std::unique_ptr<CSocialDelegate>> m_vecRemoved;  // owned
};
