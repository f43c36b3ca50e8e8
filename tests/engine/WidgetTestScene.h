#pragma once

#include <gtest/gtest.h>

#include "Engine/base/RefCounted.h"
#include "Engine/runtime/Director.h"
#include "Engine/scene/Layer.h"

namespace widget_test {

// A whole-screen layer under the widgets (priority 0, not swallowing) that
// claims every touch, so a touch a widget lets through shows up here.
class BelowLayer : public engine::Layer
{
public:
    bool touchBegan(engine::Touch& /*touch*/) override
    {
        ++began;
        return true;
    }
    int began = 0;
};

// A running 320 x 480 scene with a BelowLayer in it.
class WidgetTestScene : public ::testing::Test
{
protected:
    void SetUp() override
    {
        engine::GLView* view = engine::GLView::shared();
        view->setFrameSize({320, 480});
        view->setDesignResolution({320, 480}, engine::GLView::Fit::ShowAll);
        engine::Director::shared().setGLView(view);
        scene = engine::Scene::create();
        engine::Director::shared().runWithScene(scene);
        below = new BelowLayer();
        below->setTouchEnabled(true);
        scene->addChild(below);
        below->release();
    }
    void TearDown() override { engine::AutoreleasePool::shared().drain(); }

    engine::Scene* scene = nullptr;  // borrowed: the director holds it
    BelowLayer* below = nullptr;     // borrowed: the scene holds it
};

}  // namespace widget_test
