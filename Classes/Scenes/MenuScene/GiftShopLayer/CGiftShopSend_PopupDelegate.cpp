#include "Scenes/MenuScene/GiftShopLayer/CGiftShopSend_PopupDelegate.h"

#include <utility>

#include "Framework/CSingleton.h"
#include "Framework/CTextManager.h"
#include "Scenes/MenuScene/GiftShopLayer/CGiftShopCBLayer.h"
#include "Services/CSocialDefalutMessage.h"
#include "Services/CSocialManager.h"

namespace {

constexpr int kTextRequest = 76;

}  // namespace

CGiftShopSend_PopupDelegate::CGiftShopSend_PopupDelegate(std::string socialId, CGiftShopCBLayer* const layer)
    : m_strFriendFBID(std::move(socialId)), m_layer(layer)
{
}

void CGiftShopSend_PopupDelegate::OK()
{
    CGiftShopCBLayer* const layer = m_layer.get();
    // The request goes to the friend only for a send that started: one without picks would leave the
    // shop waiting for an answer no listener takes.
    if (layer == nullptr || !layer->BeginSend()) {
        return;
    }
    CSingleton<CSocialManager>::GetSingleton()->SendSocialMessage(
        new CSocialDefalutMessage(eSOCIAL_MESSAGE_INVITE_FRIEND, m_strFriendFBID,
                                  CSingleton<CTextManager>::GetSingleton()->GetText(kTextRequest)));
}

void CGiftShopSend_PopupDelegate::Cancel()
{
    CSingleton<CSocialManager>::GetSingleton()->RemoveSocialDelegate(eSOCIAL_DELEGATE_KEY_GIFTSHOP_SEND);
    if (CGiftShopCBLayer* const layer = m_layer.get()) {
        layer->SendComplete(false);
    }
}
