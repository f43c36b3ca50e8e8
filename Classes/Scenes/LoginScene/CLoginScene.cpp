#include "Scenes/LoginScene/CLoginScene.h"

#include "Engine/scenefile/NodeLoaderLibrary.h"
#include "Framework/CSingleton.h"
#include "Framework/CTextManager.h"
#include "Services/CUserDataManager.h"

void CLoginScene::onEnterImpl()
{
    CreateNode(engine::NodeLoaderLibrary::createWithDefaults(), "Login.ccbi", 0, eLAYER_TAG_LOGIN, false);
    const bool askConsent = !CSingleton<CUserDataManager>::GetSingleton()->m_bAgreePrivacy &&
                            CSingleton<CTextManager>::GetSingleton()->m_bKorean;
    ViewLayerImpl(askConsent ? eVIEW_ID_PRIVACY : eVIEW_ID_LOGIN);
}

void CLoginScene::ViewLayerImpl(const int viewId)
{
    SetLayerEnable(eLAYER_TAG_LOGIN, false);
    SetLayerEnable(eLAYER_TAG_PRIVACY, false);
    switch (viewId) {
        case eVIEW_ID_LOGIN:
            SetLayerEnable(eLAYER_TAG_LOGIN, true);
            break;
        case eVIEW_ID_PRIVACY:
            if (GetLayer(eLAYER_TAG_PRIVACY) == nullptr) {
                CreateNode(engine::NodeLoaderLibrary::createWithDefaults(), "info_protection.ccbi", 0,
                           eLAYER_TAG_PRIVACY, false);
            }
            SetLayerEnable(eLAYER_TAG_PRIVACY, true);
            break;
        default:
            break;
    }
}
