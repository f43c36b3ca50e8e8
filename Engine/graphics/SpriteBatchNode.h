#pragma once

#include <string>

#include "Engine/scene/Node.h"

namespace engine {

class Texture;

// A node whose children are sprites of one texture, drawn together. A child
// that is not a sprite, or a sprite of another texture, is refused with a
// log.
class SpriteBatchNode : public Node
{
public:
    static constexpr std::size_t kDefaultCapacity = 29;

    // Autoreleased; none for a null or empty texture.
    static SpriteBatchNode* createWithTexture(Texture* texture, std::size_t capacity = kDefaultCapacity);
    // On the texture cache's picture of the file; none when the file gives
    // no image.
    static SpriteBatchNode* create(const std::string& imageFile, std::size_t capacity = kDefaultCapacity);

    ~SpriteBatchNode() override;
    const char* kindName() const override { return "SpriteBatchNode"; }

    Texture* texture() const { return m_texture; }
    // How many sprites fit before the batch grows; it doubles when full.
    std::size_t capacity() const { return m_capacity; }

    using Node::addChild;
    void addChild(Node* child, int zOrder, int tag) override;

private:
    SpriteBatchNode(Texture* texture, std::size_t capacity);

    Texture* m_texture = nullptr;  // retained; never null
    std::size_t m_capacity = kDefaultCapacity;
};

}  // namespace engine
