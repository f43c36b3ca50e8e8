/*
 * Collects a frame's draw commands, each with the transform, clip and colour mask in force when it
 * was recorded. Nodes push and pop transforms and clips around their drawing, and record() copies
 * the top of both stacks into the command, so later pushes and pops don't affect it. Stored
 * commands hold a texture reference until clearCommands(), which reset() and the destructor both
 * run.
 */
#include "Engine/graphics/DrawContext.h"

#include <algorithm>

#include "Engine/graphics/Texture.h"

namespace engine {

DrawContext::DrawContext(const float pixelsPerPoint) : m_pixelsPerPoint(pixelsPerPoint)
{
    m_stack.reserve(32);
    m_commands.reserve(16);
    m_clips.reserve(4);
    reset(pixelsPerPoint);
}

void DrawContext::reset(const float pixelsPerPoint)
{
    clearCommands();
    m_pixelsPerPoint = pixelsPerPoint;
    m_stack.clear();
    AffineTransform scale;
    scale.a = pixelsPerPoint;
    scale.d = pixelsPerPoint;
    m_stack.push_back(scale);
    m_clips.clear();
    m_colorMask = ColorMask::all();
    m_recording = true;
}

void DrawContext::pushClip(const Rect& nodeRect)
{
    const Rect window = transform().applyToRect(nodeRect);
    if (m_clips.empty()) {
        m_clips.push_back(window);
        return;
    }
    // Refers into m_clips, so it must be read before the push below, which may move the storage.
    const Rect& outer = m_clips.back();
    const float x0 = std::max(window.minX(), outer.minX());
    const float y0 = std::max(window.minY(), outer.minY());
    const float x1 = std::min(window.maxX(), outer.maxX());
    const float y1 = std::min(window.maxY(), outer.maxY());
    // Clips that don't overlap give a zero size, not a negative one: spans 0..10 and 20..30 give
    // x0 = 20, x1 = 10, width 0.
    m_clips.push_back(Rect(x0, y0, std::max(x1 - x0, 0.0f), std::max(y1 - y0, 0.0f)));
}

void DrawContext::popClip()
{
    if (!m_clips.empty()) {
        m_clips.pop_back();
    }
}

DrawContext::~DrawContext()
{
    clearCommands();
}

void DrawContext::pushTransform(const AffineTransform& nodeToParent)
{
    m_stack.push_back(m_stack.back().concat(nodeToParent));
}

void DrawContext::popTransform()
{
    // The base scale stays: an unbalanced pop must not empty the stack.
    if (m_stack.size() > 1) {
        m_stack.pop_back();
    }
}

void DrawContext::record(const DrawCommand& command)
{
    // Only commands with a texture get past this, so clearCommands() can release without a null
    // check.
    if (!m_recording || command.texture == nullptr || command.texture->isEmpty() ||
        command.visible.size.width <= 0.0f || command.visible.size.height <= 0.0f ||
        command.quad.size.width <= 0.0f || command.quad.size.height <= 0.0f ||
        (command.radial && command.radialFraction <= 0.0f)) {
        return;
    }
    DrawCommand& stored = m_commands.emplace_back(command);
    // These fields overwrite whatever the caller put in the command.
    stored.colorMask = m_colorMask;
    stored.nodeToWindow = transform();
    stored.windowRect = stored.nodeToWindow.applyToRect(stored.visible);
    stored.clipped = !m_clips.empty();
    if (stored.clipped) {
        stored.clipWindow = m_clips.back();
    }
    // Balanced by the release in clearCommands().
    stored.texture->retain();
}

void DrawContext::clearCommands()
{
    for (DrawCommand& command : m_commands) {
        command.texture->release();
    }
    m_commands.clear();
}

bool DrawContext::references(const Texture* texture) const
{
    for (const DrawCommand& command : m_commands) {
        if (command.texture == texture) {
            return true;
        }
    }
    return false;
}

}  // namespace engine
