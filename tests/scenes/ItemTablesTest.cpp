/*
 * Checks the two horizontal card strips, the one for equipping items and the one for choosing a
 * gift, together with the cards they are made of. A strip takes its items from the content rows
 * that match the mode, asks its owner for the owned counts and fills its cells with them. Touching
 * a card goes the other way and calls the owner with the item id. TestOwner stands on that side,
 * supplying counts and recording the calls, so a test can compare what was asked with what was
 * tapped. The owner has to be set before the table view is created, because the visible cells are
 * filled then.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <set>
#include <vector>

#include "Engine/graphics/Sprite.h"
#include "Engine/lists/TableView.h"
#include "Engine/text/BitmapFontLabel.h"
#include "Framework/CGameScene.h"
#include "Framework/CSceneManager.h"
#include "Framework/CSingleton.h"
#include "Framework/CSpriteManager.h"
#include "Scenes/MenuScene/Tables/CGiftItemTableLayer.h"
#include "Scenes/MenuScene/Tables/CGiftItemTableLayerCell.h"
#include "Scenes/MenuScene/Tables/CItemTableLayer.h"
#include "Scenes/MenuScene/Tables/CItemTableLayerCell.h"
#include "Services/CContentManager.h"
#include "Services/CUserDataManager.h"
#include "scenes/support/ScreenTest.h"

namespace {

using engine::Color3;
using engine::Point;
using engine::Size;

// Blue marks a label showing an owned count and white one showing a price. Green is the tint of
// the chosen gift card.
constexpr Color3 kCountBlue{80, 146, 216};
constexpr Color3 kWhite{255, 255, 255};
constexpr Color3 kGreen{0, 255, 0};

// The strips: cards of 70 x 80 in a 260 x 80 window at (30, 145).
const Point kPosition{30, 145};
// The window is 260 wide, so three cards of 70 fit whole and the fourth, from 210 to 280, is cut
// at the edge. A fifth would start at 280, outside it.
const Size kView{260, 80};
const Size kCard{70, 80};
const Point kCentre{35, 40};

// The design point on card `index` of a strip scrolled to its start.
Point CardPoint(const int index)
{
    return {30 + 35 + 70.0f * index, 145 + 40};
}

// The owner both strips ask: counts by item, the chosen gift, and what it was asked to do.
class TestOwner : public CItemTableOwner, public CGiftItemTableOwner
{
public:
    // Looks the id up first because the index operator would insert a missing one. An item without
    // an entry counts as not owned, and its card shows the price.
    int GetItemOwnCount(const int itemId) override { return counts.count(itemId) != 0 ? counts[itemId] : 0; }
    void SetEquipItem(const int itemId) override { equipped.push_back(itemId); }
    bool IsSelectedItem(const int itemId) override { return itemId == selected; }
    void SelectItem(const int itemId) override { chosen.push_back(itemId); }

    std::map<int, int> counts;
    int selected = 0;
    std::vector<int> equipped;
    std::vector<int> chosen;
};

class ItemTablesTest : public screens_test::ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // A scene has to be current before AddStrip can attach a strip to it, and the sprite
        // frames are created before the cards that show them.
        EnterScene(CSceneManager::eSCENE_ID_LOGO);
        CSpriteManager* const sprites = CSingleton<CSpriteManager>::GetSingleton();
        sprites->CreateSpriteFrames("Menu", false);
        sprites->CreateSpriteFrames("ItemIcon", false);
        // The start-up's content rows: item id and the modes offering it (2 Blitz, 4 Bomb).
        constexpr int kRows[][2] = {{3, 6}, {1, 2}, {2, 2}, {6, 6}, {8, 4}, {9, 4}, {7, 2}, {10, 4}, {5, 2}, {4, 2}};
        for (const auto& row : kRows) {
            Content().AddContenctInfo(CContentManager::eCONTENT_TYPE_ITEM, row[0], row[1]);
        }
        Content().m_nPlayMode = CContentManager::ePLAY_MODE_BLITZ;
    }

    static CContentManager& Content() { return *CSingleton<CContentManager>::GetSingleton(); }
    static CUserDataManager& User() { return *CSingleton<CUserDataManager>::GetSingleton(); }

    static bool Shown(const engine::Node* node) { return node != nullptr && node->isVisible(); }
    // Compares the displayed frame with the one registered under the sprite id. A missing sprite
    // gives false rather than a crash.
    static bool FrameIs(const engine::Sprite* sprite, const int spriteId)
    {
        return sprite != nullptr &&
               sprite->isFrameDisplayed(CSingleton<CSpriteManager>::GetSingleton()->GetSpriteFrame(spriteId));
    }

    template <typename Layer>
    Layer* AddStrip(Layer* const list, const unsigned int count)
    {
        // Set before CreateTableView, which already asks the owner for counts while filling the
        // first cells. The strip is also placed in the running scene so that taps can reach it.
        list->m_pOwner = &m_owner;
        CurrentScene()->addChild(list, 50);
        list->CreateTableView(count, kPosition, kView, kCard, engine::ScrollDirection::Horizontal);
        return list;
    }

    // The strips keep a plain pointer to this object, so it has to outlive them.
    TestOwner m_owner;
};

}  // namespace

TEST_F(ItemTablesTest, ItemCardsShowOwnedNotOwnedAndLockedStates)
{
    CItemTableLayerCell* const cell = new CItemTableLayerCell(kCentre);
    cell->autorelease();
    // The reference stays valid over the refills below: SetData changes these same nodes in place.
    const stItemCardNodes& card = cell->Nodes();

    // Item 1 (Blitz, 40 coins, icon sprite 44), three owned.
    cell->SetData(1, 3);
    EXPECT_TRUE(FrameIs(card.m_pCard, 38));
    EXPECT_TRUE(FrameIs(card.m_pIcon, 44));
    EXPECT_FALSE(Shown(card.m_pLock));
    EXPECT_TRUE(Shown(card.m_pLabel));
    EXPECT_EQ(card.m_pLabel->string(), "3");
    EXPECT_EQ(card.m_pLabel->color(), kCountBlue);
    EXPECT_FLOAT_EQ(card.m_pLabel->scale(), 0.35f);
    EXPECT_FLOAT_EQ(card.m_pLabel->position().x, 34.5f);
    EXPECT_FLOAT_EQ(card.m_pLabel->position().y, 14.5f);
    EXPECT_TRUE(Shown(card.m_pOwnedMark));
    EXPECT_FALSE(Shown(card.m_pCoin));
    EXPECT_EQ(card.m_pIcon->opacity(), 255);

    // The same card refilled as not owned: the price with the coin, no mark.
    cell->SetData(1, 0);
    EXPECT_EQ(card.m_pLabel->string(), "40");
    EXPECT_EQ(card.m_pLabel->color(), kWhite);
    EXPECT_FLOAT_EQ(card.m_pLabel->scale(), 0.4f);
    EXPECT_FLOAT_EQ(card.m_pLabel->position().x, 42.0f);
    EXPECT_TRUE(Shown(card.m_pCoin));
    EXPECT_FLOAT_EQ(card.m_pCoin->position().x, 24.0f);
    EXPECT_FLOAT_EQ(card.m_pCoin->position().y, 16.0f);
    EXPECT_FALSE(Shown(card.m_pOwnedMark));

    // Item 8 is offered in Bomb only: locked in Blitz.
    cell->SetData(8, 2);
    EXPECT_TRUE(FrameIs(card.m_pCard, 41));
    EXPECT_TRUE(FrameIs(card.m_pIcon, 51));
    EXPECT_TRUE(Shown(card.m_pLock));
    EXPECT_EQ(card.m_pLock->opacity(), 200);
    EXPECT_FALSE(Shown(card.m_pLabel) || Shown(card.m_pCoin) || Shown(card.m_pOwnedMark));
    EXPECT_EQ(card.m_pIcon->opacity(), 150);
    cell->SetEnable(false);
    EXPECT_EQ(card.m_pIcon->opacity(), 120);
    EXPECT_EQ(card.m_pLock->opacity(), 200);
    // Enabling returns the icon to the locked value of 150, not to full opacity.
    cell->SetEnable(true);
    EXPECT_EQ(card.m_pIcon->opacity(), 150);

    // An id without a record changes nothing.
    cell->SetData(99, 5);
    EXPECT_TRUE(FrameIs(card.m_pCard, 41));
    EXPECT_TRUE(Shown(card.m_pLock));
}

TEST_F(ItemTablesTest, EquippedItemIsDimmedUntilTakenOffAndRefilled)
{
    CItemTableLayerCell* const cell = new CItemTableLayerCell(kCentre);
    cell->autorelease();
    const stItemCardNodes& card = cell->Nodes();
    // The slot is filled before SetData because the dimming is decided while the card is being
    // filled.
    User().EquipSlotItem(2);
    cell->SetData(2, 0);
    for (const engine::Node* dimmed : std::initializer_list<const engine::Node*>{card.m_pIcon, card.m_pCard, card.m_pLabel,
                                       card.m_pCoin}) {
        EXPECT_EQ(dimmed->opacity(), 120);
    }
    // Taking the item off does not reach the card by itself. It stays at 120 until SetData runs
    // again.
    User().UnequipSlotItemAtItemID(2);
    EXPECT_EQ(card.m_pCard->opacity(), 120);
    cell->SetData(2, 0);
    for (const engine::Node* full : std::initializer_list<const engine::Node*>{card.m_pIcon, card.m_pCard, card.m_pLabel,
                                     card.m_pCoin}) {
        EXPECT_EQ(full->opacity(), 255);
    }
}

TEST_F(ItemTablesTest, ItemStripOffersTheModesItemsAndEquipsATouchedCard)
{
    m_owner.counts[3] = 2;
    // Blitz offers 3, 1, 2, 6, 7, 5, 4 in registration order.
    const int count = Content().GetContentTypeSize(CContentManager::eCONTENT_TYPE_ITEM, CContentManager::ePLAY_MODE_BLITZ);
    ASSERT_EQ(count, 7);
    // The touch flag is off in a new strip and is on after the table view has been created, as the
    // taps below show.
    CItemTableLayer* const strip = CItemTableLayer::create();
    // A touch before the table view exists is ignored.
    EXPECT_FALSE(strip->m_bCellTouchEnable);
    AddStrip(strip, static_cast<unsigned int>(count));
    const int firstFour[] = {3, 1, 2, 6};
    for (int i = 0; i < 4; ++i) {
        const CItemTableLayerCell* const cell = strip->GetItemTableLayerCell(firstFour[i]);
        ASSERT_NE(cell, nullptr) << firstFour[i];
        EXPECT_EQ(cell->tag(), firstFour[i]);
    }
    // Item 4 is the seventh card. Cells exist for cards in view, so a lookup by id can return null
    // for an item that the strip does offer.
    EXPECT_EQ(strip->GetItemTableLayerCell(4), nullptr);  // not in view
    EXPECT_EQ(strip->GetItemTableLayerCell(3)->Nodes().m_pLabel->string(), "2");
    EXPECT_EQ(strip->GetItemTableLayerCell(1)->Nodes().m_pLabel->string(), "40");

    // Tapping the second card and then the first records the ids 1 and 3, which shows that the
    // cell's item is passed on and not its place.
    Tap(CardPoint(1));
    Tap(CardPoint(0));
    EXPECT_EQ(m_owner.equipped, (std::vector<int>{1, 3}));

    strip->m_bCellTouchEnable = false;
    Tap(CardPoint(2));
    EXPECT_EQ(m_owner.equipped.size(), 2u);

    // Dimming is separate from the touch flag, which is still off here: the card goes to 120 and
    // back to 255 regardless.
    strip->SetEnableAllCell(false);
    EXPECT_EQ(strip->GetItemTableLayerCell(2)->Nodes().m_pCard->opacity(), 120);
    strip->SetEnableAllCell(true);
    EXPECT_EQ(strip->GetItemTableLayerCell(2)->Nodes().m_pCard->opacity(), 255);
}

TEST_F(ItemTablesTest, ItemStripShowsAnIdWithoutRecordAsAnInvisibleCard)
{
    // A content row of an item the records do not know.
    Content().AddContenctInfo(CContentManager::eCONTENT_TYPE_ITEM, 77, CContentManager::ePLAY_MODE_BOMB);
    Content().m_nPlayMode = CContentManager::ePLAY_MODE_BOMB;
    // Bomb offers 3, 6, 8, 9, 10, 77.
    CItemTableLayer* const strip = AddStrip(CItemTableLayer::create(), 6);
    auto* const table = static_cast<engine::TableView*>(strip->childAt(0));
    // Six cards are 420 wide in a window of 260, so the smallest offset is -160. The last card
    // then ends at the window's right edge, with its centre at x = 30 + 260 - 35 = 255.
    table->setContentOffset(Point(table->minContentOffset().x, 0));
    const engine::TableViewCell* const last = table->cellAtIndex(5);
    ASSERT_NE(last, nullptr);
    // The cell is created, so the places of the others do not shift, but it is hidden and a tap on
    // it reports nothing.
    EXPECT_FALSE(last->isVisible());
    Tap({30 + 260 - 35, 185});
    EXPECT_TRUE(m_owner.equipped.empty());
}

TEST_F(ItemTablesTest, GiftStripTintsTheChosenCardAndLocksItemsThatCannotBeGiven)
{
    m_owner.selected = 2;
    m_owner.counts[6] = 4;
    // The two modes are joined in one mask, and a row offered in both, such as item 3, is counted
    // once: ten rows give 10.
    const int count = Content().GetContentTypeSize(CContentManager::eCONTENT_TYPE_ANY,
                                                   CContentManager::ePLAY_MODE_BLITZ | CContentManager::ePLAY_MODE_BOMB);
    ASSERT_EQ(count, 10);  // 3, 1, 2, 6, 8, 9, 7, 10, 5, 4
    CGiftItemTableLayer* const strip = AddStrip(CGiftItemTableLayer::create(), static_cast<unsigned int>(count));
    auto* const table = static_cast<engine::TableView*>(strip->childAt(0));

    struct Case
    {
        int item;
        bool locked;
        Color3 card;
        const char* label;  // null: hidden
    };
    // Item 2 is the selected one and is tinted. Item 6 has 4 pieces and shows that count, while
    // the other open cards show prices. The items offered in Bomb alone, 8, 9 and 10, are listed
    // but locked.
    const Case cases[] = {
        {3, false, kWhite, "30"}, {1, false, kWhite, "40"}, {2, false, kGreen, "50"}, {6, false, kWhite, "4"},
        {8, true, kWhite, nullptr}, {9, true, kWhite, nullptr}, {7, false, kWhite, "60"}, {10, true, kWhite, nullptr},
        {5, false, kWhite, "80"}, {4, false, kWhite, "90"},
    };
    // Collects the items that were really met. Without it, the loop would also pass if lookups
    // kept returning null.
    std::set<int> seen;
    // Ten cards are 700 wide, so the offset runs from 0 towards -440. Steps of half a card bring
    // each card into view at some point, and the 0.5 allows for rounding at the end.
    for (float x = 0; x >= table->minContentOffset().x - 0.5f; x -= 35.0f) {
        table->setContentOffset(Point(x, 0));
        for (const Case& c : cases) {
            const CGiftItemTableLayerCell* const cell = strip->GetItemTableLayerCell(c.item);
            if (cell == nullptr) {
                continue;
            }
            SCOPED_TRACE(c.item);
            seen.insert(c.item);
            const stItemCardNodes& card = cell->Nodes();
            EXPECT_EQ(cell->GetItemID(), c.item);
            EXPECT_EQ(cell->IsLock(), c.locked);
            EXPECT_EQ(card.m_pCard->color(), c.card);
            EXPECT_TRUE(FrameIs(card.m_pCard, c.locked ? 41 : 38));
            EXPECT_EQ(Shown(card.m_pLabel), c.label != nullptr);
            if (c.label != nullptr) {
                EXPECT_EQ(card.m_pLabel->string(), c.label);
            }
            // Gift cards are never dimmed, equipped or not.
            EXPECT_EQ(card.m_pCard->opacity(), 255);
        }
    }
    EXPECT_EQ(seen.size(), 10u);

    // Item 8 is the fifth card: scroll it under the finger and touch it, then item 7 beside it.
    table->setContentOffset(Point(-70.0f * 4, 0));
    Tap(CardPoint(0));  // item 8, locked
    Tap(CardPoint(2));  // item 7
    // The tap on the locked card never got to the owner, so the list holds the 7 alone.
    EXPECT_EQ(m_owner.chosen, (std::vector<int>{7}));

    strip->m_bCellTouchEnable = false;
    Tap(CardPoint(2));
    EXPECT_EQ(m_owner.chosen.size(), 1u);
}
