/*
 * Draws a node and then a mask sprite into one off-screen target, so that the mask takes alpha
 * away from the node's picture. Creation builds the target but draws nothing; the picture appears
 * with the first mask() or update(). The four drawing calls all end in Draw() and differ only in
 * whether, and to which colour, the target is cleared first.
 */
#include "Scenes/PlayScene/CMaskNode.h"

#include "Engine/graphics/BlendFunc.h"
#include "Engine/graphics/RenderTarget.h"
#include "Engine/graphics/Sprite.h"
#include "Engine/runtime/Director.h"
#include "Framework/GameAssert.h"

CMaskNode* CMaskNode::createMaskForObject(engine::Node* const object, engine::Sprite* const mask)
{
    auto* const node = new CMaskNode();
    // Deleting a half-built node is enough: the destructor releases whatever initWithObject() had
    // retained before it failed.
    if (!node->init() || !node->initWithObject(object, mask)) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

CMaskNode::~CMaskNode()
{
    if (m_pMasked != nullptr) {
        m_pMasked->release();
    }
    if (m_pMaskSprite != nullptr) {
        m_pMaskSprite->release();
    }
    if (m_pObject != nullptr) {
        m_pObject->release();
    }
}

bool CMaskNode::initWithObject(engine::Node* const object, engine::Sprite* const mask)
{
    if (object == nullptr || mask == nullptr) {
        GameAssertFailed();
        // Nothing could be drawn; a node without both would only defer the crash to its first pass.
        return false;
    }
    object->retain();
    m_pObject = object;
    mask->retain();
    m_pMaskSprite = mask;
    // The mask's alpha takes alpha away from the target and adds no colour.
    m_pMaskSprite->setBlendFunc({engine::BlendFactor::Zero, engine::BlendFactor::OneMinusSrcAlpha});

    const engine::Size window = engine::Director::shared().windowSize();
    engine::RenderTarget* const target =
        engine::RenderTarget::create(static_cast<int>(window.width), static_cast<int>(window.height));
    if (target == nullptr) {
        return false;
    }
    setMasked(target);
    target->sprite()->setBlendFunc(engine::BlendFunc::alphaBlend());
    target->setPosition(window.width * 0.5f, window.height * 0.5f);
    addChild(target);
    return true;
}

void CMaskNode::setMasked(engine::RenderTarget* const target)
{
    if (target == m_pMasked) {
        return;
    }
    if (target != nullptr) {
        target->retain();
    }
    if (m_pMasked != nullptr) {
        m_pMasked->release();
    }
    m_pMasked = target;
}

void CMaskNode::mask()
{
    maskWithoutClear();
}

void CMaskNode::update()
{
    // Without the clear, a bar that has shrunk would still show its earlier, longer picture.
    maskWithClear(0.0f, 0.0f, 0.0f, 0.0f);
}

void CMaskNode::maskWithClear(const float r, const float g, const float b, const float a)
{
    Draw(true, r, g, b, a);
}

void CMaskNode::maskWithoutClear()
{
    Draw(false, 0.0f, 0.0f, 0.0f, 0.0f);
}

void CMaskNode::Draw(const bool clear, const float r, const float g, const float b, const float a)
{
    if (m_pMasked == nullptr || m_pObject == nullptr || m_pMaskSprite == nullptr) {
        return;
    }
    if (clear) {
        m_pMasked->beginWithClear(r, g, b, a);
    } else {
        m_pMasked->begin();
    }
    // The object goes first, since the mask can only take away what is already in the target.
    m_pObject->visit(m_pMasked->context());
    // Only the alpha channel takes the mask: the bar keeps its colour where the mask lets it show.
    m_pMasked->setColorMask(engine::ColorMask::alphaOnly());
    m_pMaskSprite->visit(m_pMasked->context());
    // Restored before the pass ends, so that the next one draws its object with colour again.
    m_pMasked->setColorMask(engine::ColorMask::all());
    m_pMasked->end();
}
