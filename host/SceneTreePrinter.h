#pragma once

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "Engine/base/Geometry.h"

namespace engine {
class Node;
}

namespace host {

// Lines a game adds under a node of one of its own kinds (the play board's grid), without indentation;
// it leaves `lines` empty for every other node. The host knows no game class: the program registers one.
using NodeNotes = std::function<void(const engine::Node& node, std::vector<std::string>& lines)>;

struct PrintOptions
{
    bool visibleOnly = false;  // leave out every hidden node with all below it
    NodeNotes notes;           // empty: no notes
};

// Prints a node and its subtree, one node per line in child order, indented
// two spaces per level:
//   Kind tag=T pos=(x, y) visible|hidden opacity=N frame=NAME size=WxH
//        member=NAME handler=NAME rect=(x0,y0)-(x1,y1) tap=(x,y) "text"
// (one line). The tag reads "-" for no tag; the position and the content
// size are design points; the opacity appears only below 255, the text part
// only when the node has one. A sprite names the frame it shows (as the
// frame cache lists it, "?" for a frame the cache no longer holds) or, for a
// picture set from a file, file=NAME with the file's name; a sprite of
// neither prints nothing more. member= and handler= are the names a scene
// file gave the node (the member its root bound it to, the handler a tap
// runs). rect= is the node's content rectangle on the surface, in the
// pixels a script's touch uses (origin top left, y down): top-left and
// bottom-right corners, to a tenth of a pixel; for a button or a menu item
// it is the hit area, and tap= its centre. rect= and tap= appear only while
// the director's view has a surface. A game's notes follow their node's
// line, one level deeper, each starting "| ". A null root prints
// "(no running scene)".
void printSceneTree(const engine::Node* root, std::ostream& out, const PrintOptions& options = {});

// One node's line, without indentation or line end.
std::string describeNode(const engine::Node& node);

// The node's content rectangle on the surface (pixels, origin top left: the rectangle's origin is its
// top-left corner), through the view's show-all fit; none while the director's view has no surface.
std::optional<engine::Rect> surfaceRect(const engine::Node& node);

// "Kind member=NAME handler=NAME tag=T": what a trace calls a node; the parts without a value are left out.
std::string nodeName(const engine::Node& node);

}  // namespace host
