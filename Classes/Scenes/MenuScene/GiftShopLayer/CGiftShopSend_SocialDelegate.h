#pragma once

#include <string>

#include "Engine/base/RefCounted.h"
#include "Services/CSocialDelegate.h"

class CGiftShopCBLayer;

// The gift send's one-shot listener (key 7). Once the shop's send is in flight it waits for the app
// request's result: sent (8) posts the gift to the game server; an error (12) or a cancel (13) ends the
// send as failed. Before that it hears nothing: a result that arrives while the question is still shown
// belongs to another request.
class CGiftShopSend_SocialDelegate : public CSocialDelegate
{
public:
    CGiftShopSend_SocialDelegate(std::string receiverServerId, int giftId, CGiftShopCBLayer* layer);

    void SocialMessage(CSocialMessage* message) override;
    bool EndsWait(int kind) const override;

private:
    bool IsWaiting() const;

    std::string m_strReceiverDBID;
    int m_nGiftID = 0;
    bool m_bAnswered = false;  // the result it waited for came: the hub may let it go
    // Weak: the shop removes this listener when it leaves, but the hub may still be delivering.
    engine::WeakHandle<CGiftShopCBLayer> m_layer;
};
