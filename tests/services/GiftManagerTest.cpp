/*
 * Checks the mapping between items and gift ids, the pending gift counter, and the three gift
 * requests on their way from the call to the waiting screen. The request tests put a scripted HTTP
 * client in place of the shared one, call the gift manager and run Frames so that queued messages
 * are sent and answered. They then check the request bodies the client received and the messages
 * the layer has seen.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "Engine/net/ScriptedHttpClient.h"
#include "ServerTestSupport.h"
#include "Services/CGiftManager.h"
#include "Services/CServiceSettings.h"

namespace {

struct stMapping
{
    int nFrom;
    int nTo;
};

TEST(GiftManager, ItemsOneToSevenHaveGiftIdsAndEveryOtherValueHasNone)
{
    // A gift id is the item number plus 10, so 5 gives 15. Outside 1 to 7 the result is 1000, the
    // value for none, and 0 and 8 test both edges of the range.
    const stMapping cases[] = {
        {1, 11},   {2, 12},    {5, 15},    {7, 17},    {0, 1000},
        {8, 1000}, {10, 1000}, {11, 1000}, {-1, 1000}, {INT_MAX, 1000},
    };
    for (const stMapping& c : cases) {
        EXPECT_EQ(CGiftManager::GetGiftID(c.nFrom), c.nTo) << "item " << c.nFrom;
    }
}

TEST(GiftManager, GiftIdsElevenToSeventeenGiveTheirItemsAndEveryOtherIdNone)
{
    // 10 and 18 lie just outside the range. 1000 maps to itself, so passing on a none result gives
    // none again.
    const stMapping cases[] = {
        {11, 1}, {13, 3}, {17, 7}, {10, 1000}, {18, 1000}, {1000, 1000}, {0, 1000}, {INT_MIN, 1000},
    };
    for (const stMapping& c : cases) {
        EXPECT_EQ(CGiftManager::GetItemID(c.nFrom), c.nTo) << "gift " << c.nFrom;
    }
}

TEST(GiftManager, PendingCountStartsAtZeroAndResetEmptiesIt)
{
    CGiftManager gifts;
    EXPECT_EQ(gifts.m_nGiftCount, 0);

    gifts.m_nGiftCount = 4;
    gifts.Reset();

    EXPECT_EQ(gifts.m_nGiftCount, 0);
}

// The three gift requests, seen on the wire and by the screen that waits for them.
class GiftRequests : public ServerFixture
{
protected:
    void SetUp() override
    {
        ServerFixture::SetUp();
        engine::HttpClient::setShared(&m_http);
        ASSERT_TRUE(CSingleton<CServiceSettings>::GetSingleton()->SetServerUrl("http://127.0.0.1:9/"));
        m_http.script("post_gift", {.body = "result=ok"});
        m_http.script("get_gift", {.body = "gift=31_11,32_10,"});
    }

    void TearDown() override
    {
        // The shared client is a member of this fixture, so the pointer to it is cleared before
        // the fixture is destroyed.
        engine::HttpClient::setShared(nullptr);
        ServerFixture::TearDown();
    }

    engine::ScriptedHttpClient m_http;
};

// The receiver fills the id field and the sender goes into the gift text: 42 sending gift 13 to 77
// gives id=77&gift=42_13.
TEST_F(GiftRequests, SendGiftPostsTheOwnServerIdAndTheGiftIdToTheReceiver)
{
    User()->m_MyInfo.strDBID = "42";
    CSingleton<CGiftManager>::GetSingleton()->SendGift("77", "a note", 13);
    Frames(3);

    ASSERT_EQ(m_http.received().size(), 1u);
    EXPECT_EQ(m_http.received()[0].command, "post_gift");
    EXPECT_EQ(m_http.received()[0].body, "id=77&gift=42_13");
    ASSERT_EQ(m_pLayer->m_vecSeen.size(), 1u);
    EXPECT_EQ(m_pLayer->m_vecSeen[0].nType, eMESSAGE_POST_GIFT);
    EXPECT_EQ(m_pLayer->m_vecSeen[0].strText, "a note") << "the text stays with the message";
}

TEST_F(GiftRequests, WithoutAServerAccountTheGiftTextStillNamesIdZero)
{
    CSingleton<CGiftManager>::GetSingleton()->SendGift("77", "", 11);
    Frames(3);

    ASSERT_EQ(m_http.received().size(), 1u);
    EXPECT_EQ(m_http.received()[0].body, "id=77&gift=0_11");
}

TEST_F(GiftRequests, ListingAndReceivingGoByTheOwnServerId)
{
    User()->m_MyInfo.strDBID = "42";
    CSingleton<CGiftManager>::GetSingleton()->GetGiftList();
    CSingleton<CGiftManager>::GetSingleton()->GetAllGift();
    Frames(6);

    ASSERT_EQ(m_http.received().size(), 2u);
    EXPECT_EQ(m_http.received()[0].body, "type=0&id=42");
    EXPECT_EQ(m_http.received()[1].body, "type=1&id=42");
    ASSERT_EQ(m_pLayer->m_vecSeen.size(), 2u);
    EXPECT_EQ(m_pLayer->m_vecSeen[0].nType, eMESSAGE_GET_GIFT);
    EXPECT_EQ(m_pLayer->m_vecSeen[0].mapPairs.at("gift"), "31_11,32_10,");
    EXPECT_EQ(m_pLayer->m_vecSeen[1].nType, eMESSAGE_RECEIVE_ALL_GIFT);
}

TEST_F(GiftRequests, GuestPlayDiscardsEveryGiftRequest)
{
    CSingleton<CSocialManager>::GetSingleton()->m_nSocialType = eSOCIAL_TYPE_GUEST;
    CGiftManager* const gifts = CSingleton<CGiftManager>::GetSingleton();
    gifts->SendGift("77", "", 12);
    gifts->GetGiftList();
    gifts->GetAllGift();

    // The count is checked before a frame runs, which shows that guest requests are dropped when
    // they are made and not later when the queue is worked off.
    EXPECT_EQ(Server()->GetSendMessageCount(), 0u);
    Frames(3);
    EXPECT_TRUE(m_http.received().empty());
}

}  // namespace
