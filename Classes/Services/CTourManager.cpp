/*
 * Runs the tournament count-down and keeps one score record per server id. The count-down is a
 * pair, seconds left and the clock reading they belong to, and both change together on every set
 * and read. Scores arrive one kind at a time and refresh the record's total at once, but ranks
 * change only in the ordering step, so that must run after the last score.
 */
#include "Services/CTourManager.h"

#include <algorithm>
#include <limits>

#include "Framework/GameClock.h"

namespace {

constexpr std::int64_t kLeftTimeMargin = 5;

// Server values and clocks are not trusted to stay far from the limits of the type.
std::int64_t SaturatingAdd(const std::int64_t a, const std::int64_t b)
{
    std::int64_t sum = 0;
    if (__builtin_add_overflow(a, b, &sum)) {
        // Two addends overflow only when their signs agree, so the sign of b tells which limit was
        // passed.
        return b > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
    }
    return sum;
}

std::int64_t SaturatingSub(const std::int64_t a, const std::int64_t b)
{
    std::int64_t difference = 0;
    if (__builtin_sub_overflow(a, b, &difference)) {
        // Mirrored from the addition: subtracting a negative b can only pass the upper limit.
        return b < 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
    }
    return difference;
}

int TotalOf(const CTourManager::stTourBestScoreInfo& info)
{
    if (info.nItemScore < 0 && info.nBombScore < 0) {
        return -1;
    }
    // Added in 64 bits, as two large int scores could overflow; a missing score counts as 0, so
    // 300 and -1 give 300.
    const std::int64_t total =
        static_cast<std::int64_t>(std::max(info.nItemScore, 0)) + std::max(info.nBombScore, 0);
    return static_cast<int>(std::min<std::int64_t>(total, std::numeric_limits<int>::max()));
}

}  // namespace

void CTourManager::Start() {}

void CTourManager::SetTourLeftTime(const std::int64_t seconds)
{
    m_nLeftTime = SaturatingAdd(seconds, kLeftTimeMargin);
    m_nTimeStamp = GetIntervalSecond();
}

std::int64_t CTourManager::GetLeftTourTime()
{
    const std::int64_t now = GetIntervalSecond();
    // Takes off only the time since the last stamp, which then moves on so no second counts twice:
    // 105 left at stamp 1000 gives 75 at 1030, then 65 at 1040.
    m_nLeftTime = SaturatingSub(m_nLeftTime, SaturatingSub(now, m_nTimeStamp));
    m_nTimeStamp = now;
    return m_nLeftTime;
}

void CTourManager::SetBestScoreInfo(const std::string& serverId, const int kind, const int score)
{
    const auto found = std::find_if(
        m_vecBestScoreInfo.begin(), m_vecBestScoreInfo.end(),
        [&serverId](const std::unique_ptr<stTourBestScoreInfo>& info) { return info->strID == serverId; });
    stTourBestScoreInfo* info = nullptr;
    if (found != m_vecBestScoreInfo.end()) {
        info = found->get();
    } else {
        m_vecBestScoreInfo.push_back(std::make_unique<stTourBestScoreInfo>());
        info = m_vecBestScoreInfo.back().get();
        info->strID = serverId;
    }
    if (kind == eSCORE_KIND_ITEM) {
        info->nItemScore = score;
    } else if (kind == eSCORE_KIND_BOMB) {
        info->nBombScore = score;
    }
    // A new record gets its total by the same rule as an old one, so the total never disagrees with the
    // scores (also for a kind that sets no score).
    info->nTotal = TotalOf(*info);
}

CTourManager::stTourBestScoreInfo* CTourManager::GetBestScoreInfo(const int index) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= m_vecBestScoreInfo.size()) {
        return nullptr;
    }
    return m_vecBestScoreInfo[static_cast<std::size_t>(index)].get();
}

void CTourManager::UpdateOrderBestScoreInfo()
{
    // Stable, so players with equal totals keep a deterministic order.
    std::stable_sort(m_vecBestScoreInfo.begin(), m_vecBestScoreInfo.end(),
                     [](const std::unique_ptr<stTourBestScoreInfo>& a,
                        const std::unique_ptr<stTourBestScoreInfo>& b) { return a->nTotal > b->nTotal; });
    int rank = 0;
    const stTourBestScoreInfo* previous = nullptr;
    for (const auto& info : m_vecBestScoreInfo) {
        // Relies on the sort above, which puts equal totals side by side: 900, 900, 500 get ranks
        // 1, 1, 2.
        if (previous == nullptr || info->nTotal != previous->nTotal) {
            ++rank;
        }
        info->nRank = rank;
        previous = info.get();
    }
}
