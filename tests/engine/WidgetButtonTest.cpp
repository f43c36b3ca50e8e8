/*
 * Drives ControlButton with touches sent through the shared dispatcher and checks the events its
 * handlers receive, the touches it claims and the look it takes on in each state. The fixture puts
 * its buttons under a holder node, which lets a test hide or scale an ancestor, and logs the touch
 * events by name. The began count of below shows whether a touch got past the button. One test has
 * a handler take down the layer that owns the button, to check that objects in use live until the
 * handler returns.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/base/RefCounted.h"
#include "Engine/graphics/Sprite.h"
#include "Engine/input/TouchDispatcher.h"
#include "Engine/runtime/Director.h"
#include "Engine/scene/Layer.h"
#include "Engine/text/TextLabel.h"
#include "Engine/widgets/ControlButton.h"

#include "WidgetTestScene.h"

using namespace engine;

namespace {

using Log = std::vector<std::string>;

const char* eventName(const ControlEvent event)
{
    switch (event) {
        case ControlEvent::TouchDown:
            return "down";
        case ControlEvent::TouchDragInside:
            return "drag inside";
        case ControlEvent::TouchDragOutside:
            return "drag outside";
        case ControlEvent::TouchDragEnter:
            return "drag enter";
        case ControlEvent::TouchDragExit:
            return "drag exit";
        case ControlEvent::TouchUpInside:
            return "up inside";
        case ControlEvent::TouchUpOutside:
            return "up outside";
        case ControlEvent::TouchCancel:
            return "cancel";
        case ControlEvent::ValueChanged:
            return "value changed";
    }
    // Reached only by a value outside the enumerators above.
    return "?";
}

constexpr ControlEvent kTouchEvents[] = {
    ControlEvent::TouchDown,      ControlEvent::TouchDragInside, ControlEvent::TouchDragOutside,
    ControlEvent::TouchDragEnter, ControlEvent::TouchDragExit,   ControlEvent::TouchUpInside,
    ControlEvent::TouchUpOutside, ControlEvent::TouchCancel,
};

class WidgetButton : public widget_test::WidgetTestScene
{
protected:
    void SetUp() override
    {
        // Comes first, since the holder is added to the scene right after.
        WidgetTestScene::SetUp();
        holder = Node::create();
        scene->addChild(holder);
    }
    // A 100 x 40 button centred at `centre`, inside the holder, logging
    // every touch event as "<name> <event>".
    ControlButton* button(const std::string& name, const Point& centre = {160, 240})
    {
        ControlButton* b = ControlButton::create("OK", "Arial", 12);
        b->setPreferredSize({100, 40});
        b->setPosition(centre);
        for (const ControlEvent event : kTouchEvents) {
            // The lambda copies name, because it outlives this call while the parameter is just a
            // reference. A sender that is not a ControlButton adds a suffix to the line, so a
            // plain comparison of the log also checks the sender.
            b->setHandler(event,
                          {b, [this, name](RefCounted* sender, const ControlEvent e) {
                               log.push_back(name + " " + eventName(e) +
                                             (dynamic_cast<ControlButton*>(sender) ? "" : " (no sender)"));
                           }});
        }
        holder->addChild(b);
        return b;
    }

    void tap(const Point& at, const int id = 1)
    {
        dispatcher.touchBegan(id, at);
        dispatcher.touchEnded(id, at);
    }

    TouchDispatcher& dispatcher = TouchDispatcher::shared();
    Node* holder = nullptr;       // borrowed: the scene holds it
    Log log;
};

}  // namespace

TEST_F(WidgetButton, EventsFollowTheFingerAcrossTheEdgeAndTheEndDecidesInsideOrOutside)
{
    ControlButton* ok = button("ok");  // area x 110..210, y 220..260
    dispatcher.touchBegan(1, {150, 240});
    EXPECT_TRUE(ok->isHighlighted());
    // x 250 is past the right edge at 210, so this move reports the exit; the next one, still
    // outside, reports a drag outside. Coming back to (200, 250) reports the enter, and (205, 255)
    // a drag inside.
    dispatcher.touchMoved(1, {250, 240});
    EXPECT_FALSE(ok->isHighlighted());
    dispatcher.touchMoved(1, {260, 240});
    dispatcher.touchMoved(1, {200, 250});
    dispatcher.touchMoved(1, {205, 255});
    dispatcher.touchEnded(1, {205, 255});
    EXPECT_FALSE(ok->isHighlighted());

    dispatcher.touchBegan(2, {120, 230});
    // No move came before this end, so no exit is reported; y 300 lies above the top edge at 260
    // and the end alone makes it an up outside.
    dispatcher.touchEnded(2, {120, 300});
    EXPECT_EQ(log, (Log{"ok down", "ok drag exit", "ok drag outside", "ok drag enter", "ok drag inside",
                        "ok up inside", "ok down", "ok up outside"}));
    EXPECT_EQ(below->began, 0) << "the button swallows what it claims";
}

TEST_F(WidgetButton, ClaimsOnlyATouchBeginningInsideItsAreaWhileEnabledAndVisibleThroughItsAncestors)
{
    // One row per condition: prepare changes a fresh button or its holder, then a tap at the given
    // point must either be claimed or reach the node below.
    struct Case
    {
        const char* what;
        void (*prepare)(ControlButton&, Node& holder);
        Point at;
        bool claims;
    };
    const Case cases[] = {
        {"inside, on the edge", [](ControlButton&, Node&) {}, {210, 260}, true},
        {"disabled", [](ControlButton& b, Node&) { b.setEnabled(false); }, {160, 240}, false},
        {"hidden", [](ControlButton& b, Node&) { b.setVisible(false); }, {160, 240}, false},
        {"ancestor hidden", [](ControlButton&, Node& h) { h.setVisible(false); }, {160, 240}, false},
        {"touch input off", [](ControlButton& b, Node&) { b.setTouchEnabled(false); }, {160, 240}, false},
        // The title is wider than the area: its label never widens the area.
        {"on the long title outside the area",
         [](ControlButton& b, Node&) {
             b.setTitleForState("A very long title indeed", ControlState::Normal);
         },
         {215, 240},
         false},
        {"area is the preferred size, scaled by the parent",
         [](ControlButton&, Node& h) { h.setScale(0.5f); },
         {105, 130},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Undoes what the previous row did to the holder, which is shared by the rows, and removes
        // its button so that it cannot take the next tap.
        holder->setVisible(true);
        holder->setScale(1.0f);
        holder->removeAllChildren();
        log.clear();
        below->began = 0;
        ControlButton* b = button("b");
        c.prepare(*b, *holder);
        tap(c.at);
        EXPECT_EQ(log, c.claims ? (Log{"b down", "b up inside"}) : Log{});
        EXPECT_EQ(below->began, c.claims ? 0 : 1);
    }
}

TEST_F(WidgetButton, APriorityChangeCountsFromTheNextRegistration)
{
    button("first");
    ControlButton* second = button("second");  // same place, registered later at the same priority
    tap({160, 240});
    // Second is still registered at its old priority, so first, registered earlier, goes on
    // claiming and swallowing the taps.
    second->setTouchPriority(-5);
    tap({160, 240});
    EXPECT_EQ(log, (Log{"first down", "first up inside", "first down", "first up inside"}));

    log.clear();
    // Off and on makes a new registration, which picks up -5 and puts second ahead of first.
    second->setTouchEnabled(false);
    second->setTouchEnabled(true);
    tap({160, 240});
    EXPECT_EQ(log, (Log{"second down", "second up inside"}));

    log.clear();
    second->removeFromParent();
    tap({160, 240});
    EXPECT_EQ(log, (Log{"first down", "first up inside"})) << "a button that left the scene gets nothing";
}

TEST_F(WidgetButton, ADisabledButtonReportsNothingMoreOfATouchItHolds)
{
    ControlButton* ok = button("ok");
    dispatcher.touchBegan(1, {160, 240});
    // The button already holds touch 1; from here neither the move nor the end is reported, and no
    // cancel is logged either.
    ok->setEnabled(false);
    dispatcher.touchMoved(1, {161, 240});
    dispatcher.touchEnded(1, {161, 240});
    EXPECT_EQ(log, (Log{"ok down"}));
    EXPECT_FALSE(ok->isTracking());
}

namespace {

// A popup-like layer owning a button whose handler takes the layer out of
// the scene and drops the last reference to it, then goes on using the
// layer's members.
class ClosingLayer : public Layer
{
public:
    explicit ClosingLayer(bool* destroyed) : m_destroyed(destroyed) {}
    ~ClosingLayer() override { *m_destroyed = true; }

    void build()
    {
        m_button = ControlButton::create("OK", "Arial", 12);
        m_button->setPreferredSize({100, 40});
        m_button->setPosition({160, 240});
        m_button->setHandler(ControlEvent::TouchUpInside,
                             {this, [this](RefCounted* sender, ControlEvent) { _btOK(sender); }});
        addChild(m_button);
    }

    void _btOK(RefCounted* sender)
    {
        // Drops the scene's reference, and the next line the one from creation. The rest of the
        // method needs the layer alive, as it writes m_presses and reads m_button.
        removeFromParent();
        release();  // the last reference apart from the ones the button holds now
        // Still running on a live layer and a live button.
        ++m_presses;
        finishedPresses = m_presses;
        senderStillButton = sender == m_button && m_button->titleForState(ControlState::Normal) == "OK";
    }

    // Static, because the test reads these two after the layer has been destroyed.
    static inline int finishedPresses = 0;
    static inline bool senderStillButton = false;

private:
    bool* m_destroyed;
    ControlButton* m_button = nullptr;  // borrowed: our child
    int m_presses = 0;
};

}  // namespace

TEST_F(WidgetButton, AHandlerThatRemovesAndReleasesItsOwnLayerRunsToItsEnd)
{
    bool destroyed = false;
    auto* layer = new ClosingLayer(&destroyed);
    layer->build();
    // The layer now has two references, the creating one and the scene's; _btOK gives up both.
    scene->addChild(layer);             // the test's reference is the one the handler drops
    AutoreleasePool::shared().drain();  // the button is held by its layer and the dispatcher only
    tap({160, 240});
    EXPECT_EQ(ClosingLayer::finishedPresses, 1);
    EXPECT_TRUE(ClosingLayer::senderStillButton);
    EXPECT_TRUE(destroyed) << "the layer goes once the handler has returned";
    // The same spot as before; with the button gone the touch is no longer swallowed and reaches
    // below.
    tap({160, 240});
    EXPECT_EQ(below->began, 1) << "the button left with its layer";
}

TEST_F(WidgetButton, TitleAndBackgroundFollowTheStateWithTheNormalOnesAsFallback)
{
    ControlButton* b = button("b");
    Sprite* normal = Sprite::create();
    Sprite* pressed = Sprite::create();
    // Only Normal and Highlighted get a background and a title here, so Disabled has to fall back
    // on the normal ones.
    b->setBackgroundSpriteForState(normal, ControlState::Normal);
    b->setBackgroundSpriteForState(pressed, ControlState::Highlighted);
    b->setTitleForState("Pressed", ControlState::Highlighted);
    b->setTitleColorForState({200, 100, 0}, ControlState::Normal);
    b->setColor({128, 255, 255});
    b->setOpacity(100);

    struct Expect
    {
        const char* title;
        Sprite* shown;
    };
    // Exactly one background may be visible, and it takes the button's colour and opacity
    // unchanged, whereas the label's colour is the product of title and button colour. Label and
    // background both sit at (50, 20), the middle of the 100 x 40 area.
    const auto check = [&](const Expect& e) {
        const Node* label = b->titleLabel()->asNode();
        EXPECT_EQ(b->titleLabel()->string(), e.title);
        EXPECT_EQ(normal->isVisible(), e.shown == normal);
        EXPECT_EQ(pressed->isVisible(), e.shown == pressed);
        EXPECT_EQ(e.shown->opacity(), 100);
        EXPECT_EQ(e.shown->color(), (Color3{128, 255, 255}));
        EXPECT_EQ(label->opacity(), 100);
        // Title colour x button colour: 200 x 128 / 255 = 100.4 -> 100.
        EXPECT_EQ(label->color(), (Color3{100, 100, 0}));
        EXPECT_EQ(label->position(), Point(50, 20));
        EXPECT_EQ(e.shown->position(), Point(50, 20));
    };
    check({"OK", normal});
    dispatcher.touchBegan(1, {160, 240});
    EXPECT_EQ(b->state(), ControlState::Highlighted);
    check({"Pressed", pressed});
    // Ends the touch before disabling, so the Disabled state is checked without a touch in
    // progress.
    dispatcher.touchEnded(1, {160, 240});
    b->setEnabled(false);
    EXPECT_EQ(b->state(), ControlState::Disabled);
    check({"OK", normal});
    // Gives Disabled its own long title while that state is showing; the content size must stay at
    // the preferred size.
    b->setTitleForState("A much longer title than the area", ControlState::Disabled);
    EXPECT_EQ(b->contentSize(), Size(100, 40));
}
