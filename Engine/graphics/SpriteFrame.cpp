/*
 * Builds autoreleased frames that hold a reference to their texture from construction to
 * destruction, so a frame stays drawable after the texture cache lets go. A caller that keeps a
 * frame must retain it.
 */
#include "Engine/graphics/SpriteFrame.h"

#include "Engine/graphics/Texture.h"

namespace engine {

SpriteFrame* SpriteFrame::create(Texture* texture, const Rect& rectPx, const Point& offset,
                                 const Size& originalSize)
{
    SpriteFrame* frame = new SpriteFrame(texture, rectPx, offset, originalSize);
    frame->autorelease();
    return frame;
}

SpriteFrame* SpriteFrame::create(Texture* texture, const Rect& rectPx)
{
    // With nothing trimmed, the untrimmed size is the rectangle's own size.
    return create(texture, rectPx, {}, rectPx.size);
}

SpriteFrame::SpriteFrame(Texture* texture, const Rect& rectPx, const Point& offset, const Size& originalSize)
    : m_texture(texture), m_rect(rectPx), m_offset(offset), m_originalSize(originalSize)
{
    if (m_texture != nullptr) {
        m_texture->retain();
    }
}

SpriteFrame::~SpriteFrame()
{
    if (m_texture != nullptr) {
        m_texture->release();
    }
}

}  // namespace engine
