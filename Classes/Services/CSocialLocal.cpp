/*
 * Answers guest requests without a network: results go into the hub's receive queue, scene changes
 * straight to the scene manager. The hub calls it from its frame update, so a queued answer
 * reaches the listeners in a later frame.
 */
#include "Services/CSocialLocal.h"

#include "Framework/CSceneManager.h"
#include "Framework/CSingleton.h"
#include "Services/CSocialDefalutMessage.h"
#include "Services/CSocialManager.h"

CSocialLocal::~CSocialLocal() = default;

void CSocialLocal::SocialMessage(CSocialMessage* const message)
{
    if (message == nullptr) {
        return;
    }
    CSocialManager* const social = CSingleton<CSocialManager>::GetSingleton();
    switch (message->m_nType) {
        case eSOCIAL_MESSAGE_LOGIN:
            CSingleton<CSceneManager>::GetSingleton()->ChangeScene(CSceneManager::eSCENE_ID_MENU);
            break;
        case eSOCIAL_MESSAGE_LOGOUT:
            // This only queues the result; the hub drops this back-end when it takes the result
            // out, not during this call.
            social->RecvSocialMessage(new CSocialMessage(eSOCIAL_MESSAGE_LOGOUT));
            CSingleton<CSceneManager>::GetSingleton()->ChangeScene(CSceneManager::eSCENE_ID_LOGIN);
            break;
        case eSOCIAL_MESSAGE_ME:
            social->RecvSocialMessage(new CSocialDefalutMessage(eSOCIAL_MESSAGE_ME, "101010", "Player", 0));
            break;
        default:
            break;
    }
}

void CSocialLocal::HandleDidBecomeActive() {}

bool CSocialLocal::HandleOpenURL(const char* /*url*/)
{
    return true;
}
