#pragma once

#include <memory>

#include "Services/CSocialBase.h"

class CSocialManager;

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

private:
    std::unique_ptr<CSocialBase> m_pSocial;    // owned; null until the first log-in request
    std::unique_ptr<CSocialUpdate> m_pUpdate;  // owned
};
