/*
 * Drives the menu scene against a tracker that writes each view and event into a vector of
 * strings, so a test can compare the whole ordered list and notice a missing, extra or misplaced
 * entry. The fixture hands the tracker to the analytics manager after the base set-up, and the
 * tests then switch views through the scene and call the item layer's start handler directly.
 * Clearing the vector between steps separates what one action sends from what came before. The
 * social type in force when a view opens decides between the plain and the guest view names.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Framework/CSingleton.h"
#include "Framework/CSpriteManager.h"
#include "Scenes/MenuScene/CMenuScene.h"
#include "Scenes/MenuScene/ItemSetLayer/CItemSetCBLayer.h"
#include "Services/CAnalytics.h"
#include "Services/CAnalyticsManager.h"
#include "Services/CContentManager.h"
#include "Services/CSocialManager.h"
#include "Services/CTourManager.h"
#include "Services/CTutorialManager.h"
#include "Services/CUserDataManager.h"
#include "scenes/support/MenuViewsTest.h"
#include "scenes/support/ScreenTest.h"

namespace {

// What the menus would send, one line per view or event.
class RecordingTracker : public CAnalytics
{
public:
    // The manager takes ownership of the tracker, so the lines go through a reference into the
    // fixture's vector, where the test can still read them.
    explicit RecordingTracker(std::vector<std::string>& sent) : m_sent(sent) {}
    void Start() override {}
    void TrackView(const char* const screenName) override
    {
        m_sent.push_back(std::string("view ") + screenName);
    }
    void TrackEvent(const char* const category, const char* const action, const char* const label,
                    const int value) override
    {
        // A null action or label is written as "-", so category "a" with two nulls and 0 gives
        // "event a - - 0". The category has no such guard and must not be null.
        m_sent.push_back(std::string("event ") + category + " " + (action != nullptr ? action : "-") + " " +
                         (label != nullptr ? label : "-") + " " + std::to_string(value));
    }

private:
    std::vector<std::string>& m_sent;
};

class MenuAnalyticsTest : public screens_test::MenuViewsTest
{
protected:
    void SetUp() override
    {
        MenuViewsTest::SetUp();
        // The first numbers cover 1 to 10 once each, among them the 3 and 1 that the first test
        // equips.
        constexpr int kRows[][2] = {{3, 6}, {1, 2}, {2, 2},  {6, 6}, {8, 4},
                                    {9, 4}, {7, 2}, {10, 4}, {5, 2}, {4, 2}};
        for (const auto& row : kRows) {
            CSingleton<CContentManager>::GetSingleton()->AddContenctInfo(CContentManager::eCONTENT_TYPE_ITEM,
                                                                         row[0], row[1]);
        }
        CSingleton<CContentManager>::GetSingleton()->m_nPlayMode = CContentManager::ePLAY_MODE_BLITZ;
        CSingleton<CTutorialManager>::GetSingleton()->CompleteTutorial(CTutorialManager::eTUTORIAL_ID_ITEMSET,
                                                                       false);
        CSingleton<CTourManager>::GetSingleton()->SetTourLeftTime(86400);
        CSingleton<CAnalyticsManager>::GetSingleton()->Start(std::make_unique<RecordingTracker>(m_sent));
    }
    void TearDown() override
    {
        // The manager is a singleton and outlasts the fixture, so tracking has to end before
        // m_sent, to which the tracker refers, is destroyed.
        CSingleton<CAnalyticsManager>::GetSingleton()->End();
        MenuViewsTest::TearDown();
    }

    std::vector<std::string> m_sent;
};

}  // namespace

TEST_F(MenuAnalyticsTest, SocialPlayerViewsAndTheItemsTakenIntoAGame)
{
    CSingleton<CSocialManager>::GetSingleton()->m_nSocialType = eSOCIAL_TYPE_FACEBOOK;
    CUserDataManager* const user = CSingleton<CUserDataManager>::GetSingleton();
    user->m_mapItemCount[3] = 1;
    CMenuScene* const scene = EnterMenuAt(4);
    scene->ViewLayer(6, true);
    auto* const items = dynamic_cast<CItemSetCBLayer*>(scene->GetLayer(CMenuScene::eLAYER_TAG_ITEMSET));
    ASSERT_NE(items, nullptr);
    items->SetEquipItem(3);
    items->SetEquipItem(1);
    // Drops the views sent while entering the menu and opening the item view, which leaves the
    // start button's own lines.
    m_sent.clear();
    items->_btStartBlitz(nullptr, engine::ControlEvent::TouchUpInside);
    EXPECT_EQ(m_sent, (std::vector<std::string>{"event 아이템선택 선택 페인트 0",
                                                "event 아이템선택 선택 블랙홀 0", "view 게임플레이"}));
}

TEST_F(MenuAnalyticsTest, EachMenuViewIsTrackedOnEnabling)
{
    CSingleton<CSocialManager>::GetSingleton()->m_nSocialType = eSOCIAL_TYPE_FACEBOOK;
    CMenuScene* const scene = EnterMenuAt(4);
    scene->ViewLayer(6, true);
    EXPECT_EQ(m_sent, (std::vector<std::string>{"view 메뉴", "view 파워업"}));

    m_sent.clear();
    // The type changes while the scene is running, so the guest names below show that it is read
    // again at each view. No item is equipped this time, and the start sends a view without item
    // events.
    CSingleton<CSocialManager>::GetSingleton()->m_nSocialType = eSOCIAL_TYPE_GUEST;
    scene->ViewLayer(3, true);
    scene->ViewLayer(6, true);
    auto* const items = dynamic_cast<CItemSetCBLayer*>(scene->GetLayer(CMenuScene::eLAYER_TAG_ITEMSET));
    ASSERT_NE(items, nullptr);
    items->_btStartBlitz(nullptr, engine::ControlEvent::TouchUpInside);
    EXPECT_EQ(m_sent, (std::vector<std::string>{"view 손님메뉴", "view 손님파워업", "view 손님게임플레이"}));
}
