#include <gtest/gtest.h>

#include "Engine/graphics/RenderTarget.h"
#include "Engine/graphics/TextureCache.h"
#include "Engine/platform/GLContext.h"

using namespace engine;

// The host's "context" event goes through the platform's GL context; the
// graphics side must hear of it without anyone wiring it by hand.
TEST(GraphicsContextLoss, LostContextClearsTargetsAndReloadReachesTheTextureCache)
{
    TextureCache& cache = TextureCache::shared();
    RenderTarget* const target = RenderTarget::create(2, 2);
    ASSERT_NE(target, nullptr);
    target->beginWithClear(1, 0, 0, 1);
    target->end();
    EXPECT_EQ(target->readPixel(0, 0), (Color4{255, 0, 0, 255}));

    GLContext::shared().notifyContextLost();
    EXPECT_EQ(target->readPixel(0, 0), (Color4{0, 0, 0, 0}));

    const int reloadsBefore = cache.reloadCount();
    GLContext::shared().reloadAllTextures();
    EXPECT_EQ(cache.reloadCount(), reloadsBefore + 1);
}
