/*
 * Builds the shared texture once, in a static initialiser: a 1 x 1 blank whose four RGBA bytes are
 * all set to 255.
 */
#include "Engine/graphics/WhiteTexture.h"

#include <cstdint>
#include <vector>

#include "Engine/graphics/Texture.h"

namespace engine {

Texture* whiteTexture()
{
    static Texture* const white = [] {
        Texture* const texture = Texture::createBlank(1, 1);
        texture->retain();  // the process's reference, never dropped
        std::vector<std::uint8_t>& pixels = texture->writablePixels();
        pixels.assign(pixels.size(), 255);
        return texture;
    }();
    return white;
}

}  // namespace engine
