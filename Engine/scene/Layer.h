#pragma once

#include "Engine/graphics/BlendFunc.h"
#include "Engine/input/Touch.h"
#include "Engine/scene/Node.h"

namespace engine {

// A node that can take touches and keys.
//
// Touch input: while it is on and the layer is in the running scene, the
// layer is registered with the touch dispatcher through
// registerWithTouchDispatcher() (by default a single-touch handler at
// priority 0 that does not swallow). Key input likewise registers the layer
// with the key dispatcher. Entering runs the registrations first, then the
// node's own entering; leaving removes them, then the node leaves.
class Layer : public Node, public TouchHandler, public TouchSetHandler, public KeyHandler
{
public:
    static Layer* create();

    Layer();
    bool init() override;
    const char* kindName() const override { return "Layer"; }

    bool isTouchEnabled() const { return m_touchEnabled; }
    void setTouchEnabled(bool enabled);
    bool isKeypadEnabled() const { return m_keypadEnabled; }
    void setKeypadEnabled(bool enabled);

    virtual void registerWithTouchDispatcher();
    virtual void unregisterWithTouchDispatcher();

    void onEnter() override;
    void onExit() override;

    bool touchBegan(Touch& touch) override;
    void touchesBegan(Touch* const* touches, int count) override;

private:
    void registerKeys();
    void unregisterKeys();

    bool m_touchEnabled = false;
    bool m_keypadEnabled = false;
};

// A layer filled with one colour: its content rectangle, drawn as the
// shared white texel tinted with the layer's colour at the layer's opacity,
// with the layer's blend (source alpha, one minus source alpha at first).
class ColorLayer : public Layer
{
public:
    static ColorLayer* create(const Color4& color);
    static ColorLayer* create(const Color4& color, const Size& size);
    bool initWithColor(const Color4& color, const Size& size);
    const char* kindName() const override { return "ColorLayer"; }

    const BlendFunc& blendFunc() const { return m_blend; }
    void setBlendFunc(const BlendFunc& blend) { m_blend = blend; }

    void draw(DrawContext& context) override;

private:
    BlendFunc m_blend;
};

// The root of a scene graph that the director runs.
class Scene : public Node
{
public:
    static Scene* create();
    bool init() override;
    const char* kindName() const override { return "Scene"; }
};

}  // namespace engine
