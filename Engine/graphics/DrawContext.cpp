/*
 * Collects draws as commands that no longer depend on the nodes they came from. Transforms are
 * pushed and popped around each node, and record() stamps a command with the top of the stack and
 * the current colour mask. Each stored command owns one texture reference, given back by
 * clearCommands(), which the destructor also calls.
 */
#include "Engine/graphics/DrawContext.h"

#include "Engine/graphics/Texture.h"

namespace engine {

DrawContext::DrawContext(const float pixelsPerPoint) : m_pixelsPerPoint(pixelsPerPoint)
{
    m_stack.reserve(32);
    m_commands.reserve(16);
    AffineTransform scale;
    scale.a = pixelsPerPoint;
    scale.d = pixelsPerPoint;
    m_stack.push_back(scale);
}

DrawContext::~DrawContext()
{
    clearCommands();
}

void DrawContext::pushTransform(const AffineTransform& nodeToParent)
{
    // Each entry is already the full product down from the base scale, so transform() needs only
    // the top one.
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
    // The null test comes before the call on the texture.
    if (!m_recording || command.texture == nullptr || command.texture->isEmpty() ||
        command.visible.size.width <= 0.0f || command.visible.size.height <= 0.0f ||
        command.quad.size.width <= 0.0f || command.quad.size.height <= 0.0f ||
        (command.radial && command.radialFraction <= 0.0f)) {
        return;
    }
    DrawCommand& stored = m_commands.emplace_back(command);
    stored.colorMask = m_colorMask;
    // Set before windowRect, which is computed from it.
    stored.nodeToWindow = transform();
    stored.windowRect = stored.nodeToWindow.applyToRect(stored.visible);
    stored.texture->retain();
}

void DrawContext::clearCommands()
{
    for (DrawCommand& command : m_commands) {
        // A command holds a plain pointer and releases nothing itself, so this must come before
        // the clear.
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
