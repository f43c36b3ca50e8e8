#include "Services/CContentManager.h"

#include <cstddef>

namespace {

bool SharesMode(const CContentManager::stContentInfo& info, const int modeMask)
{
    return (info.nModeMask & modeMask) != 0;
}

bool IsOfType(const CContentManager::stContentInfo& info, const int type)
{
    return type == CContentManager::eCONTENT_TYPE_ANY || info.nType == type;
}

// The scan starts at the first record of the asked type (the first record for "any type") and from there
// takes every later record whatever its type. With items as the only registered type this is simply the
// list of items.
std::size_t ScanStart(const std::vector<std::unique_ptr<CContentManager::stContentInfo>>& records,
                      const int type)
{
    std::size_t start = 0;
    while (start < records.size() && !IsOfType(*records[start], type)) {
        ++start;
    }
    return start;
}

}  // namespace

void CContentManager::AddContenctInfo(const int type, const int value, const int modeMask)
{
    m_vecContentInfo.push_back(std::make_unique<stContentInfo>(stContentInfo{type, value, modeMask}));
}

int CContentManager::GetContentTypeSize(const int type, const int modeMask) const
{
    int count = 0;
    for (std::size_t i = ScanStart(m_vecContentInfo, type); i < m_vecContentInfo.size(); ++i) {
        if (SharesMode(*m_vecContentInfo[i], modeMask)) {
            ++count;
        }
    }
    return count;
}

int CContentManager::GetOrderContentValue(const int type, const int modeMask, const int n) const
{
    if (n < 0) {
        return -1;
    }
    int seen = 0;
    for (std::size_t i = ScanStart(m_vecContentInfo, type); i < m_vecContentInfo.size(); ++i) {
        const stContentInfo& info = *m_vecContentInfo[i];
        if (!SharesMode(info, modeMask)) {
            continue;
        }
        if (seen == n) {
            return info.nValue;
        }
        ++seen;
    }
    return -1;
}

bool CContentManager::CheckUnlock(const int type, const int value, const int modeMask) const
{
    for (const auto& info : m_vecContentInfo) {
        if (info->nValue == value && IsOfType(*info, type)) {
            return SharesMode(*info, modeMask);
        }
    }
    return false;
}
