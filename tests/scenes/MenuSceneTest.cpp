/*
 * Runs the menu scene frame by frame and checks which views, layers and scenes follow from
 * entering it, from social messages, from a quick round trip through the log-in and from the Back
 * key. The session kind is set on the hub before the scene is entered, since the first view
 * depends on it. Messages are handed to the hub, and their effect is read after a Step. Where a
 * log-out can end the menu, the test holds its own reference so that the old scene can still be
 * inspected.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/platform/MessageBox.h"
#include "Engine/runtime/Director.h"
#include "Framework/CGameLayer.h"
#include "Framework/CSceneManager.h"
#include "Framework/CSingleton.h"
#include "Framework/GameClock.h"
#include "Scenes/MenuScene/CMenuScene.h"
#include "Services/CSocialDefalutMessage.h"
#include "Services/CSocialManager.h"
#include "Services/CSocialMessage.h"
#include "Services/CUserDataManager.h"
#include "scenes/support/FrontEndTest.h"
#include "scenes/support/MenuTestLayers.h"

namespace screens_test {
namespace {

// AllLayersDisabled looks only at these tags, so an enabled layer under a tag missing here would
// go unnoticed.
constexpr int kAllTags[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};

class MenuSceneTest : public FrontEndTest
{
protected:
    void SetUp() override
    {
        FrontEndTest::SetUp();
        // No reward popups: today's daily coins are taken and the log-in reward is had.
        TakeTodaysCoins();
        User()->m_bFacebookLoginReward = true;
    }

    // Writes the session kind straight into the hub, so no log-in message is involved. The result
    // is null if the scene entered is not a CMenuScene.
    CMenuScene* EnterMenu(const int socialType)
    {
        Hub()->m_nSocialType = socialType;
        return dynamic_cast<CMenuScene*>(EnterScene(CSceneManager::eSCENE_ID_MENU));
    }
    static int SceneId() { return CSingleton<CSceneManager>::GetSingleton()->m_nCurSceneID; }
    // A tag without a layer counts as disabled, so a scene that has already dropped its layers
    // passes too.
    static bool AllLayersDisabled(const CMenuScene* scene)
    {
        for (const int tag : kAllTags) {
            const CGameLayer* const layer = scene->GetLayer(tag);
            if (layer != nullptr && layer->m_bEnable) {
                return false;
            }
        }
        return true;
    }
};

TEST_F(MenuSceneTest, EnteringBuildsEveryLayerWithAClassAndShowsNoFileMissingBox)
{
    // Set beforehand so that the check for false further down proves that entering clears it.
    Hub()->m_bFriendsRequested = true;
    CMenuScene* const menu = EnterMenu(eSOCIAL_TYPE_GUEST);
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(engine::MessageBox::shown().empty());
    // Relies on the layer tags running without gaps from the first to the last; a missing layer is
    // reported by its tag.
    for (int tag = CMenuScene::eLAYER_TAG_MENUBACK; tag <= CMenuScene::eLAYER_TAG_GAMESELECT; ++tag) {
        EXPECT_NE(menu->GetLayer(tag), nullptr) << tag;
    }
    EXPECT_FALSE(LogHolds("no layer class")) << "every layer has its class";
    EXPECT_EQ(menu->m_nCurViewID, CMenuScene::eVIEW_ID_GUEST_MENU);
    EXPECT_TRUE(menu->GetLayer(CMenuScene::eLAYER_TAG_GUESTMENU)->m_bEnable);
    EXPECT_FALSE(menu->GetLayer(CMenuScene::eLAYER_TAG_MENU)->m_bEnable);
    EXPECT_FALSE(Hub()->m_bFriendsRequested) << "the first invitation after entering fetches again";
    EXPECT_NE(Hub()->GetSocialDelegate(eSOCIAL_DELEGATE_KEY_MENUSCENE), nullptr);
}

struct SocialKindCase
{
    // Becomes the last part of the test's name, so it must be unique and hold only letters, digits
    // and underscores.
    const char* name;
    int kind;
    int sceneAfter;
    int viewAfter;  // 0: the scene left
};

// Takes the parameter interface alone, because the fixture already brings the one Test base that
// GoogleTest allows.
class MenuSocialKinds : public MenuSceneTest, public ::testing::WithParamInterface<SocialKindCase>
{
};

TEST_P(MenuSocialKinds, HideTheOverlayAndLeadOn)
{
    const SocialKindCase c = GetParam();
    CMenuScene* const menu = EnterMenu(eSOCIAL_TYPE_FACEBOOK);
    // A log-out replaces the scene; this reference keeps the pointer valid for the checks after
    // the Step and is given back at the end.
    menu->retain();
    menu->ShowLoading(23);
    ASSERT_NE(menu->GetLayer(CGameScene::eLAYER_TAG_LOADING), nullptr);
    Hub()->RecvSocialMessage(new CSocialMessage(c.kind));
    Step();
    EXPECT_EQ(menu->GetLayer(CGameScene::eLAYER_TAG_LOADING), nullptr);
    EXPECT_EQ(SceneId(), c.sceneAfter);
    if (c.viewAfter != 0) {
        EXPECT_EQ(menu->m_nCurViewID, c.viewAfter);
    } else {
        EXPECT_TRUE(menu->IsLeaving());
        EXPECT_TRUE(AllLayersDisabled(menu));
    }
    menu->release();
}

// From the Facebook menu, FriendsEnd stays in the scene and opens the friends view, Error and
// Cancel stay on the main menu view, and LogOut, with view 0, takes the branch that expects a
// leaving scene with its layers off.
INSTANTIATE_TEST_SUITE_P(
    Kinds, MenuSocialKinds,
    ::testing::Values(SocialKindCase{"LogOut", eSOCIAL_MESSAGE_LOGOUT, CSceneManager::eSCENE_ID_LOGIN, 0},
                      SocialKindCase{"FriendsEnd", eSOCIAL_MESSAGE_FRINED_NOT_PLAYING, CSceneManager::eSCENE_ID_MENU,
                                     CMenuScene::eVIEW_ID_FRIENDS},
                      SocialKindCase{"Error", eSOCIAL_MESSAGE_ERROR, CSceneManager::eSCENE_ID_MENU,
                                     CMenuScene::eVIEW_ID_MENU},
                      SocialKindCase{"Cancel", eSOCIAL_MESSAGE_CANCEL, CSceneManager::eSCENE_ID_MENU,
                                     CMenuScene::eVIEW_ID_MENU}),
    [](const ::testing::TestParamInfo<SocialKindCase>& info) { return info.param.name; });

TEST_F(MenuSceneTest, ALogOutLeavesEveryLayerDisabledBeforeTheLogInSceneEnters)
{
    CMenuScene* const menu = EnterMenu(eSOCIAL_TYPE_FACEBOOK);
    menu->retain();
    auto* const itemSet = AddStandIn<RecordingLayer>(menu, CMenuScene::eLAYER_TAG_ITEMSET);
    menu->ViewLayer(CMenuScene::eVIEW_ID_ITEM_SET, true);
    int sceneAtDisable = 0;
    // Set after the view has opened, so only later changes are recorded. Each disabling overwrites
    // the value: one that came after the scene change would leave the log-in's id and fail the
    // check. The local is captured by reference, so the hook must not run after the test body.
    itemSet->m_fnOnEnable = [&sceneAtDisable](const bool enable) {
        if (!enable) {
            sceneAtDisable = CSingleton<CSceneManager>::GetSingleton()->m_nCurSceneID;
        }
    };
    Hub()->RecvSocialMessage(new CSocialMessage(eSOCIAL_MESSAGE_LOGOUT));
    Step();
    EXPECT_EQ(SceneId(), CSceneManager::eSCENE_ID_LOGIN);
    EXPECT_EQ(sceneAtDisable, CSceneManager::eSCENE_ID_MENU) << "item set-up closed before the change";
    EXPECT_TRUE(AllLayersDisabled(menu));
    menu->release();
}

TEST_F(MenuSceneTest, MenuToLogInToMenuWithinOneFadeKeepsTheListenerOfTheNewMenu)
{
    // A social player whose profile and friends are known: the log-in needs only the network's answer.
    User()->m_MyInfo.strFBID = "fb1";
    User()->m_MyInfo.strDBID = "55";
    User()->m_nFacebookLogin = 1;
    CUserDataManager::stUserInfo friendInfo;
    friendInfo.strFBID = "fr1";
    User()->AddPlayFriendInfo(friendInfo);
    // The answers fit together: id 55 is the player's strDBID above, and s1, given for the friend,
    // is the id under which both score answers list him.
    m_http.script("login_user", {.body = "id=55&left_tt=3600&end_t=0"});
    m_http.script("get_fr_dbid", {.body = "fr=s1,"});
    m_http.script("get_fr_Bombbestscore", {.body = "fr=s1,&bb=10,"});
    m_http.script("get_fr_bestscore", {.body = "fr=s1,&bs=10,"});

    CMenuScene* const first = EnterMenu(eSOCIAL_TYPE_FACEBOOK);
    first->LeaveTo(CSceneManager::eSCENE_ID_LOGIN);
    int frames = 0;
    bool answered = false;
    CMenuScene* second = nullptr;
    // The cast gives null while the log-in scene is current, so the loop ends at the first menu
    // seen. If that were still the old one, the comparison with first would fail. The limit of 30
    // frames keeps the round trip inside the fade.
    for (; frames < 30 && second == nullptr; ++frames) {
        Step();
        // The answer waits for a layer under tag 1 in the current scene, and the flag keeps it
        // from being sent twice.
        if (!answered && CurrentScene()->GetLayer(1) != nullptr) {
            // The network answers the log-in at once.
            Hub()->RecvSocialMessage(new CSocialMessage(eSOCIAL_MESSAGE_LOGIN));
            answered = true;
        }
        second = dynamic_cast<CMenuScene*>(CurrentScene());
    }
    ASSERT_NE(second, nullptr) << "the log-in did not end inside the fade";
    EXPECT_NE(second, first);
    // Lets the fade finish, for at most 120 frames, so that the message below tests the listener
    // after the old scenes have gone out.
    for (int i = 0; i < 120 && engine::Director::shared().isFading(); ++i) {
        Step();
    }
    ASSERT_EQ(engine::Director::shared().runningScene(), second);
    // The view can change only if the message still reaches the second menu; a leaving menu that
    // removed the newer one's registration would fail here.
    Hub()->RecvSocialMessage(new CSocialMessage(eSOCIAL_MESSAGE_FRINED_NOT_PLAYING));
    Step();
    EXPECT_EQ(second->m_nCurViewID, CMenuScene::eVIEW_ID_FRIENDS);
}

TEST_F(MenuSceneTest, UnderTheNewsOnlyTheNewsAndTheOverlaysHearBack)
{
    CMenuScene* const menu = EnterMenu(eSOCIAL_TYPE_FACEBOOK);
    auto* const mainMenu = AddStandIn<RecordingLayer>(menu, CMenuScene::eLAYER_TAG_MENU);
    auto* const itemSet = AddStandIn<RecordingLayer>(menu, CMenuScene::eLAYER_TAG_ITEMSET);
    auto* const news = AddStandIn<RecordingNewsLayer>(menu, CMenuScene::eLAYER_TAG_NEWS, 20);
    // The recording layers were added after entering, so the current view is applied to them
    // again. The assertion after it gives the later loss of the keypad a known start.
    menu->ViewLayerRefresh();
    ASSERT_TRUE(mainMenu->isKeypadEnabled());

    menu->ViewLayer(CMenuScene::eVIEW_ID_NEWS, true);
    EXPECT_TRUE(news->m_bEnable);
    EXPECT_TRUE(mainMenu->m_bEnable) << "the view beneath stays enabled";
    // Being enabled and hearing the Back key are separate states: the main menu keeps the first
    // and loses the second, so one press counts 1 on the news and 0 here.
    EXPECT_FALSE(mainMenu->isKeypadEnabled());
    BackKey();
    EXPECT_EQ(news->m_nBackKeys, 1);
    EXPECT_EQ(mainMenu->m_nBackKeys, 0);

    menu->ViewBeforeLayer();
    EXPECT_EQ(menu->m_nCurViewID, CMenuScene::eVIEW_ID_MENU);
    EXPECT_TRUE(mainMenu->isKeypadEnabled());
    EXPECT_FALSE(news->m_bEnable);

    // A tutorial over item set-up still closes on Back under the news.
    menu->ViewLayer(CMenuScene::eVIEW_ID_ITEM_SET, true);
    // Opened before the news, so that the single Back press must close the tutorial without
    // reaching item set-up, whose count stays 0.
    menu->ShowTutorial(11);
    ASSERT_NE(menu->GetLayer(CGameScene::eLAYER_TAG_TUTORIAL), nullptr);
    menu->ViewLayer(CMenuScene::eVIEW_ID_NEWS, true);
    EXPECT_FALSE(itemSet->isKeypadEnabled());
    BackKey();
    EXPECT_EQ(menu->GetLayer(CGameScene::eLAYER_TAG_TUTORIAL), nullptr);
    EXPECT_EQ(itemSet->m_nBackKeys, 0);
}

}  // namespace
}  // namespace screens_test
