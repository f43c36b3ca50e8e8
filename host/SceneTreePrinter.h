#pragma once

#include <ostream>
#include <string>

namespace engine {
class Node;
}

namespace host {

// Prints a node and its subtree, one node per line in child order, indented
// two spaces per level:
//   Kind tag=T pos=(x, y) visible|hidden opacity=N frame=NAME "text"
// The tag reads "-" for no tag; the opacity appears only below 255, the
// text part only when the node has one. A sprite names the frame it shows (as the frame cache lists it,
// "?" for a frame the cache no longer holds) or, for a picture set from a
// file, file=NAME with the file's name; a sprite of neither prints nothing
// more. A null root prints "(no running scene)".
void printSceneTree(const engine::Node* root, std::ostream& out);

// One node's line, without indentation or line end.
std::string describeNode(const engine::Node& node);

}  // namespace host
