/*
 * Walks the visible part of a node tree to log kinds that draw nothing, then has the root draw
 * itself into the context. The names already logged live in one list for the whole process, so
 * later frames add no repeats.
 */
#include "Engine/scene/ScreenVisit.h"

#include <string>
#include <vector>

#include "Engine/graphics/DrawContext.h"
#include "Engine/platform/DebugLog.h"
#include "Engine/scene/Node.h"

namespace engine {

namespace {

// Kind names logged so far; grows only the first time a kind is found.
std::vector<std::string>& loggedKinds()
{
    static std::vector<std::string> kinds;
    return kinds;
}

void noteUndrawnKinds(const Node& node)
{
    if (!node.isVisible()) {
        return;
    }
    if (node.drawsNothing()) {
        const std::string_view name = node.kindName();
        std::vector<std::string>& kinds = loggedKinds();
        bool known = false;
        // Compares the text, not the pointer, so two classes returning equal names count as one
        // kind.
        for (const std::string& kind : kinds) {
            known = known || kind == name;
        }
        if (!known) {
            kinds.emplace_back(name);
            DebugLog::print(LogPriority::Warn, "graphics", "a node of kind %s draws nothing on the screen",
                            node.kindName());
        }
    }
    for (const Node* const child : node.children()) {
        noteUndrawnKinds(*child);
    }
}

}  // namespace

void visitForScreen(Node& root, DrawContext& context)
{
    noteUndrawnKinds(root);
    root.visit(context);
}

}  // namespace engine
