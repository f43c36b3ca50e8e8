#include "Services/CLoginServerRecvData.h"

#include "Framework/CConfigManager.h"
#include "Framework/CSingleton.h"
#include "Framework/CTextManager.h"
#include "Framework/GameLog.h"
#include "Services/CGiftManager.h"
#include "Services/CNewsManager.h"
#include "Services/CServerParser.h"
#include "Services/CTourManager.h"
#include "Services/CTutorialManager.h"
#include "Services/CUserDataManager.h"

void CLoginServerRecvData::RecvData(CServerMessage* /*message*/, const CServerParser* const parser)
{
    if (parser == nullptr) {
        return;
    }
    CUserDataManager* const user = CSingleton<CUserDataManager>::GetSingleton();
    CTourManager* const tour = CSingleton<CTourManager>::GetSingleton();
    CUserDataManager::stUserInfo& own = user->m_MyInfo;

    // An error reply keeps its one pair under a key of its own text, which may even read as a key of
    // ours ("id&error"); none of it is player data.
    const auto value = [parser](const int key) -> const char* {
        return parser->IsErrorReply() ? nullptr : parser->GetData(key);
    };

    if (const char* const serverId = value(eSERVER_KEY_ID); serverId != nullptr && own.strDBID != serverId) {
        if (own.strFBID.empty()) {
            // Without a social id there is no save name to switch to; an empty one would hand the
            // guest's data to nobody and lose it. Only the id is taken.
            GameLog("log-in reply with a new server id while the own social id is unknown");
        } else {
            user->SetSaveNameFromSocialId(own.strFBID);
            user->SaveUserFile();
            CSingleton<CConfigManager>::GetSingleton()->Save();
            user->LoadUserData();
        }
        own.strDBID = serverId;
        CSingleton<CNewsManager>::GetSingleton()->Load();
    }
    if (const char* const left = value(eSERVER_KEY_LEFT_TT)) {
        tour->SetTourLeftTime(CServerParser::ReadNumber(left));
    }
    if (const char* const ended = value(eSERVER_KEY_END_T)) {
        tour->m_bTourEnd = CServerParser::ReadNumber(ended) != 0;
    }
    if (const char* const previous = value(eSERVER_KEY_PRE_BS)) {
        tour->SetBestScoreInfo(own.strDBID, CTourManager::eSCORE_KIND_ITEM,
                               CServerParser::ReadNumber(previous));
    }
    if (const char* const gifts = value(eSERVER_KEY_GFC)) {
        CSingleton<CGiftManager>::GetSingleton()->m_nGiftCount = CServerParser::ReadCount(gifts);
    }
    if (tour->m_bTourEnd) {
        user->ResetMyUserBestScores();
    } else {
        if (const char* const blitz = value(eSERVER_KEY_BS)) {
            user->SetMyUserItemBestScore(CServerParser::ReadNumber(blitz));
        }
        if (const char* const bomb = value(eSERVER_KEY_BB)) {
            user->SetMyUserBombBestScore(CServerParser::ReadNumber(bomb));
        }
    }
    user->SaveUserData();
    user->LoadUserFriendData();
    user->LoadInvitedFriendData();
    CSingleton<CTutorialManager>::GetSingleton()->Load();

    const bool korean = CSingleton<CTextManager>::GetSingleton()->m_bKorean;
    if (const char* const version = value(korean ? eSERVER_KEY_NVERK : eSERVER_KEY_NVERE)) {
        CSingleton<CNewsManager>::GetSingleton()->SetNewsVersion(CServerParser::ReadNumber(version));
    }
}
