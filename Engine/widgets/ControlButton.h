#pragma once

#include <array>
#include <string>

#include "Engine/input/Touch.h"
#include "Engine/scene/Node.h"
#include "Engine/scenefile/SceneFileInterfaces.h"

namespace engine {

class Sprite;
class SpriteFrame;
class TextLabel;

// The states a control button shows.
enum class ControlState
{
    Normal,
    Highlighted,
    Disabled,
    Selected
};

// A push button: a title label over a background sprite, one of each per
// state, and a handler per control event.
//
// State shown: disabled while not enabled, else highlighted while a claimed
// touch is inside, else selected while selected, else normal. A state
// without its own title or background shows the normal one.
//
// Layout: the content size is the button's area (the preferred size from
// the scene file); it never follows the title or the images. The title and
// the shown background sit at the centre, unscaled; the other backgrounds
// are hidden. The button's opacity is its title's and images' opacity, and
// its colour tints the images and multiplies the title colour of the state.
//
// Touch: while touch input is on and the button is in the running scene it
// is a single-touch handler at its touch priority (-1 unless changed) that
// swallows what it claims. A new priority counts from the next registration
// (touch input off and on, or leaving and entering the scene). It claims a
// touch only when it holds none, the touch begins inside its content
// rectangle (edges included), and it is enabled and visible through every
// ancestor. Events: TouchDown at the claim; on a move DragEnter / DragExit
// when the finger crosses the edge, else DragInside / DragOutside; at the
// end TouchUpInside or TouchUpOutside; TouchCancel on a cancel. A button
// disabled during a touch reports nothing more of it.
//
// A handler runs with references to the button and to the handler's target
// held until it returns, so a handler that removes the layer owning the
// button from the scene, and drops the last reference to it, runs to its
// end on live objects.
class ControlButton : public Node, public TouchHandler
{
public:
    static constexpr int kDefaultTouchPriority = -1;
    static constexpr const char* kDefaultFontName = "Helvetica";
    static constexpr float kDefaultFontSize = 12.0f;

    // Autoreleased, with a system-font title label of the default font.
    static ControlButton* create();
    static ControlButton* create(const std::string& title, const std::string& fontName, float fontSize);

    ControlButton();
    ~ControlButton() override;
    bool init() override;
    const char* kindName() const override { return "ControlButton"; }
    std::string debugText() const override;

    // --- state
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    bool isHighlighted() const { return m_highlighted; }
    void setHighlighted(bool highlighted);
    ControlState state() const;

    // --- area: the content size; setPreferredSize is the scene file's name
    // for it.
    void setPreferredSize(const Size& size) { setContentSize(size); }
    Size preferredSize() const { return contentSize(); }
    void setContentSize(const Size& size) override;
    // True when the world point lies inside the content rectangle.
    bool isTouchInside(const Point& worldPoint) const;

    // --- title
    // The title shown in a state: its own, else the normal one.
    const std::string& titleForState(ControlState state) const;
    void setTitleForState(const std::string& title, ControlState state);
    Color3 titleColorForState(ControlState state) const;
    void setTitleColorForState(const Color3& color, ControlState state);
    // The label that shows the title (a child of the button).
    TextLabel* titleLabel() const { return m_titleLabel; }
    // Takes another label (its node becomes the button's child); null is
    // ignored.
    void setTitleLabel(TextLabel* label);
    // Makes the title label a system-font label of that font, keeping the
    // titles.
    void setTitleSystemFont(const std::string& fontName, float fontSize);

    // --- backgrounds
    // The sprite shown in a state: its own, else the normal one (may be null).
    Sprite* backgroundSpriteForState(ControlState state) const;
    // The sprite becomes the button's child; null removes the state's own.
    void setBackgroundSpriteForState(Sprite* sprite, ControlState state);
    void setBackgroundSpriteFrameForState(SpriteFrame* frame, ControlState state);

    // Lays the title and backgrounds out for the current state. Every
    // setter above calls it; code that changes the label directly calls it
    // after.
    void needsLayout();

    void setColor(const Color3& color) override;
    void setOpacity(std::uint8_t opacity) override;

    // --- handlers: one per event; an empty handler removes the event's.
    void setHandler(ControlEvent event, ControlHandler handler);
    bool hasHandler(ControlEvent event) const;
    // Calls the event's handler, if any, with this button as the sender.
    void sendEvent(ControlEvent event);

    // --- touch input
    bool isTouchEnabled() const { return m_touchEnabled; }
    void setTouchEnabled(bool enabled);
    int touchPriority() const { return m_touchPriority; }
    // Counts from the next registration.
    void setTouchPriority(const int priority) { m_touchPriority = priority; }
    bool isTracking() const { return m_tracking; }

    void onEnter() override;
    void onExit() override;

    bool touchBegan(Touch& touch) override;
    void touchMoved(Touch& touch) override;
    void touchEnded(Touch& touch) override;
    void touchCancelled(Touch& touch) override;

private:
    static constexpr std::size_t kStateCount = 4;
    static constexpr std::size_t kEventCount = 9;

    struct StateLook
    {
        std::string title;
        bool hasTitle = false;
        Color3 titleColor;
        bool hasTitleColor = false;
        Sprite* background = nullptr;  // retained, and our child while set
    };

    static std::size_t slot(ControlState state) { return static_cast<std::size_t>(state); }
    static std::size_t eventSlot(ControlEvent event);
    const StateLook& lookFor(ControlState state) const { return m_looks[slot(state)]; }
    void registerTouch();
    void unregisterTouch();
    void stopTracking();
    bool usesBackground(const Sprite* sprite) const;

    std::array<StateLook, kStateCount> m_looks;
    std::array<ControlHandler, kEventCount> m_handlers;
    TextLabel* m_titleLabel = nullptr;  // the label of m_titleNode
    Node* m_titleNode = nullptr;        // retained, and our child
    bool m_enabled = true;
    bool m_selected = false;
    bool m_highlighted = false;
    bool m_touchEnabled = true;
    bool m_registered = false;
    bool m_tracking = false;
    bool m_touchInside = false;  // of the tracked touch, at its last location
    int m_trackedTouch = 0;
    int m_touchPriority = kDefaultTouchPriority;
};

}  // namespace engine
