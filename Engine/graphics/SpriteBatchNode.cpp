/*
 * Makes nodes that own a reference to one texture and admit only sprites drawing from it. Both
 * factories pass through the same texture check, so the private constructor can retain without
 * testing for null. Children are vetted in addChild before the base class sees them, so a refused
 * one leaves the node unchanged.
 */
#include "Engine/graphics/SpriteBatchNode.h"

#include <algorithm>
#include <cstdio>

#include "Engine/graphics/Sprite.h"
#include "Engine/graphics/Texture.h"
#include "Engine/graphics/TextureCache.h"
#include "Engine/platform/DebugLog.h"

namespace engine {

SpriteBatchNode* SpriteBatchNode::createWithTexture(Texture* texture, const std::size_t capacity)
{
    if (texture == nullptr || texture->isEmpty()) {
        DebugLog::print(LogPriority::Warn, "graphics", "a batch node needs a texture with pixels");
        return nullptr;
    }
    SpriteBatchNode* batch = new SpriteBatchNode(texture, capacity);
    batch->autorelease();
    return batch;
}

SpriteBatchNode* SpriteBatchNode::create(const std::string& imageFile, const std::size_t capacity)
{
    return createWithTexture(TextureCache::shared().addImage(imageFile), capacity);
}

SpriteBatchNode::SpriteBatchNode(Texture* texture, const std::size_t capacity)
    : m_texture(texture), m_capacity(std::max<std::size_t>(capacity, 1))
{
    m_texture->retain();
}

SpriteBatchNode::~SpriteBatchNode()
{
    m_texture->release();
}

void SpriteBatchNode::addChild(Node* child, const int zOrder, const int tag)
{
    // A null child also fails this cast and is refused here.
    const Sprite* const sprite = dynamic_cast<const Sprite*>(child);
    if (sprite == nullptr) {
        DebugLog::print(LogPriority::Warn, "graphics", "a batch node takes only sprites; child refused");
        return;
    }
    if (sprite->texture() != m_texture) {
        DebugLog::print(LogPriority::Warn, "graphics",
                        "a sprite of another texture cannot join this batch node; refused");
        return;
    }
    // Counted before the child joins: with capacity 29, the 30th sprite finds 29 children and
    // raises it to 58. The constructor's minimum of 1 matters because doubling 0 would stay 0.
    if (childCount() >= m_capacity) {
        m_capacity *= 2;
    }
    Node::addChild(child, zOrder, tag);
}

}  // namespace engine
