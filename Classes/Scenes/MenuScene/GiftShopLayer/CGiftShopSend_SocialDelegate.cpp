/*
 * Turns the result of the app request into a posted gift or a failed send. A message must first
 * pass IsWaiting, which needs a living shop with a send in flight. An accepted result sets
 * m_bAnswered, and EndsWait reads that flag afterwards to release the listener.
 */
#include "Scenes/MenuScene/GiftShopLayer/CGiftShopSend_SocialDelegate.h"

#include <utility>

#include "Framework/CSingleton.h"
#include "Scenes/MenuScene/GiftShopLayer/CGiftShopCBLayer.h"
#include "Services/CGiftManager.h"
#include "Services/CSocialMessage.h"

CGiftShopSend_SocialDelegate::CGiftShopSend_SocialDelegate(std::string receiverServerId, const int giftId,
                                                           CGiftShopCBLayer* const layer)
    : CSocialDelegate(true), m_strReceiverDBID(std::move(receiverServerId)), m_nGiftID(giftId), m_layer(layer)
{
}

bool CGiftShopSend_SocialDelegate::IsWaiting() const
{
    const CGiftShopCBLayer* const layer = m_layer.get();
    return layer != nullptr && layer->IsSending();
}

bool CGiftShopSend_SocialDelegate::EndsWait(const int /*kind*/) const
{
    // Asked after the round: the send may have ended inside SocialMessage. With the shop gone, any
    // result lets it go.
    return m_bAnswered || m_layer.get() == nullptr;
}

void CGiftShopSend_SocialDelegate::SocialMessage(CSocialMessage* const message)
{
    if (message == nullptr || !IsWaiting()) {
        return;
    }
    CGiftShopCBLayer* const layer = m_layer.get();
    switch (message->m_nType) {
        case eSOCIAL_MESSAGE_INVITE_FRIEND:
            CSingleton<CGiftManager>::GetSingleton()->SendGift(m_strReceiverDBID, std::string(), m_nGiftID);
            m_bAnswered = true;
            layer->SetGiftPosted();
            break;
        case eSOCIAL_MESSAGE_ERROR:
        case eSOCIAL_MESSAGE_CANCEL:
            // Kept in a flag of its own because SendComplete ends the send, after which IsWaiting
            // can no longer tell an answered listener from one still to be answered.
            m_bAnswered = true;
            layer->SendComplete(false);
            break;
        default:
            break;
    }
}
