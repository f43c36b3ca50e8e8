/*
 * Builds layers and scenes and keeps a layer's touch and key registrations in step with its place
 * in the running scene. The enabled flags say what is wanted; a registration is made or removed
 * when a flag flips on a running layer, or when the layer enters or leaves. The create() functions
 * hand their reference to the autorelease pool, so a caller that keeps the object must retain it.
 */
#include "Engine/scene/Layer.h"

#include "Engine/graphics/DrawContext.h"
#include "Engine/graphics/WhiteTexture.h"
#include "Engine/input/KeyDispatcher.h"
#include "Engine/input/TouchDispatcher.h"
#include "Engine/runtime/Director.h"

namespace engine {

Layer* Layer::create()
{
    Layer* layer = new Layer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

Layer::Layer() = default;

bool Layer::init()
{
    setContentSize(Director::shared().windowSize());
    return true;
}

// Off the running scene only the flag changes, and onEnter() registers later. The early return
// keeps a repeated call from registering twice.
void Layer::setTouchEnabled(const bool enabled)
{
    if (m_touchEnabled == enabled) {
        return;
    }
    m_touchEnabled = enabled;
    if (isRunning()) {
        if (enabled) {
            registerWithTouchDispatcher();
        } else {
            unregisterWithTouchDispatcher();
        }
    }
}

void Layer::setKeypadEnabled(const bool enabled)
{
    if (m_keypadEnabled == enabled) {
        return;
    }
    m_keypadEnabled = enabled;
    if (isRunning()) {
        if (enabled) {
            registerKeys();
        } else {
            unregisterKeys();
        }
    }
}

void Layer::registerWithTouchDispatcher()
{
    TouchDispatcher::shared().addTargetedHandler(this, this, 0, false);
}

void Layer::unregisterWithTouchDispatcher()
{
    // Both kinds of registration are removed, so a subclass that registers as a set handler
    // instead need not override this method.
    TouchDispatcher::shared().removeHandler(this);
    TouchDispatcher::shared().removeSetHandler(this);
}

void Layer::registerKeys()
{
    KeyDispatcher::shared().addHandler(this, this);
}

void Layer::unregisterKeys()
{
    KeyDispatcher::shared().removeHandler(this);
}

void Layer::onEnter()
{
    if (m_touchEnabled) {
        registerWithTouchDispatcher();
    }
    if (m_keypadEnabled) {
        registerKeys();
    }
    // Children enter inside this call, so this layer is registered ahead of any layer below it.
    Node::onEnter();
}

void Layer::onExit()
{
    if (m_touchEnabled) {
        unregisterWithTouchDispatcher();
    }
    if (m_keypadEnabled) {
        unregisterKeys();
    }
    Node::onExit();
}

bool Layer::touchBegan(Touch& /*touch*/)
{
    return false;
}

void Layer::touchesBegan(Touch* const* /*touches*/, int /*count*/) {}

ColorLayer* ColorLayer::create(const Color4& color)
{
    return create(color, Director::shared().windowSize());
}

ColorLayer* ColorLayer::create(const Color4& color, const Size& size)
{
    ColorLayer* layer = new ColorLayer();
    if (!layer->initWithColor(color, size)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool ColorLayer::initWithColor(const Color4& color, const Size& size)
{
    setContentSize(size);
    // The alpha becomes the node's opacity: {255, 0, 0, 128} gives colour {255, 0, 0} at opacity
    // 128.
    setColor({color.r, color.g, color.b});
    setOpacity(color.a);
    return true;
}

void ColorLayer::draw(DrawContext& context)
{
    const Size& size = contentSize();
    DrawCommand command;
    command.texture = whiteTexture();
    command.textureRectPx = Rect(0, 0, 1, 1);
    // Starts at the origin, since visit() has already pushed the transform that holds position and
    // anchor.
    command.quad = Rect(0, 0, size.width, size.height);
    command.visible = command.quad;
    command.color = {color().r, color().g, color().b, opacity()};
    command.blend = m_blend;
    context.record(command);
}

Scene* Scene::create()
{
    Scene* scene = new Scene();
    if (!scene->init()) {
        delete scene;
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

bool Scene::init()
{
    setContentSize(Director::shared().windowSize());
    return true;
}

}  // namespace engine
