#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "Engine/graphics/DrawContext.h"
#include "Engine/graphics/Texture.h"
#include "Engine/scene/Node.h"

namespace engine {

class Sprite;

// An off-screen picture that nodes are drawn into.
//
//   target->beginWithClear(0, 0, 0, 0);   // or begin() to draw over what is there
//   node->visit(target->context());       // any node, in the tree or not
//   target->setColorMask(ColorMask::alphaOnly());
//   mask->visit(target->context());
//   target->setColorMask(ColorMask::all());
//   target->end();
//
// A visit lands at the visited node's own transform (window pixels, one per
// design point unless told otherwise); draws outside begin() .. end() are
// not recorded. Pixels are computed from the recorded draws only when
// something reads them (readPixel, pixels, or drawing the target's texture
// elsewhere). The colour mask is the target's drawing state: it applies to
// the draws recorded after it is set and stays until it is set again.
//
// The target shows itself through its sprite, a child that covers the
// target's content size (anchor (0.5, 0.5)); placed at the window's centre
// it covers the window. The sprite is not flipped: what was drawn at window
// pixel (x, y) shows at the sprite's point (x, y).
//
// A lost graphics context loses every target's pixels:
// clearAllOnContextLoss() makes them transparent black.
class RenderTarget : public Node, private PixelSource
{
public:
    static constexpr int kMaxSidePx = 4096;
    static constexpr std::size_t kMaxPendingDraws = 256;

    // Autoreleased; none for a negative or oversized side. A 0 x 0 target is
    // valid and keeps nothing.
    static RenderTarget* create(int widthPx, int heightPx, float pixelsPerPoint = 1.0f);
    // The window's size in whole pixels.
    static RenderTarget* create();
    static void clearAllOnContextLoss();

    ~RenderTarget() override;
    const char* kindName() const override { return "RenderTarget"; }

    int widthPx() const { return m_texture->widthPx(); }
    int heightPx() const { return m_texture->heightPx(); }

    // Colour components 0..1.
    void beginWithClear(float r, float g, float b, float a);
    void begin();
    void end();
    bool isDrawing() const { return m_context.isRecording(); }
    void clear(float r, float g, float b, float a);

    DrawContext& context() { return m_context; }
    void setColorMask(const ColorMask& mask) { m_context.setColorMask(mask); }
    const ColorMask& colorMask() const { return m_context.colorMask(); }

    Sprite* sprite() const { return m_sprite; }
    Texture* texture() const { return m_texture; }

    // Window pixel (x, y), y up from the bottom row; transparent black
    // outside the target.
    Color4 readPixel(int x, int y);
    // Rows from the top down, RGBA.
    const std::vector<std::uint8_t>& pixels();

private:
    RenderTarget(int widthPx, int heightPx, float pixelsPerPoint);
    void resolvePixels() override;
    // A target that drew this one's texture reads it before it changes.
    void flushReaders();
    static std::vector<RenderTarget*>& liveTargets();

    Texture* m_texture = nullptr;  // retained; holds the pixels
    Sprite* m_sprite = nullptr;    // retained, and a child
    DrawContext m_context;
    std::optional<Color4> m_pendingClear;
    // The colour of the last clear applied: outside the texture's content
    // bounds every texel still holds it, so a clear of the same transparent
    // colour rewrites only those bounds.
    Color4 m_lastClear{0, 0, 0, 0};
    bool m_resolving = false;
};

}  // namespace engine
