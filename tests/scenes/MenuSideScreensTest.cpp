#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "Framework/CGameLayer.h"
#include "Framework/CLoadingCBLayer.h"
#include "Framework/CSceneManager.h"
#include "Framework/CSingleton.h"
#include "Framework/CTextManager.h"
#include "Framework/GameClock.h"
#include "Scenes/MenuScene/CMenuScene.h"
#include "Scenes/TopInfoLayer/CTopInfoCBLayer.h"
#include "Services/CBillingManager.h"
#include "Services/CSocialDefalutMessage.h"
#include "Services/CSocialManager.h"
#include "Services/CTourManager.h"
#include "Services/CUserDataManager.h"
#include "Services/NativeEntryPoints.h"
#include "scenes/support/FrontEndTest.h"
#include "scenes/support/MenuTestLayers.h"
#include "services/JavaCallRecord.h"

// Settings, coin shop, news and tournament end as views of the running menu scene: reached through the
// frame's and the top bar's buttons, left through Back, and answered by the Java side's entry points.

namespace screens_test {
namespace {

constexpr int kAllTags[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};

// Button centres in design points.
const engine::Point kFrameSet{34, 30};
const engine::Point kSettingLogOut{160, 115};
const engine::Point kShopBack{80, 50};
const engine::Point kShopFirstPack{255, 380};
const engine::Point kPopupCancel{225, 165};

constexpr int kLogOutNotice = 26;

class MenuSideScreensTest : public FrontEndTest
{
protected:
    void SetUp() override
    {
        FrontEndTest::SetUp();
        CSingleton<CBillingManager>::GetSingleton()->Init();
        // No reward popups over the screens: today's daily coins are taken and the log-in reward is had.
        const stDateInfo today = *GetDateInfo();
        User()->m_nDailyCoinYear = today.nYear;
        User()->m_nDailyCoinMonth = today.nMonth;
        User()->m_nDailyCoinDay = today.nDay;
        User()->m_bFacebookLoginReward = true;
        // A week that runs on: the main menu has no tournament to check on its enabling.
        CTourManager* const tour = CSingleton<CTourManager>::GetSingleton();
        tour->SetTourLeftTime(86400);
        tour->m_bTourEnd = false;
    }

    // A social player is logged in through the hub, so the network back-end answers his requests.
    CMenuScene* EnterMenu(const int socialType)
    {
        Hub()->SendSocialMessage(new CSocialDefalutMessage(eSOCIAL_MESSAGE_LOGIN, "", "", socialType));
        Step();
        if (socialType == eSOCIAL_TYPE_FACEBOOK) {
            User()->m_MyInfo.strFBID = "fb_me";
            User()->m_MyInfo.strDBID = "1000001";
        }
        return dynamic_cast<CMenuScene*>(EnterScene(CSceneManager::eSCENE_ID_MENU));
    }
    static int SceneId() { return CSingleton<CSceneManager>::GetSingleton()->m_nCurSceneID; }
    static bool LoadingShown(const CGameScene* scene)
    {
        return scene->GetLayer(CGameScene::eLAYER_TAG_LOADING) != nullptr;
    }
    static bool AllLayersDisabled(const CMenuScene* scene)
    {
        return std::all_of(std::begin(kAllTags), std::end(kAllTags), [scene](const int tag) {
            const CGameLayer* const layer = scene->GetLayer(tag);
            return layer == nullptr || !layer->m_bEnable;
        });
    }
    static std::size_t JavaCallCount(const std::string& method)
    {
        const auto& calls = java_calls::Bridge().calls();
        return static_cast<std::size_t>(
            std::count_if(calls.begin(), calls.end(), [&method](const auto& call) { return call.name == method; }));
    }
    static std::string Text(const int id) { return CSingleton<CTextManager>::GetSingleton()->GetText(id); }
};

// ---- Settings: the log-out waits for its own result ----------------------------------------------------

TEST_F(MenuSideScreensTest, TheLogOutOverlayOutlastsOtherResultsAndItsResultLeavesForTheLogIn)
{
    CMenuScene* const menu = EnterMenu(eSOCIAL_TYPE_FACEBOOK);
    ASSERT_NE(menu, nullptr);
    menu->retain();
    Tap(kFrameSet);
    ASSERT_EQ(menu->m_nCurViewID, CMenuScene::eVIEW_ID_SETTING);
    // A layer beside the settings that records the scene at its disabling.
    auto* const beside = AddStandIn<RecordingLayer>(menu, CMenuScene::eLAYER_TAG_FRIENDS);
    beside->SetEnable(true);
    int sceneAtDisable = 0;
    beside->m_fnOnEnable = [&sceneAtDisable](const bool enable) {
        if (!enable) {
            sceneAtDisable = CSingleton<CSceneManager>::GetSingleton()->m_nCurSceneID;
        }
    };

    Tap(kSettingLogOut);
    ASSERT_EQ(PopupText(), Text(95));
    TapPopupOK();
    ASSERT_TRUE(LoadingShown(menu));
    const engine::TextLabel* const notice = engine::TextLabel::fromNode(
        menu->GetLayer(CGameScene::eLAYER_TAG_LOADING)->childByTag(CLoadingCBLayer::eTAG_NOTICE));
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->string(), Text(kLogOutNotice));
    Step(2);
    EXPECT_EQ(JavaCallCount("facebookLogout"), 1u);

    // An error and a cancel of the network end other requests: the overlay stays for the log-out.
    ClearLog();
    Java_com_brevolt_g_quorvix_GameFacebook_RecvError(nullptr, nullptr);
    Step();
    Java_com_brevolt_g_quorvix_GameFacebook_RecvCancel(nullptr, nullptr);
    Step();
    EXPECT_TRUE(LoadingShown(menu));
    EXPECT_TRUE(LogHolds("ignored while the log-out waits"));
    EXPECT_EQ(SceneId(), CSceneManager::eSCENE_ID_MENU);
    EXPECT_TRUE(menu->m_bLogOutPending);

    Java_com_brevolt_g_quorvix_GameFacebook_RecvLogout(nullptr, nullptr);
    Step();
    EXPECT_FALSE(LoadingShown(menu));
    EXPECT_EQ(SceneId(), CSceneManager::eSCENE_ID_LOGIN);
    EXPECT_EQ(sceneAtDisable, CSceneManager::eSCENE_ID_MENU) << "the layers close before the change";
    EXPECT_TRUE(AllLayersDisabled(menu));
    EXPECT_FALSE(menu->m_bLogOutPending);
    EXPECT_EQ(User()->m_nFacebookLogin, 0);
    menu->release();
}

TEST_F(MenuSideScreensTest, WithoutALogOutAnErrorStillTakesTheOverlayDown)
{
    CMenuScene* const menu = EnterMenu(eSOCIAL_TYPE_FACEBOOK);
    ASSERT_NE(menu, nullptr);
    Tap(kFrameSet);
    Tap(kSettingLogOut);
    Step(30);
    Tap(kPopupCancel);
    EXPECT_FALSE(menu->m_bLogOutPending);
    menu->ShowLoading(kLogOutNotice);
    Java_com_brevolt_g_quorvix_GameFacebook_RecvError(nullptr, nullptr);
    Step();
    EXPECT_FALSE(LoadingShown(menu));
    EXPECT_EQ(SceneId(), CSceneManager::eSCENE_ID_MENU);
}

// ---- Coin shop: reached by the top bar, left by Back ---------------------------------------------------

TEST_F(MenuSideScreensTest, TheShopOfTheTopBarReturnsToTheMainMenuAlsoWhileAPurchaseWaits)
{
    User()->m_nCoin = 1'000;
    CMenuScene* const menu = EnterMenu(eSOCIAL_TYPE_FACEBOOK);
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->m_nCurViewID, CMenuScene::eVIEW_ID_MENU);
    const CTopInfoCBLayer* const bar = CTopInfoCBLayer::OfCurrentScene();
    ASSERT_NE(bar, nullptr);
    const engine::Node* const coinButton = bar->childByTag(CTopInfoCBLayer::eTAG_COIN_CHARGE);
    ASSERT_NE(coinButton, nullptr);
    const engine::Point coinCentre = coinButton->parent()->convertToWorldSpace(coinButton->position());

    Tap(coinCentre);
    ASSERT_EQ(menu->m_nCurViewID, CMenuScene::eVIEW_ID_COIN_SHOP);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_FALSE(bar->m_bEnable);
    Tap(kShopBack);
    EXPECT_EQ(menu->m_nCurViewID, CMenuScene::eVIEW_ID_MENU);

    // Under the purchase's overlay the Back key still leaves; the answer is credited after the shop has
    // gone.
    Tap(coinCentre);
    ASSERT_EQ(menu->m_nCurViewID, CMenuScene::eVIEW_ID_COIN_SHOP);
    Tap(kShopFirstPack);
    TapPopupOK();
    Step();
    ASSERT_TRUE(LoadingShown(menu));
    BackKey();
    EXPECT_EQ(menu->m_nCurViewID, CMenuScene::eVIEW_ID_MENU);
    CSingleton<CBillingManager>::GetSingleton()->ResponsePurchase(1, "qvx_coin_1");
    Step();
    EXPECT_EQ(User()->m_nCoin, 1'400);
    EXPECT_FALSE(LoadingShown(menu));
    EXPECT_NE(PopupText().find("400"), std::string::npos) << PopupText();
}

}  // namespace
}  // namespace screens_test
