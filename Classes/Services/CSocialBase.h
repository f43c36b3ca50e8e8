#pragma once

class CSocialMessage;

namespace engine {
class Texture;
}

// A social back-end behind the social hub: the social network reached through the Java side, or the
// guest back-end that answers guest play itself. The hub owns the one in use.
class CSocialBase
{
public:
    CSocialBase() = default;
    virtual ~CSocialBase() = default;
    CSocialBase(const CSocialBase&) = delete;
    CSocialBase& operator=(const CSocialBase&) = delete;

    // Handles one request; the hub keeps ownership of the message and deletes it afterwards.
    virtual void SocialMessage(CSocialMessage* message) = 0;
    // The app came back to the foreground. Nothing to do unless a back-end needs it.
    virtual void HandleDidBecomeActive();
    virtual bool HandleOpenURL(const char* url);
    // A friend's photo; none unless the back-end has photos.
    virtual engine::Texture* GetTexture(const char* socialId);
};
