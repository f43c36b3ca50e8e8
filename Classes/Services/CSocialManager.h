#pragma once

#include <memory>

#include "Services/CSocialBase.h"

class CSocialManager;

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

// The hub between the game and its social back-end. It exists first of all at launch, so its pump is the
// first per-frame callback of every frame.
class CSocialManager
{
public:
    // No back-end yet; creates and registers the pump.
    CSocialManager();
    virtual ~CSocialManager();
    CSocialManager(const CSocialManager&) = delete;
    CSocialManager& operator=(const CSocialManager&) = delete;

    // The app became active (at launch and on every return to the foreground): the back-end is told, if
    // there is one.
    void applicationDidBecomeActive();

    // The per-frame pump.
    void Update(float dt);

    // The social type in force (eSOCIAL_TYPE); the game-server queue drops every message in guest play.
    int GetSocialType() const { return m_nSocialType; }

    // Set by every log-in request to the type it asks for; it stays after a log-out until the next one.
    int m_nSocialType = eSOCIAL_TYPE_NONE;

private:
    std::unique_ptr<CSocialBase> m_pSocial;    // owned; null until the first log-in request
    std::unique_ptr<CSocialUpdate> m_pUpdate;  // owned
};
