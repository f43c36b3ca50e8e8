#pragma once

#include "Engine/scene/Node.h"

namespace engine {
class RenderTarget;
class Sprite;
}  // namespace engine

// Shows a node (a gauge bar) cut by a mask sprite: where the mask is opaque the node is erased, where it
// is transparent the node shows. The gauges scale their bars freely and the mask keeps what shows inside a
// fixed outline.
//
// Both are drawn into a window-sized off-screen target that the node shows, so the mask node must sit at
// the origin of a window-sized parent for the object and the mask to land at their own positions. The
// object and the mask are not children: their user takes them out of the tree and they are drawn only by
// the passes below. The target's pixels live in graphics memory: after a lost context the user builds a
// new mask node.
class CMaskNode : public engine::Node
{
public:
    // A new mask node, autoreleased; none when the object or the mask is none.
    static CMaskNode* createMaskForObject(engine::Node* object, engine::Sprite* mask);

    CMaskNode() = default;
    ~CMaskNode() override;

    const char* kindName() const override { return "CMaskNode"; }

    // Keeps both, gives the mask its erasing blend and makes the target. A none object or mask shows the
    // assertion box and fails, keeping nothing.
    bool initWithObject(engine::Node* object, engine::Sprite* mask);

    // Draws over what the target holds; once after creation.
    void mask();
    // Clears to transparent and draws again: after every change of the object.
    using engine::Node::update;
    void update();
    void maskWithClear(float r, float g, float b, float a);
    void maskWithoutClear();

    virtual engine::RenderTarget* getMasked() const { return m_pMasked; }
    // Keeps the new target and lets go of the old one.
    virtual void setMasked(engine::RenderTarget* target);

private:
    // One drawing pass; `clear` first clears the target to the colour.
    void Draw(bool clear, float r, float g, float b, float a);

    engine::Sprite* m_pMaskSprite = nullptr;    // retained
    engine::Node* m_pObject = nullptr;          // retained
    engine::RenderTarget* m_pMasked = nullptr;  // retained, and a child
};
