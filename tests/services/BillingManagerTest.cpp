/*
 * Tests the billing manager's pack list, price texts and frame callback, without making a
 * purchase. The language flag of the shared text manager decides whether Init registers prices in
 * won or in dollars, so a test sets the flag before Init when it looks at prices. Most tests build
 * a local manager, which keeps packs added by one of them away from the others. The last test
 * watches the shared scheduler, where a manager's callback must not outlive the manager.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <string>

#include "Engine/runtime/Scheduler.h"
#include "Framework/CSingleton.h"
#include "Framework/CTextManager.h"
#include "Services/CBillingManager.h"

namespace {

constexpr float kFrameSeconds = 1.0f / 60.0f;

// The flag sits in a shared object and stays set after the test, so no price check may rely on its
// earlier value.
void SetKorean(const bool korean)
{
    CSingleton<CTextManager>::GetSingleton()->m_bKorean = korean;
}

struct stPackCase
{
    int nID;
    const char* szProductID;
    float fPrice;
    int nCoin;
};

// The store's packs, with the price column of each language.
constexpr stPackCase kKoreanPacks[] = {
    {1, "qvx_coin_1", 1100.0f, 400},   {2, "qvx_coin_2", 2200.0f, 880},    {3, "qvx_coin_3", 5500.0f, 2400},
    {4, "qvx_coin_4", 11000.0f, 5200}, {5, "qvx_coin_5", 22000.0f, 11200},
};
// Same ids, store names and coins as the won table; just the price differs, so a mix-up of the
// columns shows in fPrice.
constexpr stPackCase kDollarPacks[] = {
    {1, "qvx_coin_1", 0.99f, 400},  {2, "qvx_coin_2", 1.99f, 880},    {3, "qvx_coin_3", 4.99f, 2400},
    {4, "qvx_coin_4", 9.99f, 5200}, {5, "qvx_coin_5", 19.99f, 11200},
};

// Taking the array by reference to exactly five elements makes a table of another size fail to
// compile. Ids 0 and 6, on either side of the range, must give null.
void ExpectPacks(const CBillingManager& billing, const stPackCase (&packs)[5])
{
    for (const stPackCase& pack : packs) {
        const CBillingManager::stItemInfo* const info = billing.GetItemInfo(pack.nID);
        // Fatal, because the lines below read through info; it leaves this helper, not the calling
        // test.
        ASSERT_NE(info, nullptr) << "pack " << pack.nID;
        EXPECT_EQ(info->nID, pack.nID);
        EXPECT_EQ(info->strProductID, pack.szProductID);
        EXPECT_FLOAT_EQ(info->fPrice, pack.fPrice) << "pack " << pack.nID;
        EXPECT_EQ(info->nCoin, pack.nCoin) << "pack " << pack.nID;
    }
    EXPECT_EQ(billing.GetItemInfo(0), nullptr);
    EXPECT_EQ(billing.GetItemInfo(6), nullptr);
}

TEST(BillingManager, AKoreanDeviceGetsThePacksInWon)
{
    SetKorean(true);
    CBillingManager billing;
    billing.Init();
    ExpectPacks(billing, kKoreanPacks);
}

TEST(BillingManager, AnyOtherDeviceGetsThePacksInDollars)
{
    SetKorean(false);
    CBillingManager billing;
    billing.Init();
    ExpectPacks(billing, kDollarPacks);
}

// Without Init both lookups, by id and by store name, return null and there is no frame callback
// yet.
TEST(BillingManager, HasNoPacksBeforeInit)
{
    const CBillingManager billing;
    EXPECT_EQ(billing.GetItemInfo(1), nullptr);
    EXPECT_EQ(billing.GetItemInfo("qvx_coin_1"), nullptr);
    EXPECT_EQ(billing.GetUpdate(), nullptr);
}

TEST(BillingManager, APackIsFoundByItsStoreName)
{
    CBillingManager billing;
    billing.Init();
    // The language is not set here because just the ids are compared, and they are the same in
    // both tables.
    for (const stPackCase& pack : kDollarPacks) {
        const CBillingManager::stItemInfo* const info = billing.GetItemInfo(std::string(pack.szProductID));
        ASSERT_NE(info, nullptr) << pack.szProductID;
        EXPECT_EQ(info->nID, pack.nID);
    }
    EXPECT_EQ(billing.GetItemInfo(std::string("qvx_coin_6")), nullptr);
    // An empty name is an ordinary miss and must not match some pack.
    EXPECT_EQ(billing.GetItemInfo(std::string("")), nullptr);
}

TEST(BillingManager, ARegisteredIdKeepsItsFirstPackAndASharedStoreNameFindsTheLowestId)
{
    SetKorean(false);
    CBillingManager billing;
    billing.Init();
    // Id 3 is taken since Init, so the whole call is ignored: neither the coins nor the name
    // "other" gets in.
    billing.AddItemInfo(3, "other", 1.0f, 1);
    // Ids 9 and 7 share a name and are added in falling order, so a search in order of
    // registration would find 9 and fail below.
    billing.AddItemInfo(9, "twice", 2.0f, 20);
    billing.AddItemInfo(7, "twice", 3.0f, 30);

    EXPECT_EQ(billing.GetItemInfo(3)->strProductID, "qvx_coin_3");
    EXPECT_EQ(billing.GetItemInfo(3)->nCoin, 2400);
    EXPECT_EQ(billing.GetItemInfo("other"), nullptr);
    EXPECT_EQ(billing.GetItemInfo("twice")->nID, 7) << "the first in id order, not in registration order";
}

struct stPriceCase
{
    bool bKorean;
    int nID;
    const char* szText;
};

class BillingPriceTest : public ::testing::TestWithParam<stPriceCase>
{
};

TEST_P(BillingPriceTest, PriceTextIsWholeWonWithCommasOrDollarsAndCents)
{
    SetKorean(GetParam().bKorean);
    CBillingManager billing;
    billing.Init();
    EXPECT_EQ(billing.GetPriceString(GetParam().nID), GetParam().szText);
}

// The won cases cover four and five digits, where the comma moves: 1,100 and 11,000. The dollar
// cases keep two decimals and have one or two digits before the point.
INSTANTIATE_TEST_SUITE_P(Packs, BillingPriceTest,
                         ::testing::Values(stPriceCase{true, 1, "1,100원"}, stPriceCase{true, 3, "5,500원"},
                                           stPriceCase{true, 4, "11,000원"}, stPriceCase{true, 5, "22,000원"},
                                           stPriceCase{false, 1, "US $0.99"},
                                           stPriceCase{false, 3, "US $4.99"},
                                           stPriceCase{false, 4, "US $9.99"},
                                           stPriceCase{false, 5, "US $19.99"}));

// Init is left out, since AddItemInfo alone is enough for a price text. 1999.99 is cut to 1,999
// and not rounded to 2,000; 1e20 does not fit an int and stops at 2,147,483,647; a NaN gives 0, as
// does 0.99.
TEST(BillingManager, ThePriceTextDropsTheFractionOfWonAndNeverOverflows)
{
    SetKorean(true);
    CBillingManager billing;
    billing.AddItemInfo(1, "fraction", 1999.99f, 1);
    billing.AddItemInfo(2, "huge", 1e20f, 1);
    billing.AddItemInfo(3, "not a number", std::nanf(""), 1);
    billing.AddItemInfo(4, "small", 0.99f, 1);

    EXPECT_EQ(billing.GetPriceString(1), "1,999원");
    EXPECT_EQ(billing.GetPriceString(2), "2,147,483,647원");
    EXPECT_EQ(billing.GetPriceString(3), "0원");
    EXPECT_EQ(billing.GetPriceString(4), "0원");
}

// An unknown id gives an empty text in either language, without a currency sign. The language
// changes after Init here, which does not matter as there is no pack to format.
TEST(BillingManager, AnIdWithoutAPackHasNoPriceText)
{
    SetKorean(true);
    CBillingManager billing;
    billing.Init();
    EXPECT_EQ(billing.GetPriceString(6), "");
    SetKorean(false);
    EXPECT_EQ(billing.GetPriceString(0), "");
}

TEST(BillingManager, InitRegistersOnePumpThatLeavesWithItsManager)
{
    engine::Scheduler& scheduler = engine::Scheduler::shared();
    // Other code may have callbacks on the shared scheduler, so the test compares with this count
    // and not with zero.
    const std::size_t before = scheduler.callbackCount();
    {
        CBillingManager billing;
        EXPECT_EQ(scheduler.callbackCount(), before) << "the pump comes with Init, not with the manager";
        billing.Init();
        // A second Init must not add a second callback, or the update would run twice a frame.
        billing.Init();
        ASSERT_NE(billing.GetUpdate(), nullptr);
        EXPECT_EQ(scheduler.callbackCount(), before + 1);
        EXPECT_TRUE(scheduler.isScheduled(billing.GetUpdate(), "Update"));
        EXPECT_EQ(billing.GetItemInfo(1)->nCoin, 400) << "a second Init changes no pack";
        // One tick while the manager lives shows that the callback can run with no purchase under
        // way.
        scheduler.tick(kFrameSeconds);
    }
    EXPECT_EQ(scheduler.callbackCount(), before)
        << "a pump that outlived its manager would run on a dead one";
    // Runs after the manager is gone; a callback left behind would now use a destroyed object.
    scheduler.tick(kFrameSeconds);
}

}  // namespace
