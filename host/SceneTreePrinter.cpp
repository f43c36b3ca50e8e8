#include "host/SceneTreePrinter.h"

#include <cstdio>
#include <filesystem>

#include "Engine/graphics/Sprite.h"
#include "Engine/graphics/SpriteFrameCache.h"
#include "Engine/graphics/Texture.h"
#include "Engine/scene/Node.h"

namespace host {

namespace {

// Shortest plain form: 160 rather than 160.000000, 0.5 as 0.5.
std::string number(const float value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

// What a sprite shows: its frame's name, or the file of its picture. Which
// colour a block has, which icon a slot shows, is read from this.
std::string spritePicture(const engine::Sprite& sprite)
{
    if (const engine::SpriteFrame* const frame = sprite.displayFrame()) {
        const std::string name = engine::SpriteFrameCache::shared().nameOfFrame(frame);
        return " frame=" + (name.empty() ? std::string("?") : name);
    }
    const engine::Texture* const texture = sprite.texture();
    if (texture != nullptr && !texture->sourcePath().empty()) {
        return " file=" + std::filesystem::path(texture->sourcePath()).filename().string();
    }
    return "";
}

void printSubtree(const engine::Node& node, const int depth, std::ostream& out)
{
    out << std::string(static_cast<std::size_t>(depth) * 2, ' ') << describeNode(node) << '\n';
    for (const engine::Node* child : node.children()) {
        printSubtree(*child, depth + 1, out);
    }
}

}  // namespace

std::string describeNode(const engine::Node& node)
{
    std::string line = node.kindName();
    line += " tag=";
    line += node.tag() == engine::Node::kNoTag ? std::string("-") : std::to_string(node.tag());
    line += " pos=(" + number(node.position().x) + ", " + number(node.position().y) + ")";
    line += node.isVisible() ? " visible" : " hidden";
    // Fades show and hide without the visible flag; only a node drawn see-through says so.
    if (node.opacity() != 255) {
        line += " opacity=" + std::to_string(node.opacity());
    }
    if (const auto* const sprite = dynamic_cast<const engine::Sprite*>(&node)) {
        line += spritePicture(*sprite);
    }
    const std::string text = node.debugText();
    if (!text.empty()) {
        line += " \"" + text + "\"";
    }
    return line;
}

void printSceneTree(const engine::Node* const root, std::ostream& out)
{
    if (root == nullptr) {
        out << "(no running scene)\n";
        return;
    }
    printSubtree(*root, 0, out);
}

}  // namespace host
