#include "Services/CFriendDBIDServerRecvData.h"

#include "Framework/CSingleton.h"
#include "Services/CServerMessage.h"
#include "Services/CUserDataManager.h"

void CFriendDBIDServerRecvData::RecvData(CServerMessage* const message, const CServerParser* const parser)
{
    std::vector<std::string> serverIds;
    const CFriend_Message* const chunk = MatchingFriendChunk(message, parser, serverIds);
    if (chunk == nullptr) {
        return;
    }
    CUserDataManager* const user = CSingleton<CUserDataManager>::GetSingleton();
    for (std::size_t i = 0; i < chunk->m_vecID.size(); ++i) {
        if (CUserDataManager::stUserInfo* const info = user->GetPlayFriendInfoAtFBID(chunk->m_vecID[i])) {
            info->strDBID = serverIds[i];
        }
    }
    if (chunk->m_nState == CServerMessage::STATE_LAST_CHUNK) {
        user->UpdateUserPlayFriendData();
        user->SaveUserFriendData();
    }
}
