/*
 * Turns a scene tree into text, one indented line per node, and gives the names and surface
 * rectangles that such lines are built from. The tree is walked depth first from the root, each
 * node's line coming before its notes and then its children. A line mixes design units (position,
 * size) with surface pixels (rectangle, tap point), the latter converted through the director's
 * view. Nodes are read through const references, and nothing is kept between prints.
 */
#include "host/SceneTreePrinter.h"

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "Engine/graphics/Sprite.h"
#include "Engine/graphics/SpriteFrameCache.h"
#include "Engine/graphics/Texture.h"
#include "Engine/runtime/Director.h"
#include "Engine/scene/Node.h"
#include "Engine/scenefile/SceneFileNames.h"
#include "Engine/widgets/ControlButton.h"
#include "Engine/widgets/MenuItem.h"

namespace host {

namespace {

// Shortest plain form: 160 rather than 160.000000, 0.5 as 0.5.
std::string number(const float value)
{
    // %g keeps six significant digits, so 12345.67 comes out as 12345.7.
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

// Pixels to a tenth, so that float noise of the transforms never shows ("359.99997").
std::string pixels(const float value)
{
    const double tenths = std::round(static_cast<double>(value) * 10.0) / 10.0;
    char text[32];
    // A small negative such as -0.04 rounds to negative zero, which equals 0.0 and is replaced
    // here; otherwise it would print as "-0".
    std::snprintf(text, sizeof text, "%g", tenths == 0.0 ? 0.0 : tenths);
    return text;
}

// What a sprite shows: its frame's name, or the file of its picture. Which
// colour a block has, which icon a slot shows, is read from this.
std::string spritePicture(const engine::Sprite& sprite)
{
    // A frame wins over the texture, since the texture's file alone would not tell which frame is
    // shown. A frame the cache has no name for prints as "?".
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

// Each part starts with its own space, so callers append the result directly; a node without names
// adds nothing.
std::string sceneFileNames(const engine::Node& node)
{
    std::string names;
    if (const engine::SceneFileNames* const given = node.sceneFileNames()) {
        if (!given->member.empty()) {
            names += " member=" + given->member;
        }
        if (!given->handler.empty()) {
            names += " handler=" + given->handler;
        }
    }
    return names;
}

bool isTappable(const engine::Node& node)
{
    return dynamic_cast<const engine::ControlButton*>(&node) != nullptr ||
           dynamic_cast<const engine::MenuItem*>(&node) != nullptr;
}

// A hidden node ends the walk for its whole subtree when visibleOnly is set, even if its children
// have their own visible flag on.
void printSubtree(const engine::Node& node, const int depth, const PrintOptions& options,
                  std::vector<std::string>& notes, std::ostream& out)
{
    if (options.visibleOnly && !node.isVisible()) {
        return;
    }
    const std::string indent(static_cast<std::size_t>(depth) * 2, ' ');
    out << indent << describeNode(node) << '\n';
    if (options.notes) {
        // One buffer serves the whole walk. The node's notes are written out before the recursion
        // below, because each child clears them.
        notes.clear();
        options.notes(node, notes);
        for (const std::string& line : notes) {
            out << indent << "  | " << line << '\n';
        }
    }
    for (const engine::Node* child : node.children()) {
        printSubtree(*child, depth + 1, options, notes, out);
    }
}

}  // namespace

// Gives nothing without a view or with a scale of zero or less, so describeNode then leaves out
// both rect and tap.
std::optional<engine::Rect> surfaceRect(const engine::Node& node)
{
    const engine::GLView* const view = engine::Director::shared().glView();
    if (view == nullptr || view->scale() <= 0.0f) {
        return std::nullopt;
    }
    // The node's own box runs from its local origin to its content size; the transform carries it
    // into design space.
    const engine::Rect world =
        node.nodeToWorldTransform().applyToRect(engine::Rect(engine::Point(), node.contentSize()));
    // Design y grows upwards, surface y downwards: the design rectangle's top is the surface's.
    const engine::Point topLeft = view->designToSurface(engine::Point(world.minX(), world.maxY()));
    const engine::Point bottomRight = view->designToSurface(engine::Point(world.maxX(), world.minY()));
    return engine::Rect(topLeft, engine::Size(bottomRight.x - topLeft.x, bottomRight.y - topLeft.y));
}

// Unlike describeNode, leaves the tag out when there is none, which keeps the input trace lines
// short.
std::string nodeName(const engine::Node& node)
{
    std::string name = node.kindName();
    name += sceneFileNames(node);
    if (node.tag() != engine::Node::kNoTag) {
        name += " tag=" + std::to_string(node.tag());
    }
    return name;
}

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
    // The newer fields follow the older ones, so a reader of the older form still finds its words in order.
    line += " size=" + number(node.contentSize().width) + "x" + number(node.contentSize().height);
    line += sceneFileNames(node);
    if (const std::optional<engine::Rect> rect = surfaceRect(node)) {
        line += " rect=(" + pixels(rect->minX()) + "," + pixels(rect->minY()) + ")-(" + pixels(rect->maxX()) +
                "," + pixels(rect->maxY()) + ")";
        if (isTappable(node)) {
            // The centre is in surface pixels, the unit deliverTouch passes to the view, so it can
            // be used in a touch event. A rect of (100,200)-(300,260) gives tap=(200,230).
            line += " tap=(" + pixels((rect->minX() + rect->maxX()) / 2.0f) + "," +
                    pixels((rect->minY() + rect->maxY()) / 2.0f) + ")";
        }
    }
    const std::string text = node.debugText();
    if (!text.empty()) {
        // Free text goes last, so its spaces cannot shift the fields before it.
        line += " \"" + text + "\"";
    }
    return line;
}

void printSceneTree(const engine::Node* const root, std::ostream& out, const PrintOptions& options)
{
    if (root == nullptr) {
        out << "(no running scene)\n";
        return;
    }
    std::vector<std::string> notes;
    printSubtree(*root, 0, options, notes, out);
}

}  // namespace host
