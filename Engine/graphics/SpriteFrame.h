#pragma once

#include "Engine/base/Geometry.h"
#include "Engine/base/RefCounted.h"

namespace engine {

class Texture;

// One picture on a texture: its rectangle in the texture (pixels, origin at
// the texture's top-left corner) and, for a frame trimmed of its transparent
// border, where that rectangle sits in the untrimmed picture: offset of the
// rectangle's centre from the untrimmed centre (x right, y up) and the
// untrimmed size.
class SpriteFrame : public RefCounted
{
public:
    // Autoreleased. A null texture is allowed: the frame then draws nothing.
    static SpriteFrame* create(Texture* texture, const Rect& rectPx, const Point& offset,
                               const Size& originalSize);
    // An untrimmed frame.
    static SpriteFrame* create(Texture* texture, const Rect& rectPx);

    ~SpriteFrame() override;

    Texture* texture() const { return m_texture; }
    const Rect& rect() const { return m_rect; }
    const Point& offset() const { return m_offset; }
    const Size& originalSize() const { return m_originalSize; }

private:
    SpriteFrame(Texture* texture, const Rect& rectPx, const Point& offset, const Size& originalSize);

    Texture* m_texture = nullptr;  // retained; may be null
    Rect m_rect;
    Point m_offset;
    Size m_originalSize;
};

}  // namespace engine
