#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Engine/base/RefCounted.h"
#include "Engine/input/KeyDispatcher.h"
#include "Engine/input/TouchDispatcher.h"
#include "Engine/platform/FileUtils.h"
#include "Engine/runtime/Director.h"
#include "Engine/text/TextLabel.h"
#include "Framework/CSceneManager.h"
#include "Framework/CSingleton.h"
#include "Framework/CTextManager.h"
#include "Framework/CTutorialCBLayer.h"
#include "SceneTestSupport.h"
#include "Services/CTutorialManager.h"

namespace {

using Events = std::vector<std::string>;

constexpr float kFrame = 1.0f / 60;

// A scene that records the two play hooks, and whether the tutorial overlay was still up at each.
class CPlayRecordingScene : public CRecordingScene
{
public:
    void SetGamePause(const bool pause) override
    {
        LogEvent("scene", std::string("SetGamePause ") + (pause ? "true" : "false") + OverlayState());
    }
    void PlayGame() override { LogEvent("scene", "PlayGame" + OverlayState()); }

private:
    std::string OverlayState() const
    {
        return GetLayer(eLAYER_TAG_TUTORIAL) != nullptr ? " (overlay up)" : " (overlay gone)";
    }
};

// A screen layer that takes the Back key; an optional action runs inside it.
class CBackKeyLayer : public CRecordingLayer
{
public:
    void backKeyPressed() override
    {
        LogEvent(m_strName, "Back");
        if (m_onBack) {
            m_onBack();
        }
    }
    std::function<void()> m_onBack;
};

class TutorialOverlayTest : public SceneFileFolders
{
protected:
    void SetUp() override
    {
        SceneFileFolders::SetUp();
        engine::FileUtils::shared().setResourceRoot(QVX_SOURCE_DIR "/Resources");
        engine::FileUtils::shared().setResourceFolder("iphone");
        CSingleton<CTextManager>::GetSingleton()->LoadText();
        m_pScene = new CPlayRecordingScene();
        engine::Director::shared().runWithScene(m_pScene);
        m_pScene->release();
        CSingleton<CSceneManager>::GetSingleton()->m_pCurScene = m_pScene;
        EventLog().clear();
    }

    static void Step(const int frames)
    {
        for (int i = 0; i < frames; ++i) {
            engine::Director::shared().stepFrame(kFrame);
        }
    }

    CTutorialCBLayer* Overlay() const
    {
        return dynamic_cast<CTutorialCBLayer*>(m_pScene->GetLayer(CGameScene::eLAYER_TAG_TUTORIAL));
    }

    // Shows the tutorial and lets the frame's release pool drop the overlay's build reference, so that the
    // scene's child list holds the only one, as in play.
    CTutorialCBLayer* Show(const int tutorialId)
    {
        m_pScene->ShowTutorial(tutorialId);
        Step(1);
        EventLog().clear();
        return Overlay();
    }

    static std::string Text(engine::Node* const node)
    {
        engine::TextLabel* const label = engine::TextLabel::fromNode(node);
        return label != nullptr ? label->string() : "<no label>";
    }

    static std::string Text(const int id) { return CSingleton<CTextManager>::GetSingleton()->GetText(id); }

    static std::vector<int> VisiblePages(const CTutorialCBLayer* const overlay)
    {
        std::vector<int> visible;
        for (int tag = 11; tag <= 14; ++tag) {
            const engine::Node* const page = overlay->childByTag(tag);
            if (page != nullptr && page->isVisible()) {
                visible.push_back(tag);
            }
        }
        return visible;
    }

    CPlayRecordingScene* m_pScene = nullptr;  // the director holds it
};

struct stPageCase
{
    int nTutorialID;
    int nPageTag;
    int aTextID[3];
};

// Text numbers do not follow the page order: the item set-up's page holds 86 to 88, the Blitz page 83 to 85.
constexpr stPageCase kPageCases[] = {
    {10, 11, {80, 81, 82}},
    {11, 12, {86, 87, 88}},
    {12, 13, {83, 84, 85}},
    {13, 14, {116, 117, 118}},
};

TEST_F(TutorialOverlayTest, EachTutorialShowsOnlyItsPageWithItsTexts)
{
    for (const stPageCase& c : kPageCases) {
        CTutorialCBLayer* const overlay = Show(c.nTutorialID);
        ASSERT_NE(overlay, nullptr) << c.nTutorialID;
        EXPECT_EQ(overlay->zOrder(), 300);
        EXPECT_EQ(overlay->GetTutorialID(), c.nTutorialID);
        EXPECT_TRUE(overlay->isTouchEnabled());
        EXPECT_TRUE(overlay->isKeypadEnabled());
        EXPECT_EQ(Text(overlay->childByTag(10)), "Tap the screen to close");
        EXPECT_EQ(VisiblePages(overlay), (std::vector<int>{c.nPageTag})) << c.nTutorialID;
        engine::Node* const page = overlay->childByTag(c.nPageTag);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(Text(page->childByTag(10 + i)), Text(c.aTextID[i])) << c.nTutorialID << " label " << i;
        }
        m_pScene->HideTutorial();
    }
    EXPECT_EQ(Text(83), "Drag across 3 or more blocks of the same colour.");
}

// The overlay hides every page before it shows its own, whatever the file says.
TEST_F(TutorialOverlayTest, OnePageShowsEvenWhenTheFileShowsThemAll)
{
    engine::FileUtils::shared().setResourceRoot((m_root / "res").string());
    WriteSceneFile("Tutorial.ccbi", R"({"root": {"class": "Layer", "customClass": "CTutorialCBLayer",
        "children": [{"class": "Node", "properties": {"tag": 11}}, {"class": "Node", "properties": {"tag": 12}},
                     {"class": "Node", "properties": {"tag": 13}}, {"class": "Node", "properties": {"tag": 14}}]}})");

    CTutorialCBLayer* const overlay = Show(12);
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(VisiblePages(overlay), (std::vector<int>{13}));
}

// The overlay closes when the finger is lifted, wherever; the touch that closes it reaches nothing beneath.
// It leaves inside its own touch handler (run under the address sanitizer).
TEST_F(TutorialOverlayTest, TapClosesTheOverlayWhenTheFingerIsLifted)
{
    engine::GLView* const view = engine::GLView::shared();
    view->setFrameSize({640, 960});
    view->setDesignResolution({320, 480}, engine::GLView::Fit::ShowAll);
    engine::Director::shared().setGLView(view);
    CRecordingLayer* const beneath = AddTaggedLayer(m_pScene, 1);
    beneath->setTouchEnabled(true);
    const engine::WeakHandle<CTutorialCBLayer> overlay(Show(10));
    ASSERT_TRUE(overlay);

    view->handleTouchBegan(1, {100, 100});
    view->handleTouchMoved(1, {500, 800});
    EXPECT_TRUE(overlay);
    EXPECT_EQ(m_pScene->GetLayer(CGameScene::eLAYER_TAG_TUTORIAL), overlay.get());
    view->handleTouchEnded(1, {500, 800});
    EXPECT_FALSE(overlay) << "gone once its own handler has returned";
    EXPECT_EQ(m_pScene->GetLayer(CGameScene::eLAYER_TAG_TUTORIAL), nullptr);
    EXPECT_TRUE(EventLog().empty());

    view->handleTouchBegan(2, {320, 480});
    view->handleTouchEnded(2, {320, 480});
    EXPECT_EQ(EventLog(), (Events{"1:TouchBegan (160,240)", "1:TouchEnded (160,240)"}));
    Step(1);
}

// Back keys are not exclusive: the screen that switched its keys on first gets the press too, and the
// overlay leaves inside its own key handler.
TEST_F(TutorialOverlayTest, BackKeyClosesTheOverlayAndReachesTheScreenBeneath)
{
    CBackKeyLayer* const screen = engine::createAutoreleased<CBackKeyLayer>();
    screen->m_strName = "giftshop";
    m_pScene->addChild(screen, 1, 1);
    screen->setKeypadEnabled(true);
    const engine::WeakHandle<CTutorialCBLayer> overlay(Show(10));
    ASSERT_TRUE(overlay);

    engine::KeyDispatcher::shared().backKey();
    EXPECT_FALSE(overlay);
    EXPECT_EQ(m_pScene->GetLayer(CGameScene::eLAYER_TAG_TUTORIAL), nullptr);
    EXPECT_EQ(EventLog(), (Events{"giftshop:Back"}));
    EXPECT_TRUE(engine::KeyDispatcher::shared().isRegistered(screen));

    engine::KeyDispatcher::shared().menuKey();
    Step(1);
}

TEST_F(TutorialOverlayTest, MenuKeyLeavesTheOverlayUp)
{
    CTutorialCBLayer* const overlay = Show(11);
    engine::KeyDispatcher::shared().menuKey();
    EXPECT_EQ(Overlay(), overlay);
}

// Closing a play tutorial resumes the game while the overlay is still up, then takes it down; the other
// tutorials, and an unknown id, touch neither hook. Each closes on a tap and on the Back key.
TEST_F(TutorialOverlayTest, ClosingAPlayTutorialResumesTheGameBeforeTheOverlayLeaves)
{
    const Events resumed = {"scene:SetGamePause false (overlay up)", "scene:PlayGame (overlay up)"};
    struct Case
    {
        int nTutorialID;
        Events expected;
    };
    const Case cases[] = {{10, {}}, {11, {}}, {12, resumed}, {13, resumed}, {7, {}}};
    int touchId = 0;
    for (const Case& c : cases) {
        for (const bool byTap : {true, false}) {
            ASSERT_NE(Show(c.nTutorialID), nullptr);
            if (byTap) {
                ++touchId;
                engine::TouchDispatcher::shared().touchBegan(touchId, {160, 240});
                engine::TouchDispatcher::shared().touchEnded(touchId, {160, 240});
            } else {
                engine::KeyDispatcher::shared().backKey();
            }
            EXPECT_EQ(EventLog(), c.expected) << c.nTutorialID << (byTap ? " tap" : " Back");
            EXPECT_EQ(Overlay(), nullptr) << c.nTutorialID << (byTap ? " tap" : " Back");
        }
    }
}

TEST_F(TutorialOverlayTest, UnknownTutorialShowsNoPageButTheCommonLine)
{
    CTutorialCBLayer* const overlay = Show(7);
    ASSERT_NE(overlay, nullptr);
    EXPECT_TRUE(VisiblePages(overlay).empty());
    EXPECT_TRUE(overlay->childByTag(10)->isVisible());
    EXPECT_EQ(overlay->GetTutorialID(), 7);
}

// A second request while one is up is not shown; after the close the next one builds a new overlay.
TEST_F(TutorialOverlayTest, TutorialRequestedWhileOneIsUpIsNotShown)
{
    CTutorialCBLayer* const first = Show(10);
    const engine::ScopedRetain keep(first);
    m_pScene->ShowTutorial(13);
    EXPECT_EQ(Overlay(), first);
    EXPECT_EQ(VisiblePages(first), (std::vector<int>{11}));

    first->HideTutorial();
    EXPECT_EQ(first->parent(), nullptr);
    m_pScene->ShowTutorial(13);
    ASSERT_NE(Overlay(), nullptr);
    EXPECT_NE(Overlay(), first);
    EXPECT_EQ(VisiblePages(Overlay()), (std::vector<int>{14}));
}

// Closed directly, outside any dispatch, the overlay still finishes its own work before it goes.
TEST_F(TutorialOverlayTest, DirectCloseFreesTheOverlayOnlyAfterItsOwnWork)
{
    const engine::WeakHandle<CTutorialCBLayer> overlay(Show(12));
    ASSERT_TRUE(overlay);
    overlay->HideTutorial();
    EXPECT_FALSE(overlay);
    EXPECT_EQ(EventLog(), (Events{"scene:SetGamePause false (overlay up)", "scene:PlayGame (overlay up)"}));
}

// A screen served before the overlay takes it down and opens another tutorial inside the same Back press.
// The old overlay still gets that press; it must leave the new one alone.
TEST_F(TutorialOverlayTest, BackReachingAnOverlayAlreadyTakenDownLeavesTheNewOneUp)
{
    CBackKeyLayer* const screen = engine::createAutoreleased<CBackKeyLayer>();
    screen->m_strName = "screen";
    m_pScene->addChild(screen, 1, 1);
    screen->setKeypadEnabled(true);
    Show(12);
    screen->m_onBack = [this] {
        m_pScene->HideTutorial();
        m_pScene->ShowTutorial(11);
    };

    engine::KeyDispatcher::shared().backKey();
    ASSERT_NE(Overlay(), nullptr);
    EXPECT_EQ(Overlay()->GetTutorialID(), 11);
    EXPECT_EQ(EventLog(), (Events{"screen:Back"})) << "the old overlay resumes no game";
    Step(1);
}

// The tutorial progress shows the tutorial through the scene manager's current scene.
TEST_F(TutorialOverlayTest, TutorialProgressShowsTheOverlayOnTheCurrentScene)
{
    CSingleton<CSceneManager>::GetSingleton()->ChangeScene(CSceneManager::eSCENE_ID_LOGO);
    CGameScene* const logo = CSingleton<CSceneManager>::GetSingleton()->m_pCurScene;
    ASSERT_NE(logo, nullptr);
    Step(31);  // the fade from the test scene ends

    CTutorialManager tutorials;
    tutorials.ShowTutorial(CTutorialManager::eTUTORIAL_ID_ITEMSET, false);

    auto* const overlay = dynamic_cast<CTutorialCBLayer*>(logo->GetLayer(CGameScene::eLAYER_TAG_TUTORIAL));
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(VisiblePages(overlay), (std::vector<int>{12}));
    EXPECT_TRUE(tutorials.IsCompleteTutorial(CTutorialManager::eTUTORIAL_ID_ITEMSET));

    engine::KeyDispatcher::shared().backKey();
    EXPECT_EQ(logo->GetLayer(CGameScene::eLAYER_TAG_TUTORIAL), nullptr);
}

}  // namespace
