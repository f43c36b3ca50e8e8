/*
 * Shows a rectangle of a texture, given directly or through a sprite frame, and describes it as a
 * draw command. The create functions all start from create, which reuses a spare sprite when there
 * is one; lastReferenceDropped wipes pooled sprites and puts them back on that list. Frame and
 * texture are held by separate references that are changed through retainFrame and retainTexture.
 * A sprite whose parent is a batch node may only take that batch's texture.
 */
#include "Engine/graphics/Sprite.h"

#include <cstdio>

#include "Engine/graphics/SpriteBatchNode.h"
#include "Engine/graphics/SpriteFrame.h"
#include "Engine/graphics/SpriteFrameCache.h"
#include "Engine/graphics/Texture.h"
#include "Engine/graphics/TextureCache.h"
#include "Engine/platform/DebugLog.h"

namespace engine {

Sprite* Sprite::create()
{
    Sprite* sprite = nullptr;
    std::vector<Sprite*>& spare = spares();
    if (!spare.empty()) {
        sprite = spare.back();
        spare.pop_back();
        // A spare was already reset when it was put away, so reviving it is enough before it is
        // handed out like a new one.
        sprite->revive();
    } else {
        sprite = new Sprite();
        sprite->m_fromSpritePool = true;
    }
    sprite->autorelease();
    return sprite;
}

std::vector<Sprite*>& Sprite::spares()
{
    static std::vector<Sprite*>* const list = [] {
        auto* const made = new std::vector<Sprite*>();
        made->reserve(64);
        return made;
    }();
    return *list;
}

void Sprite::lastReferenceDropped()
{
    std::vector<Sprite*>& spare = spares();
    // Only sprites that create made itself are kept; others, and those above the limit, are
    // deleted in the ordinary way.
    if (!m_fromSpritePool || spare.size() >= kSpareLimit) {
        delete this;
        return;
    }
    // Handles to the old sprite are dropped first, since this same object may soon serve as a
    // different one.
    dropWeakHandles();
    clearForReuse();
    setAnchorPoint({0.5f, 0.5f});  // as the constructor sets it
    // A spare keeps neither frame nor texture, so waiting in the list does not hold pictures in
    // memory.
    retainFrame(nullptr);
    retainTexture(nullptr);
    m_rect = Rect();
    m_offset = Point();
    m_untrimmedSize = Size();
    m_flipX = false;
    m_flipY = false;
    m_blend = BlendFunc();
    spare.push_back(this);
}

Sprite* Sprite::createWithFrame(SpriteFrame* frame)
{
    if (frame == nullptr) {
        return nullptr;
    }
    Sprite* sprite = create();
    sprite->setDisplayFrame(frame);
    return sprite;
}

Sprite* Sprite::createWithFrameName(const std::string& frameName)
{
    SpriteFrame* const frame = SpriteFrameCache::shared().frameByName(frameName);
    if (frame == nullptr) {
        DebugLog::print(LogPriority::Warn, "graphics", "no sprite frame \"%s\"", frameName.c_str());
        return nullptr;
    }
    return createWithFrame(frame);
}

Sprite* Sprite::createWithFile(const std::string& imageFile)
{
    return createWithTexture(TextureCache::shared().addImage(imageFile));
}

Sprite* Sprite::createWithTexture(Texture* texture)
{
    // A null texture still yields a sprite, with an empty rectangle, and draw skips it.
    const Size size = texture != nullptr ? texture->sizeInPixels() : Size();
    return createWithTexture(texture, Rect({}, size));
}

Sprite* Sprite::createWithTexture(Texture* texture, const Rect& rectPx)
{
    Sprite* sprite = create();
    sprite->retainTexture(texture);
    sprite->setTextureRect(rectPx);
    return sprite;
}

Sprite::Sprite()
{
    setAnchorPoint({0.5f, 0.5f});
}

Sprite::~Sprite()
{
    retainFrame(nullptr);
    retainTexture(nullptr);
}

void Sprite::setDisplayFrame(SpriteFrame* frame)
{
    // Checked before anything changes, so a refused frame leaves the sprite exactly as it was.
    if (frame == nullptr || !mayUseTexture(frame->texture())) {
        return;
    }
    retainFrame(frame);
    // The frame is already retained here, and the texture gets its own reference because
    // setTexture can later drop the frame alone.
    retainTexture(frame->texture());
    m_rect = frame->rect();
    m_offset = frame->offset();
    m_untrimmedSize = frame->originalSize();
    setContentSize(m_untrimmedSize);
}

bool Sprite::resetWithFrame(SpriteFrame* frame)
{
    // Only a sprite outside the tree and without children can be reset. Having no parent also
    // means the batch check in setDisplayFrame cannot refuse the frame.
    if (frame == nullptr || parent() != nullptr || childCount() != 0) {
        return false;
    }
    setTag(kNoTag);
    setPosition(0.0f, 0.0f);
    setAnchorPoint({0.5f, 0.5f});
    setScaleX(1.0f);
    setScaleY(1.0f);
    setRotation(0.0f);
    setVisible(true);
    setColor(Color3());
    setOpacity(255);
    setUserData(nullptr);
    m_flipX = false;
    m_flipY = false;
    m_blend = BlendFunc();
    setDisplayFrame(frame);
    return true;
}

bool Sprite::isFrameDisplayed(const SpriteFrame* frame) const
{
    // The frame pointer alone is not enough: setTextureRect changes the rectangle but keeps the
    // frame.
    return frame != nullptr && frame == m_frame && frame->texture() == m_texture && frame->rect() == m_rect;
}

void Sprite::setTexture(Texture* texture)
{
    if (texture == m_texture || !mayUseTexture(texture)) {
        return;
    }
    // The frame no longer describes what is shown.
    retainFrame(nullptr);
    retainTexture(texture);
}

void Sprite::setTextureRect(const Rect& rectPx)
{
    m_rect = rectPx;
    // A plain rectangle has no trimmed border, so the offset goes and the content size equals the
    // rectangle.
    m_offset = {};
    m_untrimmedSize = rectPx.size;
    setContentSize(m_untrimmedSize);
}

DrawCommand Sprite::drawCommand() const
{
    DrawCommand command;
    command.texture = m_texture;
    command.textureRectPx = m_rect;
    // Places the trimmed picture inside its original size, centred and then shifted by the offset.
    // An 80 x 40 rectangle from a 100 x 60 original with offset (5, 0) gives a quad at (15, 10).
    command.quad = Rect((m_untrimmedSize.width - m_rect.size.width) * 0.5f + m_offset.x,
                        (m_untrimmedSize.height - m_rect.size.height) * 0.5f + m_offset.y, m_rect.size.width,
                        m_rect.size.height);
    // Everything is visible at first; a progress timer takes this command and narrows it.
    command.visible = command.quad;
    command.flipX = m_flipX;
    command.flipY = m_flipY;
    command.color = {color().r, color().g, color().b, opacity()};
    command.blend = m_blend;
    return command;
}

void Sprite::draw(DrawContext& context)
{
    if (m_texture != nullptr) {
        context.record(drawCommand());
    }
}

bool Sprite::mayUseTexture(const Texture* texture) const
{
    // The cast gives null both for no parent and for a parent of another kind, and either leaves
    // the texture free to change.
    const auto* const batch = dynamic_cast<const SpriteBatchNode*>(parent());
    if (batch == nullptr || batch->texture() == texture) {
        return true;
    }
    DebugLog::print(LogPriority::Warn, "graphics",
                    "a sprite in a batch node keeps the batch's texture; change refused");
    return false;
}

void Sprite::retainFrame(SpriteFrame* frame)
{
    // Retaining comes before releasing, so passing the frame already held cannot destroy it in
    // between.
    if (frame != nullptr) {
        frame->retain();
    }
    if (m_frame != nullptr) {
        m_frame->release();
    }
    m_frame = frame;
}

void Sprite::retainTexture(Texture* texture)
{
    // The same order as in retainFrame; it matters when a new frame uses the texture already
    // shown.
    if (texture != nullptr) {
        texture->retain();
    }
    if (m_texture != nullptr) {
        m_texture->release();
    }
    m_texture = texture;
}

}  // namespace engine
