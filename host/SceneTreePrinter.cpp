#include "host/SceneTreePrinter.h"

#include <cstdio>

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
