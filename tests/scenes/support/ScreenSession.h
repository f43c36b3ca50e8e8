#pragma once

// A sample session played in this process up to moments of it, so that a test can look at the live scene
// and at its drawn frame there; and what a frame's draws put at a pixel, worked out from the draws
// themselves (their textures' texels, tints and transforms), independently of the screen's rasteriser.

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "Engine/base/Geometry.h"
#include "Engine/graphics/DrawContext.h"
#include "Engine/graphics/Surface.h"

namespace engine {
class Node;
}

namespace screen_test {

// One line of tests/screens/screens.txt.
struct ListedScreen
{
    std::string name;
    std::string session;  // a file of sessions/
    double atSeconds = -1;  // below 0: the session is still to come
    std::string title;
};

std::vector<ListedScreen> ReadScreenList();

// Names the screen in a test's parameters.
void PrintTo(const ListedScreen& screen, std::ostream* out);

// The moments of a session's own prints: settled screens, as its author chose them.
std::vector<double> PrintTimes(const std::string& session);

// Plays sessions/SESSION on its own options in this process and calls `look` once the frames before each
// moment of `moments` have been stepped, where the host's picture or print of that moment is taken. False
// with a message when the script cannot be read or the session fails.
bool PlaySession(const std::string& session, const std::vector<double>& moments,
                 const std::function<void(double atSeconds)>& look, std::string& error);

// One node of the running scene in the order a frame draws it, with its own draws (not its children's).
struct DrawnNode
{
    engine::Node* node = nullptr;
    std::size_t firstCommand = 0;  // its own draws: commands [firstCommand, endCommand)
    std::size_t endCommand = 0;
    std::size_t subtreeBegin = 0;  // the order's indices of the node's subtree: [subtreeBegin, subtreeEnd)
    std::size_t subtreeEnd = 0;
};

// The running scene's visible nodes in draw order (negative z before the node, then the node, then the
// rest), their draws recorded in `context` in window pixels (y up) at `pixelsPerPoint`.
std::vector<DrawnNode> DrawOrder(engine::Node& root, engine::DrawContext& context);

// Straight-alpha RGBA 0..255 as floats.
struct Rgba
{
    float r = 0;
    float g = 0;
    float b = 0;
    float a = 0;
};

// What one draw puts at the window pixel whose centre is `window` (y up): the nearest texel of its
// texture, tinted, with its opacity; transparent when the pixel is outside what it draws.
Rgba CommandAt(const engine::DrawCommand& command, const engine::Point& window);

// The draws [first, end) blended over `under` at a window pixel, in order, source over.
Rgba Composite(const std::vector<engine::DrawCommand>& commands, std::size_t first, std::size_t end,
               const engine::Point& window, Rgba under);

// Box-filtered copy of a surface at 1/factor of its size (its sides a multiple of factor).
engine::Surface Downscaled(const engine::Surface& surface, int factor);

}  // namespace screen_test
