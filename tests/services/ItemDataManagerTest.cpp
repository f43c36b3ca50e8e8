/*
 * Checks the item record table and the two static mappings between item ids and block types. The
 * table tests fill a local manager and look records up by id, while the mapping tests need no
 * instance and walk pairs that include the extreme ints. The two mappings are not full inverses,
 * so the last test makes the round trip just for items with a block of their own.
 */
#include <gtest/gtest.h>

#include <climits>

#include "Services/CItemDataManager.h"

namespace {

TEST(ItemDataManager, FirstRegistrationOfAnIdWins)
{
    CItemDataManager items;
    items.AddItemInfo({3, 1, 30, 46});
    // Same id, other values: the lookup must still give price 30, not 999.
    items.AddItemInfo({3, 2, 999, 50});

    const CItemDataManager::stItemInfo* const info = items.GetItemInfo(3);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->nID, 3);
    EXPECT_EQ(info->nKind, 1);
    EXPECT_EQ(info->nPrice, 30);
    EXPECT_EQ(info->nIconSpriteID, 46);
}

TEST(ItemDataManager, UnregisteredIdHasNoRecord)
{
    CItemDataManager items;
    items.AddItemInfo({11, 3, 0, 56});

    EXPECT_EQ(items.GetItemInfo(0), nullptr);
    EXPECT_EQ(items.GetItemInfo(4), nullptr);
    ASSERT_NE(items.GetItemInfo(11), nullptr);
    EXPECT_EQ(items.GetItemInfo(11)->nKind, 3);
}

struct stMapping
{
    int nFrom;
    int nTo;
};

TEST(ItemDataManager, ItemIdsMapToTheirBlockTypes)
{
    // The board items 1 to 5 and the first Bomb item have blocks; the start items and the rest are plain.
    const stMapping cases[] = {
        {1, 2}, {2, 3},  {3, 4},  {4, 5}, {5, 6},  {6, 1},       {7, 1},       {8, 7},
        {9, 1}, {10, 1}, {11, 1}, {0, 1}, {-1, 1}, {INT_MAX, 1}, {INT_MIN, 1},
    };
    for (const stMapping& c : cases) {
        EXPECT_EQ(CItemDataManager::GetItemIDToBlockType(c.nFrom), c.nTo) << "item " << c.nFrom;
    }
}

TEST(ItemDataManager, ItemBlockTypesMapBackToTheirItems)
{
    // Plain items share block type 1, so it maps back to 0 and not to one of them.
    const stMapping cases[] = {
        {1, 0}, {2, 1}, {3, 2}, {4, 3}, {5, 4}, {6, 5}, {7, 8}, {8, 0}, {9, 0}, {0, 0}, {-3, 0}, {INT_MAX, 0},
    };
    for (const stMapping& c : cases) {
        EXPECT_EQ(CItemDataManager::GetBlockTypeToItemID(c.nFrom), c.nTo) << "block type " << c.nFrom;
    }
}

TEST(ItemDataManager, BoardItemsSurviveTheTripToABlockAndBack)
{
    for (const int item : {1, 2, 3, 4, 5, 8}) {
        EXPECT_EQ(CItemDataManager::GetBlockTypeToItemID(CItemDataManager::GetItemIDToBlockType(item)), item);
    }
}

}  // namespace
