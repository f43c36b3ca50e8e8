#pragma once

#include "Services/CSocialBase.h"

// The social-network back-end: each request becomes a call of a static method of the Java activity
// class, and the Java side answers later, from its own threads, through the GameFacebook natives
// (NativeEntryPoints.h). The friends' photos are PNG files the Java side stores in the writable
// directory under the social id.
//
//   request                         Java method (static void)
//   1 log-in                        facebookLogin()
//   2 log-out                       facebookLogout()
//   3 own profile                   facebookGraphMe()
//   5 friends who do not play       facebookFriendsNotUsing()
//   7 friends who play              facebookFriendsUsing()
//   8 invitation                    facebookRequestFriend(friend id, text)
//   9 own feed post                 facebookFeed(title, description, caption, link, picture)
//   10 post on a friend's feed      facebookFeedFriend(friend id, title, description, caption, link, picture)
// Other kinds call nothing.
//
// A call that cannot be made (the method is missing, or the arguments do not fit it) is logged and
// answered at once, so no screen waits for an answer that never comes: a log-out with a log-out result,
// every other request with an error result.
class CSocialFacebook : public CSocialBase
{
public:
    CSocialFacebook() = default;
    ~CSocialFacebook() override;

    void SocialMessage(CSocialMessage* message) override;
    void HandleDidBecomeActive() override;
    // Nothing in the game opens addresses through the back-end.
    bool HandleOpenURL(const char* url) override;
    // A new texture of the friend's photo file on every call (autoreleased; the sprite that shows it
    // keeps it). The id is used as a file name only when it is a safe save name of its own; any other id,
    // and a missing or unreadable file, give a texture without an image.
    engine::Texture* GetTexture(const char* socialId) override;
};
