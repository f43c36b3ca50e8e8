/*
 * Pays the player once the social hub reports that an invitation was sent. Errors and
 * cancellations end the wait as well, but SocialMessage returns early for them, so they bring
 * neither coins nor a stamp. The friend's id is fixed at construction, so the stamp goes to the
 * friend who was asked, whatever the list shows by then.
 */
#include "Scenes/MenuScene/Tables/CFriendInviteRequest_SocialDelegate.h"

#include "Framework/CSceneManager.h"
#include "Framework/CSingleton.h"
#include "Framework/CSoundManager.h"
#include "Framework/CTextManager.h"
#include "Framework/GameClock.h"
#include "Scenes/TopInfoLayer/CTopInfoCBLayer.h"
#include "Services/CAnalyticsManager.h"
#include "Services/CSocialMessage.h"
#include "Services/CUserDataManager.h"

namespace {

constexpr int kTextRewarded = 123;

}  // namespace

bool CFriendInviteRequest_SocialDelegate::EndsWait(const int kind) const
{
    return kind == eSOCIAL_MESSAGE_INVITE_FRIEND || kind == eSOCIAL_MESSAGE_ERROR ||
           kind == eSOCIAL_MESSAGE_CANCEL;
}

void CFriendInviteRequest_SocialDelegate::SocialMessage(CSocialMessage* const message)
{
    if (message == nullptr || message->m_nType != eSOCIAL_MESSAGE_INVITE_FRIEND) {
        return;
    }
    CUserDataManager* const user = CSingleton<CUserDataManager>::GetSingleton();
    // Taken before AddCoin changes the total, as the top bar needs the old amount and the change.
    // The bar gets what AddCoin reports, not the constant 1000.
    const int before = user->m_nCoin;
    const int added = user->AddCoin(kRewardCoins);
    if (CTopInfoCBLayer* const bar = CTopInfoCBLayer::OfCurrentScene()) {
        bar->UpdateCoinLabel(before, added);
    }
    user->SaveUserData();
    CSingleton<CSceneManager>::GetSingleton()->ShowPopup(
        CSceneManager::ePOPUP_TYPE_OK, CSingleton<CTextManager>::GetSingleton()->GetText(kTextRewarded));
    CSingleton<CSoundManager>::GetSingleton()->PlayEffect(CSoundManager::eSOUND_ID_GET_COIN);
    user->SetInviteFriendCheckTime(m_strSocialID, GetIntervalSecond());
    CSingleton<CAnalyticsManager>::GetSingleton()->TrackEvent(
        CAnalyticsManager::eANALYTICS_CATEGORY_FRIEND_INVITE, CAnalyticsManager::eANALYTICS_ACTION_SELECT, 0,
        0);
}
