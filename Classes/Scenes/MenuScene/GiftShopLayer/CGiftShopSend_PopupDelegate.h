#pragma once

#include <string>

#include "Engine/base/RefCounted.h"
#include "Framework/CPopupCBLayer.h"

class CGiftShopCBLayer;

// The answer to the send question: OK locks the gift shop under the overlay and sends the app request to
// the friend, when the shop starts the send; Cancel drops the waiting listener and unlocks the shop, the
// picks kept.
class CGiftShopSend_PopupDelegate : public CPopupDelegate
{
public:
    CGiftShopSend_PopupDelegate(std::string socialId, CGiftShopCBLayer* layer);

    void OK() override;
    void Cancel() override;

private:
    std::string m_strFriendFBID;
    // Weak: the popup layer, and this answer with it, may outlive the shop at a scene change.
    engine::WeakHandle<CGiftShopCBLayer> m_layer;
};
