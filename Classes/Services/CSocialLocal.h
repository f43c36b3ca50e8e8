#pragma once

#include "Services/CSocialBase.h"

// The guest back-end: answers the few requests of guest play itself, with no network.
//   log-in     the menu scene at once; no result follows
//   log-out    a log-out result, then the log-in scene
//   profile    the guest's own profile: id "101010", name "Player"
// Every other request is left unanswered.
class CSocialLocal : public CSocialBase
{
public:
    CSocialLocal() = default;
    ~CSocialLocal() override;

    void SocialMessage(CSocialMessage* message) override;
    void HandleDidBecomeActive() override;
    bool HandleOpenURL(const char* url) override;
};
