#include "Scenes/MenuScene/CRequestFacebook_PopupDelegate.h"

#include "Framework/CSceneManager.h"
#include "Framework/CSingleton.h"
#include "Scenes/MenuScene/CMenuScene.h"
#include "Services/CUserDataManager.h"

void CRequestFacebook_PopupDelegate::OK()
{
    CSingleton<CUserDataManager>::GetSingleton()->m_nFacebookLogin = 1;
    CSceneManager* const scenes = CSingleton<CSceneManager>::GetSingleton();
    // From the menu the layers must close first (refunds), so the menu leaves through its own way out.
    if (auto* const menu = dynamic_cast<CMenuScene*>(scenes->m_pCurScene)) {
        menu->LeaveTo(CSceneManager::eSCENE_ID_LOGIN);
    } else {
        scenes->ChangeScene(CSceneManager::eSCENE_ID_LOGIN);
    }
}
