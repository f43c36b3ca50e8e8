#include "Scenes/MenuScene/Tables/CFriendInvite_PopupDelegate.h"

#include "Framework/CSingleton.h"
#include "Framework/CTextManager.h"
#include "Scenes/MenuScene/Tables/CFriendInviteRequest_SocialDelegate.h"
#include "Services/CSocialDefalutMessage.h"
#include "Services/CSocialManager.h"

namespace {

constexpr int kTextRequest = 31;

}  // namespace

void CFriendInvite_PopupDelegate::OK()
{
    CSocialManager* const hub = CSingleton<CSocialManager>::GetSingleton();
    // A request left unanswered would otherwise keep the key, and its reward and stamp would go to the
    // friend asked now (the hub keeps the older listener of a key).
    hub->RemoveSocialDelegate(eSOCIAL_DELEGATE_KEY_FRIEND_INVITE_REQUEST);
    hub->AddSocialDelegate(eSOCIAL_DELEGATE_KEY_FRIEND_INVITE_REQUEST,
                           new CFriendInviteRequest_SocialDelegate(m_strSocialID));
    hub->SendSocialMessage(
        new CSocialDefalutMessage(eSOCIAL_MESSAGE_INVITE_FRIEND, m_strSocialID,
                                  CSingleton<CTextManager>::GetSingleton()->GetText(kTextRequest), 0));
}
