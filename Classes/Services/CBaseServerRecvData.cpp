#include "Services/CBaseServerRecvData.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "Framework/CSingleton.h"
#include "Services/CServerMessage.h"
#include "Services/CServerParser.h"
#include "Services/CTourManager.h"
#include "Services/CUserDataManager.h"

namespace {

// The week-best answer for a server id the server does not know.
constexpr int kUnknownServerId = -2;

// A std::string: assigning the bare literal to a string trips a false -Wrestrict warning of GCC 12.
const std::string kNoServerId = "0";

// Both modes' week bests, a negative one counted as 0; -1 when both are negative. Saturates at the top
// of int: the scores come from the server.
int WeekTotal(const int first, const int second)
{
    if (first < 0 && second < 0) {
        return -1;
    }
    const std::int64_t total = static_cast<std::int64_t>(std::max(first, 0)) + std::max(second, 0);
    return static_cast<int>(std::min<std::int64_t>(total, std::numeric_limits<int>::max()));
}

}  // namespace

const CFriend_Message* CBaseServerRecvData::MatchingFriendChunk(const CServerMessage* const message,
                                                                const CServerParser* const parser,
                                                                std::vector<std::string>& items)
{
    const auto* const chunk = dynamic_cast<const CFriend_Message*>(message);
    if (chunk == nullptr || parser == nullptr || parser->IsErrorReply()) {
        return nullptr;
    }
    items = parser->GetDataList(eSERVER_KEY_FR);
    const std::size_t ids = chunk->m_vecID.size();
    if (items.size() != ids || parser->GetDataListLength(eSERVER_KEY_FR) != ids) {
        return nullptr;
    }
    return chunk;
}

void CBaseServerRecvData::ApplyFriendWeekBests(const CServerMessage* const message,
                                               const CServerParser* const parser, const bool bomb)
{
    std::vector<std::string> scores;
    const CFriend_Message* const chunk = MatchingFriendChunk(message, parser, scores);
    if (chunk == nullptr) {
        return;
    }
    // Levels are not compared with the ids; but one shortened by "None" would shift every later level
    // onto the wrong friend, so then none is taken.
    std::vector<std::string> levels = parser->GetDataList(eSERVER_KEY_LV);
    if (levels.size() != parser->GetDataListLength(eSERVER_KEY_LV)) {
        levels.clear();
    }
    CUserDataManager* const user = CSingleton<CUserDataManager>::GetSingleton();
    for (std::size_t i = 0; i < chunk->m_vecID.size(); ++i) {
        CUserDataManager::stUserInfo* const info = user->GetPlayFriendInfoAtDBID(chunk->m_vecID[i]);
        if (info == nullptr) {
            continue;
        }
        const int score = CServerParser::ReadNumber(scores[i].c_str());
        if (score == kUnknownServerId) {
            info->strDBID = kNoServerId;
            continue;
        }
        int& weekBest = bomb ? info->nBombWeekBestScore : info->nItemWeekBestScore;
        const int otherWeekBest = bomb ? info->nItemWeekBestScore : info->nBombWeekBestScore;
        weekBest = score;
        info->nTotal = WeekTotal(score, otherWeekBest);
        if (i < levels.size()) {
            info->nLevel = CServerParser::ReadLevel(levels[i].c_str());
        }
    }
    if (chunk->m_nState == CServerMessage::STATE_LAST_CHUNK) {
        user->UpdateUserPlayFriendData();
        user->SaveUserFriendData();
    }
}

void CBaseServerRecvData::ApplyFriendPreviousWeek(const CServerMessage* const message,
                                                  const CServerParser* const parser, const int mode)
{
    std::vector<std::string> scores;
    const CFriend_Message* const chunk = MatchingFriendChunk(message, parser, scores);
    if (chunk == nullptr) {
        return;
    }
    CUserDataManager* const user = CSingleton<CUserDataManager>::GetSingleton();
    CTourManager* const tour = CSingleton<CTourManager>::GetSingleton();
    for (std::size_t i = 0; i < chunk->m_vecID.size(); ++i) {
        const CUserDataManager::stUserInfo* const info = user->GetPlayFriendInfoAtDBID(chunk->m_vecID[i]);
        if (info != nullptr) {
            tour->SetBestScoreInfo(info->strDBID, mode, CServerParser::ReadNumber(scores[i].c_str()));
        }
    }
    if (chunk->m_nState == CServerMessage::STATE_LAST_CHUNK) {
        tour->UpdateOrderBestScoreInfo();
    }
}
