/*
 * Checks how the content registry lists records by type and play mode, and how it decides whether
 * a value is unlocked. Records go in through AddContenctInfo, and the size query gives the bound
 * for reading values back by position, which is the loop that List runs. The fixture tests share
 * one set of ten item rows, while the scan tests build small registries of their own to show how
 * record order, other types, empty masks and duplicates change the results.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Services/CContentManager.h"

namespace {

constexpr int kItem = CContentManager::eCONTENT_TYPE_ITEM;
constexpr int kAny = CContentManager::eCONTENT_TYPE_ANY;
constexpr int kBlitz = CContentManager::ePLAY_MODE_BLITZ;
constexpr int kBomb = CContentManager::ePLAY_MODE_BOMB;
constexpr int kBoth = kBlitz | kBomb;

// The content rows the start-up registers: item id and mode mask, in registration order.
class ContentManager : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The second column is a bit mask: 2 puts an item in Blitz, 4 in Bomb and 6 in both. The
        // row order matters, because the lists are expected in this sequence and not sorted by id.
        const int rows[][2] = {{3, 6}, {1, 2}, {2, 2},  {6, 6}, {8, 4},
                               {9, 4}, {7, 2}, {10, 4}, {5, 2}, {4, 2}};
        for (const auto& row : rows) {
            m_content.AddContenctInfo(kItem, row[0], row[1]);
        }
    }

    std::vector<int> List(const int type, const int modeMask) const
    {
        std::vector<int> values;
        const int size = m_content.GetContentTypeSize(type, modeMask);
        for (int n = 0; n < size; ++n) {
            values.push_back(m_content.GetOrderContentValue(type, modeMask, n));
        }
        return values;
    }

    CContentManager m_content;
};

TEST_F(ContentManager, EachModeListsItsItemsInRegistrationOrder)
{
    EXPECT_EQ(List(kItem, kBlitz), (std::vector<int>{3, 1, 2, 6, 7, 5, 4}));
    EXPECT_EQ(List(kItem, kBomb), (std::vector<int>{3, 6, 8, 9, 10}));
    EXPECT_EQ(List(kAny, kBoth), (std::vector<int>{3, 1, 2, 6, 8, 9, 7, 10, 5, 4}));
}

// A play mode of 0 shares no bit with a record's mask, so the size is 0 and even position 0 is out
// of range.
TEST_F(ContentManager, NoModeChosenYetListsNothing)
{
    EXPECT_EQ(m_content.m_nPlayMode, 0);
    EXPECT_EQ(m_content.GetContentTypeSize(kItem, m_content.m_nPlayMode), 0);
    EXPECT_EQ(m_content.GetOrderContentValue(kItem, m_content.m_nPlayMode, 0), -1);
}

// Blitz holds seven items, so position 6 is the last one and 7 is the first past the end.
TEST_F(ContentManager, PositionPastTheListOrNegativeGivesMinusOne)
{
    EXPECT_EQ(m_content.GetOrderContentValue(kItem, kBlitz, 6), 4);
    EXPECT_EQ(m_content.GetOrderContentValue(kItem, kBlitz, 7), -1);
    EXPECT_EQ(m_content.GetOrderContentValue(kItem, kBlitz, -1), -1);
}

TEST_F(ContentManager, UnlockFollowsTheItemsModeMask)
{
    struct stCase
    {
        int nType;
        int nItem;
        int nMask;
        bool bUnlocked;
    };
    // One common bit is enough: item 4 has mask 2 and is unlocked for both modes, since 6 & 2 is
    // not 0. Unregistered items, a mask of 0 and a type without records stay locked.
    const stCase cases[] = {
        {kItem, 3, kBlitz, true},  {kItem, 3, kBomb, true},   {kItem, 1, kBomb, false},
        {kItem, 8, kBlitz, false}, {kItem, 8, kBomb, true},   {kItem, 4, kBoth, true},
        {kAny, 10, kBoth, true},   {kItem, 11, kBoth, false}, {kItem, 0, kBoth, false},
        {kItem, 3, 0, false},      {5, 3, kBoth, false},
    };
    for (const stCase& c : cases) {
        EXPECT_EQ(m_content.CheckUnlock(c.nType, c.nItem, c.nMask), c.bUnlocked)
            << "type " << c.nType << " item " << c.nItem << " mask " << c.nMask;
    }
}

TEST(ContentManagerScan, RecordWithoutModesIsNeverCountedNorUnlocked)
{
    CContentManager content;
    content.AddContenctInfo(kItem, 11, 0);
    content.AddContenctInfo(kItem, 3, kBlitz);

    EXPECT_EQ(content.GetContentTypeSize(kItem, kBoth), 1);
    EXPECT_EQ(content.GetOrderContentValue(kItem, kBoth, 0), 3);
    EXPECT_FALSE(content.CheckUnlock(kItem, 11, kBoth));
}

// For items in Blitz the count is 2: value 3 opens it, 200 follows, and 4 fails on its mask. With
// the any type, counting begins at the very first record, which adds 100 and gives 3. Type 7 has
// no record to start at, so its size is 0.
TEST(ContentManagerScan, CountingStartsAtTheFirstRecordOfTheTypeAndTakesEveryLaterOne)
{
    CContentManager content;
    content.AddContenctInfo(5, 100, kBoth);     // before the first item: never counted for items
    content.AddContenctInfo(kItem, 3, kBlitz);  // first item: counting starts here
    content.AddContenctInfo(5, 200, kBlitz);    // later, of another type: counted all the same
    content.AddContenctInfo(kItem, 4, kBomb);   // not in Blitz

    EXPECT_EQ(content.GetContentTypeSize(kItem, kBlitz), 2);
    EXPECT_EQ(content.GetOrderContentValue(kItem, kBlitz, 0), 3);
    EXPECT_EQ(content.GetOrderContentValue(kItem, kBlitz, 1), 200);
    EXPECT_EQ(content.GetContentTypeSize(kAny, kBlitz), 3);
    EXPECT_EQ(content.GetOrderContentValue(kAny, kBlitz, 0), 100);
    EXPECT_EQ(content.GetContentTypeSize(7, kBoth), 0);
    EXPECT_EQ(content.GetOrderContentValue(7, kBoth, 0), -1);
}

TEST(ContentManagerScan, UnlockLooksOnlyAtTheFirstRecordOfTheValue)
{
    CContentManager content;
    content.AddContenctInfo(kItem, 3, kBomb);
    content.AddContenctInfo(kItem, 3, kBlitz);  // a duplicate is kept but never consulted

    EXPECT_EQ(content.GetContentTypeSize(kItem, kBoth), 2);
    EXPECT_FALSE(content.CheckUnlock(kItem, 3, kBlitz));
    EXPECT_TRUE(content.CheckUnlock(kItem, 3, kBomb));
}

}  // namespace
