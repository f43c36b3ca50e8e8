/*
 * Runs a push button: setters store states, titles and sprites, and needsLayout rebuilds what is
 * shown from them. Once registered with the dispatcher, touchBegan claims one touch, and the later
 * callbacks ignore other touches until stopTracking lets it go. Tracking fields and highlight are
 * updated before sendEvent is called, because a handler may change or remove the button. The title
 * node and the state sprites are held by a reference of the button's own besides being its
 * children.
 */
#include "Engine/widgets/ControlButton.h"

#include <bit>

#include "Engine/graphics/Sprite.h"
#include "Engine/input/TouchDispatcher.h"
#include "Engine/text/SystemFontLabel.h"
#include "Engine/text/TextLabel.h"

namespace engine {

namespace {

// Multiplies two channels as fractions of 255. A factor of 255 leaves the other value unchanged;
// 128 by 128 gives (16384 + 127) / 255 = 64.
std::uint8_t multiplied(const std::uint8_t a, const std::uint8_t b)
{
    return static_cast<std::uint8_t>((a * b + 127) / 255);
}

}  // namespace

ControlButton* ControlButton::create()
{
    auto* button = new ControlButton();
    if (!button->init()) {
        delete button;
        return nullptr;
    }
    button->autorelease();
    return button;
}

ControlButton* ControlButton::create(const std::string& title, const std::string& fontName,
                                     const float fontSize)
{
    ControlButton* button = create();
    if (button != nullptr) {
        button->setTitleSystemFont(fontName, fontSize);
        button->setTitleForState(title, ControlState::Normal);
    }
    return button;
}

ControlButton::ControlButton()
{
    setAnchorPoint({0.5f, 0.5f});
}

ControlButton::~ControlButton()
{
    // A sprite set for two states was retained once for each, so one release per slot balances the
    // count.
    for (StateLook& look : m_looks) {
        if (look.background != nullptr) {
            look.background->release();
        }
    }
    if (m_titleNode != nullptr) {
        m_titleNode->release();
    }
}

bool ControlButton::init()
{
    SystemFontLabel* label = SystemFontLabel::create("", kDefaultFontName, kDefaultFontSize);
    if (label == nullptr) {
        return false;
    }
    setTitleLabel(label);
    return true;
}

std::string ControlButton::debugText() const
{
    return titleForState(state());
}

// --- state

void ControlButton::setEnabled(const bool enabled)
{
    m_enabled = enabled;
    // Only the highlight is dropped. The touch stays tracked, so its end still reaches
    // stopTracking and the button can claim another.
    if (!enabled) {
        m_highlighted = false;
    }
    needsLayout();
}

void ControlButton::setSelected(const bool selected)
{
    m_selected = selected;
    needsLayout();
}

void ControlButton::setHighlighted(const bool highlighted)
{
    m_highlighted = highlighted;
    needsLayout();
}

ControlState ControlButton::state() const
{
    if (!m_enabled) {
        return ControlState::Disabled;
    }
    if (m_highlighted) {
        return ControlState::Highlighted;
    }
    return m_selected ? ControlState::Selected : ControlState::Normal;
}

void ControlButton::setContentSize(const Size& size)
{
    // The node must hold the new size first, because needsLayout reads contentSize() to find the
    // centre.
    Node::setContentSize(size);
    needsLayout();
}

bool ControlButton::isTouchInside(const Point& worldPoint) const
{
    return Rect(Point(), contentSize()).containsPoint(convertToNodeSpace(worldPoint));
}

// --- title

const std::string& ControlButton::titleForState(const ControlState state) const
{
    const StateLook& own = lookFor(state);
    // The flag decides, not emptiness: a state given an empty title shows no text rather than the
    // normal title.
    return own.hasTitle ? own.title : lookFor(ControlState::Normal).title;
}

void ControlButton::setTitleForState(const std::string& title, const ControlState state)
{
    StateLook& look = m_looks[slot(state)];
    look.title = title;
    look.hasTitle = true;
    needsLayout();
}

Color3 ControlButton::titleColorForState(const ControlState state) const
{
    const StateLook& own = lookFor(state);
    return own.hasTitleColor ? own.titleColor : lookFor(ControlState::Normal).titleColor;
}

void ControlButton::setTitleColorForState(const Color3& color, const ControlState state)
{
    StateLook& look = m_looks[slot(state)];
    look.titleColor = color;
    look.hasTitleColor = true;
    needsLayout();
}

void ControlButton::setTitleLabel(TextLabel* label)
{
    if (label == nullptr || label == m_titleLabel) {
        return;
    }
    Node* const node = label->asNode();
    // Retained before anything is detached, since the old parent may hold the only other reference
    // to the node.
    node->retain();
    if (m_titleNode != nullptr) {
        removeChild(m_titleNode);
        m_titleNode->release();
    }
    if (node->parent() != nullptr) {
        node->removeFromParent();
    }
    m_titleNode = node;
    m_titleLabel = label;
    // Order 1 puts the title above the backgrounds, which are added at 0.
    addChild(node, 1);
    needsLayout();
}

void ControlButton::setTitleSystemFont(const std::string& fontName, const float fontSize)
{
    // Titles live in m_looks, so replacing the label loses none. Should creation give null,
    // setTitleLabel ignores it and the old label stays.
    setTitleLabel(SystemFontLabel::create(titleForState(state()), fontName, fontSize));
}

// --- backgrounds

Sprite* ControlButton::backgroundSpriteForState(const ControlState state) const
{
    Sprite* const own = lookFor(state).background;
    return own != nullptr ? own : lookFor(ControlState::Normal).background;
}

void ControlButton::setBackgroundSpriteForState(Sprite* sprite, const ControlState state)
{
    StateLook& look = m_looks[slot(state)];
    Sprite* const old = look.background;
    if (old == sprite) {
        return;
    }
    if (sprite != nullptr) {
        // This reference keeps the sprite alive while it leaves a former parent. A sprite already
        // under this button, perhaps set for another state, is not added a second time.
        sprite->retain();
        if (sprite->parent() != this) {
            if (sprite->parent() != nullptr) {
                sprite->removeFromParent();
            }
            addChild(sprite, 0);
        }
    }
    // The slot is overwritten before usesBackground scans, so the scan finds only the remaining
    // uses: a sprite shared by Normal and Selected stays a child when one of them lets it go.
    look.background = sprite;
    if (old != nullptr) {
        if (!usesBackground(old)) {
            removeChild(old);
        }
        old->release();
    }
    needsLayout();
}

void ControlButton::setBackgroundSpriteFrameForState(SpriteFrame* frame, const ControlState state)
{
    setBackgroundSpriteForState(frame != nullptr ? Sprite::createWithFrame(frame) : nullptr, state);
}

bool ControlButton::usesBackground(const Sprite* sprite) const
{
    for (const StateLook& look : m_looks) {
        if (look.background == sprite) {
            return true;
        }
    }
    return false;
}

void ControlButton::needsLayout()
{
    const Point centre(contentSize().width * 0.5f, contentSize().height * 0.5f);
    const ControlState shown = state();
    if (m_titleLabel != nullptr) {
        m_titleLabel->setString(titleForState(shown));
        const Color3 title = titleColorForState(shown);
        // Computed from the stored title colour on each call, not from the label's present colour,
        // so repeated layouts do not darken the title step by step.
        m_titleNode->setColor(
            {multiplied(title.r, color().r), multiplied(title.g, color().g), multiplied(title.b, color().b)});
        m_titleNode->setOpacity(opacity());
        m_titleNode->setPosition(centre);
    }
    Sprite* const background = backgroundSpriteForState(shown);
    // One sprite may serve several states, so all slots are hidden before the chosen sprite is
    // shown; in a single pass a later slot could hide it again.
    for (StateLook& look : m_looks) {
        if (look.background != nullptr) {
            look.background->setVisible(false);
        }
    }
    if (background != nullptr) {
        background->setVisible(true);
        background->setColor(color());
        background->setOpacity(opacity());
        background->setPosition(centre);
    }
}

void ControlButton::setColor(const Color3& color)
{
    Node::setColor(color);
    needsLayout();
}

void ControlButton::setOpacity(const std::uint8_t opacity)
{
    Node::setOpacity(opacity);
    needsLayout();
}

// --- handlers

std::size_t ControlButton::eventSlot(const ControlEvent event)
{
    const auto bits = static_cast<unsigned int>(event);
    // The position of the single set bit is the slot: a value of 4 gives slot 2. Zero, several
    // bits together, or a bit beyond the last slot give kEventCount, which callers take to mean no
    // slot.
    if (!std::has_single_bit(bits)) {
        return kEventCount;
    }
    const auto index = static_cast<std::size_t>(std::countr_zero(bits));
    return index < kEventCount ? index : kEventCount;
}

void ControlButton::setHandler(const ControlEvent event, ControlHandler handler)
{
    const std::size_t index = eventSlot(event);
    if (index < kEventCount) {
        m_handlers[index] = std::move(handler);
    }
}

bool ControlButton::hasHandler(const ControlEvent event) const
{
    const std::size_t index = eventSlot(event);
    return index < kEventCount && static_cast<bool>(m_handlers[index]);
}

void ControlButton::sendEvent(const ControlEvent event)
{
    const std::size_t index = eventSlot(event);
    if (index >= kEventCount || !m_handlers[index]) {
        return;
    }
    // The handler may remove this button's layer, drop the last reference
    // to its own target, or replace this very handler: it runs on a copy,
    // with both objects kept alive until it returns.
    const ControlHandler handler = m_handlers[index];
    const ScopedRetain keepSelf(this);
    const ScopedRetain keepTarget(handler.target);
    handler.function(this, event);
}

// --- touch input

void ControlButton::setTouchEnabled(const bool enabled)
{
    if (m_touchEnabled == enabled) {
        return;
    }
    m_touchEnabled = enabled;
    // Outside the running scene only the flag changes; onEnter reads it and registers then.
    if (!isRunning()) {
        return;
    }
    if (enabled) {
        registerTouch();
    } else {
        unregisterTouch();
    }
}

void ControlButton::registerTouch()
{
    TouchDispatcher::shared().addTargetedHandler(this, this, m_touchPriority, true);
    m_registered = true;
}

void ControlButton::unregisterTouch()
{
    // onExit calls this even when touch input was off, so the flag guards against removing a
    // handler that was not added.
    if (m_registered) {
        TouchDispatcher::shared().removeHandler(this);
        m_registered = false;
    }
    // A touch still held is let go without a TouchCancel event. If m_tracking stayed set,
    // touchBegan would refuse every touch after the next registration.
    stopTracking();
}

void ControlButton::onEnter()
{
    if (m_touchEnabled) {
        registerTouch();
    }
    Node::onEnter();
}

void ControlButton::onExit()
{
    unregisterTouch();
    Node::onExit();
}

void ControlButton::stopTracking()
{
    // Without a tracked touch the highlight is left alone, so one set through setHighlighted
    // survives leaving the scene.
    if (m_tracking) {
        m_tracking = false;
        setHighlighted(false);
    }
}

bool ControlButton::touchBegan(Touch& touch)
{
    if (m_tracking || !m_enabled || !isRunning() || !isVisibleInTree() || !isTouchInside(touch.location())) {
        return false;
    }
    // The claim is recorded before the event goes out, so a TouchDown handler that turns touch
    // input off finds it and clears it through stopTracking.
    m_tracking = true;
    m_trackedTouch = touch.id();
    m_touchInside = true;
    setHighlighted(true);
    // No member is read after this call: the reference held by sendEvent ends when it returns, and
    // the button may go with it. The other touch callbacks also send last.
    sendEvent(ControlEvent::TouchDown);
    return true;
}

void ControlButton::touchMoved(Touch& touch)
{
    if (!m_tracking || touch.id() != m_trackedTouch || !m_enabled) {
        return;
    }
    const bool inside = isTouchInside(touch.location());
    // Compared with the previous location to tell crossing from staying. After a touch down, moves
    // to inside, outside, outside, inside send DragInside, DragExit, DragOutside, DragEnter.
    const bool wasInside = m_touchInside;
    m_touchInside = inside;
    if (inside != wasInside) {
        setHighlighted(inside);
        sendEvent(inside ? ControlEvent::TouchDragEnter : ControlEvent::TouchDragExit);
    } else {
        sendEvent(inside ? ControlEvent::TouchDragInside : ControlEvent::TouchDragOutside);
    }
}

void ControlButton::touchEnded(Touch& touch)
{
    if (!m_tracking || touch.id() != m_trackedTouch) {
        return;
    }
    // Measured afresh at the end location, as the finger may have crossed the edge since the last
    // move.
    const bool inside = isTouchInside(touch.location());
    stopTracking();
    if (m_enabled) {
        sendEvent(inside ? ControlEvent::TouchUpInside : ControlEvent::TouchUpOutside);
    }
}

void ControlButton::touchCancelled(Touch& touch)
{
    if (!m_tracking || touch.id() != m_trackedTouch) {
        return;
    }
    // Released even while disabled, when no event follows; otherwise the button would go on
    // holding a finished touch.
    stopTracking();
    if (m_enabled) {
        sendEvent(ControlEvent::TouchCancel);
    }
}

}  // namespace engine
