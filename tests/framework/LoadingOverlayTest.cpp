#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/actions/ActionManager.h"
#include "Engine/actions/TransformActions.h"
#include "Engine/base/RefCounted.h"
#include "Engine/graphics/Sprite.h"
#include "Engine/graphics/Texture.h"
#include "Engine/graphics/TextureCache.h"
#include "Engine/input/KeyDispatcher.h"
#include "Engine/input/TouchDispatcher.h"
#include "Engine/platform/FileUtils.h"
#include "Engine/runtime/Director.h"
#include "Engine/text/TextLabel.h"
#include "Framework/CLoadingCBLayer.h"
#include "Framework/CPopupCBLayer.h"
#include "Framework/CSceneManager.h"
#include "Framework/CSingleton.h"
#include "Framework/CTextManager.h"
#include "Framework/UTIL.h"
#include "SceneTestSupport.h"

namespace {

using Events = std::vector<std::string>;

constexpr float kFrame = 1.0f / 60;
constexpr int kWaitText = 26;     // "Please wait..."
constexpr int kFriendsText = 23;  // "Loading your friends..."
// Where Loading.ccbi puts the icon holder, in the overlay's space.
constexpr engine::Point kHolderPosition(160, 250);

// A screen layer that takes the Back key.
class CBackKeyLayer : public CRecordingLayer
{
public:
    void backKeyPressed() override { LogEvent(m_strName, "Back"); }
};

class LoadingOverlayTest : public SceneFileFolders
{
protected:
    void SetUp() override
    {
        SceneFileFolders::SetUp();
        UseGameResources();
        CSingleton<CTextManager>::GetSingleton()->LoadText();
        m_pScene = new CRecordingScene();
        engine::Director::shared().runWithScene(m_pScene);
        m_pScene->release();
        CSingleton<CSceneManager>::GetSingleton()->m_pCurScene = m_pScene;
        EventLog().clear();
    }

    void TearDown() override
    {
        UTIL::StopRandReplayForTest();
        SceneFileFolders::TearDown();
    }

    static void UseGameResources()
    {
        engine::FileUtils::shared().setResourceRoot(QVX_SOURCE_DIR "/Resources");
        engine::FileUtils::shared().setResourceFolder("iphone");
    }

    static void Step(const int frames)
    {
        for (int i = 0; i < frames; ++i) {
            engine::Director::shared().stepFrame(kFrame);
        }
    }

    static void Tap(const engine::Point& at)
    {
        static int id = 0;
        ++id;
        engine::TouchDispatcher::shared().touchBegan(id, at);
        engine::TouchDispatcher::shared().touchEnded(id, at);
    }

    CLoadingCBLayer* Overlay() const
    {
        return dynamic_cast<CLoadingCBLayer*>(m_pScene->GetLayer(CGameScene::eLAYER_TAG_LOADING));
    }

    static std::string Notice(CLoadingCBLayer* const overlay)
    {
        engine::TextLabel* const label = engine::TextLabel::fromNode(overlay->childByTag(10));
        return label != nullptr ? label->string() : "<no label>";
    }

    static engine::Sprite* Icon(CLoadingCBLayer* const overlay)
    {
        engine::Node* const holder = overlay->childByTag(11);
        return holder != nullptr && holder->childCount() == 1
                   ? dynamic_cast<engine::Sprite*>(holder->childAt(0))
                   : nullptr;
    }

    static std::size_t LayersTagged(const engine::Node* const scene, const int tag)
    {
        std::size_t count = 0;
        for (std::size_t i = 0; i < scene->childCount(); ++i) {
            count += scene->childAt(i)->tag() == tag ? 1 : 0;
        }
        return count;
    }

    CRecordingScene* m_pScene = nullptr;  // the director holds it
};

TEST_F(LoadingOverlayTest, ShowLoadingBuildsTheOverlayOverTheSceneWithItsNotice)
{
    m_pScene->ShowLoading(kWaitText);

    CLoadingCBLayer* const overlay = Overlay();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->parent(), m_pScene);
    EXPECT_EQ(overlay->zOrder(), 200);
    EXPECT_EQ(Notice(overlay), "Please wait...");
    EXPECT_TRUE(overlay->m_bEnable);
    EXPECT_TRUE(overlay->isVisible());
    EXPECT_TRUE(overlay->isTouchEnabled());
    EXPECT_FALSE(overlay->isKeypadEnabled());
    EXPECT_EQ(overlay->GetAnimationManager(), nullptr);
}

// A second show keeps the overlay with its first notice; after a hide the next show builds a new one.
TEST_F(LoadingOverlayTest, OverlayIsShownOnceAndBuiltAnewAfterItsHide)
{
    m_pScene->ShowLoading(kWaitText);
    CLoadingCBLayer* const first = Overlay();
    ASSERT_NE(first, nullptr);
    Step(1);  // the overlay's build reference goes with the frame's release pool
    m_pScene->ShowLoading(kFriendsText);
    EXPECT_EQ(Overlay(), first);
    EXPECT_EQ(LayersTagged(m_pScene, CGameScene::eLAYER_TAG_LOADING), 1u);
    EXPECT_EQ(Notice(first), "Please wait...");

    const engine::WeakHandle<CLoadingCBLayer> watch(first);
    m_pScene->HideLoading();
    EXPECT_EQ(Overlay(), nullptr);
    EXPECT_FALSE(watch) << "the scene held the only reference";
    m_pScene->HideLoading();  // nothing left to hide

    m_pScene->ShowLoading(kFriendsText);
    ASSERT_NE(Overlay(), nullptr);
    EXPECT_EQ(Notice(Overlay()), "Loading your friends...");
    EXPECT_EQ(LayersTagged(m_pScene, CGameScene::eLAYER_TAG_LOADING), 1u);
}

// The scene manager's requests land on its current scene.
TEST_F(LoadingOverlayTest, SceneManagerShowsAndHidesOnTheCurrentScene)
{
    CSingleton<CSceneManager>::GetSingleton()->ShowLoading(kFriendsText);
    ASSERT_NE(Overlay(), nullptr);
    EXPECT_EQ(Notice(Overlay()), "Loading your friends...");
    CSingleton<CSceneManager>::GetSingleton()->HideLoading();
    EXPECT_EQ(Overlay(), nullptr);
}

// The removal switches clean-up off: the icon's jump and an action of the caller's stay in place, held
// while the overlay is out of the scene, and go on where they were when it comes back.
TEST_F(LoadingOverlayTest, HideLoadingLeavesTheOverlaysActionsRunning)
{
    m_pScene->ShowLoading(kWaitText);
    CLoadingCBLayer* const overlay = Overlay();
    const engine::ScopedRetain keep(overlay);
    engine::Sprite* const icon = Icon(overlay);
    ASSERT_NE(icon, nullptr);
    overlay->runAction(engine::MoveBy::create(1.0f, engine::Point(60, 0)));
    Step(15);  // 0.25 s: the top of the first hop, a quarter of the move

    m_pScene->HideLoading();
    EXPECT_EQ(overlay->parent(), nullptr);
    EXPECT_EQ(engine::ActionManager::shared().runningActionCount(overlay), 1u);
    EXPECT_EQ(engine::ActionManager::shared().runningActionCount(icon), 1u);
    Step(30);
    EXPECT_NEAR(overlay->position().x, 15.0f, 1e-3f);
    EXPECT_NEAR(icon->position().y, 30.0f, 1e-3f);

    m_pScene->addChild(overlay, CGameScene::kLoadingZOrder, CGameScene::eLAYER_TAG_LOADING);
    Step(15);  // 0.5 s in all: the first hop has landed, half of the move is done
    EXPECT_NEAR(overlay->position().x, 30.0f, 1e-3f);
    EXPECT_NEAR(icon->position().y, 0.0f, 1e-3f);
    m_pScene->removeChild(overlay);
}

// Each hop lasts 0.5 s and rises 30 points: a fifth into a hop the icon is 30 * 4 * 0.2 * 0.8 = 19.2 points
// up, at half a hop 30. After 240 hops it rests for good where it started.
TEST_F(LoadingOverlayTest, IconAtHalfSizeBouncesForTwoMinutesThenRests)
{
    m_pScene->ShowLoading(kWaitText);
    engine::Sprite* const icon = Icon(Overlay());
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->zOrder(), 10);
    EXPECT_FLOAT_EQ(icon->scale(), 0.5f);
    EXPECT_EQ(icon->position(), engine::Point(0, 0));
    EXPECT_EQ(icon->parent()->position(), kHolderPosition);

    Step(6);  // 0.1 s
    EXPECT_NEAR(icon->position().y, 19.2f, 1e-2f);
    Step(9);  // 0.25 s
    EXPECT_NEAR(icon->position().y, 30.0f, 1e-2f);
    Step(15);  // 0.5 s: the first hop has landed
    EXPECT_NEAR(icon->position().y, 0.0f, 1e-2f);
    EXPECT_FLOAT_EQ(icon->position().x, 0.0f);

    Step(119 * 60 - 30 + 15);  // 119.25 s: the top of a hop near the end
    EXPECT_GT(icon->position().y, 25.0f);
    EXPECT_EQ(engine::ActionManager::shared().runningActionCount(icon), 1u);
    Step(45 + 60);  // well past two minutes
    EXPECT_EQ(engine::ActionManager::shared().runningActionCount(icon), 0u);
    EXPECT_EQ(icon->position(), engine::Point(0, 0));
    Step(90);
    EXPECT_EQ(icon->position(), engine::Point(0, 0));
}

// The image is drawn once per enabling: (GetRand1000() % 5) + 1. The icon keeps the first image's size.
TEST_F(LoadingOverlayTest, EnablingDrawsTheIconImageAndKeepsTheFirstImagesSize)
{
    struct Case
    {
        long raw;
        const char* image;
    };
    const Case cases[] = {
        {1000, "LoadingIcon001.png"}, {3, "LoadingIcon004.png"}, {1999, "LoadingIcon005.png"}};
    for (const Case& c : cases) {
        UTIL::ReplayRandForTest({c.raw});
        m_pScene->ShowLoading(kWaitText);
        engine::Sprite* const icon = Icon(Overlay());
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(UTIL::GetRandDrawCountForTest(), 1u) << c.image;
        EXPECT_EQ(icon->texture(), engine::TextureCache::shared().textureForKey(c.image)) << c.image;
        EXPECT_EQ(icon->contentSize(), engine::Size(64, 64)) << c.image;
        m_pScene->HideLoading();
    }
}

// Disabling stops the icon mid-hop and lets touches through; enabling again snaps it back, restarts the
// whole jump and draws a new image.
TEST_F(LoadingOverlayTest, DisablingFreezesTheIconAndEnablingRestartsIt)
{
    CRecordingLayer* const beneath = AddTaggedLayer(m_pScene, 1);
    beneath->setTouchEnabled(true);
    UTIL::ReplayRandForTest({0, 2});
    m_pScene->ShowLoading(kWaitText);
    CLoadingCBLayer* const overlay = Overlay();
    engine::Sprite* const icon = Icon(overlay);
    ASSERT_NE(icon, nullptr);
    EventLog().clear();
    Tap({20, 20});
    EXPECT_TRUE(EventLog().empty()) << "the overlay swallows every touch";

    Step(15);
    overlay->SetEnable(false);
    EXPECT_FALSE(overlay->isTouchEnabled());
    Step(10);
    EXPECT_NEAR(icon->position().y, 30.0f, 1e-3f);
    Tap({20, 20});
    EXPECT_EQ(EventLog(), (Events{"1:TouchBegan (20,20)", "1:TouchEnded (20,20)"}));

    overlay->SetEnable(true);
    EXPECT_EQ(icon->position(), engine::Point(0, 0));
    EXPECT_EQ(icon->texture(), engine::TextureCache::shared().textureForKey("LoadingIcon003.png"));
    EXPECT_EQ(UTIL::GetRandDrawCountForTest(), 2u);
    Step(15);
    EXPECT_NEAR(icon->position().y, 30.0f, 1e-3f);
    Step(119 * 60 - 15);
    EXPECT_EQ(engine::ActionManager::shared().runningActionCount(icon), 1u) << "a full new jump";
}

TEST_F(LoadingOverlayTest, BackKeyStillReachesTheScreenBeneath)
{
    CBackKeyLayer* const beneath = engine::createAutoreleased<CBackKeyLayer>();
    beneath->m_strName = "menu";
    m_pScene->addChild(beneath, 1, 1);
    beneath->setKeypadEnabled(true);
    m_pScene->ShowLoading(kWaitText);
    EventLog().clear();

    engine::KeyDispatcher::shared().backKey();
    EXPECT_EQ(EventLog(), (Events{"menu:Back"}));
    EXPECT_NE(Overlay(), nullptr);
}

// The popup's buttons are served before the overlay, so a popup still answers while the overlay shows.
TEST_F(LoadingOverlayTest, PopupButtonsStillAnswerOverTheOverlay)
{
    class Answer : public CPopupDelegate
    {
    public:
        void OK() override { LogEvent("popup", "OK"); }
    };
    CSingleton<CSceneManager>::GetSingleton()->ShowPopup(CSceneManager::ePOPUP_TYPE_OK, "notice",
                                                         new Answer());
    m_pScene->ShowLoading(kWaitText);
    Step(30);  // the popup's open animation

    Tap({160, 165});
    EXPECT_EQ(EventLog(), (Events{"popup:OK"}));
}

// Without the label and the icon holder the overlay still covers the screen; no icon is made that nothing
// would keep alive.
TEST_F(LoadingOverlayTest, FileWithoutNoticeOrHolderStillCoversTheScreen)
{
    engine::FileUtils::shared().setResourceRoot((m_root / "res").string());
    WriteSceneFile("Loading.ccbi", R"({"root": {"class": "Layer", "customClass": "CLoadingCBLayer"}})");
    CRecordingLayer* const beneath = AddTaggedLayer(m_pScene, 1);
    beneath->setTouchEnabled(true);
    EventLog().clear();

    m_pScene->ShowLoading(kWaitText);
    CLoadingCBLayer* const overlay = Overlay();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->childCount(), 0u);
    Step(2);
    Tap({20, 20});
    overlay->SetEnable(false);
    overlay->SetEnable(true);
    Step(2);
    EXPECT_TRUE(EventLog().empty());
    m_pScene->HideLoading();
    Step(1);
}

TEST_F(LoadingOverlayTest, MissingFileShowsNothingAndALaterShowTriesAgain)
{
    engine::FileUtils::shared().setResourceRoot((m_root / "res").string());
    m_pScene->ShowLoading(kWaitText);
    EXPECT_EQ(m_pScene->childCount(), 0u);

    UseGameResources();
    m_pScene->ShowLoading(kWaitText);
    EXPECT_NE(Overlay(), nullptr);
}

}  // namespace
