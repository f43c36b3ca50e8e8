#include <gtest/gtest.h>

#include <cstdint>

#include "Engine/graphics/Surface.h"
#include "Engine/runtime/Director.h"
#include "Engine/scene/Layer.h"

using namespace engine;

TEST(ScreenDrawFrame, WithoutAViewOrASceneNothingIsDrawn)
{
    Surface surface;
    EXPECT_FALSE(Director::shared().drawFrame(surface));

    GLView* view = GLView::shared();
    view->setFrameSize({8, 6});
    Director::shared().setGLView(view);
    EXPECT_FALSE(Director::shared().drawFrame(surface));
}

TEST(ScreenDrawFrame, TheSurfaceTakesTheFrameSizeInPixels)
{
    GLView* view = GLView::shared();
    view->setFrameSize({8, 6});
    view->setDesignResolution({4, 3}, GLView::Fit::ShowAll);
    Director& director = Director::shared();
    director.setGLView(view);
    Scene* scene = Scene::create();
    director.runWithScene(scene);

    Surface surface;
    ASSERT_TRUE(director.drawFrame(surface));
    EXPECT_EQ(surface.widthPx, 8);
    EXPECT_EQ(surface.heightPx, 6);
    ASSERT_EQ(surface.rgba.size(), 8u * 6u * 4u);
    // An empty scene leaves the screen black and opaque.
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 8; ++x) {
            const std::uint8_t* p = surface.pixel(x, y);
            EXPECT_EQ(p[0], 0);
            EXPECT_EQ(p[1], 0);
            EXPECT_EQ(p[2], 0);
            EXPECT_EQ(p[3], 255);
        }
    }
}
