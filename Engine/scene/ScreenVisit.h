#pragma once

namespace engine {

class DrawContext;
class Node;

// The visit that draws a screen: the node's visit into the context (the same
// one render targets use), and a log line, once per kind name for the whole
// process, for every visible node whose kind says it draws nothing
// (Node::drawsNothing), so a kind added later without drawing shows itself
// the first time a screen is drawn. Only visible nodes under visible parents
// count: what the visit skips is never on the screen.
void visitForScreen(Node& root, DrawContext& context);

}  // namespace engine
