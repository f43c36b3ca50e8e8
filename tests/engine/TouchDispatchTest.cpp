/*
 * Feeds touches by id and point straight into the shared touch dispatcher and compares, entry for
 * entry, what the layers on a running scene were told. The layers write to one global log, so an
 * expected list checks the order between layers as well as what each one received. Hooks on a
 * layer run inside a dispatch, which lets a test change registrations while a touch is being
 * delivered. The dispatcher is shared by the tests, so one that switches dispatch off or sets an
 * observer puts that back before it ends.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Engine/input/TouchDispatcher.h"
#include "Engine/runtime/Director.h"
#include "Engine/scene/Layer.h"

using namespace engine;

namespace {

std::vector<std::string> g_log;

// A layer that registers with its own priority and swallow flag, as they
// are when it registers, and logs what reaches it.
class TouchLayer : public Layer
{
public:
    TouchLayer(std::string name, const int priority, const bool swallows)
        : m_name(std::move(name)), priority(priority), swallows(swallows)
    {
    }
    void registerWithTouchDispatcher() override
    {
        TouchDispatcher::shared().addTargetedHandler(this, this, priority, swallows);
    }
    bool touchBegan(Touch& touch) override
    {
        // Logged before the claim is decided, so a layer that declines a touch still shows its
        // began.
        g_log.push_back(m_name + " began " + std::to_string(touch.id()));
        if (onBegan) {
            onBegan();
        }
        // Read after the hook has run, so onBegan can decide the claim for each touch separately.
        return claims;
    }
    void touchMoved(Touch& touch) override
    {
        g_log.push_back(m_name + " moved " + std::to_string(touch.id()));
        if (onMoved) {
            onMoved();
        }
    }
    void touchEnded(Touch& touch) override
    {
        g_log.push_back(m_name + " ended " + std::to_string(touch.id()));
        if (onEnded) {
            onEnded();
        }
    }
    void touchCancelled(Touch& touch) override
    {
        g_log.push_back(m_name + " cancelled " + std::to_string(touch.id()));
    }

    std::string m_name;
    int priority;
    bool swallows;
    bool claims = true;
    // Optional hooks, each tested before the call because calling an empty std::function throws.
    std::function<void()> onBegan;
    std::function<void()> onMoved;
    std::function<void()> onEnded;
};

// Registers for whole sets.
class SetLayer : public Layer
{
public:
    void registerWithTouchDispatcher() override { TouchDispatcher::shared().addSetHandler(this, this, 0); }
    void touchesBegan(Touch* const* touches, int count) override { record("set began", touches, count); }
    void touchesMoved(Touch* const* touches, int count) override { record("set moved", touches, count); }
    void touchesEnded(Touch* const* touches, int count) override { record("set ended", touches, count); }
    void touchesCancelled(Touch* const* touches, int count) override
    {
        record("set cancelled", touches, count);
    }

private:
    // Writes one entry per call however many touches it carries, with the ids in array order:
    // touches 1 and 2 cancelled together give "set cancelled 1 2".
    static void record(const std::string& what, Touch* const* touches, const int count)
    {
        std::string text = what;
        for (int i = 0; i < count; ++i) {
            text += " " + std::to_string(touches[i]->id());
        }
        g_log.push_back(text);
    }
};

class TouchDispatch : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GLView* view = GLView::shared();
        // Frame and design sizes are equal, so the scale is 1 and the points the tests pass in
        // need no conversion.
        view->setFrameSize({320, 480});
        view->setDesignResolution({320, 480}, GLView::Fit::ShowAll);
        Director::shared().setGLView(view);
        scene = new Scene();
        Director::shared().runWithScene(scene);
        // Drops the reference that new gave, and only after the director has taken its own;
        // released earlier, the scene would be destroyed before it ran.
        scene->release();
        // The log is a global and still holds the previous test's entries.
        g_log.clear();
    }

    // Added to the running scene with touch input on; the scene holds it.
    TouchLayer* layer(const std::string& name, const int priority = 0, const bool swallows = false)
    {
        TouchLayer* l = new TouchLayer(name, priority, swallows);
        scene->addChild(l);
        l->release();
        // Registers the layer with the priority and flag given above, so the order of layer()
        // calls in a test is the registration order.
        l->setTouchEnabled(true);
        return l;
    }

    // One whole gesture with a different point for each phase, so a reported location tells which
    // phase it came from.
    void tap(const int id)
    {
        dispatcher.touchBegan(id, {10, 10});
        dispatcher.touchMoved(id, {11, 11});
        dispatcher.touchEnded(id, {12, 12});
    }

    Scene* scene = nullptr;  // borrowed: the director holds it
    TouchDispatcher& dispatcher = TouchDispatcher::shared();
};

using Log = std::vector<std::string>;

}  // namespace

TEST_F(TouchDispatch, LowerPriorityIsServedFirstAndEqualPrioritiesInRegistrationOrder)
{
    layer("a", 0);
    layer("b", -10);
    layer("c", 0);
    layer("d", 5);
    tap(1);
    // Sorted by priority the layers stand as b (-10), a and c (both 0), d (5), with a ahead of c
    // because it registered first. Nobody swallows, and each phase goes through the whole list
    // before the next begins.
    EXPECT_EQ(g_log, (Log{"b began 1", "a began 1", "c began 1", "d began 1", "b moved 1", "a moved 1",
                          "c moved 1", "d moved 1", "b ended 1", "a ended 1", "c ended 1", "d ended 1"}));
}

TEST_F(TouchDispatch, OnlyClaimersGetMovesAndEndAndASwallowingClaimHidesTheTouch)
{
    TouchLayer* overlay = layer("overlay", -1000, true);
    TouchLayer* screen = layer("screen", 0, false);
    layer("other", 0, false);
    screen->claims = false;

    // The swallower declines: the touch goes on; only the claimer follows it.
    overlay->claims = false;
    tap(1);
    EXPECT_EQ(g_log,
              (Log{"overlay began 1", "screen began 1", "other began 1", "other moved 1", "other ended 1"}));

    // The swallower claims: nobody behind it sees any of the touch.
    g_log.clear();
    // The claim is asked for anew at each began, so this flip works without registering again,
    // unlike a change of priority or swallow flag.
    overlay->claims = true;
    tap(2);
    EXPECT_EQ(g_log, (Log{"overlay began 2", "overlay moved 2", "overlay ended 2"}));
}

TEST_F(TouchDispatch, PriorityAndSwallowAreCopiedAtRegistration)
{
    TouchLayer* popup = layer("popup", 0, false);
    layer("screen", 0, false);
    popup->priority = -1000;
    popup->swallows = true;
    dispatcher.touchBegan(1, {10, 10});
    // The popup was registered at 0 without swallowing, so the screen still gets the touch
    // although the fields now say otherwise.
    EXPECT_EQ(g_log, (Log{"popup began 1", "screen began 1"}));
    dispatcher.touchEnded(1, {10, 10});

    // Switching touch input off and on registers the new values, behind
    // nobody at -1000.
    popup->setTouchEnabled(false);
    popup->setTouchEnabled(true);
    g_log.clear();
    dispatcher.touchBegan(2, {10, 10});
    // Both new values show here: registered again at 0 the popup would stand behind the screen,
    // and without the swallow flag the screen would be logged too.
    EXPECT_EQ(g_log, (Log{"popup began 2"}));
}

TEST_F(TouchDispatch, OwnerIsRetainedWhileRegistered)
{
    TouchLayer* l = layer("l");
    EXPECT_EQ(l->referenceCount(), 2);  // the scene and the dispatcher
    l->setTouchEnabled(false);
    EXPECT_EQ(l->referenceCount(), 1);
}

TEST_F(TouchDispatch, OverlayRemovingItselfFromItsOwnHandlerStaysAliveUntilTheDispatchEnds)
{
    TouchLayer* overlay = layer("overlay", -1000, true);
    layer("screen", 0, false);
    // A weak handle adds no reference and turns false once the layer is destroyed, so it can watch
    // the lifetime without prolonging it.
    WeakHandle<TouchLayer> handle(overlay);
    // This lambda is stored in the overlay itself, so destroying the layer during the call would
    // also destroy the running lambda and its captures.
    overlay->onEnded = [overlay, &handle] {
        overlay->removeFromParent();  // leaves the scene: its last reference but ours
        EXPECT_TRUE(handle);
        overlay->claims = false;  // still a live object to touch
    };
    tap(1);
    // The layer is gone once the dispatch has returned; the raw overlay pointer must not be used
    // from here on.
    EXPECT_FALSE(handle);
    g_log.clear();
    tap(2);
    EXPECT_EQ(g_log, (Log{"screen began 2", "screen moved 2", "screen ended 2"}));
}

TEST_F(TouchDispatch, HandlerThatLosesItsRegistrationMidTouchGetsNothingMoreOfIt)
{
    TouchLayer* first = layer("first", 0);
    TouchLayer* second = layer("second", 1);
    // first (0) is served before second (1), so second loses its registration in the same move,
    // just before its own turn.
    first->onMoved = [second] { second->setTouchEnabled(false); };
    dispatcher.touchBegan(1, {10, 10});
    dispatcher.touchMoved(1, {11, 11});
    // Back on, same priority and flag, but after the dispatch: a new
    // registration, which holds no claim on touch 1.
    first->onMoved = nullptr;
    second->setTouchEnabled(true);
    dispatcher.touchMoved(1, {12, 12});
    dispatcher.touchEnded(1, {12, 12});
    EXPECT_EQ(g_log,
              (Log{"first began 1", "second began 1", "first moved 1", "first moved 1", "first ended 1"}));
}

TEST_F(TouchDispatch, HandlerRegisteredDuringADispatchGetsNothingOfThatTouch)
{
    TouchLayer* first = layer("first", 0);
    // Built by hand because layer() would switch touch input on at once, and the registration has
    // to happen inside the dispatch.
    TouchLayer* late = new TouchLayer("late", -5, false);
    scene->addChild(late);
    late->release();
    first->onBegan = [late] { late->setTouchEnabled(true); };
    EXPECT_FALSE(dispatcher.isRegistered(late));
    tap(1);
    first->onBegan = nullptr;
    EXPECT_TRUE(dispatcher.isRegistered(late));
    // late is registered by the time the tap returns, but it was never offered the began, so it
    // holds no claim and gets neither the move nor the end.
    EXPECT_EQ(g_log, (Log{"first began 1", "first moved 1", "first ended 1"}));
    g_log.clear();
    dispatcher.touchBegan(2, {10, 10});
    // At -5 it now stands ahead of first, which is at 0.
    EXPECT_EQ(g_log, (Log{"late began 2", "first began 2"}));
}

TEST_F(TouchDispatch, OffThenOnInOneDispatchKeepsPlaceAndClaim)
{
    TouchLayer* first = layer("first", 0);
    TouchLayer* second = layer("second", 0);
    layer("third", 0);
    // Runs before second's turn in the same move. Off and on with the same priority cancel out, so
    // second still gets this move and later the end.
    first->onMoved = [second] {
        second->setTouchEnabled(false);
        second->setTouchEnabled(true);
    };
    dispatcher.touchBegan(1, {10, 10});
    dispatcher.touchMoved(1, {11, 11});
    first->onMoved = nullptr;
    dispatcher.touchEnded(1, {12, 12});
    EXPECT_EQ(g_log,
              (Log{"first began 1", "second began 1", "third began 1", "first moved 1", "second moved 1",
                   "third moved 1", "first ended 1", "second ended 1", "third ended 1"}));
    g_log.clear();
    dispatcher.touchBegan(2, {10, 10});
    // A fresh registration at 0 would have put second behind third; its place in the middle shows
    // that the old one was kept.
    EXPECT_EQ(g_log, (Log{"first began 2", "second began 2", "third began 2"}));
}

TEST_F(TouchDispatch, RequestsNetToTheLastSwitchOnWithItsPriority)
{
    TouchLayer* first = layer("first", 0);
    TouchLayer* second = layer("second", 0);
    TouchLayer* fresh = new TouchLayer("fresh", 0, false);
    scene->addChild(fresh);
    fresh->release();
    first->onBegan = [second, fresh] {
        // second: off, on at -1, off, on at 2: lands at 2 with a new place.
        second->setTouchEnabled(false);
        second->priority = -1;
        second->setTouchEnabled(true);
        second->setTouchEnabled(false);
        second->priority = 2;
        second->setTouchEnabled(true);
        // fresh: on then off nets to never registered.
        fresh->setTouchEnabled(true);
        fresh->setTouchEnabled(false);
    };
    dispatcher.touchBegan(1, {10, 10});
    first->onBegan = nullptr;
    // Its priority changed, so its registration (and its claim) went.
    dispatcher.touchEnded(1, {10, 10});
    // second was registered when touch 1 began, yet it is not even offered the began: first's hook
    // ran ahead of its turn and took the old registration away.
    EXPECT_EQ(g_log, (Log{"first began 1", "first ended 1"}));
    EXPECT_FALSE(dispatcher.isRegistered(fresh));
    // Only the scene holds it: the request that was taken back left no reference in the
    // dispatcher.
    EXPECT_EQ(fresh->referenceCount(), 1);

    layer("third", 2);
    g_log.clear();
    dispatcher.touchBegan(2, {10, 10});
    // Had the intermediate -1 won, second would come before first. It shares priority 2 with third
    // and precedes it because it registered earlier.
    EXPECT_EQ(g_log, (Log{"first began 2", "second began 2", "third began 2"}));
}

TEST_F(TouchDispatch, TouchesInProgressAreFollowedSeparately)
{
    TouchLayer* left = layer("left", 0);
    TouchLayer* right = layer("right", 1);
    bool leftTaken = false;
    left->onBegan = [&] {
        // True for touch 1 and false for touch 2, so left follows only the first touch while right
        // follows both.
        left->claims = !leftTaken;
        leftTaken = true;
    };
    right->claims = true;
    dispatcher.touchBegan(1, {10, 10});
    dispatcher.touchBegan(2, {200, 10});
    dispatcher.touchMoved(1, {11, 10});
    // Touch 2 ends while touch 1 is still down; only right hears it, and left's claim on touch 1
    // is untouched.
    dispatcher.touchEnded(2, {200, 10});
    dispatcher.touchEnded(1, {11, 10});
    EXPECT_EQ(g_log, (Log{"left began 1", "right began 1", "left began 2", "right began 2", "left moved 1",
                          "right moved 1", "right ended 2", "left ended 1", "right ended 1"}));
}

TEST_F(TouchDispatch, CancelAllTouchesCancelsClaimsAndForgetsTheTouches)
{
    layer("a", 0);
    TouchLayer* b = layer("b", 1);
    b->claims = false;
    SetLayer* set = new SetLayer();
    scene->addChild(set);
    set->release();
    set->setTouchEnabled(true);
    dispatcher.touchBegan(1, {10, 10});
    dispatcher.touchBegan(2, {10, 10});
    g_log.clear();
    dispatcher.cancelAllTouches();
    // Single-touch handlers get one cancel per claimed touch, the set handler one call for both. b
    // declined both touches, so it hears nothing.
    EXPECT_EQ(g_log, (Log{"a cancelled 1", "a cancelled 2", "set cancelled 1 2"}));
    EXPECT_EQ(dispatcher.touchesInProgress(), 0);
    dispatcher.touchMoved(1, {11, 11});
    dispatcher.touchEnded(2, {11, 11});
    // Both ids are forgotten, so the move and the end add nothing to the three cancel entries.
    EXPECT_EQ(g_log.size(), 3u);
}

TEST_F(TouchDispatch, SetHandlersComeAfterSingleTouchHandlersAndSeeOnlyUnswallowedTouches)
{
    TouchLayer* overlay = layer("overlay", -1000, true);
    overlay->claims = false;
    layer("screen", 0, false);
    SetLayer* set = new SetLayer();
    scene->addChild(set);
    set->release();
    set->setTouchEnabled(true);
    tap(1);
    EXPECT_EQ(g_log, (Log{"overlay began 1", "screen began 1", "set began 1", "screen moved 1", "set moved 1",
                          "screen ended 1", "set ended 1"}));
    g_log.clear();
    // The overlay now claims and swallows, which hides the touch from the set handler as well as
    // from the screen.
    overlay->claims = true;
    tap(2);
    EXPECT_EQ(g_log, (Log{"overlay began 2", "overlay moved 2", "overlay ended 2"}));
}

TEST_F(TouchDispatch, NothingIsDeliveredWhileDispatchIsOff)
{
    layer("a");
    dispatcher.setDispatchEnabled(false);
    tap(1);
    dispatcher.setDispatchEnabled(true);
    // The began was dropped, so its end is unknown too.
    dispatcher.touchEnded(1, {10, 10});
    EXPECT_TRUE(g_log.empty());
}

namespace {

// What an input observer was told, one line per event: "began (x, y): a b swallowed".
std::string traced(const InputTrace& trace)
{
    // Indexed by the numeric value of the event, so the order must match the enumerators of the
    // trace's event type.
    static const char* const kEvents[] = {"began", "ended", "cancelled", "back", "menu"};
    std::string line = kEvents[static_cast<int>(trace.event)];
    line += " (" + std::to_string(static_cast<int>(trace.location.x)) + ", " +
            std::to_string(static_cast<int>(trace.location.y)) + "):";
    for (const RefCounted* const taker : trace.takers) {
        // A taker that is not a TouchLayer casts to null and is printed as "?".
        const auto* const layer = dynamic_cast<const TouchLayer*>(taker);
        line += " " + (layer != nullptr ? layer->m_name : std::string("?"));
    }
    if (trace.takers.empty()) {
        line += " nobody";
    }
    line += trace.swallowed ? " swallowed" : "";
    line += trace.dispatchOff ? " off" : "";
    return line;
}

}  // namespace

// The host's input trace: after each began, end and cancel (not each move) the observer learns who got the
// touch; a swallowing claim comes last; a touch nobody took and one dropped while input is off say so.
TEST_F(TouchDispatch, AnObserverIsToldWhoTookEachTouchAfterItsBeganEndAndCancel)
{
    Log told;
    dispatcher.setObserver([&](const InputTrace& trace) { told.push_back(traced(trace)); });
    TouchLayer* modal = layer("modal", -1000, true);
    TouchLayer* screen = layer("screen", 0, false);
    layer("other", 5, false);
    modal->claims = false;

    tap(1);
    modal->claims = true;
    tap(2);
    modal->claims = false;
    screen->claims = false;
    dispatcher.touchBegan(3, {30, 40});
    dispatcher.touchBegan(4, {50, 60});
    // Ends touches 3 and 4 without a line of their own in the expected list.
    dispatcher.cancelAllTouches();
    dispatcher.setDispatchEnabled(false);
    dispatcher.touchBegan(5, {70, 80});
    dispatcher.setDispatchEnabled(true);
    // A handler that switches input off at the end (a scene change) stops it there; it was not dropped.
    screen->claims = true;
    // screen (0) is served before other (5), so for touch 6 other takes the began but misses the
    // end. The expected line names screen alone and carries no "off".
    screen->onEnded = [this] { dispatcher.setDispatchEnabled(false); };
    tap(6);
    dispatcher.setDispatchEnabled(true);
    // The observer refers to the local list, so it has to be removed before the test returns. The
    // tap that follows shows that nothing more is told.
    dispatcher.setObserver({});
    tap(7);

    EXPECT_EQ(told, (Log{"began (10, 10): screen other", "ended (12, 12): screen other",
                         "began (10, 10): modal swallowed", "ended (12, 12): modal swallowed",
                         "began (30, 40): other", "began (50, 60): other", "began (70, 80): nobody off",
                         "began (10, 10): screen other", "ended (12, 12): screen"}))
        << "a cancel of every touch is not told: the observer hears of events that come in";
}
