#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/input/TouchDispatcher.h"
#include "Engine/runtime/Director.h"
#include "Engine/scene/Layer.h"

using namespace engine;

namespace {

struct ShowAllCase
{
    Size frame;
    float scale;
    Rect viewport;  // pixels, origin top left
    Point pixels;
    bool inside;
    Point design;  // meaningful when inside
};

// Worked by hand for a 320 x 480 design: scale = min(w / 320, h / 480),
// the scaled area centred, design y counted up from the area's bottom.
const ShowAllCase kShowAllCases[] = {
    // 720 x 1280: 2.25, 720 x 1080 area, 100 px strips above and below.
    {{720, 1280}, 2.25f, {0, 100, 720, 1080}, {0, 100}, true, {0, 480}},
    {{720, 1280}, 2.25f, {0, 100, 720, 1080}, {360, 640}, true, {160, 240}},
    {{720, 1280}, 2.25f, {0, 100, 720, 1080}, {720, 1180}, true, {320, 0}},
    {{720, 1280}, 2.25f, {0, 100, 720, 1080}, {90, 1135}, true, {40, 20}},
    {{720, 1280}, 2.25f, {0, 100, 720, 1080}, {360, 99}, false, {}},
    {{720, 1280}, 2.25f, {0, 100, 720, 1080}, {360, 1181}, false, {}},
    // 1080 x 1920: 3.375, 1080 x 1620 area, 150 px strips.
    {{1080, 1920}, 3.375f, {0, 150, 1080, 1620}, {540, 960}, true, {160, 240}},
    {{1080, 1920}, 3.375f, {0, 150, 1080, 1620}, {1080, 150}, true, {320, 480}},
    {{1080, 1920}, 3.375f, {0, 150, 1080, 1620}, {10, 100}, false, {}},
    // 480 x 800: 1.5, 480 x 720 area, 40 px strips.
    {{480, 800}, 1.5f, {0, 40, 480, 720}, {30, 745}, true, {20, 10}},
    {{480, 800}, 1.5f, {0, 40, 480, 720}, {240, 20}, false, {}},
    // 1280 x 720 (on its side): 1.5, 480 x 720 area, 400 px strips left and right.
    {{1280, 720}, 1.5f, {400, 0, 480, 720}, {400, 0}, true, {0, 480}},
    {{1280, 720}, 1.5f, {400, 0, 480, 720}, {640, 360}, true, {160, 240}},
    {{1280, 720}, 1.5f, {400, 0, 480, 720}, {100, 360}, false, {}},
    {{1280, 720}, 1.5f, {400, 0, 480, 720}, {881, 360}, false, {}},
    // 640 x 960: exactly 2, no strips.
    {{640, 960}, 2.0f, {0, 0, 640, 960}, {64, 928}, true, {32, 16}},
    // 320 x 480: the design itself.
    {{320, 480}, 1.0f, {0, 0, 320, 480}, {10, 470}, true, {10, 10}},
};

}  // namespace

TEST(DirectorView, NoGLViewBeforeItIsSetThenWindowSizeIsFrameUntilADesignIsSet)
{
    Director& director = Director::shared();
    EXPECT_EQ(director.glView(), nullptr);
    EXPECT_EQ(director.windowSize(), Size());
    GLView* view = GLView::shared();
    view->setFrameSize({720, 1280});
    director.setGLView(view);
    EXPECT_EQ(director.windowSize(), Size(720, 1280));
    view->setDesignResolution({320, 480}, GLView::Fit::ShowAll);
    EXPECT_EQ(director.windowSize(), Size(320, 480));
}

TEST(DirectorView, ShowAllMapsSurfacePixelsToDesignPoints)
{
    for (const ShowAllCase& c : kShowAllCases) {
        GLView view;
        view.setFrameSize(c.frame);
        view.setDesignResolution({320, 480}, GLView::Fit::ShowAll);
        SCOPED_TRACE(testing::Message()
                     << c.frame.width << "x" << c.frame.height << " at " << c.pixels.x << "," << c.pixels.y);
        EXPECT_FLOAT_EQ(view.scale(), c.scale);
        const Rect viewport = view.viewportPixels();
        EXPECT_FLOAT_EQ(viewport.origin.x, c.viewport.origin.x);
        EXPECT_FLOAT_EQ(viewport.origin.y, c.viewport.origin.y);
        EXPECT_FLOAT_EQ(viewport.size.width, c.viewport.size.width);
        EXPECT_FLOAT_EQ(viewport.size.height, c.viewport.size.height);
        EXPECT_EQ(view.isInsideDesignArea(c.pixels), c.inside);
        if (c.inside) {
            const Point design = view.surfaceToDesign(c.pixels);
            EXPECT_NEAR(design.x, c.design.x, 1e-4);
            EXPECT_NEAR(design.y, c.design.y, 1e-4);
        }
    }
}

// Prints give design points as the pixels a touch there comes at: the same cases, read backwards.
TEST(DirectorView, DesignPointsGoBackToTheSurfacePixelsOfTheirTouch)
{
    for (const ShowAllCase& c : kShowAllCases) {
        if (!c.inside) {
            continue;
        }
        GLView view;
        view.setFrameSize(c.frame);
        view.setDesignResolution({320, 480}, GLView::Fit::ShowAll);
        SCOPED_TRACE(testing::Message()
                     << c.frame.width << "x" << c.frame.height << " at " << c.design.x << "," << c.design.y);
        const Point pixels = view.designToSurface(c.design);
        EXPECT_NEAR(pixels.x, c.pixels.x, 1e-3);
        EXPECT_NEAR(pixels.y, c.pixels.y, 1e-3);
    }
    GLView plain;
    plain.setFrameSize({720, 1280});
    EXPECT_EQ(plain.designToSurface({100, 280}), Point(100, 1000));
}

TEST(DirectorView, WithoutADesignResolutionOnlyTheYAxisFlips)
{
    GLView view;
    view.setFrameSize({720, 1280});
    EXPECT_FLOAT_EQ(view.scale(), 1.0f);
    EXPECT_EQ(view.surfaceToDesign({100, 1000}), Point(100, 280));
}

namespace {

class RecordingLayer : public Layer
{
public:
    bool touchBegan(Touch& touch) override
    {
        log.push_back("began " + describe(touch.location()));
        return true;
    }
    void touchMoved(Touch& touch) override { log.push_back("moved " + describe(touch.location())); }
    void touchEnded(Touch& touch) override { log.push_back("ended " + describe(touch.location())); }

    std::vector<std::string> log;

private:
    static std::string describe(const Point& p)
    {
        return std::to_string(static_cast<int>(p.x)) + "," + std::to_string(static_cast<int>(p.y));
    }
};

}  // namespace

TEST(DirectorView, TouchBegunInAStripIsDroppedWithItsMovesAndEnd)
{
    GLView* view = GLView::shared();
    view->setFrameSize({720, 1280});
    view->setDesignResolution({320, 480}, GLView::Fit::ShowAll);
    Director::shared().setGLView(view);
    Scene* scene = Scene::create();
    Director::shared().runWithScene(scene);
    RecordingLayer* layer = new RecordingLayer();
    layer->init();
    scene->addChild(layer);
    layer->setTouchEnabled(true);

    // Begins in the top strip, then moves into the design area and ends there.
    view->handleTouchBegan(1, {360, 50});
    view->handleTouchMoved(1, {360, 640});
    view->handleTouchEnded(1, {360, 640});
    EXPECT_TRUE(layer->log.empty());
    EXPECT_EQ(TouchDispatcher::shared().touchesInProgress(), 0);

    // The same id begins inside: an ordinary touch; it may wander into the
    // bottom strip and still end there (at a y below the design area).
    view->handleTouchBegan(1, {360, 640});
    view->handleTouchMoved(1, {360, 1225});
    view->handleTouchEnded(1, {360, 1225});
    EXPECT_EQ(layer->log, (std::vector<std::string>{"began 160,240", "moved 160,-20", "ended 160,-20"}));
    layer->release();
}
