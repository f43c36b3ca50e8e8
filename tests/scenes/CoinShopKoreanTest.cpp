#include <gtest/gtest.h>

#include "Engine/text/TextLabel.h"
#include "Framework/CSingleton.h"
#include "Framework/CTextManager.h"
#include "Scenes/MenuScene/CoinShopLayer/CCoinShopCBLayer.h"
#include "Services/CBillingManager.h"
#include "scenes/support/MenuScreenTest.h"

namespace {

// The packs are priced once per process in the device's language, so the Korean shop has a test of its own.
class CoinShopKoreanTest : public screens_test::MenuScreenTest
{
protected:
    void SetUp() override
    {
        CSingleton<CTextManager>::GetSingleton()->m_bKorean = true;
        MenuScreenTest::SetUp();
    }
};

TEST_F(CoinShopKoreanTest, PricesAreInWon)
{
    CGameLayer* const layer = Load<CCoinShopCBLayerLoader>("CoinShop.ccbi", "CCoinShopCBLayer", 5, 9);
    ASSERT_NE(layer, nullptr);
    const engine::TextLabel* const price = engine::TextLabel::fromNode(layer->childByTag(10)->childByTag(12));
    ASSERT_NE(price, nullptr);
    EXPECT_EQ(price->string(), "1,100원");
}

}  // namespace
