#include "Engine/graphics/RenderTarget.h"

#include <algorithm>
#include <cmath>

#include "Engine/graphics/SoftwareRasterizer.h"
#include "Engine/graphics/Sprite.h"
#include "Engine/platform/GLContext.h"
#include "Engine/runtime/Director.h"

namespace engine {

namespace {

Rect unionOf(const Rect& a, const Rect& b)
{
    if (a.size.width <= 0.0f || a.size.height <= 0.0f) {
        return b;
    }
    const float x0 = std::min(a.minX(), b.minX());
    const float y0 = std::min(a.minY(), b.minY());
    return {x0, y0, std::max(a.maxX(), b.maxX()) - x0, std::max(a.maxY(), b.maxY()) - y0};
}

Rect intersectionOf(const Rect& a, const Rect& b)
{
    const float x0 = std::max(a.minX(), b.minX());
    const float y0 = std::max(a.minY(), b.minY());
    const float x1 = std::min(a.maxX(), b.maxX());
    const float y1 = std::min(a.maxY(), b.maxY());
    return x0 < x1 && y0 < y1 ? Rect(x0, y0, x1 - x0, y1 - y0) : Rect();
}

std::uint8_t unitToByte(const float v)
{
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

RenderTarget* RenderTarget::create(const int widthPx, const int heightPx, const float pixelsPerPoint)
{
    // The negated comparison also refuses a NaN scale, which the constructor would otherwise
    // divide by.
    if (widthPx < 0 || heightPx < 0 || widthPx > kMaxSidePx || heightPx > kMaxSidePx ||
        !(pixelsPerPoint > 0.0f)) {
        return nullptr;
    }
    RenderTarget* target = new RenderTarget(widthPx, heightPx, pixelsPerPoint);
    target->autorelease();
    return target;
}

RenderTarget* RenderTarget::create()
{
    const Size window = Director::shared().windowSize();
    // A side that is NaN, negative or too large becomes -1, which the other create refuses; this
    // also keeps the float to int conversion in range. Fractions are cut off, so 750.6 gives 750.
    const auto whole = [](const float v) {
        return v >= 0.0f && v <= static_cast<float>(kMaxSidePx) ? static_cast<int>(v) : -1;
    };
    return create(whole(window.width), whole(window.height));
}

std::vector<RenderTarget*>& RenderTarget::liveTargets()
{
    // The list is made at first use, with the listener registered once, and is not deleted, so a
    // target destroyed during program exit can still remove itself.
    static auto* targets = [] {
        auto* list = new std::vector<RenderTarget*>();
        // A lost GL context takes the targets' contents with it.
        GLContext::shared().addContextLostListener(list, [] { RenderTarget::clearAllOnContextLoss(); });
        return list;
    }();
    return *targets;
}

void RenderTarget::clearAllOnContextLoss()
{
    for (RenderTarget* target : liveTargets()) {
        // Draws and clears still waiting are dropped as well, or the next read would paint them
        // over the emptied pixels.
        target->m_context.clearCommands();
        target->m_pendingClear.reset();
        std::vector<std::uint8_t>& pixels = target->m_texture->writablePixels();
        std::fill(pixels.begin(), pixels.end(), std::uint8_t{0});
    }
}

RenderTarget::RenderTarget(const int widthPx, const int heightPx, const float pixelsPerPoint)
    : m_context(pixelsPerPoint)
{
    m_context.setRecording(false);
    m_texture = Texture::createBlank(widthPx, heightPx);
    m_texture->retain();
    m_texture->setPixelSource(this);
    const Size points(static_cast<float>(widthPx) / pixelsPerPoint,
                      static_cast<float>(heightPx) / pixelsPerPoint);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(points);
    m_sprite = Sprite::createWithTexture(m_texture);
    m_sprite->retain();
    // The sprite is sized in texture pixels, so it is scaled back to points: 200 pixels at 2 per
    // point make a target 100 points wide, shown by a 200 wide sprite at scale 0.5.
    m_sprite->setScale(1.0f / pixelsPerPoint);
    m_sprite->setPosition(points.width * 0.5f, points.height * 0.5f);
    addChild(m_sprite);
    auto& targets = liveTargets();
    if (targets.capacity() == 0) {
        targets.reserve(16);
    }
    targets.push_back(this);
}

RenderTarget::~RenderTarget()
{
    auto& targets = liveTargets();
    targets.erase(std::remove(targets.begin(), targets.end(), this), targets.end());
    // A sprite elsewhere, or another target's pending draw, may still show the texture: leave it the
    // final pixels. When only this target and its own sprite (going with it) hold the texture, no one
    // will see them, so the pending draws are dropped instead of rasterised.
    const int spriteOwners = m_sprite->parent() == this ? 2 : 1;
    const bool spriteGoesWithUs = m_sprite->referenceCount() == spriteOwners;
    const int ownHolds = 1 + (spriteGoesWithUs && m_sprite->texture() == m_texture ? 1 : 0);
    if (m_texture->referenceCount() > ownHolds) {
        resolvePixels();
    } else {
        m_context.clearCommands();
        m_pendingClear.reset();
    }
    m_texture->setPixelSource(nullptr);
    m_texture->release();
    m_sprite->release();
}

void RenderTarget::beginWithClear(const float r, const float g, const float b, const float a)
{
    // The clear comes first because it throws away recorded commands; those of the new pass then
    // follow it.
    clear(r, g, b, a);
    begin();
}

void RenderTarget::begin()
{
    flushReaders();
    m_context.setRecording(true);
}

void RenderTarget::end()
{
    m_context.setRecording(false);
    // A target drawn pass after pass without a clear and never read would
    // keep every draw: past a bound they are rasterised now.
    if (m_context.commands().size() > kMaxPendingDraws) {
        resolvePixels();
    }
}

void RenderTarget::clear(const float r, const float g, const float b, const float a)
{
    // Readers must be settled before the list is emptied, as they may need the draws that are
    // about to be discarded.
    flushReaders();
    // Everything recorded before is overwritten: no need to rasterise it.
    m_context.clearCommands();
    m_pendingClear = Color4{unitToByte(r), unitToByte(g), unitToByte(b), unitToByte(a)};
}

Color4 RenderTarget::readPixel(const int x, const int y)
{
    // Rows are stored from the top, so in a target 100 high y = 0 reads row 99.
    return m_texture->texel(x, heightPx() - 1 - y);
}

const std::vector<std::uint8_t>& RenderTarget::pixels()
{
    return m_texture->pixels();
}

void RenderTarget::resolvePixels()
{
    // Drawing the target's own texture into itself reads the pixels as they
    // stand.
    if (m_resolving) {
        return;
    }
    m_resolving = true;
    // What was drawn since a transparent clear bounds the texels that are
    // not transparent, so the screen can skip the rest of a mostly empty target.
    Rect bounds = m_texture->contentBoundsPx();
    std::vector<std::uint8_t>& pixels = m_texture->writablePixels();
    const Rect whole(0.0f, 0.0f, static_cast<float>(widthPx()), static_cast<float>(heightPx()));
    if (m_pendingClear) {
        bounds = m_pendingClear->a == 0 ? Rect() : whole;
        const Color4 c = *m_pendingClear;
        for (std::size_t i = 0; i + 3 < pixels.size(); i += 4) {
            pixels[i] = c.r;
            pixels[i + 1] = c.g;
            pixels[i + 2] = c.b;
            pixels[i + 3] = c.a;
        }
        m_pendingClear.reset();
    }
    for (const DrawCommand& command : m_context.commands()) {
        rasterizeDraw(command, pixels.data(), widthPx(), heightPx());
        // Window y runs up, texel rows down.
        const Rect& w = command.windowRect;
        bounds = unionOf(bounds, Rect(std::floor(w.minX()), std::floor(static_cast<float>(heightPx()) - w.maxY()),
                                      std::ceil(w.size.width) + 1.0f, std::ceil(w.size.height) + 1.0f));
    }
    m_texture->setContentBoundsPx(intersectionOf(bounds, whole));
    m_context.clearCommands();
    m_resolving = false;
}

void RenderTarget::flushReaders()
{
    for (RenderTarget* other : liveTargets()) {
        // The whole list of the other target is replayed, not only the draws that use this
        // texture, which keeps its drawing order intact.
        if (other != this && other->m_context.references(m_texture)) {
            other->resolvePixels();
        }
    }
}

}  // namespace engine
