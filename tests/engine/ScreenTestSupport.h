#pragma once

// A running scene on a GL view of a chosen size, drawn with the director,
// and pictures made in code.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "Engine/base/Geometry.h"
#include "Engine/graphics/Sprite.h"
#include "Engine/graphics/Surface.h"
#include "Engine/graphics/Texture.h"
#include "Engine/runtime/Director.h"
#include "Engine/scene/Layer.h"

namespace screen_test {

// widthPx x heightPx texels, rows from the top down.
inline engine::Texture* pictureOf(const int widthPx, const int heightPx, const std::vector<engine::Color4>& texels)
{
    engine::Texture* const texture = engine::Texture::createBlank(widthPx, heightPx);
    std::vector<std::uint8_t>& px = texture->writablePixels();
    for (std::size_t i = 0; i < texels.size() && i * 4u < px.size(); ++i) {
        px[i * 4u] = texels[i].r;
        px[i * 4u + 1] = texels[i].g;
        px[i * 4u + 2] = texels[i].b;
        px[i * 4u + 3] = texels[i].a;
    }
    return texture;
}

inline engine::Texture* solidPicture(const int widthPx, const int heightPx, const engine::Color4 c)
{
    return pictureOf(widthPx, heightPx, std::vector<engine::Color4>(static_cast<std::size_t>(widthPx * heightPx), c));
}

// A sprite of the whole picture, anchored at its lower-left corner at `at`.
inline engine::Sprite* spriteAt(engine::Texture* const texture, const engine::Point& at)
{
    engine::Sprite* const sprite = engine::Sprite::createWithTexture(texture);
    sprite->setAnchorPoint({0.0f, 0.0f});
    sprite->setPosition(at);
    return sprite;
}

class ScreenTest : public ::testing::Test
{
protected:
    // A frame of `frame` pixels showing a design area of `design` points
    // (none: one point per pixel), running an empty scene.
    void start(const engine::Size& frame, const engine::Size& design)
    {
        engine::GLView* const view = engine::GLView::shared();
        view->setFrameSize(frame);
        if (design.width > 0.0f) {
            view->setDesignResolution(design, engine::GLView::Fit::ShowAll);
        }
        engine::Director::shared().setGLView(view);
        scene = engine::Scene::create();
        engine::Director::shared().runWithScene(scene);
    }

    void draw() { ASSERT_TRUE(engine::Director::shared().drawFrame(surface)); }

    // The pixel at x right, y down from the surface's top-left corner.
    engine::Color4 at(const int x, const int y) const
    {
        const std::uint8_t* const p = surface.pixel(x, y);
        return {p[0], p[1], p[2], p[3]};
    }

    engine::Scene* scene = nullptr;  // borrowed: the director holds it
    engine::Surface surface;
};

constexpr engine::Color4 kBlack{0, 0, 0, 255};
constexpr engine::Color4 kWhite{255, 255, 255, 255};
constexpr engine::Color4 kRed{255, 0, 0, 255};
constexpr engine::Color4 kGreen{0, 255, 0, 255};
constexpr engine::Color4 kBlue{0, 0, 255, 255};

}  // namespace screen_test
