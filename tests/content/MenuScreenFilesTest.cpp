#include <cjson/cJSON.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "Framework/CSingleton.h"
#include "Framework/CTextManager.h"
#include "Services/CBillingManager.h"

// What the settings, coin-shop, news and tournament-end files must hold beyond their members and tags:
// the coin counts the shop shows are the store's, and the news OK button never lies under a popup's
// buttons (a reward popup can be queued over the news, and of equal priorities the earlier registered
// button is served first).

namespace {

struct Box
{
    double left = 0;
    double bottom = 0;
    double right = 0;
    double top = 0;

    bool Overlaps(const Box& other) const
    {
        return left < other.right && other.left < right && bottom < other.top && other.bottom < top;
    }
};

std::string ReadResource(const std::string& relative)
{
    std::ifstream in(std::string(QVX_SOURCE_DIR) + "/Resources/" + relative, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

const cJSON* Properties(const cJSON* node)
{
    return cJSON_GetObjectItemCaseSensitive(node, "properties");
}

int TagOf(const cJSON* node)
{
    const cJSON* const tag = cJSON_GetObjectItemCaseSensitive(Properties(node), "tag");
    return cJSON_IsNumber(tag) ? tag->valueint : -1;
}

const cJSON* ChildWithTag(const cJSON* node, const int tag)
{
    const cJSON* child = nullptr;
    cJSON_ArrayForEach(child, cJSON_GetObjectItemCaseSensitive(node, "children"))
    {
        if (TagOf(child) == tag) {
            return child;
        }
    }
    return nullptr;
}

double Number(const cJSON* array, const int index, const double fallback)
{
    const cJSON* const item = cJSON_GetArrayItem(array, index);
    return cJSON_IsNumber(item) ? item->valuedouble : fallback;
}

// A button's box in its parent's space, placed by its position, its preferred size and its anchor (the
// centre unless the file says otherwise). The files' holders stand at the origin unscaled, which
// DirectChildrenHaveNoOffset holds them to.
std::optional<Box> ButtonBox(const cJSON* button)
{
    const cJSON* const properties = Properties(button);
    const cJSON* const position = cJSON_GetObjectItemCaseSensitive(properties, "position");
    const cJSON* const size = cJSON_GetObjectItemCaseSensitive(properties, "preferredSize");
    if (!cJSON_IsArray(position) || !cJSON_IsArray(size)) {
        return std::nullopt;
    }
    const cJSON* const anchor = cJSON_GetObjectItemCaseSensitive(properties, "anchorPoint");
    const double x = Number(position, 0, 0);
    const double y = Number(position, 1, 0);
    const double w = Number(size, 0, 0);
    const double h = Number(size, 1, 0);
    const double ax = Number(anchor, 0, 0.5);
    const double ay = Number(anchor, 1, 0.5);
    return Box{x - ax * w, y - ay * h, x + (1 - ax) * w, y + (1 - ay) * h};
}

// The world offset of a holder: its position (at the anchor 0.5 of a full-screen node, as Popup.ccbi's
// box is laid out, the offset is position minus half the content size).
void HolderOffset(const cJSON* node, double& dx, double& dy)
{
    const cJSON* const properties = Properties(node);
    const cJSON* const position = cJSON_GetObjectItemCaseSensitive(properties, "position");
    const cJSON* const size = cJSON_GetObjectItemCaseSensitive(properties, "contentSize");
    const cJSON* const anchor = cJSON_GetObjectItemCaseSensitive(properties, "anchorPoint");
    dx += Number(position, 0, 0) - Number(anchor, 0, 0) * Number(size, 0, 0);
    dy += Number(position, 1, 0) - Number(anchor, 1, 0) * Number(size, 1, 0);
}

TEST(MenuScreenFiles, TheNewsOKButtonLiesApartFromThePopupsButtons)
{
    cJSON* const news = cJSON_Parse(ReadResource("ccb/News.ccbi").c_str());
    cJSON* const popup = cJSON_Parse(ReadResource("ccb/Popup.ccbi").c_str());
    ASSERT_NE(news, nullptr);
    ASSERT_NE(popup, nullptr);
    const cJSON* const newsOK = ChildWithTag(cJSON_GetObjectItemCaseSensitive(news, "root"), 11);
    ASSERT_NE(newsOK, nullptr);
    const std::optional<Box> okBox = ButtonBox(newsOK);
    ASSERT_TRUE(okBox.has_value());

    // Popup: the box (10) holds the notice's buttons (11) and the question's (12).
    const cJSON* const box = ChildWithTag(cJSON_GetObjectItemCaseSensitive(popup, "root"), 10);
    ASSERT_NE(box, nullptr);
    int checked = 0;
    for (const int group : {11, 12}) {
        const cJSON* const holder = ChildWithTag(box, group);
        ASSERT_NE(holder, nullptr) << group;
        double dx = 0;
        double dy = 0;
        HolderOffset(box, dx, dy);
        HolderOffset(holder, dx, dy);
        const cJSON* button = nullptr;
        cJSON_ArrayForEach(button, cJSON_GetObjectItemCaseSensitive(holder, "children"))
        {
            std::optional<Box> b = ButtonBox(button);
            ASSERT_TRUE(b.has_value());
            b->left += dx;
            b->right += dx;
            b->bottom += dy;
            b->top += dy;
            EXPECT_FALSE(okBox->Overlaps(*b)) << "popup button " << group << "/" << TagOf(button);
            ++checked;
        }
    }
    EXPECT_EQ(checked, 3) << "the OK of the notice, OK and Cancel of the question";
    cJSON_Delete(news);
    cJSON_Delete(popup);
}

TEST(MenuScreenFiles, EachCoinShopRowShowsItsPacksCoins)
{
    CSingleton<CTextManager>::GetSingleton()->m_bKorean = false;
    CBillingManager* const billing = CSingleton<CBillingManager>::GetSingleton();
    billing->Init();
    cJSON* const shop = cJSON_Parse(ReadResource("ccb/CoinShop.ccbi").c_str());
    ASSERT_NE(shop, nullptr);
    const cJSON* const root = cJSON_GetObjectItemCaseSensitive(shop, "root");
    for (int row = 10; row <= 14; ++row) {
        SCOPED_TRACE(row);
        const cJSON* const node = ChildWithTag(root, row);
        ASSERT_NE(node, nullptr);
        const cJSON* const coins = ChildWithTag(node, 13);
        ASSERT_NE(coins, nullptr);
        const cJSON* const text = cJSON_GetObjectItemCaseSensitive(Properties(coins), "text");
        ASSERT_TRUE(cJSON_IsString(text));
        const CBillingManager::stItemInfo* const pack = billing->GetItemInfo(row - 9);
        ASSERT_NE(pack, nullptr);
        EXPECT_EQ(std::string(text->valuestring), std::to_string(pack->nCoin));
    }
    // The packs as the store sells them, worked out from the product table.
    const int expected[] = {400, 880, 2400, 5200, 11200};
    for (int pack = 1; pack <= 5; ++pack) {
        EXPECT_EQ(billing->GetItemInfo(pack)->nCoin, expected[pack - 1]) << pack;
    }
    cJSON_Delete(shop);
}

}  // namespace
