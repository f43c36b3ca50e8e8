#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/runtime/Director.h"
#include "Framework/CSceneManager.h"
#include "Framework/CSingleton.h"
#include "SceneTestSupport.h"

namespace {

using Events = std::vector<std::string>;

class GameSceneTest : public SceneFileFolders
{
protected:
    CRecordingScene* RunScene()
    {
        auto* const scene = new CRecordingScene();
        engine::Director::shared().runWithScene(scene);
        scene->release();
        return scene;
    }

    CRecordingLayer* CreateLayer(CGameScene* const scene, const std::string& name, const int z, const int tag,
                                 const bool keep)
    {
        auto* const layer = dynamic_cast<CRecordingLayer*>(
            scene->CreateNode(RecordingLibrary(), "Recording.ccbi", z, tag, keep));
        if (layer != nullptr) {
            layer->m_strName = name;
        }
        return layer;
    }

    static std::vector<int> History(const CGameScene& scene)
    {
        return {scene.m_listViewHistory.begin(), scene.m_listViewHistory.end()};
    }
};

// The file's root is loaded and bound before it has a parent and before the kept manager is handed over;
// the manager comes before the layer enters the running scene.
TEST_F(GameSceneTest, CreateNodeLoadsHandsTheManagerOverThenAddsWithTagAndZOrder)
{
    WriteRecordingLayerFile("Recording.ccbi");
    CRecordingScene* const scene = RunScene();
    EventLog().clear();

    CGameLayer* const layer = scene->CreateNode(RecordingLibrary(), "Recording.ccbi", 7, 42, true);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->parent(), scene);
    EXPECT_EQ(layer->tag(), 42);
    EXPECT_EQ(layer->zOrder(), 7);
    EXPECT_EQ(scene->GetLayer(42), layer);
    ASSERT_NE(layer->GetAnimationManager(), nullptr);
    EXPECT_TRUE(layer->GetAnimationManager()->hasSequence("Pulse"));
    EXPECT_EQ(EventLog(), (Events{"layer:nodeLoaded no-parent no-manager",
                                  "layer:SetAnimationManagerImpl manager no-parent", "layer:onEnterImpl"}));
}

TEST_F(GameSceneTest, CreateNodeWithoutKeepLeavesTheLayerWithoutManager)
{
    WriteRecordingLayerFile("Recording.ccbi");
    CRecordingScene* const scene = RunScene();
    CGameLayer* const layer = scene->CreateNode(RecordingLibrary(), "Recording.ccbi", 0, 1, false);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->GetAnimationManager(), nullptr);
}

TEST_F(GameSceneTest, CreateNodeOfAMissingOrForeignFileAddsNothing)
{
    WriteSceneFile("Plain.ccbi", R"({"root": {"class": "Layer"}})");
    WriteRecordingLayerFile("Recording.ccbi");
    CRecordingScene* const scene = RunScene();
    EXPECT_EQ(scene->CreateNode(RecordingLibrary(), "Missing.ccbi", 0, 1, true), nullptr);
    // A root that is no screen layer is not one the scene can switch.
    EXPECT_EQ(scene->CreateNode(RecordingLibrary(), "Plain.ccbi", 0, 2, true), nullptr);
    // Without the layer's loader in the library the file yields nothing.
    EXPECT_EQ(
        scene->CreateNode(engine::NodeLoaderLibrary::createWithDefaults(), "Recording.ccbi", 0, 3, true),
        nullptr);
    EXPECT_EQ(scene->childCount(), 0u);
    EXPECT_EQ(scene->GetLayer(1), nullptr);
}

// The scene's own leaving hooks run while its layers are still in the running scene; each layer then lets
// go of its manager before its onExitImpl.
TEST_F(GameSceneTest, SceneHooksRunBeforeItsLayersLeave)
{
    WriteRecordingLayerFile("Recording.ccbi");
    CRecordingScene* const scene = RunScene();
    CreateLayer(scene, "a", 0, 1, true);
    CreateLayer(scene, "b", 1, 2, false);
    EventLog().clear();

    engine::Director::shared().replaceSceneWithFade(engine::Scene::create(), 0.5f, {0, 0, 0});
    for (int frame = 0; frame < 31; ++frame) {
        engine::Director::shared().stepFrame(1.0f / 60);
    }
    EXPECT_EQ(EventLog(), (Events{"scene:Destory", "scene:onExitImpl", "a:onExitImpl manager=none",
                                  "b:onExitImpl manager=none"}));
}

TEST_F(GameSceneTest, EnteringRunsTheEngineEnteringThenOnEnterImpl)
{
    WriteRecordingLayerFile("Recording.ccbi");
    auto* const scene = new CRecordingScene();
    CreateLayer(scene, "a", 0, 1, false);
    EventLog().clear();
    engine::Director::shared().runWithScene(scene);
    scene->release();
    EXPECT_EQ(EventLog(), (Events{"a:onEnterImpl", "scene:onEnterImpl"}));
}

TEST_F(GameSceneTest, ViewHistoryFollowsTheWorkedExample)
{
    CRecordingScene scene;
    scene.ViewLayer(3, true);
    EXPECT_EQ(History(scene), (std::vector<int>{3}));
    scene.ViewLayer(5, true);
    EXPECT_EQ(History(scene), (std::vector<int>{3, 3}));
    scene.ViewLayer(7, true);
    EXPECT_EQ(History(scene), (std::vector<int>{3, 3, 5}));
    EXPECT_EQ(scene.m_nCurViewID, 7);

    scene.ViewBeforeLayer();
    EXPECT_EQ(scene.m_nCurViewID, 5);
    EXPECT_EQ(History(scene), (std::vector<int>{3, 3}));
    scene.ViewBeforeLayer();
    EXPECT_EQ(scene.m_nCurViewID, 3);
    EXPECT_EQ(History(scene), (std::vector<int>{3}));
    EventLog().clear();
    scene.ViewBeforeLayer();  // takes 3, the view shown: the history empties and nothing shows
    scene.ViewBeforeLayer();  // empty history: nothing
    EXPECT_EQ(scene.m_nCurViewID, 3);
    EXPECT_TRUE(History(scene).empty());
    EXPECT_TRUE(EventLog().empty());
}

TEST_F(GameSceneTest, BackSkipsTheCurrentViewOnItsWayDown)
{
    CRecordingScene scene;
    scene.ViewLayer(3, true);
    scene.ViewLayer(5, true);
    scene.ViewLayer(7, true);
    scene.ViewLayer(5, true);  // 5 was appended last: nothing appended
    EXPECT_EQ(History(scene), (std::vector<int>{3, 3, 5}));
    scene.ViewBeforeLayer();
    EXPECT_EQ(scene.m_nCurViewID, 3);
    EXPECT_EQ(History(scene), (std::vector<int>{3}));
}

TEST_F(GameSceneTest, FirstViewIsRecordedWithoutRememberAndTheShownIdDoesNothing)
{
    CRecordingScene scene;
    scene.ViewLayer(0, true);
    EXPECT_TRUE(EventLog().empty());
    scene.ViewLayer(4, false);
    EXPECT_EQ(History(scene), (std::vector<int>{4}));
    EXPECT_EQ(scene.m_nBeforeViewID, 4);
    scene.ViewLayer(4, true);
    scene.ViewLayerRefresh();
    EXPECT_EQ(History(scene), (std::vector<int>{4}));
    EXPECT_EQ(EventLog(), (Events{"scene:ViewLayerImpl 4", "scene:ViewLayerImpl 4"}));
}

// Views A, B, A with remember: A is not recorded a second time, so Back goes to the view shown before the
// first A, not to B; when the first A was the scene's first view, that Back changes nothing.
TEST_F(GameSceneTest, BackAfterReturningToAViewGoesToTheViewBeforeItsFirstShowing)
{
    CRecordingScene scene;
    scene.ViewLayer(2, true);
    scene.ViewLayer(3, true);
    scene.ViewLayer(5, true);
    scene.ViewLayer(3, true);
    EXPECT_EQ(History(scene), (std::vector<int>{2, 2, 3}));
    scene.ViewBeforeLayer();
    EXPECT_EQ(scene.m_nCurViewID, 2);
    EXPECT_EQ(History(scene), (std::vector<int>{2}));

    CRecordingScene first;
    first.ViewLayer(3, true);
    first.ViewLayer(5, true);
    first.ViewLayer(3, true);
    EXPECT_EQ(History(first), (std::vector<int>{3, 3}));
    EventLog().clear();
    first.ViewBeforeLayer();
    EXPECT_EQ(first.m_nCurViewID, 3);
    EXPECT_TRUE(History(first).empty());
    EXPECT_TRUE(EventLog().empty());
}

TEST_F(GameSceneTest, RepliesReachEnabledLayersOnlyInChildOrder)
{
    WriteRecordingLayerFile("Recording.ccbi");
    CRecordingScene* const scene = RunScene();
    CreateLayer(scene, "c", 2, 3, false);
    CreateLayer(scene, "b", 1, 2, false)->SetEnable(false);
    CreateLayer(scene, "a", 0, 1, false);
    scene->addChild(engine::Node::create(), 1);
    EventLog().clear();
    scene->ServerRecvData(nullptr, nullptr);
    EXPECT_EQ(EventLog(), (Events{"a:ServerRecvData", "c:ServerRecvData"}));
}

// The walk goes over the enabled layers there were when the reply came, each one reached only if it is
// still a child and still enabled at its turn: a layer that takes itself out makes no later layer miss
// the reply, a layer taken out or disabled before its turn does not get it, and one added or enabled
// during the walk does not get it either.
TEST_F(GameSceneTest, ReplyWalkSurvivesChangesOfTheChildList)
{
    WriteRecordingLayerFile("Recording.ccbi");
    CRecordingScene* const scene = RunScene();
    CRecordingLayer* const a = CreateLayer(scene, "a", 0, 1, false);
    CRecordingLayer* const b = CreateLayer(scene, "b", 1, 2, false);
    CRecordingLayer* const c = CreateLayer(scene, "c", 2, 3, false);
    CRecordingLayer* const d = CreateLayer(scene, "d", 3, 4, false);
    CRecordingLayer* const e = CreateLayer(scene, "e", 4, 5, false);
    CreateLayer(scene, "f", 5, 6, false);
    e->SetEnable(false);
    a->m_onReply = [this, scene, e](CRecordingLayer* self) {
        CRecordingLayer* const added = CreateLayer(scene, "added", 50, 9, false);
        ASSERT_NE(added, nullptr);
        e->SetEnable(true);
        scene->removeChild(self);
        LogEvent(self->m_strName, "still alive");
    };
    b->m_onReply = [scene, c, d](CRecordingLayer*) {
        scene->removeChild(c);
        d->SetEnable(false);
    };
    EventLog().clear();

    scene->ServerRecvData(nullptr, nullptr);
    EXPECT_EQ(EventLog(), (Events{"a:ServerRecvData", "layer:nodeLoaded no-parent no-manager",
                                  "layer:onEnterImpl", "e:SetEnableImpl true", "a:onExitImpl manager=none",
                                  "a:still alive", "b:ServerRecvData", "c:onExitImpl manager=none",
                                  "d:SetEnableImpl false", "f:ServerRecvData"}));
}

// Only the scene's own child layers hear a reply: none reaches a layer taken out before it came, nor a
// layer held inside another node.
TEST_F(GameSceneTest, ReplyToASceneWithoutChildrenDoesNothing)
{
    WriteRecordingLayerFile("Recording.ccbi");
    CRecordingScene* const scene = RunScene();
    CRecordingLayer* const gone = CreateLayer(scene, "gone", 0, 1, false);
    gone->retain();
    scene->removeChild(gone);
    CRecordingLayer* const inner = CreateLayer(scene, "inner", 0, 2, false);
    inner->retain();
    scene->removeChild(inner);
    engine::Node* const holder = engine::Node::create();
    holder->addChild(inner);
    inner->release();
    EventLog().clear();

    scene->ServerRecvData(nullptr, nullptr);
    EXPECT_EQ(scene->childCount(), 0u);
    EXPECT_TRUE(EventLog().empty());

    scene->addChild(holder);
    scene->ServerRecvData(nullptr, nullptr);
    EXPECT_EQ(scene->childCount(), 1u);
    EXPECT_EQ(EventLog(), (Events{"inner:onEnterImpl"})) << "the grandchild entered, but heard nothing";
    gone->release();
}

// A scene whose files all hold a layer of the recording class, as a file of the wrong layer class would.
class CForeignRootScene : public CRecordingScene
{
public:
    CGameLayer* CreateNode(engine::NodeLoaderLibrary* /*library*/, const std::string& /*fileName*/,
                           const int zOrder, const int tag, const bool keep) override
    {
        return CGameScene::CreateNode(RecordingLibrary(), "Recording.ccbi", zOrder, tag, keep);
    }
};

// A root of another layer class than the overlay or popup asks for is refused and taken out again, so no
// show leaves a copy that no hide removes.
TEST_F(GameSceneTest, AnOverlayFileOfAnotherLayerClassIsRefused)
{
    WriteRecordingLayerFile("Recording.ccbi");
    auto* const scene = new CForeignRootScene();
    engine::Director::shared().runWithScene(scene);
    scene->release();
    CSceneManager* const manager = CSingleton<CSceneManager>::GetSingleton();
    manager->m_pCurScene = scene;

    for (int show = 0; show < 2; ++show) {
        scene->ShowLoading(5);
        scene->ShowTutorial(10);
        manager->ShowPopup(CSceneManager::ePOPUP_TYPE_OK, "notice", nullptr);
    }
    EXPECT_EQ(scene->childCount(), 0u);
    scene->HideLoading();
    scene->HideTutorial();
    EXPECT_EQ(scene->childCount(), 0u);
    manager->m_pCurScene = nullptr;
}

TEST_F(GameSceneTest, OverlaysThatCannotBeBuiltLeaveTheSceneAsItWas)
{
    CRecordingScene* const scene = RunScene();
    scene->ShowLoading(5);
    scene->HideLoading();
    scene->ShowTutorial(10);
    scene->HideTutorial();
    EXPECT_EQ(scene->childCount(), 0u);
}

}  // namespace
