#include "Services/CFriendDBIDServerRecvData.h"

#include "Framework/CSingleton.h"
#include "Services/CServerMessage.h"
#include "Services/CUserDataManager.h"

namespace {

// A std::string: assigning the bare literal to a string trips a false -Wrestrict warning of GCC 12.
const std::string kNoServerId = "0";

}  // namespace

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
            // An empty item is no server id; two friends with the empty id would share one record.
            info->strDBID = serverIds[i].empty() ? kNoServerId : serverIds[i];
        }
    }
    if (chunk->m_nState == CServerMessage::STATE_LAST_CHUNK) {
        user->UpdateUserPlayFriendData();
        user->SaveUserFriendData();
    }
}
