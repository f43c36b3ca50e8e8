/*
 * Drives a recording layer through its enable and pause flags, its animation manager, touch input
 * and scene-file binding, and compares the hooks it ran with an exact list. The hooks write to one
 * shared EventLog, so a test clears it after its preparation and before the steps it judges.
 * Touches go through the shared TouchDispatcher to layers placed in a running scene; tests that
 * need no scene call the layer directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/input/TouchDispatcher.h"
#include "Engine/platform/MessageBox.h"
#include "Engine/runtime/Director.h"
#include "Engine/scenefile/SceneFileReader.h"
#include "SceneTestSupport.h"

namespace {

using Events = std::vector<std::string>;

// A running scene to put layers in, so that their touch input registers.
class GameLayerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EventLog().clear();
        m_scene = engine::Scene::create();
        engine::Director::shared().runWithScene(m_scene);
    }

    // Sets the registration before touch input is switched on, since priority and swallow flag are
    // read at that moment. The scene holds the layer, so the returned pointer is good only while
    // the layer stays a child or the caller retains it.
    CRecordingLayer* AddLayer(const std::string& name, const int priority, const bool swallow)
    {
        CRecordingLayer* const layer = engine::createAutoreleased<CRecordingLayer>();
        layer->m_strName = name;
        layer->SetTouchRegistration(priority, swallow);
        layer->setTouchEnabled(true);
        m_scene->addChild(layer);
        return layer;
    }

    static void Tap(const int id, const engine::Point& at)
    {
        engine::TouchDispatcher::shared().touchBegan(id, at);
        engine::TouchDispatcher::shared().touchEnded(id, at);
    }

    engine::Scene* m_scene = nullptr;  // held by the director
};

TEST_F(GameLayerTest, NewLayerIsEnabledAndOnlyAChangeOfTheFlagRunsTheHook)
{
    CRecordingLayer* const layer = engine::createAutoreleased<CRecordingLayer>();
    EXPECT_TRUE(layer->m_bEnable);
    EXPECT_TRUE(layer->isVisible());
    EXPECT_FALSE(layer->m_bPause);
    EXPECT_EQ(layer->GetAnimationManager(), nullptr);

    // A new layer is already enabled, so this is no change and logs nothing.
    layer->SetEnable(true);
    EXPECT_TRUE(EventLog().empty());

    layer->SetEnable(false);
    EXPECT_FALSE(layer->isVisible());
    layer->SetEnable(false);
    // Visibility changed behind its back does not count as a change of the flag.
    layer->setVisible(true);
    // The flag is still false, so the call returns without hiding the layer that setVisible has
    // just shown.
    layer->SetEnable(false);
    EXPECT_TRUE(layer->isVisible());

    layer->SetEnable(true);
    // Five SetEnable calls leave two entries, one for each real change of the flag.
    EXPECT_EQ(EventLog(), (Events{"layer:SetEnableImpl false", "layer:SetEnableImpl true"}));
}

TEST_F(GameLayerTest, SetPauseRunsItsHookEvenWithTheCurrentValue)
{
    CRecordingLayer* const layer = engine::createAutoreleased<CRecordingLayer>();
    // Unlike SetEnable, SetPause does not compare with the current value: three calls give three
    // entries, the first one for a flag that was already false.
    layer->SetPause(false);
    layer->SetPause(true);
    layer->SetPause(true);
    EXPECT_TRUE(layer->m_bPause);
    EXPECT_EQ(EventLog(),
              (Events{"layer:SetPauseImpl false", "layer:SetPauseImpl true", "layer:SetPauseImpl true"}));
}

TEST_F(GameLayerTest, AnimationManagerIsHeldWithOneReferenceAndNoneLetsGoOfIt)
{
    CRecordingLayer* const layer = engine::createAutoreleased<CRecordingLayer>();
    // Each manager starts with the one reference this test owns, so a count of 2 means the layer
    // holds exactly one more.
    auto* const first = new engine::AnimationManager();
    auto* const second = new engine::AnimationManager();

    layer->SetAnimationManager(first);
    EXPECT_EQ(first->referenceCount(), 2);
    // Setting the manager already held must leave the count at 2, yet it still runs the hook,
    // which is why the log below has three "manager" entries for two managers.
    layer->SetAnimationManager(first);
    EXPECT_EQ(first->referenceCount(), 2);
    layer->SetAnimationManager(second);
    EXPECT_EQ(first->referenceCount(), 1);
    EXPECT_EQ(second->referenceCount(), 2);
    layer->SetAnimationManager(nullptr);
    EXPECT_EQ(second->referenceCount(), 1);
    EXPECT_EQ(layer->GetAnimationManager(), nullptr);
    EXPECT_EQ(EventLog(), (Events{"layer:SetAnimationManagerImpl manager no-parent",
                                  "layer:SetAnimationManagerImpl manager no-parent",
                                  "layer:SetAnimationManagerImpl manager no-parent",
                                  "layer:SetAnimationManagerImpl none no-parent"}));
    // The layer has let go of both by now, so these give up the test's own references, the last
    // ones.
    first->release();
    second->release();
}

// Leaving clears the manager's delegate and drops the layer's reference before onExitImpl; entering again
// finds no manager.
TEST_F(GameLayerTest, LeavingLetsGoOfTheManagerBeforeOnExitImpl)
{
    struct Delegate : engine::AnimationDelegate
    {
        void animationSequenceEnded(const std::string& /*name*/) override {}
    } delegate;
    CRecordingLayer* const layer = AddLayer("layer", 0, false);
    auto* const manager = new engine::AnimationManager();
    layer->SetAnimationManager(manager);
    manager->setDelegate(&delegate);
    // Keeps the layer alive after the scene drops it, so that it can be added again below.
    layer->retain();
    EventLog().clear();

    m_scene->removeChild(layer);
    EXPECT_EQ(manager->delegate(), nullptr);
    // Only the test's own reference is left, so the layer has released the manager without
    // destroying it.
    EXPECT_EQ(manager->referenceCount(), 1);
    EXPECT_EQ(EventLog(), (Events{"layer:onExitImpl manager=none"}));

    m_scene->addChild(layer);
    EXPECT_EQ(layer->GetAnimationManager(), nullptr);
    layer->release();
    manager->release();
}

TEST_F(GameLayerTest, EnabledLayerGetsItsTouchHooksWithDesignPoints)
{
    AddLayer("a", 0, false);
    // Entering the running scene logs an entry of its own, which is dropped here so that only the
    // touch hooks are compared.
    EventLog().clear();
    engine::TouchDispatcher::shared().touchBegan(1, {10, 20});
    engine::TouchDispatcher::shared().touchMoved(1, {15, 25});
    engine::TouchDispatcher::shared().touchEnded(1, {30, 40});
    EXPECT_EQ(EventLog(), (Events{"a:TouchBegan (10,20)", "a:TouchMoved (15,25)", "a:TouchEnded (30,40)"}));
}

// A disabled layer with touch input on still claims the touch, so a swallowing one hides it from the
// handlers behind it while calling no hook of its own; a paused layer still gets its hooks.
TEST_F(GameLayerTest, DisabledSwallowingLayerClaimsTouchesWithoutHooks)
{
    // The lower number is asked first, so front at -10 sees a touch before back at 0 and, as it
    // swallows, keeps it from back.
    CRecordingLayer* const front = AddLayer("front", -10, true);
    AddLayer("back", 0, false);
    front->SetEnable(false);
    EventLog().clear();

    Tap(1, {5, 5});
    // An empty log proves two things at once: front ran no hook, and back never received the
    // touch.
    EXPECT_TRUE(EventLog().empty());

    front->SetEnable(true);
    front->SetPause(true);
    EventLog().clear();
    Tap(2, {6, 6});
    EXPECT_EQ(EventLog(), (Events{"front:TouchBegan (6,6)", "front:TouchEnded (6,6)"}));
}

TEST_F(GameLayerTest, TouchSpanningAnEnableChangeGetsOnlyTheHooksOfItsEnabledPart)
{
    CRecordingLayer* const layer = AddLayer("a", 0, false);
    layer->SetEnable(false);
    EventLog().clear();

    // Three touches cross a change of the flag. Touch 1 begins disabled and ends enabled, so only
    // its end is logged. Touch 2 is the reverse, so only its beginning is. Touch 3 begins disabled
    // and is cancelled while enabled, which leaves no entry.
    engine::TouchDispatcher::shared().touchBegan(1, {1, 1});
    layer->SetEnable(true);
    engine::TouchDispatcher::shared().touchEnded(1, {2, 2});
    engine::TouchDispatcher::shared().touchBegan(2, {3, 3});
    layer->SetEnable(false);
    engine::TouchDispatcher::shared().touchEnded(2, {4, 4});
    engine::TouchDispatcher::shared().touchBegan(3, {5, 5});
    layer->SetEnable(true);
    engine::TouchDispatcher::shared().touchCancelled(3, {5, 5});

    EXPECT_EQ(EventLog(), (Events{"a:SetEnableImpl true", "a:TouchEnded (2,2)", "a:TouchBegan (3,3)",
                                  "a:SetEnableImpl false", "a:SetEnableImpl true"}));
}

// Priority and swallow flag are taken when the layer registers; a change counts from the next switch-on.
TEST_F(GameLayerTest, TouchPriorityChangeCountsFromTheNextRegistration)
{
    AddLayer("first", 0, true);
    CRecordingLayer* const second = AddLayer("second", 0, true);
    // The layer is already registered with 0, so -5 has no effect yet: at equal priority the layer
    // added first still takes and swallows the tap.
    second->SetTouchRegistration(-5, true);
    EventLog().clear();
    Tap(1, {0, 0});
    EXPECT_EQ(EventLog(), (Events{"first:TouchBegan (0,0)", "first:TouchEnded (0,0)"}));

    // Switching touch input off and on registers the layer anew, now with -5, which puts it ahead
    // of the other one.
    second->setTouchEnabled(false);
    second->setTouchEnabled(true);
    EventLog().clear();
    Tap(2, {0, 0});
    EXPECT_EQ(EventLog(), (Events{"second:TouchBegan (0,0)", "second:TouchEnded (0,0)"}));
}

TEST_F(GameLayerTest, OnlyTheFirstTouchOfASetReachesTheSetHooks)
{
    CRecordingLayer* const layer = engine::createAutoreleased<CRecordingLayer>();
    engine::Touch first(4, {7, 8});
    engine::Touch second(5, {9, 9});
    engine::Touch* touches[] = {&first, &second};
    // Two touches go in, but the hook gets only the first, id 4 at (7,8). The same call on the
    // disabled layer below logs nothing.
    layer->touchesBegan(touches, 2);
    layer->SetEnable(false);
    layer->touchesBegan(touches, 2);
    EXPECT_EQ(EventLog(), (Events{"layer:TouchsBegan 4 (7,8)", "layer:SetEnableImpl false"}));
}

TEST_F(GameLayerTest, MemberOfTheWrongKindShowsTheAssertBoxAndStaysEmpty)
{
    // The record of shown boxes is shared, so leftovers would upset the count of one checked
    // below.
    engine::MessageBox::clearRecord();
    CRecordingLayer* const layer = engine::createAutoreleased<CRecordingLayer>();
    engine::Node* const plain = engine::Node::create();
    engine::SystemFontLabel* const label = engine::SystemFontLabel::create("x", "Arial", 12);

    EXPECT_TRUE(layer->bindMember(layer, "m_pTitle", label));
    EXPECT_EQ(layer->m_pTitle, label);
    // One reference comes from the label's creation and one from the layer, which retains what it
    // binds.
    EXPECT_EQ(label->referenceCount(), 2);
    EXPECT_TRUE(engine::MessageBox::shown().empty());

    // A target other than the layer, or a name it does not know, is answered with false and shows
    // no box.
    EXPECT_FALSE(layer->bindMember(nullptr, "m_pTitle", label));
    EXPECT_FALSE(layer->bindMember(layer, "m_pOther", label));
    // The result is true because the name was recognised, although the node is no label. The old
    // label is released and the member becomes null, so a failed bind does not leave the earlier
    // value in place.
    EXPECT_TRUE(layer->bindMember(layer, "m_pTitle", plain));
    EXPECT_EQ(layer->m_pTitle, nullptr);
    EXPECT_EQ(label->referenceCount(), 1);
    const auto boxes = engine::MessageBox::shown();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "Assert error");
    EXPECT_NE(boxes[0].text.find("SceneTestSupport.h function:"), std::string::npos) << boxes[0].text;
    EXPECT_NE(boxes[0].text.find("bindMember"), std::string::npos) << boxes[0].text;
    EXPECT_NE(boxes[0].text.find(" line:"), std::string::npos) << boxes[0].text;
}

// Read through the scene-file reader: the member is bound, the handler resolves to the layer's method, the
// loaded hook runs with no parent yet.
TEST_F(GameLayerTest, SceneFileReadBindsResolvesAndReportsLoadedBeforeAParent)
{
    auto* const reader = new engine::SceneFileReader(RecordingLibrary());
    engine::Node* const root = reader->readNodeGraphFromText(
        R"({"root": {"class": "Layer", "customClass": "CRecordingLayer", "properties": {"touchEnabled": true},
            "children": [{"class": "SystemFontLabel", "member": {"target": "root", "name": "m_pTitle"},
                          "properties": {"text": "hello"}}]}})",
        m_scene);
    // The loaded layer is used after the reader has gone, so it must not depend on it.
    reader->release();
    auto* const layer = dynamic_cast<CRecordingLayer*>(root);
    ASSERT_NE(layer, nullptr);
    ASSERT_NE(layer->m_pTitle, nullptr);
    EXPECT_EQ(layer->m_pTitle->string(), "hello");
    EXPECT_TRUE(layer->isTouchEnabled());

    const engine::ControlHandler handler = layer->resolveControlHandler(layer, "_btGo");
    ASSERT_TRUE(handler);
    EXPECT_EQ(handler.target, layer);
    handler.function(layer, engine::ControlEvent::TouchUpInside);
    // The handler is found only for the layer as target and only as a control handler: another
    // target, or the same name asked for as a menu handler, gives an empty one.
    EXPECT_FALSE(layer->resolveControlHandler(m_scene, "_btGo"));
    EXPECT_FALSE(layer->resolveMenuHandler(layer, "_btGo"));
    // The first entry was logged during the read, before any parent or manager was set; the second
    // comes from calling the resolved handler.
    EXPECT_EQ(EventLog(), (Events{"layer:nodeLoaded no-parent no-manager", "layer:_btGo"}));
}

}  // namespace
