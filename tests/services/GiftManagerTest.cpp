#include <gtest/gtest.h>

#include <climits>

#include "Services/CGiftManager.h"

namespace {

struct stMapping
{
    int nFrom;
    int nTo;
};

TEST(GiftManager, ItemsOneToSevenHaveGiftIdsAndEveryOtherValueHasNone)
{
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

}  // namespace
