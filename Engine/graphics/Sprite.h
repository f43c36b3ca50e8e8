#pragma once

#include <string>
#include <vector>

#include "Engine/graphics/BlendFunc.h"
#include "Engine/graphics/DrawContext.h"
#include "Engine/scene/Node.h"

namespace engine {

class SpriteFrame;
class Texture;

// A node that shows a rectangle of a texture.
//
// The sprite holds its frame and texture by reference, so unloading frames
// or textures from the caches never invalidates it. A sprite without a
// texture, or with an empty one, is valid and draws nothing. Its content
// size is the untrimmed size of its frame (hit boxes come from it); a
// trimmed frame's rectangle is drawn where it sat in the untrimmed picture.
// Anchor (0.5, 0.5); blend (source alpha, one minus source alpha).
class Sprite : public Node
{
public:
    // All autoreleased.
    static Sprite* create();
    // None for a null frame.
    static Sprite* createWithFrame(SpriteFrame* frame);
    // None when the frame cache holds no frame of that name.
    static Sprite* createWithFrameName(const std::string& frameName);
    // The texture cache's picture of the file; a file that gives no image
    // makes a valid sprite on an empty texture (it draws nothing).
    static Sprite* createWithFile(const std::string& imageFile);
    // The whole texture; null is allowed.
    static Sprite* createWithTexture(Texture* texture);
    static Sprite* createWithTexture(Texture* texture, const Rect& rectPx);

    Sprite();
    ~Sprite() override;
    const char* kindName() const override { return "Sprite"; }

    // Shows the frame: its texture, rectangle, offset and untrimmed size
    // (the new content size). Null is ignored.
    void setDisplayFrame(SpriteFrame* frame);
    // Puts a sprite that stands in no tree back into the state
    // createWithFrame(frame) gives, so it can be shown again instead of
    // making a new one: the frame, no flips, the default blend, and the
    // node's placement, tag, colour, opacity and visibility at their initial
    // values. Its actions and callbacks must be stopped already (removal
    // with cleanup does). False, and nothing changed, for a null frame or a
    // sprite that still has a parent or children.
    bool resetWithFrame(SpriteFrame* frame);
    // The frame shown, or null when the picture was set from a texture.
    SpriteFrame* displayFrame() const { return m_frame; }
    bool isFrameDisplayed(const SpriteFrame* frame) const;

    Texture* texture() const { return m_texture; }
    // Exchanges the texture and keeps the rectangle and the content size.
    void setTexture(Texture* texture);
    // Shows an untrimmed rectangle of the texture; the content size becomes
    // its size.
    void setTextureRect(const Rect& rectPx);
    const Rect& textureRect() const { return m_rect; }

    bool isFlipX() const { return m_flipX; }
    void setFlipX(bool flip) { m_flipX = flip; }
    bool isFlipY() const { return m_flipY; }
    void setFlipY(bool flip) { m_flipY = flip; }

    const BlendFunc& blendFunc() const { return m_blend; }
    void setBlendFunc(const BlendFunc& blend) { m_blend = blend; }

    void draw(DrawContext& context) override;
    // The draw this sprite makes, in its own space, before the context adds
    // the transform; the progress timer narrows it.
    DrawCommand drawCommand() const;

protected:
    // A sprite made by create() (and the createWith... functions) goes back
    // to a shared pool once no one holds it, cleared to a new sprite's state,
    // and comes out of the next create(): play shows and drops sprites all
    // the time; its children are let go. Subclasses are deleted.
    void lastReferenceDropped() override;

private:
    // More spare sprites than this are deleted rather than kept.
    static constexpr std::size_t kSpareLimit = 2048;
    static std::vector<Sprite*>& spares();

    // A sprite in a batch node must keep the batch's texture.
    bool mayUseTexture(const Texture* texture) const;
    void retainFrame(SpriteFrame* frame);
    void retainTexture(Texture* texture);

    SpriteFrame* m_frame = nullptr;  // retained; null when set from a texture
    Texture* m_texture = nullptr;    // retained; may be null
    Rect m_rect;                     // in the texture, pixels
    Point m_offset;                  // of the rectangle in the untrimmed picture
    Size m_untrimmedSize;
    bool m_flipX = false;
    bool m_flipY = false;
    bool m_fromSpritePool = false;  // made by create(): exactly a Sprite, recycled through spares()
    BlendFunc m_blend;
};

}  // namespace engine
