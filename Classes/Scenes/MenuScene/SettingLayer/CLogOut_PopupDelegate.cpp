/*
 * Marks the menu scene as waiting and raises the overlay before the log-out request is sent, so
 * both are in place even if the answer comes at once.
 */
#include "Scenes/MenuScene/SettingLayer/CLogOut_PopupDelegate.h"

#include "Framework/CSceneManager.h"
#include "Framework/CSingleton.h"
#include "Scenes/MenuScene/CMenuScene.h"
#include "Services/CAnalyticsManager.h"
#include "Services/CSocialManager.h"
#include "Services/CSocialMessage.h"

namespace {

constexpr int kLogOutEventCategory = 12;
constexpr int kLoadingText = 26;

}  // namespace

void CLogOut_PopupDelegate::OK()
{
    CSingleton<CAnalyticsManager>::GetSingleton()->TrackEvent(kLogOutEventCategory, 1, 0, 0);
    CSceneManager* const scenes = CSingleton<CSceneManager>::GetSingleton();
    // The cast gives null when another scene is current; the mark is then skipped, but the overlay
    // and the request still follow.
    if (auto* const menu = dynamic_cast<CMenuScene*>(scenes->m_pCurScene)) {
        menu->m_bLogOutPending = true;
    }
    scenes->ShowLoading(kLoadingText);
    CSingleton<CSocialManager>::GetSingleton()->SendSocialMessage(new CSocialMessage(eSOCIAL_MESSAGE_LOGOUT));
}
