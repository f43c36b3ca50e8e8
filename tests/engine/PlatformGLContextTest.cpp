/*
 * Checks that the shared GL context records its recovery steps in call order and runs the
 * callbacks registered with it. Texture reloaders run on reloadAllTextures() and context-lost
 * listeners on notifyContextLost(). Both are registered under an address, and the same address
 * removes them again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/platform/GLContext.h"

using namespace engine;

TEST(PlatformGLContext, EachCallIsRecordedInTheOrderMade)
{
    GLContext& gl = GLContext::shared();
    gl.notifyContextLost();
    gl.reinitPrimitives();
    gl.invalidateStateCache();
    gl.reloadDefaultShaders();
    gl.reloadAllTextures();
    EXPECT_EQ(gl.record(), (std::vector<GLContextStep>{
                               GLContextStep::ContextLost, GLContextStep::ReinitPrimitives,
                               GLContextStep::InvalidateStateCache, GLContextStep::ReloadDefaultShaders,
                               GLContextStep::ReloadTextures}));
}

TEST(PlatformGLContext, TextureReloadersRunInRegistrationOrderOnlyOnTheTextureReload)
{
    GLContext& gl = GLContext::shared();
    std::vector<std::string> log;
    // The integers' values do not matter; their distinct addresses serve as the registration keys.
    int a = 0;
    int b = 0;
    gl.addTextureReloader(&a, [&] { log.push_back("a"); });
    gl.addTextureReloader(&b, [&] { log.push_back("b"); });
    gl.reinitPrimitives();
    gl.reloadDefaultShaders();
    gl.notifyContextLost();
    EXPECT_TRUE(log.empty());
    gl.reloadAllTextures();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
    gl.removeTextureReloader(&a);
    gl.reloadAllTextures();
    // The log was not cleared, so it holds "a", "b" from the first reload and one more "b" from
    // the second.
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "b"}));
}

TEST(PlatformGLContext, ListenersChangedDuringTheLossTakeEffectAsStated)
{
    // First removes the second (not called after its removal) and adds a
    // third (first called the next time).
    GLContext& gl = GLContext::shared();
    std::vector<std::string> log;
    int first = 0;
    int second = 0;
    int third = 0;
    gl.addContextLostListener(&first, [&] {
        log.push_back("first");
        // Changes the listener list while it is being notified, so the notifying loop must survive
        // both a removal and an addition.
        gl.removeContextLostListener(&second);
        gl.addContextLostListener(&third, [&] { log.push_back("third"); });
    });
    gl.addContextLostListener(&second, [&] { log.push_back("second"); });
    gl.notifyContextLost();
    EXPECT_EQ(log, (std::vector<std::string>{"first"}));

    // Left in place, the first listener would log again and add the third once more, spoiling the
    // check below.
    gl.removeContextLostListener(&first);
    log.clear();
    gl.notifyContextLost();
    EXPECT_EQ(log, (std::vector<std::string>{"third"}));
}
