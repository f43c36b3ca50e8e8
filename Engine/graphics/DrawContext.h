#pragma once

#include <vector>

#include "Engine/base/Geometry.h"
#include "Engine/graphics/BlendFunc.h"

namespace engine {

class Texture;

// What one draw leaves behind: a snapshot taken at the time of the call,
// never the node, so a node that changes or dies afterwards does not change
// what was drawn.
struct DrawCommand
{
    Texture* texture = nullptr;  // retained by the context that holds the command
    Rect textureRectPx;          // the texels shown, origin at the texture's top-left corner
    Rect quad;                   // where those texels lie in the node's space (y up)
    Rect visible;                // the part of the quad that is drawn, node space
    bool flipX = false;
    bool flipY = false;
    Color4 color;  // tint (r, g, b) and opacity (a)
    BlendFunc blend;
    ColorMask colorMask;

    // A pie of the quad: the part swept from 12 o'clock around `radialCentre`
    // (node space), clockwise, or counter-clockwise when reversed.
    bool radial = false;
    Point radialCentre;
    float radialFraction = 1.0f;  // 0..1
    bool radialCounterClockwise = false;

    // Filled in by the context.
    AffineTransform nodeToWindow;  // node space -> window pixels
    Rect windowRect;               // `visible` in window pixels
    // The context's clip when the draw was recorded: only pixels whose
    // centre lies inside `clipWindow` (window pixels, left and bottom edges
    // inside) may change. Render targets ignore it; the screen honours it.
    bool clipped = false;
    Rect clipWindow;
};

// Where a visit draws. Node::visit pushes each node's transform, so a draw
// lands where its node is relative to the node the visit started from, in
// window pixels (design points times the pixels-per-point scale). Draws are
// recorded while the context is recording; a render target records only
// between its begin and end.
class DrawContext
{
public:
    explicit DrawContext(float pixelsPerPoint = 1.0f);
    ~DrawContext();
    DrawContext(const DrawContext&) = delete;
    DrawContext& operator=(const DrawContext&) = delete;

    float pixelsPerPoint() const { return m_pixelsPerPoint; }
    // Back to a fresh context of that scale (no draws, no transforms, no
    // clip, every channel on, recording), keeping the containers' room so
    // a context drawn every frame stops allocating once warm.
    void reset(float pixelsPerPoint);

    void pushTransform(const AffineTransform& nodeToParent);
    void popTransform();
    // The current node's space to window pixels.
    const AffineTransform& transform() const { return m_stack.back(); }

    bool isRecording() const { return m_recording; }
    void setRecording(bool on) { m_recording = on; }

    // The channels later draws may write; all of them at first.
    const ColorMask& colorMask() const { return m_colorMask; }
    void setColorMask(const ColorMask& mask) { m_colorMask = mask; }

    // Clipping: pushClip narrows the clip to the part of `nodeRect` (in the
    // current node's space) that lies inside the current clip; popClip
    // restores the one before. A rotated node clips to its rectangle's
    // bounding box in window pixels (a scissor box, as the phone's is).
    void pushClip(const Rect& nodeRect);
    void popClip();
    bool isClipping() const { return !m_clips.empty(); }
    // Window pixels; meaningful while clipping.
    const Rect& clipWindow() const { return m_clips.back(); }

    // Records a draw with the current transform, colour mask and clip. A draw
    // without texture, with an empty texture or with nothing visible is
    // dropped: it would change no pixel.
    void record(const DrawCommand& command);

    const std::vector<DrawCommand>& commands() const { return m_commands; }
    // Drops the recorded draws (and their texture references).
    void clearCommands();
    bool references(const Texture* texture) const;

private:
    float m_pixelsPerPoint = 1.0f;
    std::vector<AffineTransform> m_stack;  // [0] is the points-to-pixels scale
    std::vector<DrawCommand> m_commands;
    std::vector<Rect> m_clips;  // window pixels, innermost last
    ColorMask m_colorMask;
    bool m_recording = true;
};

}  // namespace engine
