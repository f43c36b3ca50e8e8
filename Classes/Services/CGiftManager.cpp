#include "Services/CGiftManager.h"

namespace {

constexpr int kFirstGiftItem = 1;
constexpr int kLastGiftItem = 7;
constexpr int kGiftIdOffset = CGiftManager::eGIFT_ID_ITEM_FIRST - kFirstGiftItem;

}  // namespace

int CGiftManager::GetGiftID(const int itemId)
{
    if (itemId < kFirstGiftItem || itemId > kLastGiftItem) {
        return eGIFT_ID_NONE;
    }
    return itemId + kGiftIdOffset;
}

int CGiftManager::GetItemID(const int giftId)
{
    if (giftId < eGIFT_ID_ITEM_FIRST || giftId > eGIFT_ID_ITEM_LAST) {
        return eGIFT_ID_NONE;
    }
    return giftId - kGiftIdOffset;
}

void CGiftManager::Reset()
{
    m_nGiftCount = 0;
}
