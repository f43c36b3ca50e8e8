/*
 * Converts between item ids and gift ids by a fixed offset, and turns each gift request into a
 * message for the server manager's queue. The requests read the own server id at the moment of the
 * call, so it has to be known by then.
 */
#include "Services/CGiftManager.h"

#include "Framework/CSingleton.h"
#include "Services/CServerManager.h"
#include "Services/CServerMessage.h"
#include "Services/CUserDataManager.h"

namespace {

constexpr int kFirstGiftItem = 1;
constexpr int kLastGiftItem = 7;
// 11 - 1 = 10, so item 3 travels as gift 13 and gift 17 comes back as item 7.
constexpr int kGiftIdOffset = CGiftManager::eGIFT_ID_ITEM_FIRST - kFirstGiftItem;

}  // namespace

int CGiftManager::GetGiftID(const int itemId)
{
    // Checked before the offset is added: item 0 would otherwise become 10, the coin gift.
    if (itemId < kFirstGiftItem || itemId > kLastGiftItem) {
        return eGIFT_ID_NONE;
    }
    return itemId + kGiftIdOffset;
}

int CGiftManager::GetItemID(const int giftId)
{
    // The coin gift, 10, lies below the range and gives 1000 rather than item 0.
    if (giftId < eGIFT_ID_ITEM_FIRST || giftId > eGIFT_ID_ITEM_LAST) {
        return eGIFT_ID_NONE;
    }
    return giftId - kGiftIdOffset;
}

void CGiftManager::SendGift(const std::string& receiverServerId, const std::string& text, const int giftId)
{
    const std::string& own = CSingleton<CUserDataManager>::GetSingleton()->m_MyInfo.strDBID;
    // The sender's id becomes part of the text here, so a later change of it leaves a queued gift
    // alone. Gift 13 from id 42 reads "42_13".
    std::string gift = own + "_" + std::to_string(giftId);  // the wire's "%s_%d"
    CSingleton<CServerManager>::GetSingleton()->SendMessage(
        new CServerGift_Message(eMESSAGE_POST_GIFT, receiverServerId, text, std::move(gift)));
}

void CGiftManager::GetGiftList()
{
    const std::string& own = CSingleton<CUserDataManager>::GetSingleton()->m_MyInfo.strDBID;
    CSingleton<CServerManager>::GetSingleton()->SendMessage(
        new CServerGift_Message(eMESSAGE_GET_GIFT, own, std::string(), std::string()));
}

void CGiftManager::GetAllGift()
{
    const std::string& own = CSingleton<CUserDataManager>::GetSingleton()->m_MyInfo.strDBID;
    CSingleton<CServerManager>::GetSingleton()->SendMessage(
        new CServerGift_Message(eMESSAGE_RECEIVE_ALL_GIFT, own, std::string(), std::string()));
}

void CGiftManager::Reset()
{
    m_nGiftCount = 0;
}
