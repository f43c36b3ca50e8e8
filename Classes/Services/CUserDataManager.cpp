#include "Services/CUserDataManager.h"

#include <cjson/cJSON.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "Framework/CGameBinaryFile.h"
#include "Framework/CGameFile.h"
#include "Framework/CSingleton.h"
#include "Framework/GameLog.h"
#include "Services/CAnalyticsManager.h"
#include "Services/UserDataFileFields.h"

namespace {

constexpr int kScrambledRead = 1;
constexpr int kScrambledWrite = 2;

constexpr const char* kUserFileName = "user";
constexpr const char* kRecordSuffix = ".u2";
constexpr const char* kStarSuffix = "i";

// std::strings: assigning a bare literal to a string trips a false -Wrestrict warning of GCC 12.
const std::string kNoServerId = "0";
const std::string kNoPlayItem = "none";

// A record file of at most this many bytes holds no player worth keeping (an empty document and the like).
constexpr unsigned int kLongestEmptyRecordBytes = 10;

// The analytics event of a guest's data taken over by a log-in: category "from guest play to the log-in",
// action "choose".
constexpr int kAnalyticsCategoryGuestToLogin = 11;
constexpr int kAnalyticsActionChoose = 1;

// What a record file of the writable folder holds, as the take-over needs to know it.
enum class eRecordState
{
    eABSENT_OR_EMPTY,  // no file, or at most kLongestEmptyRecordBytes bytes
    eUNREADABLE,       // it exists but cannot be read: it may hold an account
    eHOLDS_DATA,
};

eRecordState StateOfRecord(const std::string& name)
{
    CGameBinaryFile file(name, true, true);
    if (file.GetReadResult() == eStorageRead::eUNREADABLE) {
        return eRecordState::eUNREADABLE;
    }
    unsigned char bytes[kLongestEmptyRecordBytes + 1] = {};
    return file.Read(bytes, sizeof(bytes), 1) ? eRecordState::eHOLDS_DATA : eRecordState::eABSENT_OR_EMPTY;
}

bool RawFileIsLongerThanEmpty(const std::string& name)
{
    return StateOfRecord(name) == eRecordState::eHOLDS_DATA;
}

// Whether a safe id has the form GetSaveNameOfSocialId gives a mapped id: '-' and 16 lower-case hex digits
// at the end.
bool HasFormOfMappedName(const std::string& id)
{
    constexpr std::size_t kHashDigits = 16;
    if (id.size() < kHashDigits + 1 || id[id.size() - kHashDigits - 1] != '-') {
        return false;
    }
    return std::all_of(id.end() - kHashDigits, id.end(),
                       [](const char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// Moves `value` into [low, high] and logs the change.
void ClampLoaded(int& value, const int low, const int high, const char* const what)
{
    const int clamped = std::clamp(value, low, high);
    if (clamped != value) {
        GameLog("player record: %s %d out of range, taken as %d", what, value, clamped);
        value = clamped;
    }
}

// A storage file rewritten with no content.
void EmptyStorageFile(const std::string& name)
{
    const CGameFile file(name, kScrambledWrite, true);
}

bool IsSafeSaveNameByte(const unsigned char byte)
{
    return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') ||
           byte == '_' || byte == '-' || byte == '.';
}

bool IsSafeSaveName(const std::string& name)
{
    if (name.size() > static_cast<std::size_t>(CUserDataManager::MAX_SAVE_NAME_BYTES) ||
        (!name.empty() && name.front() == '.')) {
        return false;
    }
    for (const char c : name) {
        if (!IsSafeSaveNameByte(static_cast<unsigned char>(c))) {
            return false;
        }
    }
    return true;
}

// 64-bit FNV-1a: fixed by its definition, so every run and build maps an id to the same name.
std::uint64_t HashOfBytes(const std::string& text)
{
    std::uint64_t hash = 14695981039346656037ULL;
    for (const char c : text) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ULL;
    }
    return hash;
}

}  // namespace

const std::string CUserDataManager::GUEST_NAME = "Guest";

CUserDataManager::CUserDataManager()
{
    // Levels 0 and 1 need nothing, level 2 needs 500; then the increments of the table below, and from
    // level 10 on 24,000 growing by 3,000 per level.
    constexpr std::array<int, 8> kEarlyIncrements = {500, 1000, 2000, 3000, 8000, 10000, 12000, 14000};
    int threshold = 0;
    for (int level = 2; level <= MAX_LEVEL; ++level) {
        const int early = level - 2;
        const int increment = early < static_cast<int>(kEarlyIncrements.size())
                                  ? kEarlyIncrements[static_cast<std::size_t>(early)]
                                  : 24000 + 3000 * (level - 10);
        threshold += increment;
        m_arrLevelExp[static_cast<std::size_t>(level)] = threshold;
    }
    // Half the level rounded up, at most 20.
    for (int level = 1; level <= MAX_LEVEL; ++level) {
        m_arrLevelBonus[static_cast<std::size_t>(level)] = std::min(20, (level + 1) / 2);
    }
    for (int id = 1; id <= ITEM_ID_COUNT; ++id) {
        m_mapItemCount[id] = 0;
    }
    m_listRank.push_back(&m_MyInfo);
}

CUserDataManager::~CUserDataManager() = default;

std::string CUserDataManager::GetSaveNameOfSocialId(const std::string& socialId)
{
    // "Guest" is a safe name, but a social player under it would load and overwrite the guest's files; a
    // safe id that looks like a mapped name would share the files of the id mapped to it.
    if (IsSafeSaveName(socialId) && socialId != GUEST_NAME && !HasFormOfMappedName(socialId)) {
        return socialId;
    }
    // The readable part keeps the id recognisable in the folder; the hash of the whole id keeps two ids
    // with the same readable part apart. 32 + 1 + 16 bytes fit MAX_SAVE_NAME_BYTES.
    constexpr std::size_t kReadableBytes = 32;
    std::string readable;
    for (const char c : socialId) {
        if (readable.size() == kReadableBytes) {
            break;
        }
        const bool safe =
            IsSafeSaveNameByte(static_cast<unsigned char>(c)) && !(readable.empty() && c == '.');
        readable.push_back(safe ? c : '_');
    }
    char hash[17] = {};
    std::snprintf(hash, sizeof(hash), "%016llx", static_cast<unsigned long long>(HashOfBytes(socialId)));
    return readable + "-" + hash;
}

bool CUserDataManager::IsGameSaveFileName(const std::string& fileName)
{
    // The kept copy of a damaged file is the game's as much as the file itself.
    const std::string_view copySuffix(kDamagedCopySuffix);
    if (fileName.ends_with(copySuffix)) {
        const std::string original = fileName.substr(0, fileName.size() - copySuffix.size());
        return !original.ends_with(copySuffix) && IsGameSaveFileName(original);
    }
    // The friends' files and the tutorial file are written under the save name, empty or not.
    constexpr std::array<const char*, 3> kFixedNames = {kUserFileName, "set", "news.n"};
    constexpr std::array<const char*, 5> kSaveNameSuffixes = {kRecordSuffix, kStarSuffix, ".f", ".if",
                                                              ".trl"};
    for (const char* const fixed : kFixedNames) {
        if (fileName == fixed) {
            return true;
        }
    }
    for (const std::string suffix : kSaveNameSuffixes) {
        if (fileName.size() >= suffix.size() && fileName.ends_with(suffix) &&
            IsSafeSaveName(fileName.substr(0, fileName.size() - suffix.size()))) {
            return true;
        }
    }
    return false;
}

void CUserDataManager::SetSaveNameFromSocialId(const std::string& socialId)
{
    m_strSaveName = GetSaveNameOfSocialId(socialId);
}

void CUserDataManager::LoadUserFile()
{
    if (!m_strSaveName.empty()) {
        return;
    }
    // One whole item or nothing: a short file is not a user file.
    unsigned char bytes[USER_FILE_NAME_BYTES + 1] = {};
    CGameBinaryFile file(kUserFileName, true, true);
    if (!file.Read(bytes, sizeof(bytes), 1)) {
        return;
    }
    const char* const name = reinterpret_cast<const char*>(bytes);
    m_strSaveName.assign(name, ::strnlen(name, USER_FILE_NAME_BYTES));
    m_bAgreePrivacy = bytes[USER_FILE_NAME_BYTES] != 0;
}

void CUserDataManager::SaveUserFile()
{
    // A longer name is cut so that the field always ends with a zero byte.
    unsigned char bytes[USER_FILE_NAME_BYTES + 1] = {};
    const std::size_t length = std::min(m_strSaveName.size(), static_cast<std::size_t>(MAX_SAVE_NAME_BYTES));
    std::memcpy(bytes, m_strSaveName.data(), length);
    bytes[USER_FILE_NAME_BYTES] = m_bAgreePrivacy ? 1 : 0;
    CGameBinaryFile file(kUserFileName, false, true);
    file.Write(bytes, sizeof(bytes), 1);
}

void CUserDataManager::LoadUserData()
{
    DropPendingSpend();
    if (m_strSaveName.empty()) {
        return;
    }
    // A social player without a record of his own takes over what was played as guest on this phone. A
    // record of his own always wins, so a take-over can never overwrite an account.
    const eRecordState own = StateOfRecord(m_strSaveName + kRecordSuffix);
    if (own == eRecordState::eUNREADABLE) {
        StartRecordOf(m_strSaveName);
        // Nothing may be written over it: it is neither taken over nor saved this run.
        GameLog(
            "player record %s%s exists but cannot be read: playing on the values in memory, not saving it",
            m_strSaveName.c_str(), kRecordSuffix);
        m_strUnreadableRecord = m_strSaveName;
        if (m_strPlayItem.empty()) {
            m_strPlayItem = "none";
        }
        return;
    }
    bool takeOver = false;
    if (m_strSaveName != GUEST_NAME && own == eRecordState::eABSENT_OR_EMPTY &&
        RawFileIsLongerThanEmpty(GUEST_NAME + kRecordSuffix)) {
        takeOver = true;
        CSingleton<CAnalyticsManager>::GetSingleton()->TrackEvent(kAnalyticsCategoryGuestToLogin,
                                                                  kAnalyticsActionChoose, 0, 0);
    }
    const std::string& name = takeOver ? GUEST_NAME : m_strSaveName;

    StartRecordOf(name);
    ReadRecordFile(name);
    if (m_strPlayItem.empty()) {
        m_strPlayItem = "none";
    }
    const bool starFileHeldData = ReadStarFile(name);
    // Taken over or not, what memory holds from here on is the record of the save name.
    m_strRecordInMemory = m_strSaveName;

    if (!takeOver) {
        return;
    }
    // The guest's files are emptied only once the record is safe under the new name; a failed save or a
    // crash before this point leaves them whole, and the next start loads the player's own record. The
    // stars are never written back; they stay in memory until the menu exchanges them.
    {
        // The own record, at most kLongestEmptyRecordBytes, is saved over next: reading it first keeps a
        // copy of it when it is damaged, as for every save file.
        const CGameFile replaced(m_strSaveName + kRecordSuffix, kScrambledRead, true);
    }
    SaveUserData();
    if (!RawFileIsLongerThanEmpty(m_strSaveName + kRecordSuffix)) {
        return;
    }
    EmptyStorageFile(GUEST_NAME + kRecordSuffix);
    if (starFileHeldData) {
        EmptyStorageFile(GUEST_NAME + kStarSuffix);
    }
}

void CUserDataManager::StartRecordOf(const std::string& name)
{
    // A key missing from a record leaves the member as it is, which is right only for the record the
    // members already hold: the values of another account would be saved as this one's.
    const bool another = !m_strRecordInMemory.empty() && m_strRecordInMemory != name;
    m_strRecordInMemory = name;
    if (!another) {
        return;
    }
    m_nCoin = START_COIN;
    m_nExp = 0;
    m_MyInfo.strDBID = kNoServerId;
    m_MyInfo.nLevel = 1;
    m_MyInfo.nTotal = -1;
    m_MyInfo.nItemBestScore = -1;
    m_MyInfo.nItemWeekBestScore = -1;
    m_MyInfo.nBombBestScore = -1;
    m_MyInfo.nBombWeekBestScore = -1;
    m_nCheckBestCount = 0;
    m_bRiviewWrite = false;
    m_bCheckFirstPlay = false;
    m_bCheckFirstStar = false;
    m_strPlayItem = kNoPlayItem;
    m_bFacebookLoginReward = false;
    m_nDailyCoinYear = 0;
    m_nDailyCoinMonth = 0;
    m_nDailyCoinDay = 0;
    for (auto& [id, count] : m_mapItemCount) {
        count = 0;
    }
    m_nStarCount = 0;
}

void CUserDataManager::ReadRecordFile(const std::string& name)
{
    CGameFile file(name + kRecordSuffix, kScrambledRead, true);
    if (!file.IsEnalbe()) {
        return;
    }
    const cJSON* const root = file.GetJsonObj("root");
    UserDataFileFields::ReadInt(root, "Coin", m_nCoin);
    UserDataFileFields::ReadInt(root, "Exp", m_nExp);
    file.GetString("root", "DBID", m_MyInfo.strDBID);
    UserDataFileFields::ReadInt(root, "CheckBestCount", m_nCheckBestCount);
    UserDataFileFields::ReadBool(root, "RiviewWrite", m_bRiviewWrite);
    UserDataFileFields::ReadInt(root, "FacebookLogin", m_nFacebookLogin);
    UserDataFileFields::ReadBool(root, "CheckFirstPlay", m_bCheckFirstPlay);
    UserDataFileFields::ReadBool(root, "CheckFirstStar", m_bCheckFirstStar);
    file.GetString("root", "PlayItem", m_strPlayItem);
    UserDataFileFields::ReadBool(root, "FacebookLoginReward", m_bFacebookLoginReward);
    UserDataFileFields::ReadInt(root, "ItemBestScore", m_MyInfo.nItemBestScore);
    UserDataFileFields::ReadInt(root, "ItemWeekBestScore", m_MyInfo.nItemWeekBestScore);
    UserDataFileFields::ReadInt(root, "BombBestScore", m_MyInfo.nBombBestScore);
    UserDataFileFields::ReadInt(root, "BombWeekBestScore", m_MyInfo.nBombWeekBestScore);
    UserDataFileFields::ReadInt(root, "DailyCoinYear", m_nDailyCoinYear);
    UserDataFileFields::ReadInt(root, "DailyCoinMonth", m_nDailyCoinMonth);
    UserDataFileFields::ReadInt(root, "DailyCoinDay", m_nDailyCoinDay);
    // Only the ids the record knows; a shorter array leaves the later counts as they are.
    const int count = std::min(file.GetArraySize("Items"), ITEM_ID_COUNT);
    for (int index = 0; index < count; ++index) {
        UserDataFileFields::ReadArrayInt(file.GetJsonArrayObj("Items", index, false),
                                         m_mapItemCount[index + 1]);
    }
    ClampLoadedValues();
    RebuildLevelFromExp();
}

void CUserDataManager::ClampLoadedValues()
{
    ClampLoaded(m_nCoin, 0, MAX_COIN, "coins");
    ClampLoaded(m_nExp, 0, INT_MAX, "experience");
    for (auto& [id, count] : m_mapItemCount) {
        ClampLoaded(count, 0, INT_MAX, "item count");
    }
}

bool CUserDataManager::ReadStarFile(const std::string& name)
{
    const CGameFile file(name + kStarSuffix, kScrambledRead, true);
    if (!file.IsEnalbe()) {
        return false;
    }
    UserDataFileFields::ReadInt(file.GetJsonObj("root"), "StarCount", m_nStarCount);
    ClampLoaded(m_nStarCount, 0, INT_MAX, "star count");
    return true;
}

void CUserDataManager::SaveUserData()
{
    if (m_strSaveName.empty()) {
        return;
    }
    if (!m_strUnreadableRecord.empty() && m_strSaveName == m_strUnreadableRecord) {
        if (!m_bRefusedSaveLogged) {
            m_bRefusedSaveLogged = true;
            GameLog("player record %s%s not saved: it could not be read at start", m_strSaveName.c_str(),
                    kRecordSuffix);
        }
        return;
    }
    CGameFile file(m_strSaveName + kRecordSuffix, kScrambledWrite, true);
    // Coins paid for equipped items that no game has used yet are still the player's.
    file.AddNumber("root", "Coin", std::min<long long>(static_cast<long long>(m_nCoin) + m_nPendingSpendCoin, MAX_COIN));
    file.AddNumber("root", "Exp", m_nExp);
    file.AddNumber("root", "BestScore", m_MyInfo.nTotal);
    file.AddString("root", "DBID", m_MyInfo.strDBID.c_str());
    file.AddNumber("root", "CheckBestCount", m_nCheckBestCount);
    file.AddNumber("root", "RiviewWrite", m_bRiviewWrite ? 1 : 0);
    file.AddNumber("root", "FacebookLogin", m_nFacebookLogin);
    file.AddNumber("root", "CheckFirstPlay", m_bCheckFirstPlay ? 1 : 0);
    file.AddNumber("root", "CheckFirstStar", m_bCheckFirstStar ? 1 : 0);
    file.AddString("root", "PlayItem", m_strPlayItem.c_str());
    file.AddNumber("root", "FacebookLoginReward", m_bFacebookLoginReward ? 1 : 0);
    file.AddNumber("root", "ItemBestScore", m_MyInfo.nItemBestScore);
    file.AddNumber("root", "ItemWeekBestScore", m_MyInfo.nItemWeekBestScore);
    file.AddNumber("root", "BombBestScore", m_MyInfo.nBombBestScore);
    file.AddNumber("root", "BombWeekBestScore", m_MyInfo.nBombWeekBestScore);
    file.AddNumber("root", "DailyCoinYear", m_nDailyCoinYear);
    file.AddNumber("root", "DailyCoinMonth", m_nDailyCoinMonth);
    file.AddNumber("root", "DailyCoinDay", m_nDailyCoinDay);
    file.CreateArrayObj("root", "Items");
    for (int id = 1; id <= ITEM_ID_COUNT; ++id) {
        file.AddNumberToArray("Items", GetItemCount(id));
    }
}

void CUserDataManager::RemoveStarCount()
{
    if (!m_strSaveName.empty()) {
        EmptyStorageFile(m_strSaveName + kStarSuffix);
    }
}

void CUserDataManager::AddPendingSpend(const int delta)
{
    const long long sum = static_cast<long long>(m_nPendingSpendCoin) + delta;
    m_nPendingSpendCoin = static_cast<int>(std::clamp<long long>(sum, 0, MAX_COIN));
}

void CUserDataManager::DropPendingSpend()
{
    if (m_nPendingSpendCoin != 0) {
        GameLog("%d coins paid for unused items dropped with the record they belonged to", m_nPendingSpendCoin);
        m_nPendingSpendCoin = 0;
    }
}

void CUserDataManager::ResetMyInfo()
{
    DropPendingSpend();
    m_MyInfo.strFBID.clear();
    m_MyInfo.strDBID.clear();
    m_MyInfo.strName.clear();
    m_MyInfo.nTotal = -1;
    m_MyInfo.nItemWeekBestScore = -1;
    m_MyInfo.nBombWeekBestScore = -1;
    m_MyInfo.nLevel = 1;
    m_nExp = 0;
    m_nCoin = START_COIN;
    for (int id = 1; id <= ITEM_ID_COUNT; ++id) {
        m_mapItemCount[id] = 0;
    }
}
