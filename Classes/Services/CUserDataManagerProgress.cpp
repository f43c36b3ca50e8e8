// Experience, levels, bests, items, equip slots and the reward counters of the player record.
#include <algorithm>
#include <climits>
#include <cstdio>

#include "Framework/GameClock.h"
#include "Services/CUserDataManager.h"

namespace {

constexpr int kModeBlitz = 2;
constexpr int kModeBomb = 4;
constexpr int kReviewCoins = 1000;
constexpr int kGamesPerReviewRequest = 3;

// Counts and scores come from files and servers too; an addition saturates rather than overflow.
int SaturatingAdd(const int a, const int b)
{
    // The sum is formed in 64 bits, where two ints cannot overflow, and then cut back: INT_MAX
    // plus 1 stays INT_MAX.
    const long long sum = static_cast<long long>(a) + b;
    return static_cast<int>(std::clamp<long long>(sum, INT_MIN, INT_MAX));
}

// A float score cut to a whole number, held inside the int range.
int ClampedScore(const float score)
{
    // Written as a negated "greater" so that NaN, which fails every comparison, also ends here and
    // never reaches the cast.
    if (!(score > static_cast<float>(INT_MIN))) {
        return INT_MIN;
    }
    // INT_MAX becomes 2147483648 as a float, one more than an int holds. The "or equal" is needed
    // because casting that value would be undefined.
    if (score >= static_cast<float>(INT_MAX)) {
        return INT_MAX;
    }
    return static_cast<int>(score);
}

// The table index of a level; a level set from outside can never reach past the tables.
std::size_t LevelIndex(const int level)
{
    return static_cast<std::size_t>(std::clamp(level, 1, CUserDataManager::MAX_LEVEL));
}

}  // namespace

int CUserDataManager::LevelOfExp(const int exp) const
{
    int level = 1;
    // The level test comes first, so the table is never read past MAX_LEVEL. The walk stops at the
    // first threshold not reached and needs thresholds that rise. If level 2 took 100 and level 3
    // took 300, 299 would give level 2 and 300 level 3.
    while (level < MAX_LEVEL && m_arrLevelExp[static_cast<std::size_t>(level + 1)] <= exp) {
        ++level;
    }
    return level;
}

void CUserDataManager::RebuildLevelFromExp()
{
    // Sets the level outright, so it can also lower it, unlike CheckLevelUP.
    m_MyInfo.nLevel = LevelOfExp(m_nExp);
}

float CUserDataManager::GetCurrentLevelBonusRate() const
{
    return static_cast<float>(m_arrLevelBonus[LevelIndex(m_MyInfo.nLevel)]) * 0.01f;
}

float CUserDataManager::GetExpRate() const
{
    const std::size_t level = LevelIndex(m_MyInfo.nLevel);
    // The last level has no next threshold to measure against, and experience at or below the own
    // threshold counts as no progress. With thresholds of 100 and 300, an experience of 150 gives
    // 50 / 200 = 0.25.
    if (level >= static_cast<std::size_t>(MAX_LEVEL) || m_nExp <= m_arrLevelExp[level]) {
        return 0.0f;
    }
    const float rate = static_cast<float>(m_nExp - m_arrLevelExp[level]) /
                       static_cast<float>(m_arrLevelExp[level + 1] - m_arrLevelExp[level]);
    // A level behind its experience would give 1 or more; the bar never shows full.
    return rate < 1.0f ? rate : 0.0f;
}

bool CUserDataManager::AddExpAndLevelUp(const int exp)
{
    // At the last level the experience stops growing too.
    if (m_MyInfo.nLevel >= MAX_LEVEL) {
        return false;
    }
    m_nExp = SaturatingAdd(m_nExp, exp);
    return CheckLevelUP();
}

bool CUserDataManager::CheckLevelUP()
{
    // The cap is tested first, which keeps the index plus 1 inside the table.
    if (m_MyInfo.nLevel >= MAX_LEVEL || m_nExp < m_arrLevelExp[LevelIndex(m_MyInfo.nLevel) + 1]) {
        return false;
    }
    // One large gain can pass several levels at once; the caller still gets a single true.
    m_MyInfo.nLevel = LevelOfExp(m_nExp);
    return true;
}

void CUserDataManager::RecomputeTotal()
{
    // A missing week best of -1 counts as 0, so 500 and -1 give 500 and not 499. With both missing
    // the total becomes 0, no longer -1.
    m_MyInfo.nTotal =
        SaturatingAdd(std::max(m_MyInfo.nItemWeekBestScore, 0), std::max(m_MyInfo.nBombWeekBestScore, 0));
}

bool CUserDataManager::SetMyScoreAndBestCheck(const int score, const int mode)
{
    // The bonus follows the level at the time of the call, so a level-up applied earlier already
    // counts. At 1 percent a score of 1000 becomes 1010.
    const float withBonus =
        static_cast<float>(score) + static_cast<float>(score) * GetCurrentLevelBonusRate();
    const int bonusScore = ClampedScore(withBonus);
    bool newBest = false;
    // Equalling the week best is not a new best. The all-time best is raised separately, since
    // early in a week it can be far above the week best.
    if (mode == kModeBlitz && bonusScore > m_MyInfo.nItemWeekBestScore) {
        m_MyInfo.nItemWeekBestScore = bonusScore;
        m_MyInfo.nItemBestScore = std::max(m_MyInfo.nItemBestScore, bonusScore);
        newBest = true;
    } else if (mode == kModeBomb && bonusScore > m_MyInfo.nBombWeekBestScore) {
        m_MyInfo.nBombWeekBestScore = bonusScore;
        m_MyInfo.nBombBestScore = std::max(m_MyInfo.nBombBestScore, bonusScore);
        newBest = true;
    }
    RecomputeTotal();
    return newBest;
}

void CUserDataManager::SetMyUserItemBestScore(const int score)
{
    // Replaces the week best even by a lower score, while the all-time best only rises. A score of
    // 0 or less leaves the total as it was.
    m_MyInfo.nItemWeekBestScore = score;
    m_MyInfo.nItemBestScore = std::max(m_MyInfo.nItemBestScore, score);
    if (score > 0) {
        m_MyInfo.nTotal = SaturatingAdd(score, std::max(m_MyInfo.nBombWeekBestScore, 0));
    }
}

void CUserDataManager::SetMyUserBombBestScore(const int score)
{
    m_MyInfo.nBombWeekBestScore = score;
    m_MyInfo.nBombBestScore = std::max(m_MyInfo.nBombBestScore, score);
    if (score > 0) {
        m_MyInfo.nTotal = SaturatingAdd(score, std::max(m_MyInfo.nItemWeekBestScore, 0));
    }
}

void CUserDataManager::ResetMyUserBestScores()
{
    // Set directly, because RecomputeTotal would turn the missing bests into a total of 0. The
    // all-time bests stay.
    m_MyInfo.nTotal = -1;
    m_MyInfo.nItemWeekBestScore = -1;
    m_MyInfo.nBombWeekBestScore = -1;
}

int CUserDataManager::GetItemCount(const int id) const
{
    const auto found = m_mapItemCount.find(id);
    return found != m_mapItemCount.end() ? found->second : 0;
}

void CUserDataManager::AddItem(const int id, const int count)
{
    int& owned = m_mapItemCount[id];
    owned = SaturatingAdd(owned, count);
}

void CUserDataManager::UseItem(const int id, const int count)
{
    const auto found = m_mapItemCount.find(id);
    // An amount of 0 or less is refused, as subtracting a negative one would add stock. Using 5 of
    // 2 owned leaves 0.
    if (found == m_mapItemCount.end() || found->second <= 0 || count <= 0) {
        return;
    }
    found->second = std::max(found->second - count, 0);
}

bool CUserDataManager::CheckAlreadySetItem(const int id) const
{
    // Since 0 marks an empty slot, asking for id 0 tells whether a slot is free.
    return std::find(m_arrEquipSlot.begin(), m_arrEquipSlot.end(), id) != m_arrEquipSlot.end();
}

void CUserDataManager::EquipSlotItem(const int id)
{
    if (CheckAlreadySetItem(id)) {
        return;
    }
    // The first free slot is taken: 5 put into {3, 0, 7} gives {3, 5, 7}. With all slots full the
    // call changes nothing and reports nothing.
    const auto empty = std::find(m_arrEquipSlot.begin(), m_arrEquipSlot.end(), 0);
    if (empty != m_arrEquipSlot.end()) {
        *empty = id;
    }
}

void CUserDataManager::UnequipSlotItemAtItemID(const int id)
{
    // The slot is emptied in place and the others do not move up.
    const auto held = std::find(m_arrEquipSlot.begin(), m_arrEquipSlot.end(), id);
    if (held != m_arrEquipSlot.end()) {
        *held = 0;
    }
}

void CUserDataManager::SetEquipSlotItem()
{
    for (int slot = 0; slot < EQUIP_SLOT_COUNT; ++slot) {
        // Empty slots are copied as 0 too, so a slot cleared since the last call does not bring
        // its old item back.
        m_mapSaveEquipSlot[slot] = m_arrEquipSlot[static_cast<std::size_t>(slot)];
    }
}

int CUserDataManager::GetEquipSlotItem(const int slot) const
{
    const auto found = m_mapSaveEquipSlot.find(slot);
    return found != m_mapSaveEquipSlot.end() ? found->second : 0;
}

void CUserDataManager::AddPlayItem(const int id)
{
    // The marker must go before the first id is added: items 3 and 5 turn "none" into "_3" and
    // then "_3_5".
    if (m_strPlayItem == "none") {
        m_strPlayItem.clear();
    }
    char text[16] = {};
    std::snprintf(text, sizeof(text), "_%d", id);
    m_strPlayItem += text;
}

bool CUserDataManager::IsReviewRequest(const bool qualifying)
{
    // Neither a game that does not qualify nor one after the review moves the count or causes a
    // save.
    if (!qualifying || m_bRiviewWrite) {
        return false;
    }
    m_nCheckBestCount = SaturatingAdd(m_nCheckBestCount, 1);
    SaveUserData();
    return m_nCheckBestCount % kGamesPerReviewRequest == 0;
}

void CUserDataManager::WriteReview()
{
    // Flag and coins are both set before the single save, so the record never holds one without
    // the other.
    m_bRiviewWrite = true;
    AddCoin(kReviewCoins);
    SaveUserData();
}

int CUserDataManager::AddCoin(const int amount)
{
    if (amount <= 0 || m_nCoin >= MAX_COIN) {
        return 0;
    }
    const int before = m_nCoin;
    // At 999,500 coins a gain of 1000 stores 1,000,000 and returns 500.
    m_nCoin = std::min(SaturatingAdd(m_nCoin, amount), MAX_COIN);
    return m_nCoin - before;
}

bool CUserDataManager::CheckDaliyCoin()
{
    // Copied once, so the date compared and the date stored are the same even if midnight passes
    // in between.
    const stDateInfo today = *GetDateInfo();
    if (today.nYear == m_nDailyCoinYear && today.nMonth == m_nDailyCoinMonth &&
        today.nDay == m_nDailyCoinDay) {
        return false;
    }
    m_nDailyCoinYear = today.nYear;
    m_nDailyCoinMonth = today.nMonth;
    m_nDailyCoinDay = today.nDay;
    SaveUserData();
    return true;
}
