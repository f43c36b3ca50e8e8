#pragma once

#include <string>

namespace engine {

// The names a scene file gave one node, kept so that prints and input traces can say which member of
// the screen a node is and what a tap on it runs. Written by the reader and the loaders, never read by
// the engine itself.
struct SceneFileNames
{
    std::string member;   // the member the file's root took the node as; empty when none bound it
    std::string handler;  // the handler a tap runs (a button's touch-up-inside, a menu item's); or empty
};

}  // namespace engine
