#pragma once

namespace engine {

class Texture;

// One opaque white texel, shared by every draw of a plain colour (a colour
// layer, a particle without a picture of its own): the draw's tint gives the
// colour and its opacity the alpha. Made at the first call and kept for the
// whole process; it is no picture of the texture cache, so unloading or
// reloading the cache never touches it. Borrowed: callers retain it while
// they hold it.
Texture* whiteTexture();

}  // namespace engine
