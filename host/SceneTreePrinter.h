#pragma once

#include <ostream>
#include <string>

namespace engine {
class Node;
}

namespace host {

// Prints a node and its subtree, one node per line in child order, indented
// two spaces per level:
//   Kind tag=T pos=(x, y) visible|hidden "text"
// The tag reads "-" for no tag; the text part appears only when the node
// has one. A null root prints "(no running scene)".
void printSceneTree(const engine::Node* root, std::ostream& out);

// One node's line, without indentation or line end.
std::string describeNode(const engine::Node& node);

}  // namespace host
