/*
 * Checks who receives the back and menu keys, and in what order, when layers switch key input on
 * or off, leave the scene or send another key while one is being delivered. Layers register with
 * the shared KeyDispatcher through setKeypadEnabled and write each key they get to one common log,
 * so its entries show the order across layers. A hook run on the back key lets a test change the
 * registrations in the middle of a dispatch.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Engine/input/KeyDispatcher.h"
#include "Engine/runtime/Director.h"
#include "Engine/scene/Layer.h"

using namespace engine;

namespace {

using Log = std::vector<std::string>;
Log g_log;

class KeyLayer : public Layer
{
public:
    explicit KeyLayer(std::string name) : m_name(std::move(name)) {}
    void backKeyPressed() override
    {
        // Logged before the hook runs, so whatever the hook sets off comes later in the log.
        g_log.push_back(m_name + " back");
        if (onBack) {
            onBack();
        }
    }
    void menuKeyPressed() override { g_log.push_back(m_name + " menu"); }

    std::function<void()> onBack;

private:
    std::string m_name;
};

class KeyDispatch : public ::testing::Test
{
protected:
    void SetUp() override
    {
        scene = new Scene();
        Director::shared().runWithScene(scene);
        scene->release();
    }

    // In the running scene with key input off; the scene holds it.
    KeyLayer* layer(const std::string& name)
    {
        // The new layer starts with one reference and the scene adds its own; after the release
        // the scene is the only owner, which the lifetime tests below count on.
        KeyLayer* l = new KeyLayer(name);
        scene->addChild(l);
        l->release();
        return l;
    }

    Scene* scene = nullptr;  // borrowed: the director holds it
    KeyDispatcher& keys = KeyDispatcher::shared();
};

}  // namespace

TEST_F(KeyDispatch, EveryKeyLayerGetsBackAndMenuInTheOrderItSwitchedOn)
{
    KeyLayer* a = layer("a");
    KeyLayer* b = layer("b");
    KeyLayer* c = layer("c");
    // Switched on as c, a, b although added as a, b, c, so the expected log can only come from the
    // order of registration.
    c->setKeypadEnabled(true);
    a->setKeypadEnabled(true);
    b->setKeypadEnabled(true);
    // One that enters the running scene with key input on registers then.
    KeyLayer* d = new KeyLayer("d");
    d->setKeypadEnabled(true);
    // The z order of -5 puts d behind its siblings but does not move it forward for keys: it
    // registered last and is served last.
    scene->addChild(d, -5);
    d->release();
    keys.backKey();
    keys.menuKey();
    EXPECT_EQ(g_log, (Log{"c back", "a back", "b back", "d back", "c menu", "a menu", "b menu", "d menu"}));
}

TEST_F(KeyDispatch, BackThatSwitchesAnotherLayersKeyInputOnDoesNotReachIt)
{
    KeyLayer* screen = layer("screen");
    KeyLayer* popup = layer("popup");
    screen->setKeypadEnabled(true);
    // The popup registers while the key is still being delivered, so it must wait for the next
    // one; otherwise the press that opens a popup could also close it.
    screen->onBack = [popup] { popup->setKeypadEnabled(true); };
    keys.backKey();
    EXPECT_EQ(g_log, (Log{"screen back"}));
    screen->onBack = nullptr;
    keys.backKey();
    EXPECT_EQ(g_log, (Log{"screen back", "screen back", "popup back"}));
}

TEST_F(KeyDispatch, LayerSwitchedOffMidDispatchStillGetsThatKeyButNoMore)
{
    KeyLayer* first = layer("first");
    KeyLayer* second = layer("second");
    first->setKeypadEnabled(true);
    second->setKeypadEnabled(true);
    // Runs inside the first layer's own turn and ends both registrations. The second still gets
    // this key, yet no handler is left once backKey returns.
    first->onBack = [first, second] {
        second->setKeypadEnabled(false);
        first->setKeypadEnabled(false);
    };
    keys.backKey();
    EXPECT_EQ(g_log, (Log{"first back", "second back"}));
    EXPECT_EQ(keys.handlerCount(), 0u);
    keys.backKey();
    EXPECT_EQ(g_log.size(), 2u);
}

TEST_F(KeyDispatch, LayerThatLeavesTheSceneMidDispatchIsKeptAliveAndGetsTheKey)
{
    KeyLayer* first = layer("first");
    KeyLayer* tutorial = layer("tutorial");
    first->setKeypadEnabled(true);
    tutorial->setKeypadEnabled(true);
    // The handle does not keep the layer alive, so it shows when the last reference goes: still
    // set in the tutorial's own turn, empty after the dispatch.
    WeakHandle<KeyLayer> handle(tutorial);
    // Takes the tutorial down before its turn: the scene held its last
    // reference but the dispatcher's.
    first->onBack = [tutorial] { tutorial->removeFromParent(); };
    tutorial->onBack = [&handle] { EXPECT_TRUE(handle); };
    keys.backKey();
    EXPECT_EQ(g_log, (Log{"first back", "tutorial back"}));
    EXPECT_FALSE(handle);
}

TEST_F(KeyDispatch, OffAndOnAgainInOneDispatchKeepsItsPlace)
{
    KeyLayer* first = layer("first");
    KeyLayer* second = layer("second");
    KeyLayer* third = layer("third");
    first->setKeypadEnabled(true);
    second->setKeypadEnabled(true);
    third->setKeypadEnabled(true);
    // Were this treated as a new registration, second would move behind third and the next key
    // would log first, third, second.
    first->onBack = [second] {
        second->setKeypadEnabled(false);
        second->setKeypadEnabled(true);
    };
    keys.backKey();
    // With the hook gone, the second key shows the order that lasts after the dispatch.
    first->onBack = nullptr;
    keys.backKey();
    EXPECT_EQ(g_log,
              (Log{"first back", "second back", "third back", "first back", "second back", "third back"}));
}

TEST_F(KeyDispatch, KeysAreDroppedWhileDispatchIsOffAndAKeyFromAHandlerIsIgnored)
{
    KeyLayer* a = layer("a");
    a->setKeypadEnabled(true);
    keys.setDispatchEnabled(false);
    keys.backKey();
    // Switching dispatch on again delivers nothing: the key sent meanwhile was dropped, not
    // queued.
    keys.setDispatchEnabled(true);
    EXPECT_TRUE(g_log.empty());
    // If the inner key were delivered, this handler would call itself without end; the single log
    // entry shows that it was ignored.
    a->onBack = [this] { keys.backKey(); };
    keys.backKey();
    EXPECT_EQ(g_log, (Log{"a back"}));
}

TEST_F(KeyDispatch, OwnerIsRetainedWhileRegistered)
{
    KeyLayer* a = layer("a");
    a->setKeypadEnabled(true);
    // One reference is the scene's and one the dispatcher's.
    EXPECT_EQ(a->referenceCount(), 2);
    WeakHandle<KeyLayer> handle(a);
    // Leaving the scene ends the registration, and with it the last reference.
    scene->removeChild(a);
    EXPECT_FALSE(handle);
}

// The host's input trace: after each key the observer learns which handlers got it, in order, or none.
TEST_F(KeyDispatch, AnObserverIsToldWhichHandlersGotEachKey)
{
    Log told;
    // Takers are named by their place among the scene's children when the key arrives, so a must
    // be added before b. The first key comes with no layers and no takers, and the child lookups
    // are not reached.
    keys.setObserver([&](const InputTrace& trace) {
        std::string line = trace.event == InputTrace::Event::BackKey ? "back:" : "menu:";
        for (const RefCounted* const taker : trace.takers) {
            line += taker == scene->childAt(0) ? " a" : taker == scene->childAt(1) ? " b" : " ?";
        }
        line += trace.takers.empty() ? " nobody" : "";
        line += trace.dispatchOff ? " off" : "";
        told.push_back(line);
    });
    keys.backKey();
    KeyLayer* a = layer("a");
    KeyLayer* b = layer("b");
    b->setKeypadEnabled(true);
    a->setKeypadEnabled(true);
    keys.menuKey();
    keys.setDispatchEnabled(false);
    // A key dropped because dispatch is off is still reported, with no takers and the off mark.
    keys.backKey();
    keys.setDispatchEnabled(true);
    // An empty function removes the observer, so the last key adds no fourth line to told.
    keys.setObserver({});
    keys.backKey();
    EXPECT_EQ(told, (Log{"back: nobody", "menu: b a", "back: nobody off"}));
}
