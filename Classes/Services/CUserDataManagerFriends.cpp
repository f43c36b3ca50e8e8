// Friends, their cool-down times and files, and the ranking of the player record.
#include <algorithm>
#include <iterator>

#include "Framework/CGameFile.h"
#include "Services/CUserDataManager.h"
#include "Services/UserDataFileFields.h"

namespace {

constexpr int kScrambledRead = 1;
constexpr int kScrambledWrite = 2;

// Appended to the save name, so each save name has its own pair of friend files. A changed suffix
// would leave the files players already have unread.
constexpr const char* kFriendsSuffix = ".f";
constexpr const char* kInvitedFriendsSuffix = ".if";

// A std::string: assigning the bare literal to a string trips a false -Wrestrict warning of GCC 12.
const std::string kNoServerId = "0";

}  // namespace

// Compares social ids with a linear scan. A second call with the same id is dropped whole, so a
// newer name or score in it does not reach the stored record.
void CUserDataManager::AddFriendInfo(const stUserInfo& info)
{
    const bool listed = std::any_of(m_listFriend.begin(), m_listFriend.end(),
                                    [&info](const auto& other) { return other->strFBID == info.strFBID; });
    if (!listed) {
        m_listFriend.push_back(std::make_unique<stUserInfo>(info));
    }
}

void CUserDataManager::AddPlayFriendInfo(const stUserInfo& info)
{
    // The emplace is both test and insert. A known id returns before anything changes, so the
    // friend keeps his server id and rank and gets no second entry in the rank list.
    const auto [it, added] = m_mapPlayFriend.try_emplace(info.strFBID, info);
    if (!added) {
        return;
    }
    stUserInfo& copy = it->second;
    // The server id and rank that came with the info are not used. The friend counts as having no
    // server id until the stored friend infos or a later server answer give him one.
    copy.strDBID = kNoServerId;
    copy.nRank = 0;
    // Points at the map's own copy, not at the caller's info, which may be gone after the call.
    m_listRank.push_back(&copy);
    // A friend seen for the first time gets a blank friend info here, so the next
    // SaveUserFriendData writes a row for him. For an existing entry the stored server id goes to
    // the play record.
    const auto [stored, created] = m_mapFriendInfo.try_emplace(info.strFBID);
    if (!created) {
        copy.strDBID = stored->second.strDBID;
    }
}

CUserDataManager::stUserInfo* CUserDataManager::GetPlayFriendInfoAtFBID(const std::string& socialId)
{
    const auto found = m_mapPlayFriend.find(socialId);
    return found != m_mapPlayFriend.end() ? &found->second : nullptr;
}

CUserDataManager::stUserInfo* CUserDataManager::GetPlayFriendInfoAtDBID(const std::string& serverId)
{
    // The map is keyed by social id, so a server id needs a scan. Several friends can hold "0" at
    // once; asking for that finds the first of them in social-id order.
    for (auto& [socialId, info] : m_mapPlayFriend) {
        if (info.strDBID == serverId) {
            return &info;
        }
    }
    return nullptr;
}

CUserDataManager::stUserInfo* CUserDataManager::GetPlayFriendInfoAtIndex(const int n)
{
    if (n < 0 || static_cast<std::size_t>(n) >= m_mapPlayFriend.size()) {
        return nullptr;
    }
    // The position follows the map's order by social id, not the ranking, and is reached by
    // walking n nodes. Adding or deleting a friend can shift the positions after him, so an index
    // should not be kept across such a change.
    return &std::next(m_mapPlayFriend.begin(), n)->second;
}

CUserDataManager::stUserInfo* CUserDataManager::GetFriendInfoAtIndex(const int n)
{
    if (n < 0 || static_cast<std::size_t>(n) >= m_listFriend.size()) {
        return nullptr;
    }
    return m_listFriend[static_cast<std::size_t>(n)].get();
}

CUserDataManager::stUserInfo* CUserDataManager::GetRankUserAtIndex(const int n)
{
    if (n < 0 || static_cast<std::size_t>(n) >= m_listRank.size()) {
        return nullptr;
    }
    return m_listRank[static_cast<std::size_t>(n)];
}

void CUserDataManager::UpdateUserPlayFriendData()
{
    // The rank list is cleaned by the same test that deletes the records, before they go, so it never
    // keeps a pointer to a deleted friend.
    std::erase_if(m_listRank, [](const stUserInfo* const info) { return info->strDBID == kNoServerId; });
    // The friend infos are left alone: a deleted friend keeps his request times, and the save
    // below still writes his row, now with server id "0".
    std::erase_if(m_mapPlayFriend, [](const auto& entry) { return entry.second.strDBID == kNoServerId; });
    SaveUserFriendData();
}

void CUserDataManager::ResetFriendScore()
{
    // Only the week values go back to -1; the all-time bests stay. Ranks and the order of the rank
    // list are stale until the next UpdateRank.
    for (auto& [socialId, info] : m_mapPlayFriend) {
        info.nTotal = -1;
        info.nItemWeekBestScore = -1;
        info.nBombWeekBestScore = -1;
    }
}

void CUserDataManager::ResetFriendInfo()
{
    // Done before the play friends are cleared, because the old list points into that map. The own
    // record is put back as the single entry, so a ranking without friends still shows the player.
    m_listRank.assign(1, &m_MyInfo);
    m_mapPlayFriend.clear();
    m_listFriend.clear();
    m_mapFriendInfo.clear();
}

void CUserDataManager::SetInviteFriendCheckTime(const std::string& socialId, const std::int64_t time)
{
    // A repeated invitation overwrites the earlier time. The whole list is then rewritten; with an
    // empty save name the time lives in memory only.
    m_mapInvitedFriend[socialId] = time;
    SaveInvitedFriendData();
}

std::int64_t CUserDataManager::GetInviteFriendCheckTime(const std::string& socialId) const
{
    const auto found = m_mapInvitedFriend.find(socialId);
    // An id never invited gives 0, the start of 1970, so a cool-down measured from it has long run
    // out.
    return found != m_mapInvitedFriend.end() ? found->second : 0;
}

void CUserDataManager::SetFirendGiftRequestCheckTime(const std::string& socialId, const std::int64_t time)
{
    const auto [entry, created] = m_mapFriendInfo.try_emplace(socialId);
    // Only a new entry takes the server id from the play friend, or "0" when the id is not among
    // them. An existing entry keeps its id, and its other time is not touched.
    if (created) {
        const stUserInfo* const playFriend = GetPlayFriendInfoAtFBID(socialId);
        entry->second.strDBID = playFriend != nullptr ? playFriend->strDBID : kNoServerId;
    }
    entry->second.nGiftRequestCheckTime = time;
    SaveUserFriendData();
}

void CUserDataManager::SetFirendRequestCheckTime(const std::string& socialId, const std::int64_t time)
{
    // Same scheme as SetFirendGiftRequestCheckTime. The two times share one entry per friend, so
    // setting one leaves the other as it was.
    const auto [entry, created] = m_mapFriendInfo.try_emplace(socialId);
    if (created) {
        const stUserInfo* const playFriend = GetPlayFriendInfoAtFBID(socialId);
        entry->second.strDBID = playFriend != nullptr ? playFriend->strDBID : kNoServerId;
    }
    entry->second.nRequestCheckTime = time;
    SaveUserFriendData();
}

std::int64_t CUserDataManager::GetFirendGiftRequestCheckTime(const std::string& socialId) const
{
    const auto found = m_mapFriendInfo.find(socialId);
    return found != m_mapFriendInfo.end() ? found->second.nGiftRequestCheckTime : 0;
}

void CUserDataManager::LoadUserFriendData()
{
    if (m_strSaveName.empty()) {
        return;
    }
    CGameFile file(m_strSaveName + kFriendsSuffix, kScrambledRead, true);
    const int count = file.GetArraySize("Friends");
    for (int index = 0; index < count; ++index) {
        // A row that is not an object, or that has no social id, is skipped by itself; the rows
        // after it are still read. cJSON_IsObject also answers false for a null row.
        const cJSON* const row = file.GetJsonArrayObj("Friends", index, false);
        std::string socialId;
        file.GetArrayString("Friends", index, "FBID", socialId);
        if (!cJSON_IsObject(row) || socialId.empty()) {
            continue;
        }
        // The file is merged into the map: a listed id is updated in place and ids missing from
        // the file stay. Loading for another player therefore needs ResetFriendInfo first.
        stFriendInfo& entry = m_mapFriendInfo[socialId];
        std::string serverId;
        file.GetArrayString("Friends", index, "DBID", serverId);
        entry.strDBID = serverId.empty() ? kNoServerId : serverId;
        UserDataFileFields::ReadInt64(row, "RequestCheckTime", entry.nRequestCheckTime);
        UserDataFileFields::ReadInt64(row, "GiftRequestCheckTime", entry.nGiftRequestCheckTime);
        stUserInfo* const playFriend = GetPlayFriendInfoAtFBID(socialId);
        // Loading and adding friends work in either order. Friends already present get their
        // server id here; those added later pick it up from the friend infos in AddPlayFriendInfo.
        if (playFriend != nullptr) {
            playFriend->strDBID = entry.strDBID;
        }
    }
}

void CUserDataManager::SaveUserFriendData()
{
    if (m_strSaveName.empty()) {
        return;
    }
    CGameFile file(m_strSaveName + kFriendsSuffix, kScrambledWrite, true);
    file.CreateArrayObj("root", "Friends");
    int row = 0;
    for (const auto& [socialId, entry] : m_mapFriendInfo) {
        const stUserInfo* const playFriend = GetPlayFriendInfoAtFBID(socialId);
        // The server id is taken from the live play record, which holds the current answer, and
        // not from the friend info. Someone who is no play friend at this moment is written with
        // "0".
        const std::string& serverId = playFriend != nullptr ? playFriend->strDBID : kNoServerId;
        file.AddStringToArray("Friends", row, "FBID", socialId.c_str());
        file.AddStringToArray("Friends", row, "DBID", serverId.c_str());
        // JSON numbers are doubles. Whole seconds are exact in a double up to 2 to the power of
        // 53, far beyond any real time.
        file.AddNumberToArray("Friends", row, "RequestCheckTime",
                              static_cast<double>(entry.nRequestCheckTime));
        file.AddNumberToArray("Friends", row, "GiftRequestCheckTime",
                              static_cast<double>(entry.nGiftRequestCheckTime));
        // Raised after all four fields, since the shared row number is what joins them into one
        // object.
        ++row;
    }
}

void CUserDataManager::LoadInvitedFriendData()
{
    if (m_strSaveName.empty()) {
        return;
    }
    CGameFile file(m_strSaveName + kInvitedFriendsSuffix, kScrambledRead, true);
    // Ids and times lie in two parallel arrays and belong together by position. An empty id is
    // skipped without shifting the index, so the ids after it still meet their own times.
    const int idCount = file.GetArraySize("InvitedFriends");
    const int timeCount = file.GetArraySize("InvitedFriendsTime");
    for (int index = 0; index < idCount; ++index) {
        std::string socialId;
        file.GetArrayString("InvitedFriends", index, socialId);
        if (socialId.empty()) {
            continue;
        }
        // When the time array is shorter than the id array, a new id gets 0 and an id already in
        // the map keeps its time.
        const auto [entry, created] = m_mapInvitedFriend.try_emplace(socialId, 0);
        // Each time belongs to the id at its own position, whatever the map held before.
        if (index < timeCount) {
            UserDataFileFields::ReadArrayInt64(file.GetJsonArrayObj("InvitedFriendsTime", index, false),
                                               entry->second);
        }
    }
}

void CUserDataManager::SaveInvitedFriendData()
{
    if (m_strSaveName.empty()) {
        return;
    }
    CGameFile file(m_strSaveName + kInvitedFriendsSuffix, kScrambledWrite, true);
    file.CreateArrayObj("root", "InvitedFriends");
    file.CreateArrayObj("root", "InvitedFriendsTime");
    // Both arrays are filled in the same pass, which keeps equal positions together for
    // LoadInvitedFriendData.
    for (const auto& [socialId, time] : m_mapInvitedFriend) {
        file.AddStringToArray("InvitedFriends", socialId.c_str());
        file.AddNumberToArray("InvitedFriendsTime", static_cast<double>(time));
    }
}

// The three comparisons use a strict "greater", as the sort requires; "greater or equal" would
// break its ordering rule. A value of -1, meaning none, sorts behind a real score of 0.
bool CUserDataManager::TotalRankSort(const stUserInfo* const first, const stUserInfo* const second)
{
    return first->nTotal > second->nTotal;
}

bool CUserDataManager::ItemRankSort(const stUserInfo* const first, const stUserInfo* const second)
{
    return first->nItemWeekBestScore > second->nItemWeekBestScore;
}

bool CUserDataManager::BombRankSort(const stUserInfo* const first, const stUserInfo* const second)
{
    return first->nBombWeekBestScore > second->nBombWeekBestScore;
}

void CUserDataManager::UpdateRank(const eRANK_SORT sort)
{
    // The member pointer names the value that compare sorts by. The two must be chosen together,
    // because the rank loop detects ties by comparing neighbours in this field.
    int stUserInfo::*field = nullptr;
    bool (*compare)(const stUserInfo*, const stUserInfo*) = nullptr;
    switch (sort) {
        case eRANK_SORT_TOTAL:
            field = &stUserInfo::nTotal;
            compare = &TotalRankSort;
            break;
        case eRANK_SORT_ITEM:
            field = &stUserInfo::nItemWeekBestScore;
            compare = &ItemRankSort;
            break;
        case eRANK_SORT_BOMB:
            field = &stUserInfo::nBombWeekBestScore;
            compare = &BombRankSort;
            break;
    }
    // Still null only when the switch matched no sort kind.
    if (field == nullptr) {
        for (stUserInfo* const info : m_listRank) {
            info->nRank = 1;
        }
        return;
    }
    // Stable, so equal values keep their order from one ranking to the next.
    std::stable_sort(m_listRank.begin(), m_listRank.end(), compare);
    int rank = 0;
    const stUserInfo* previous = nullptr;
    for (stUserInfo* const info : m_listRank) {
        // The rank rises only when the value differs from the entry before, and the first entry
        // always starts rank 1. Totals of 900, 700, 700 and -1 get ranks 1, 2, 2 and 3.
        if (previous == nullptr || info->*field != previous->*field) {
            ++rank;
        }
        info->nRank = rank;
        previous = info;
    }
}
